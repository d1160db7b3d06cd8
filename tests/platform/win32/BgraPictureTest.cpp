// Reading 32-bit BMPs with alpha into premultiplied pixels, and area-averaged resampling.
#include "platform/win32/BgraPicture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using kolve::BgraPicture;
using kolve::ReadBgraBmp;
using kolve::Resampled;

void Put32(std::string& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

void Put16(std::string& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

// A BMP file of `width` × `height` 32-bit pixels (0xAARRGGBB), `rows` as stored.
std::string Bmp(int width, int height, const std::vector<std::uint32_t>& rows,
                std::uint32_t compression = 0, std::uint16_t bits = 32) {
    std::string bytes = "BM";
    const std::uint32_t masks = compression == 3 ? 12 : 0;
    Put32(bytes, 0); // file size: readers do not rely on it
    Put32(bytes, 0);
    Put32(bytes, 14 + 40 + masks);
    Put32(bytes, 40);
    Put32(bytes, static_cast<std::uint32_t>(width));
    Put32(bytes, static_cast<std::uint32_t>(height));
    Put16(bytes, 1);
    Put16(bytes, bits);
    Put32(bytes, compression);
    for (int i = 0; i < 5; ++i)
        Put32(bytes, 0);
    if (compression == 3) {
        Put32(bytes, 0x00FF0000);
        Put32(bytes, 0x0000FF00);
        Put32(bytes, 0x000000FF);
    }
    for (const std::uint32_t pixel : rows)
        Put32(bytes, pixel);
    return bytes;
}

TEST(BgraBmp, RowsComeTopFirstWhicheverOrderTheFileStoresThem) {
    // 1 × 2: red on top, blue below.
    const auto bottomUp = ReadBgraBmp(Bmp(1, 2, {0xFF0000FF, 0xFFFF0000}));
    const auto topDown = ReadBgraBmp(Bmp(1, -2, {0xFFFF0000, 0xFF0000FF}));
    ASSERT_TRUE(bottomUp && topDown);
    EXPECT_EQ(bottomUp->Width, 1);
    EXPECT_EQ(bottomUp->Height, 2);
    EXPECT_EQ(bottomUp->Pixels, (std::vector<std::uint32_t>{0xFFFF0000, 0xFF0000FF}));
    EXPECT_EQ(topDown->Pixels, bottomUp->Pixels);
}

TEST(BgraBmp, ColoursAreMultipliedByTheirAlpha) {
    const auto picture =
        ReadBgraBmp(Bmp(3, 1, {0x80FF8040, 0x00FFFFFF, 0xFF123456}, /*bit fields*/ 3));
    ASSERT_TRUE(picture);
    // 0xFF × 0x80 / 255 = 0x80, 0x80 → 0x40, 0x40 → 0x20; nothing shows where alpha is 0.
    EXPECT_EQ(picture->Pixels, (std::vector<std::uint32_t>{0x80804020, 0x00000000, 0xFF123456}));
}

TEST(BgraBmp, AnythingButAWholeThirtyTwoBitPictureIsRefused) {
    const std::vector<std::uint32_t> four(4, 0xFFFFFFFF);
    const std::string whole = Bmp(2, 2, four);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a BMP", "PNG" + whole.substr(3)},
        {"24 bits", Bmp(2, 2, four, 0, 24)},
        {"run-length compressed", Bmp(2, 2, four, 1)},
        {"rows missing", whole.substr(0, whole.size() - 4)},
        {"no width", Bmp(0, 2, {})},
        {"absurd size", Bmp(1 << 20, 1 << 20, {})},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ReadBgraBmp(c.bytes)) << c.what;
    EXPECT_TRUE(ReadBgraBmp(whole));
}

TEST(BgraResample, HalvingAveragesEachTwoByTwoBlock) {
    BgraPicture picture{4,
                        2,
                        {0xFF000000, 0xFFFFFFFF, 0x00000000, 0xFF0000FF, 0xFF000000, 0xFFFFFFFF,
                         0x00000000, 0xFF0000FF}};
    const BgraPicture half = Resampled(picture, 2, 1);
    EXPECT_EQ(half.Width, 2);
    EXPECT_EQ(half.Height, 1);
    // Black and white make grey; transparent and opaque blue make half-transparent blue.
    EXPECT_EQ(half.Pixels, (std::vector<std::uint32_t>{0xFF808080, 0x80000080}));
}

TEST(BgraResample, FractionalScalesWeighEachSourcePixelByTheAreaItCovers) {
    // Three pixels onto two: each output covers one and a half source pixels.
    BgraPicture picture{3, 1, {0xFF000000, 0xFF0000FF, 0xFF0000FF}};
    const BgraPicture scaled = Resampled(picture, 2, 1);
    // Left: 1 black + ½ blue over 1.5 → blue 255/3 = 85; right: all blue.
    EXPECT_EQ(scaled.Pixels, (std::vector<std::uint32_t>{0xFF000055, 0xFF0000FF}));
    // The same size is the same picture; enlarging repeats each pixel's colour.
    EXPECT_EQ(Resampled(picture, 3, 1).Pixels, picture.Pixels);
    EXPECT_EQ(Resampled(BgraPicture{1, 1, {0x80402010}}, 3, 2).Pixels,
              std::vector<std::uint32_t>(6, 0x80402010));
}

} // namespace
