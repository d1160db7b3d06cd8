// The system's own code pages on Windows: GetACP, WideCharToMultiByte and
// MultiByteToWideChar, with Windows' best-fit replacement. Every code page Windows can report
// as its ANSI code page works: single-byte ones, the double-byte ones (932, 936, 949, 950) and
// UTF-8 (65001).

#include "platform/windows/Windows.h"

#include "platform/codepage/AnsiCodePage.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

std::string Encode(UINT codePage, std::u16string_view text) {
    if (text.empty())
        return {};
    const auto* in = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(codePage, 0, in, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, in, length, out.data(), size, nullptr, nullptr);
    return out;
}

} // namespace

AnsiCodePage::AnsiCodePage(int number) : number_(number) {
    CPINFO info{};
    if (number <= 0 || !IsValidCodePage(static_cast<UINT>(number)) ||
        !GetCPInfo(static_cast<UINT>(number), &info))
        throw CodePageError("kod sayfası " + std::to_string(number) + " bu sistemde yok");
    singleByte_ = info.MaxCharSize == 1;
    // One byte, or a double-byte code page's two (not zero-terminated then).
    defaultCharacter_.assign(reinterpret_cast<const char*>(info.DefaultChar),
                             info.DefaultChar[1] != 0 ? 2 : 1);
    for (int byte = 0; byte < 256; ++byte) {
        const char in = static_cast<char>(byte);
        wchar_t out[2] = {};
        const int written = singleByte_ ? MultiByteToWideChar(static_cast<UINT>(number),
                                                              MB_ERR_INVALID_CHARS, &in, 1, out, 2)
                                        : 0;
        decode_[byte] = written == 1 ? static_cast<char16_t>(out[0]) : char16_t{0xFFFD};
    }
}

std::string AnsiCodePage::ToAnsi(std::u16string_view text) const {
    const auto codePage = static_cast<UINT>(number_);
    if (codePage == CP_UTF8)
        return Encode(codePage, text);
    // A surrogate pair is one character, which no ANSI code page but UTF-8 holds: it becomes
    // one default character, as the system converts it (Wine's conversion makes two of it).
    // The text between pairs is converted in one call, so that best fit works as usual.
    std::string out;
    size_t runStart = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (!PairStartsAt(text, i))
            continue;
        out += Encode(codePage, text.substr(runStart, i - runStart));
        out += defaultCharacter_;
        runStart = ++i + 1;
    }
    return out + Encode(codePage, text.substr(runStart));
}

std::u16string AnsiCodePage::FromAnsi(std::string_view bytes) const {
    if (singleByte_)
        return FromTable(bytes);
    if (bytes.empty())
        return {};
    const auto codePage = static_cast<UINT>(number_);
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    std::u16string out(static_cast<size_t>(size), u'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(out.data()),
                        size);
    return out;
}

int SystemCodePageNumber() {
    return static_cast<int>(GetACP());
}

void UseCodePageSetting(int) {
    // Windows has its own ANSI code page, which the portal's payload is written in.
}

} // namespace kolve
