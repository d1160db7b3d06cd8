// An INI file as the Windows private-profile routines see it: its bytes, kept as they were
// read, and their decoded text, with the lookup rules of GetPrivateProfileStringW and the
// editing rules of WritePrivateProfileStringW. An edit splices new bytes in place of the
// lines it changes, so every other line keeps its bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage/AnsiCodePage.h"

namespace kolve {

// A value is read into a buffer of this many UTF-16 units, the last one for the terminating
// zero: at most kProfileBufferUnits - 1 units of a stored value come back.
inline constexpr size_t kProfileBufferUnits = 2048;

enum class IniEncoding {
    Ansi,    // the stand-in ANSI code page, no byte-order mark
    Utf16LE, // starts with the UTF-16LE byte-order mark FF FE
};

class IniDocument {
public:
    // An empty document: what a file that does not exist yet becomes (ANSI, no BOM).
    IniDocument() = default;

    // Takes file bytes. CR LF, LF and a lone CR all end a line. Never fails: bytes the code
    // page does not define decode to U+FFFD and simply match nothing.
    static IniDocument Parse(std::string_view bytes, const AnsiCodePage& codePage);

    // The value of `key` in `section`, names compared ignoring case; blanks around the value
    // and one pair of matching outer quotes removed. The first of duplicate keys wins, and a
    // repeated section header's later block is not searched.
    std::optional<std::u16string> Find(std::u16string_view section, std::u16string_view key) const;

    // Find as GetPrivateProfileStringW reports it: `defaultValue` without its trailing spaces
    // when there is no such key, and either of them cut to kProfileBufferUnits - 1 units.
    std::u16string Get(std::u16string_view section, std::u16string_view key,
                       std::u16string_view defaultValue) const;

    // Gives `key` of `section` the value `value`. An existing key's line is rewritten in
    // place (its stored name and line end kept; a last line without one gets CR LF); a new key goes
    // after the last key of the section's first block; a new section goes at the end. New lines end
    // in CR LF and are encoded like the file (`codePage` for ANSI files). Throws IniWriteError,
    // leaving the document as it was, for a name or value that would not read back as written: one
    // holding a line break or NUL, an empty key, a key holding "=" or starting with "[" or
    // ";", a section name holding "]".
    void Set(std::u16string_view section, std::u16string_view key, std::u16string_view value,
             const AnsiCodePage& codePage);

    // The file bytes: byte-order mark, lines, and a UTF-16 file's odd last byte.
    std::string Bytes() const;

    IniEncoding Encoding() const { return encoding_; }

private:
    struct LineSpan {
        size_t start;   // first unit of the line
        size_t textEnd; // first unit of the line end (or the end of the text)
        size_t end;     // first unit after the line end
    };
    struct SectionLayout {
        std::optional<LineSpan> header;  // the section's first header, when there is one
        std::optional<LineSpan> keyLine; // the key's first line in that block
        std::optional<LineSpan> lastKey; // the block's last key line
    };

    SectionLayout Locate(std::u16string_view section, std::u16string_view key) const;
    void InsertLineAfter(const LineSpan& anchor, std::u16string_view text,
                         const AnsiCodePage& codePage);
    void AppendLine(std::u16string_view text, const AnsiCodePage& codePage);
    void Splice(size_t from, size_t to, std::u16string_view text, const AnsiCodePage& codePage);
    // Decodes body_ into units_ and boundaries_.
    void Decode(const AnsiCodePage& codePage);
    // Where in body_ the unit at `unit` starts; `unit` is a line's start, its line end's start
    // or the end of the text.
    size_t ByteOffset(size_t unit) const;

    // A unit offset of the text and the byte offset of body_ it starts at.
    struct Boundary {
        size_t unit;
        size_t byte;
    };

    IniEncoding encoding_ = IniEncoding::Ansi;
    std::string preamble_; // the byte-order mark of a UTF-16LE file, else empty
    std::string body_;     // the bytes between preamble and trailer
    std::u16string units_; // body_ decoded
    // For ANSI text, where a character may take several bytes: every line break's and every
    // line's first unit and the end, in order. UTF-16LE text has two bytes a unit.
    std::vector<Boundary> boundaries_{{0, 0}};
    std::string trailer_; // a UTF-16LE file's odd last byte: half a character, kept at the end
};

// Compares two names the way the private-profile routines do: ignoring case.
bool IniNamesEqual(std::u16string_view a, std::u16string_view b);

} // namespace kolve
