// Reading values from INI files the way GetPrivateProfileStringW does.
#include "platform/ini/PrivateProfile.h"

#include <fstream>
#include <iterator>

#include "platform/codepage/AnsiCodePage.h"
#include "platform/ini/IniDocument.h"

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

std::u16string GetPrivateProfileString(std::u16string_view section, std::u16string_view key,
                                       std::u16string_view defaultValue,
                                       const std::filesystem::path& file) {
    std::u16string value(defaultValue);
    if (const auto bytes = ReadFileBytes(file)) {
        const IniDocument doc = IniDocument::Parse(*bytes, ActiveCodePage());
        if (auto found = doc.Find(section, key))
            value = std::move(*found);
    }
    if (value.size() > kProfileBufferUnits - 1)
        value.resize(kProfileBufferUnits - 1);
    return value;
}

} // namespace kolve
