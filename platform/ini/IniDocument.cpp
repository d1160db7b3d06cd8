// Parsing and lookup of INI files with the Windows private-profile semantics.
#include "platform/ini/IniDocument.h"

#include <cwctype>
#include <locale.h>

namespace kolve {
namespace {

bool IsIniBlank(char16_t c) { return c == u' ' || c == u'\t'; }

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

char16_t FoldCase(char16_t c) {
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    // Windows folds names with its own case table; the Unicode tables of the built-in
    // C.UTF-8 locale cover the same letters, whatever locale the process runs in.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if ((c >= 0xD800 && c <= 0xDFFF) || !unicode)
        return c;
    return static_cast<char16_t>(towlower_l(static_cast<wint_t>(c), unicode));
}

// Splits the decoded units into lines and records, for each, the span of units it covers
// (line end included), so the caller can cut the same span out of the stored bytes.
template <typename Emit> void SplitLines(std::u16string_view units, Emit emit) {
    size_t start = 0;
    size_t i = 0;
    while (i < units.size()) {
        if (units[i] == u'\r' || units[i] == u'\n') {
            size_t end = i + 1;
            if (units[i] == u'\r' && end < units.size() && units[end] == u'\n')
                ++end;
            emit(start, i, end);
            start = i = end;
        } else {
            ++i;
        }
    }
    if (start < units.size())
        emit(start, units.size(), units.size());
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

IniDocument IniDocument::Parse(std::string_view bytes, const AnsiCodePage& codePage) {
    IniDocument doc;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        doc.encoding_ = IniEncoding::Utf16LE;
        doc.preamble_ = std::string(bytes.substr(0, 2));
        const std::string_view body = bytes.substr(2);
        std::u16string units(body.size() / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<unsigned char>(body[2 * i]) |
                                             static_cast<unsigned char>(body[2 * i + 1]) << 8);
        SplitLines(units, [&](size_t start, size_t textEnd, size_t end) {
            doc.lines_.push_back({std::string(body.substr(2 * start, 2 * (end - start))),
                                  units.substr(start, textEnd - start)});
        });
        // An odd last byte is half a character: it belongs to no line but must survive.
        if (body.size() % 2 != 0) {
            if (doc.lines_.empty())
                doc.lines_.push_back({});
            doc.lines_.back().bytes += body.back();
        }
        return doc;
    }
    const std::u16string units = codePage.FromAnsi(bytes);
    SplitLines(units, [&](size_t start, size_t textEnd, size_t end) {
        doc.lines_.push_back({std::string(bytes.substr(start, end - start)),
                              units.substr(start, textEnd - start)});
    });
    return doc;
}

std::optional<std::u16string> IniDocument::Find(std::u16string_view section,
                                                std::u16string_view key) const {
    bool inSection = false;
    bool sectionSeen = false;
    for (const IniLine& line : lines_) {
        const IniLineKind kind = ClassifyIniLine(line.text);
        if (kind.kind == IniLineKind::Section) {
            if (inSection)
                return std::nullopt; // the first block of the section ended without the key
            inSection = !sectionSeen && IniNamesEqual(kind.name, section);
            sectionSeen = sectionSeen || inSection;
        } else if (inSection && kind.kind == IniLineKind::Entry && IniNamesEqual(kind.name, key)) {
            return kind.value;
        }
    }
    return std::nullopt;
}

} // namespace kolve
