// A picture as premultiplied BGRA pixels, read from a 32-bit BMP with alpha and resampled to
// the size it is drawn at; what GDI's AlphaBlend draws directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kolve {

struct BgraPicture {
    int Width = 0;
    int Height = 0;
    // Rows top first; each pixel 0xAARRGGBB with the colour already multiplied by its alpha.
    std::vector<std::uint32_t> Pixels;
};

// The picture in the bytes of a BMP file: 32 bits per pixel, uncompressed or with the usual
// BGRA masks, rows in either order. Nothing when the bytes are not such a file.
std::optional<BgraPicture> ReadBgraBmp(std::string_view file);

// `picture` scaled to `width` × `height`, each pixel the average of the source area it covers.
BgraPicture Resampled(const BgraPicture& picture, int width, int height);

} // namespace kolve
