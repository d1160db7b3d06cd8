// Base64 encoding and strict decoding, on groups of three bytes and four characters.
#include "platform/text/Base64.h"

#include <cstdint>

namespace kolve {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

std::string Base64Encode(std::string_view bytes) {
    std::string text;
    text.reserve(4 * ((bytes.size() + 2) / 3));
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t count = bytes.size() - at < 3 ? bytes.size() - at : 3;
        uint32_t group = 0;
        for (size_t i = 0; i < 3; ++i)
            group = group << 8 | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        // `count` bytes fill count + 1 characters; "=" stands for each missing byte.
        for (size_t i = 0; i < 4; ++i)
            text += i <= count ? kAlphabet[(group >> (18 - 6 * i)) & 0x3F] : '=';
    }
    return text;
}

std::optional<std::string> Base64DecodeCanonical(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t at = 0; at < text.size(); at += 4) {
        const std::string_view chars = text.substr(at, 4);
        const bool last = at + 4 == text.size();
        const size_t fill = !last || chars[3] != '=' ? 0 : chars[2] != '=' ? 1 : 2;
        uint32_t group = 0;
        for (size_t i = 0; i < 4; ++i) {
            const int value = i < 4 - fill ? Base64Value(chars[i]) : 0;
            if (value < 0)
                return std::nullopt;
            group = group << 6 | static_cast<uint32_t>(value);
        }
        // The bits behind the last byte must be zero, or another text stands for the same bytes.
        if ((group & ((1u << (8 * fill)) - 1)) != 0)
            return std::nullopt;
        for (size_t i = 0; i < 3 - fill; ++i)
            bytes += static_cast<char>(group >> (16 - 8 * i));
    }
    return bytes;
}

} // namespace kolve
