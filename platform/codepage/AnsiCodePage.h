// The system's ANSI code page (GetACP + WideCharToMultiByte). On Windows it is the system's
// own, whatever it is (single-byte, double-byte or UTF-8), converted by Windows. On Linux an
// 8-bit code page chosen in the settings stands in for it, 1254 (Windows Turkish) unless told
// otherwise, converted with iconv. A character the code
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
    // Throws CodePageError when the system does not know the code page, or, on Linux, when it
    // is not a single-byte code page.
    explicit AnsiCodePage(int number);

    int Number() const { return number_; }
    // One byte a character (on Linux always).
    bool SingleByte() const { return singleByte_; }

    // UTF-16 to the code page's bytes: one byte per character in a single-byte code page, one
    // or two in a double-byte one, up to four in UTF-8. A surrogate pair is one character: one
    // default character where the code page lacks it.
    std::string ToAnsi(std::u16string_view text) const;

    // The code page's bytes back to UTF-16; a byte the code page leaves undefined becomes
    // U+FFFD (on Windows, what the system makes of it).
    std::u16string FromAnsi(std::string_view bytes) const;

    // The Linux stand-in's code page when the settings name none.
    static constexpr int kDefaultNumber = 1254;

private:
    // A single-byte code page's bytes through decode_.
    std::u16string FromTable(std::string_view bytes) const;

    int number_;
    bool singleByte_ = true;
    std::string defaultCharacter_ = "?"; // what a character the code page lacks becomes
    char16_t decode_[256];               // a single-byte code page's characters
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
