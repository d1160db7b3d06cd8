// The stand-in for the Windows ANSI code page (GetACP + WideCharToMultiByte): an 8-bit code
// page chosen in the settings, 1254 (Windows Turkish) unless told otherwise, converted with
// iconv. A character the code page lacks becomes its best-fit replacement where iconv's
// transliteration has one (for example "ā" becomes "a"), else "?".
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kolve {

class CodePageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnsiCodePage {
public:
    // Throws CodePageError when iconv does not know the code page "CP<number>" or it is not
    // a single-byte code page.
    explicit AnsiCodePage(int number);

    int Number() const { return number_; }

    // UTF-16 to the code page's bytes, one byte per character.
    std::string ToAnsi(std::u16string_view text) const;

    // The code page's bytes back to UTF-16; a byte the code page leaves undefined becomes
    // U+FFFD.
    std::u16string FromAnsi(std::string_view bytes) const;

    static constexpr int kDefaultNumber = 1254;

private:
    int number_;
    char16_t decode_[256];
};

// The process-wide code page, set once at start from the settings (as Windows reads GetACP
// once at process start). Until set it is the default, 1254.
const AnsiCodePage& ActiveCodePage();
void SetActiveCodePage(int number);

} // namespace kolve
