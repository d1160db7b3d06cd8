// The system's own code pages on Windows: GetACP, WideCharToMultiByte and
// MultiByteToWideChar, with Windows' best-fit replacement.
#include <windows.h>

#include "platform/codepage/AnsiCodePage.h"

namespace kolve {

AnsiCodePage::AnsiCodePage(int number) : number_(number) {
    CPINFO info{};
    if (number <= 0 || !IsValidCodePage(static_cast<UINT>(number)) ||
        !GetCPInfo(static_cast<UINT>(number), &info))
        throw CodePageError("kod sayfası " + std::to_string(number) + " bu sistemde yok");
    if (info.MaxCharSize != 1)
        throw CodePageError("kod sayfası " + std::to_string(number) + " tek baytlık değil");
    for (int byte = 0; byte < 256; ++byte) {
        const char in = static_cast<char>(byte);
        wchar_t out[2] = {};
        const int written = MultiByteToWideChar(static_cast<UINT>(number), MB_ERR_INVALID_CHARS,
                                                &in, 1, out, 2);
        decode_[byte] = written == 1 ? static_cast<char16_t>(out[0]) : char16_t{0xFFFD};
    }
}

std::string AnsiCodePage::ToAnsi(std::u16string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (const char16_t unit : text) {
        if (unit < 0x80) {
            out += static_cast<char>(unit);
            continue;
        }
        // One unit at a time, as WideCharToMultiByte with no flags and no default character
        // does it: each half of a surrogate pair is a character of its own and becomes the
        // code page's default character.
        const wchar_t in = static_cast<wchar_t>(unit);
        char bytes[4] = {};
        const int written = WideCharToMultiByte(static_cast<UINT>(number_), 0, &in, 1, bytes,
                                                sizeof bytes, nullptr, nullptr);
        out += written == 1 ? bytes[0] : '?';
    }
    return out;
}

int SystemCodePageNumber() {
    return static_cast<int>(GetACP());
}

void UseCodePageSetting(int) {
    // Windows has its own ANSI code page, which the portal's payload is written in.
}

} // namespace kolve
