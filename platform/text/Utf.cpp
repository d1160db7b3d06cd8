// UTF-8 <-> UTF-16 conversion with replacement of malformed input.
#include "platform/text/Utf.h"

namespace kolve {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Continuation bytes are 10xxxxxx: 0xA9 & 0xC0 = 0x80 passes, while 0xC3 & 0xC0 = 0xC0 does not.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes one code point at `pos`, advancing `pos`; malformed sequences give U+FFFD and
// consume a single byte, as the WHATWG decoder does for the first bad byte.
char32_t DecodeUtf8(std::string_view in, size_t& pos) {
    const auto lead = static_cast<unsigned char>(in[pos]);
    size_t length = 0;
    char32_t value = 0;
    // The least value each length may encode; anything below it is an overlong form, so C0 80
    // gives 0 < 0x80 and becomes U+FFFD.
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        // A stray continuation byte (0x80 to 0xBF) or 0xF8 to 0xFF begins no sequence.
        ++pos;
        return kReplacement;
    }
    // A sequence cut off at the end gives one U+FFFD, and the rest is decoded anew, so a trailing
    // "E2 82" gives two.
    if (pos + length > in.size()) {
        ++pos;
        return kReplacement;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(in[pos + i]);
        if (!IsContinuation(byte)) {
            ++pos;
            return kReplacement;
        }
        value = (value << 6) | (byte & 0x3F);
    }
    // Rejects surrogates and values above U+10FFFF: F4 90 80 80 decodes to 0x110000.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return value;
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string Utf8ToUtf16(std::string_view in) {
    std::u16string out;
    // Enough for any input: each byte or sequence gives at most as many UTF-16 units as it has
    // bytes.
    out.reserve(in.size());
    size_t pos = 0;
    while (pos < in.size()) {
        const char32_t cp = DecodeUtf8(in, pos);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // A code point above U+FFFF becomes a pair: U+1F600 less 0x10000 is 0xF600, giving
            // 0xD83D and 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        if (PairStartsAt(in, i)) {
            // Joins the pair back: 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (IsSurrogate(in[i])) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

#ifdef _WIN32
std::wstring Utf8ToWide(std::string_view utf8) {
    const std::u16string utf16 = Utf8ToUtf16(utf8);
    // Copies each 16-bit unit into a wchar_t, which is 16 bits on Windows, so no value changes.
    return std::wstring(utf16.begin(), utf16.end());
}
#endif

} // namespace kolve
