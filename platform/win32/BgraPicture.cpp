// Reading a 32-bit BMP with alpha into premultiplied BGRA pixels and resampling them.
#include "platform/win32/BgraPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kolve {

namespace {

// Assembles a little-endian value, taking byte at+3 first so that it ends up highest: bytes 01 02
// 03 04 give 0x04030201. The caller must know that four bytes exist at `at`.
std::uint32_t Read32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Little-endian, like Read32: bytes 20 00 give 32.
std::uint16_t Read16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Scales each colour channel by alpha/255, rounded to nearest by the added 127, and keeps alpha.
// Channel 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha 255 leaves every channel as it
// is; alpha 0 makes it 0.
std::uint32_t Premultiplied(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    auto channel = [&](int shift) {
        return ((pixel >> shift & 0xFF) * alpha + 127) / 255 << shift;
    };
    return alpha << 24 | channel(16) | channel(8) | channel(0);
}

// The source pixels that output pixel `i` of `to` covers when `from` pixels are spread over
// `to`, with the share of each.
struct Footprint {
    // Index of the source pixel that Shares[0] belongs to; the others follow it in order.
    int First = 0;
    std::vector<double> Shares;
};

// Output pixel i covers [i·step, (i+1)·step) of the source, and each source pixel's share is its
// overlap divided by that width, so the shares sum to 1. For 3 to 2: step 1.5, pixel 0 takes 2/3
// of source 0 and 1/3 of source 1. For 2 to 4: step 0.5, pixel 1 covers [0.5, 1) and takes all of
// source 0.
std::vector<Footprint> Footprints(int from, int to) {
    std::vector<Footprint> footprints(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        // Clamping `end` to `from` keeps floating-point rounding on the last pixel from reaching a
        // source index past the end.
        const double begin = i * step, end = std::min<double>(from, (i + 1) * step);
        Footprint& footprint = footprints[static_cast<std::size_t>(i)];
        footprint.First = static_cast<int>(begin);
        for (int source = footprint.First; source < end; ++source)
            footprint.Shares.push_back(
                (std::min<double>(end, source + 1) - std::max<double>(begin, source)) /
                (end - begin));
    }
    return footprints;
}

} // namespace

std::optional<BgraPicture> ReadBgraBmp(std::string_view file) {
    // The 14-byte BMP file header, then a BITMAPINFOHEADER of at least 40 bytes, whose fields are
    // read at their fixed offsets.
    constexpr std::size_t kFileHeader = 14, kInfoHeader = 40;
    if (file.size() < kFileHeader + kInfoHeader || file.substr(0, 2) != "BM")
        return std::nullopt;
    const std::uint32_t pixelsAt = Read32(file, 10);
    const std::uint32_t infoSize = Read32(file, kFileHeader);
    const auto width = static_cast<std::int32_t>(Read32(file, kFileHeader + 4));
    const auto height = static_cast<std::int32_t>(Read32(file, kFileHeader + 8));
    const std::uint16_t bits = Read16(file, kFileHeader + 14);
    const std::uint32_t compression = Read32(file, kFileHeader + 16);
    constexpr std::uint32_t kRgb = 0, kBitFields = 3;
    constexpr std::int32_t kLargest = 1 << 14;
    // A negative height marks rows stored top first. The 16384 bound keeps width·height·4 and the
    // row offsets well within size_t.
    if (infoSize < kInfoHeader || bits != 32 || width <= 0 || width > kLargest || height == 0 ||
        height < -kLargest || height > kLargest)
        return std::nullopt;
    // Only masks that put red, green and blue at bits 16, 8 and 0 are taken, so a pixel read whole
    // is already 0xAARRGGBB.
    if (compression == kBitFields) {
        // The masks follow a 40-byte header, or sit inside a larger one at the same place.
        if (file.size() < kFileHeader + kInfoHeader + 12 ||
            Read32(file, kFileHeader + 40) != 0x00FF0000 ||
            Read32(file, kFileHeader + 44) != 0x0000FF00 ||
            Read32(file, kFileHeader + 48) != 0x000000FF)
            return std::nullopt;
    } else if (compression != kRgb) {
        return std::nullopt;
    }
    BgraPicture picture;
    picture.Width = width;
    picture.Height = std::abs(height);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Dividing the bytes left by the row length, rather than multiplying rows by height, cannot
    // overflow. `row` is never 0 because width is at least 1.
    if (pixelsAt > file.size() || (file.size() - pixelsAt) / row < std::size_t(picture.Height))
        return std::nullopt;
    picture.Pixels.resize(static_cast<std::size_t>(width) * std::size_t(picture.Height));
    for (int y = 0; y < picture.Height; ++y) {
        // A positive height stores the bottom row first.
        const int stored = height > 0 ? picture.Height - 1 - y : y;
        const std::size_t from = pixelsAt + std::size_t(stored) * row;
        for (int x = 0; x < width; ++x)
            picture.Pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                Premultiplied(Read32(file, from + std::size_t(x) * 4));
    }
    return picture;
}

BgraPicture Resampled(const BgraPicture& picture, int width, int height) {
    if (width == picture.Width && height == picture.Height)
        return picture;
    // Across, then down: area averaging is the same done one direction at a time.
    const auto across = Footprints(picture.Width, width);
    const auto down = Footprints(picture.Height, height);
    // One pass averages across and leaves the source height, as four doubles per pixel: blue,
    // green, red, alpha. The vector starts zeroed, so `+=` accumulates.
    std::vector<double> rows(std::size_t(width) * std::size_t(picture.Height) * 4);
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < width; ++x) {
            const Footprint& footprint = across[std::size_t(x)];
            double* out = &rows[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            for (std::size_t i = 0; i < footprint.Shares.size(); ++i) {
                const std::uint32_t pixel =
                    picture.Pixels[std::size_t(y) * std::size_t(picture.Width) +
                                   std::size_t(footprint.First) + i];
                for (int c = 0; c < 4; ++c)
                    out[c] += footprint.Shares[i] * (pixel >> (8 * c) & 0xFF);
            }
        }
    BgraPicture scaled;
    scaled.Width = width;
    scaled.Height = height;
    scaled.Pixels.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const Footprint& footprint = down[std::size_t(y)];
        for (int x = 0; x < width; ++x) {
            double sum[4] = {};
            // Averaging premultiplied values weights each colour by its alpha, so transparent
            // neighbours add nothing to the colour.
            for (std::size_t i = 0; i < footprint.Shares.size(); ++i) {
                const double* in = &rows[((std::size_t(footprint.First) + i) * std::size_t(width) +
                                          std::size_t(x)) *
                                         4];
                for (int c = 0; c < 4; ++c)
                    sum[c] += footprint.Shares[i] * in[c];
            }
            std::uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c)
                pixel |= std::uint32_t(std::clamp(std::lround(sum[c]), 0L, 255L)) << (8 * c);
            scaled.Pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = pixel;
        }
    }
    return scaled;
}

} // namespace kolve
