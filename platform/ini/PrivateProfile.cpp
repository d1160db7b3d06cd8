// Reading and writing values of INI files the way the private-profile routines do.
#include "platform/ini/PrivateProfile.h"

#include <fstream>
#include <iterator>

#include "platform/codepage/AnsiCodePage.h"
#include "platform/ini/FileReplacement.h"

namespace kolve {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

IniDocument ReadPrivateProfile(const std::filesystem::path& file) {
    const auto bytes = ReadFileBytes(file);
    return bytes ? IniDocument::Parse(*bytes, ActiveCodePage()) : IniDocument();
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
