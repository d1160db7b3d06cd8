// An INI file as the Windows private-profile routines see it: its lines, each kept as the
// bytes it came from and as decoded text, with the lookup rules of GetPrivateProfileStringW.
// Keeping the bytes lets a writer change one line and leave every other line as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage/AnsiCodePage.h"

namespace kolve {

enum class IniEncoding {
    Ansi,    // the stand-in ANSI code page, no byte-order mark
    Utf16LE, // starts with the UTF-16LE byte-order mark FF FE
};

struct IniLine {
    std::string bytes;  // the line as stored, line end included
    std::u16string text; // the decoded line, line end excluded
};

class IniDocument {
public:
    // Splits file bytes into lines. CR LF, LF and a lone CR all end a line. Never fails:
    // bytes the code page does not define decode to U+FFFD and simply match nothing.
    static IniDocument Parse(std::string_view bytes, const AnsiCodePage& codePage);

    // The value of `key` in `section`, names compared ignoring case; blanks around the value
    // and one pair of matching outer quotes removed. The first of duplicate keys wins, and a
    // repeated section header's later block is not searched.
    std::optional<std::u16string> Find(std::u16string_view section, std::u16string_view key) const;

    IniEncoding Encoding() const { return encoding_; }
    const std::string& Preamble() const { return preamble_; }
    const std::vector<IniLine>& Lines() const { return lines_; }

private:
    IniEncoding encoding_ = IniEncoding::Ansi;
    std::string preamble_; // the byte-order mark of a UTF-16LE file, else empty
    std::vector<IniLine> lines_;
};

// What one line of an INI file is, by the private-profile rules.
struct IniLineKind {
    enum Kind { Other, Section, Entry } kind = Other;
    std::u16string name;  // section or key name, blanks removed
    std::u16string value; // entry value, blanks and outer quotes removed
};
IniLineKind ClassifyIniLine(std::u16string_view line);

// Compares two names the way the private-profile routines do: ignoring case.
bool IniNamesEqual(std::u16string_view a, std::u16string_view b);

} // namespace kolve
