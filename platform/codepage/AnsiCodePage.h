// The system's ANSI code page (GetACP + WideCharToMultiByte). On Windows it is the system's
// own, converted by Windows. On Linux an 8-bit code page chosen in the settings stands in for
// it, 1254 (Windows Turkish) unless told otherwise, converted with iconv. A character the code
// page lacks becomes its best-fit replacement where the system has one (for example "ā"
// becomes "a"), else "?".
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
    // Throws CodePageError when the system does not know the code page or it is not a
    // single-byte code page.
    explicit AnsiCodePage(int number);

    int Number() const { return number_; }

    // UTF-16 to the code page's bytes, one byte per character.
    std::string ToAnsi(std::u16string_view text) const;

    // The code page's bytes back to UTF-16; a byte the code page leaves undefined becomes
    // U+FFFD.
    std::u16string FromAnsi(std::string_view bytes) const;

    // The Linux stand-in's code page when the settings name none.
    static constexpr int kDefaultNumber = 1254;

private:
    int number_;
    char16_t decode_[256];
};

// The system's ANSI code page number: GetACP on Windows, kDefaultNumber on Linux.
int SystemCodePageNumber();

// The process-wide code page, read once (as Windows reads GetACP once at process start).
// Until set it is SystemCodePageNumber().
const AnsiCodePage& ActiveCodePage();
void SetActiveCodePage(int number);

// Applies the settings' [platform] CodePage. On Linux it becomes the active code page; on
// Windows the system's own always holds and the setting is ignored.
void UseCodePageSetting(int number);

} // namespace kolve
