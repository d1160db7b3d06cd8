// Conversions between the UTF-16 texts the system works in and the UTF-8 of GTK and the
// command line. Only the edges of the program convert; everything inside stays UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace kolve {

// Converts UTF-8 to UTF-16. Bytes that are not valid UTF-8 each become U+FFFD, so that no
// input is lost silently and no input can make the conversion fail.
std::u16string Utf8ToUtf16(std::string_view utf8);

// Converts UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

#ifdef _WIN32
// Converts UTF-8 to the wide text of Windows' W functions (UTF-16 there), as Utf8ToUtf16 does.
std::wstring Utf8ToWide(std::string_view utf8);

// UTF-16 text as the wide characters Windows' W functions take: the same 16-bit units.
inline const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}
#endif

// UTF-16 surrogates: a high one (U+D800 to U+DBFF) followed by a low one (U+DC00 to U+DFFF)
// is one character above U+FFFF; either one alone is not a character.
constexpr bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}
// Whether a surrogate pair begins at `text[at]`.
constexpr bool PairStartsAt(std::u16string_view text, size_t at) {
    return at + 1 < text.size() && IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1]);
}

// Appends the UTF-8 form of one code point (at most U+10FFFF) to `out`.
void AppendUtf8(std::string& out, char32_t codePoint);

} // namespace kolve
