// Building the bytes of test INI files: UTF-16LE text with or without its byte-order mark.
#pragma once

#include <string>
#include <string_view>

namespace kolve::test {

inline std::string Utf16LE(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

inline const std::string kUtf16Mark = "\xFF\xFE";

} // namespace kolve::test
