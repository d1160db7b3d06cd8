// Reading and writing values of INI files the way the private-profile routines do.
#include "platform/ini/PrivateProfile.h"

#include "platform/codepage/AnsiCodePage.h"
#include "platform/ini/FileReplacement.h"

namespace kolve {

IniDocument ReadPrivateProfileOrFail(const std::filesystem::path& file) {
    // A link in the file's place is not read, as the write (FileReplacement) does not follow
    // it: a file outside the program's folder never fills in what this one holds.
    const auto bytes = ReadFileBytes(file, kIniFileLimit, LinkInPlace::NoFile);
    return bytes ? IniDocument::Parse(*bytes, ActiveCodePage()) : IniDocument();
}

IniDocument ReadPrivateProfile(const std::filesystem::path& file) {
    try {
        return ReadPrivateProfileOrFail(file);
    } catch (const FileReadError&) {
        return IniDocument(); // the private-profile routines read such a file as missing
    }
}

std::u16string GetPrivateProfileString(std::u16string_view section, std::u16string_view key,
                                       std::u16string_view defaultValue,
                                       const std::filesystem::path& file) {
    return ReadPrivateProfile(file).Get(section, key, defaultValue);
}

void WritePrivateProfileString(std::u16string_view section, std::u16string_view key,
                               std::u16string_view value, const std::filesystem::path& file) {
    const IniEntry entry{key, value};
    WritePrivateProfileValues(section, std::span(&entry, 1), file);
}

void WritePrivateProfileValues(std::u16string_view section, std::span<const IniEntry> entries,
                               const std::filesystem::path& file) {
    const FileReplacement replacement(file);
    const AnsiCodePage& codePage = ActiveCodePage();
    IniDocument doc = replacement.Current() ? IniDocument::Parse(*replacement.Current(), codePage)
                                            : IniDocument();
    for (const IniEntry& entry : entries)
        doc.Set(section, entry.Key, entry.Value, codePage);
    replacement.Commit(doc.Bytes());
}

} // namespace kolve
