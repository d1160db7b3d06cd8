// Parsing, lookup and in-place editing of INI files with the Windows private-profile
// semantics.
#include "platform/ini/IniDocument.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ini/CaseFold.h"
#include "platform/ini/IniWriteError.h"

namespace kolve {
namespace {

constexpr std::u16string_view kLineEnd = u"\r\n";

bool IsIniBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}
bool IsLineBreak(char16_t c) {
    return c == u'\r' || c == u'\n';
}

std::u16string_view StripBlanks(std::u16string_view s) {
    while (!s.empty() && IsIniBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsIniBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::u16string_view StripOuterQuotes(std::u16string_view s) {
    if (s.size() >= 2 && (s.front() == u'"' || s.front() == u'\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

// What one line of an INI file is, by the private-profile rules. The views point into the
// line that was classified.
struct IniLineKind {
    enum Kind { Other, Section, Entry } kind = Other;
    std::u16string_view name;  // section or key name, blanks removed
    std::u16string_view value; // entry value, blanks and outer quotes removed
};

IniLineKind ClassifyIniLine(std::u16string_view line) {
    IniLineKind result;
    const std::u16string_view body = StripBlanks(line);
    if (body.empty() || body.front() == u';')
        return result;
    if (body.front() == u'[') {
        const size_t close = body.find(u']');
        result.kind = IniLineKind::Section;
        result.name = StripBlanks(body.substr(1, close == body.npos ? body.npos : close - 1));
        return result;
    }
    const size_t equals = body.find(u'=');
    if (equals == body.npos)
        return result;
    result.kind = IniLineKind::Entry;
    result.name = StripBlanks(body.substr(0, equals));
    result.value = StripOuterQuotes(StripBlanks(body.substr(equals + 1)));
    return result;
}

// Calls visit(start, textEnd, end) for each line of the units until it returns false.
template <typename Visit> void ForEachLine(std::u16string_view units, Visit visit) {
    size_t start = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        if (!IsLineBreak(units[i]))
            continue;
        size_t end = i + 1;
        if (units[i] == u'\r' && end < units.size() && units[end] == u'\n')
            ++end;
        if (!visit(start, i, end))
            return;
        start = end;
        i = end - 1;
    }
    if (start < units.size())
        visit(start, units.size(), units.size());
}

bool HoldsAny(std::u16string_view text, std::u16string_view characters) {
    return text.find_first_of(characters) != text.npos;
}

// Refuses what would not read back as written: a line break would start a new line, NUL
// ends a text for most readers, and the other characters change how the line is classified.
void CheckWritable(std::u16string_view section, std::u16string_view key,
                   std::u16string_view value) {
    constexpr std::u16string_view breaks{u"\r\n\0", 3};
    const std::u16string_view strippedKey = StripBlanks(key);
    if (HoldsAny(section, breaks) || HoldsAny(section, u"]"))
        throw IniWriteError("INI: a section name cannot hold a line break, NUL or \"]\"");
    if (strippedKey.empty() || HoldsAny(key, breaks) || HoldsAny(key, u"=") ||
        strippedKey.front() == u'[' || strippedKey.front() == u';')
        throw IniWriteError("INI: a key name must be non-empty, without a line break, NUL or "
                            "\"=\", and not start with \"[\" or \";\"");
    if (HoldsAny(value, breaks))
        throw IniWriteError("INI: a value cannot hold a line break or NUL");
}

std::string EncodeUtf16LE(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::u16string DecodeUtf16LE(std::string_view bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return units;
}

bool StartsWithUtf16LEMark(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

} // namespace

bool IniNamesEqual(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}

IniDocument IniDocument::Parse(std::string_view bytes, const AnsiCodePage& codePage) {
    IniDocument doc;
    if (!StartsWithUtf16LEMark(bytes)) {
        doc.body_ = std::string(bytes);
        doc.Decode(codePage);
        return doc;
    }
    doc.encoding_ = IniEncoding::Utf16LE;
    doc.preamble_ = std::string(bytes.substr(0, 2));
    std::string_view body = bytes.substr(2);
    if (body.size() % 2 != 0) {
        doc.trailer_ = std::string(body.substr(body.size() - 1));
        body.remove_suffix(1);
    }
    doc.body_ = std::string(body);
    doc.units_ = DecodeUtf16LE(body);
    return doc;
}

IniDocument::SectionLayout IniDocument::Locate(std::u16string_view section,
                                               std::u16string_view key) const {
    SectionLayout layout;
    bool inSection = false;
    ForEachLine(units_, [&](size_t start, size_t textEnd, size_t end) {
        const LineSpan span{start, textEnd, end};
        const IniLineKind kind =
            ClassifyIniLine(std::u16string_view(units_).substr(start, textEnd - start));
        if (kind.kind == IniLineKind::Section) {
            if (inSection)
                return false; // the first block of the section ends here
            inSection = !layout.header && IniNamesEqual(kind.name, section);
            if (inSection)
                layout.header = span;
        } else if (inSection && kind.kind == IniLineKind::Entry) {
            layout.lastKey = span;
            if (IniNamesEqual(kind.name, key)) {
                layout.keyLine = span;
                return false;
            }
        }
        return true;
    });
    return layout;
}

std::optional<std::u16string> IniDocument::Find(std::u16string_view section,
                                                std::u16string_view key) const {
    const SectionLayout layout = Locate(section, key);
    if (!layout.keyLine)
        return std::nullopt;
    const LineSpan& line = *layout.keyLine;
    return std::u16string(
        ClassifyIniLine(std::u16string_view(units_).substr(line.start, line.textEnd - line.start))
            .value);
}

std::u16string IniDocument::Get(std::u16string_view section, std::u16string_view key,
                                std::u16string_view defaultValue) const {
    // The default's trailing spaces are cut off, as the system's routine does with the
    // default it copies into the caller's buffer.
    while (!defaultValue.empty() && defaultValue.back() == u' ')
        defaultValue.remove_suffix(1);
    std::u16string value = Find(section, key).value_or(std::u16string(defaultValue));
    if (value.size() > kProfileBufferUnits - 1)
        value.resize(kProfileBufferUnits - 1);
    return value;
}

void IniDocument::Set(std::u16string_view section, std::u16string_view key,
                      std::u16string_view value, const AnsiCodePage& codePage) {
    CheckWritable(section, key, value);
    const SectionLayout layout = Locate(section, key);
    if (layout.keyLine) {
        const LineSpan& line = *layout.keyLine;
        const std::u16string storedName(ClassifyIniLine(std::u16string_view(units_).substr(
                                                            line.start, line.textEnd - line.start))
                                            .name);
        // A rewritten line always ends in CR LF, the last line of a file without one included.
        const std::u16string lineEnd(line.textEnd == line.end ? kLineEnd : u"");
        Splice(line.start, line.textEnd, storedName + u"=" + std::u16string(value) + lineEnd,
               codePage);
    } else if (layout.header) {
        InsertLineAfter(layout.lastKey.value_or(*layout.header),
                        std::u16string(key) + u"=" + std::u16string(value), codePage);
    } else {
        AppendLine(u"[" + std::u16string(section) + u"]", codePage);
        AppendLine(std::u16string(key) + u"=" + std::u16string(value), codePage);
    }
}

void IniDocument::InsertLineAfter(const LineSpan& anchor, std::u16string_view text,
                                  const AnsiCodePage& codePage) {
    // The last line of a file may lack a line end; it gets one before the new line follows.
    const std::u16string lead(anchor.textEnd == anchor.end ? kLineEnd : u"");
    Splice(anchor.end, anchor.end, lead + std::u16string(text) + std::u16string(kLineEnd),
           codePage);
}

void IniDocument::AppendLine(std::u16string_view text, const AnsiCodePage& codePage) {
    const bool open = !units_.empty() && !IsLineBreak(units_.back());
    const std::u16string lead(open ? kLineEnd : u"");
    Splice(units_.size(), units_.size(), lead + std::u16string(text) + std::u16string(kLineEnd),
           codePage);
}

void IniDocument::Splice(size_t from, size_t to, std::u16string_view text,
                         const AnsiCodePage& codePage) {
    if (encoding_ == IniEncoding::Utf16LE) {
        body_.replace(from * 2, (to - from) * 2, EncodeUtf16LE(text));
        units_.replace(from, to - from, text);
        return;
    }
    const size_t start = ByteOffset(from);
    body_.replace(start, ByteOffset(to) - start, codePage.ToAnsi(text));
    // The text is decoded back from the bytes, so that a character the code page lacks is
    // seen as what the file will hold.
    Decode(codePage);
}

void IniDocument::Decode(const AnsiCodePage& codePage) {
    // CR and LF are single bytes in every ANSI code page, never part of a longer character
    // (a double-byte code page's second bytes start at 0x40), so the text between them is
    // decoded piece by piece and each piece's place is known in units and in bytes.
    units_.clear();
    boundaries_.clear();
    size_t start = 0;
    while (start <= body_.size()) {
        boundaries_.push_back({units_.size(), start});
        const size_t lineBreak = body_.find_first_of("\r\n", start);
        const size_t end = lineBreak == std::string::npos ? body_.size() : lineBreak;
        units_ += codePage.FromAnsi(std::string_view(body_).substr(start, end - start));
        if (end == body_.size()) {
            boundaries_.push_back({units_.size(), end});
            break;
        }
        boundaries_.push_back({units_.size(), end});
        units_ += static_cast<char16_t>(body_[end]);
        start = end + 1;
    }
}

size_t IniDocument::ByteOffset(size_t unit) const {
    const auto at = std::lower_bound(boundaries_.begin(), boundaries_.end(), unit,
                                     [](const Boundary& b, size_t u) { return b.unit < u; });
    if (at == boundaries_.end() || at->unit != unit)
        throw std::logic_error("INI: an edit inside a line");
    return at->byte;
}

std::string IniDocument::Bytes() const {
    return preamble_ + body_ + trailer_;
}

} // namespace kolve
