// Managed settings: the places in order, INI files as places, and the forms of values.
#include "platform/policy/ManagedSettings.h"

#include <memory>

#include "platform/codepage/AnsiCodePage.h"
#include "platform/ini/FileBytes.h"
#include "platform/ini/IniDocument.h"
#include "platform/settings/PortalSettingRules.h"
#include "platform/text/Utf.h"

namespace kolve {

const char* SourceName(SettingSource source) {
    switch (source) {
    case SettingSource::MachinePolicy:
        return "makine ilkesi";
    case SettingSource::UserPolicy:
        return "kullanıcı ilkesi";
    case SettingSource::PortalIni:
        return "portal.ini";
    case SettingSource::Default:
        break;
    }
    // Default, and any value outside the enum, ends up as "varsayılan".
    return "varsayılan";
}

SettingsPlace IniFilePlace(const std::filesystem::path& file, SettingSource source) {
    // The file's name in UTF-8 prefixes every error thrown here and every found value's name.
    const std::string fileName = Utf16ToUtf8(file.u16string());
    std::optional<std::string> bytes;
    try {
        bytes = ReadSettingsFile(file);
    } catch (const FileReadError& e) {
        throw SettingsError(fileName + ": ayar dosyası okunamıyor: " + e.what());
    }
    // Encoding is checked only when bytes were read. A missing file becomes an empty IniDocument,
    // which answers every lookup with nothing.
    if (bytes)
        if (const auto problem = SettingsEncodingProblem(*bytes))
            throw SettingsError(fileName + ": " + *problem);
    // Read as portal.ini is: the active code page decodes a file without byte-order mark.
    const auto doc = std::make_shared<const IniDocument>(
        bytes ? IniDocument::Parse(*bytes, ActiveCodePage()) : IniDocument());
    // The parsed document is shared by every copy of the lambda, so the file is read and parsed
    // once, now, rather than on each lookup.
    return {source,
            [doc, fileName](std::u16string_view section,
                            std::u16string_view name) -> std::optional<FoundValue> {
                auto text = doc->Find(section, name);
                if (!text)
                    return std::nullopt;
                // The name reads, for example, "/etc/kolve-b2b/policy.ini: [browser]
                // DeveloperTools".
                return FoundValue{std::move(*text), fileName + ": [" + Utf16ToUtf8(section) + "] " +
                                                        Utf16ToUtf8(name)};
            }};
}

const SettingForm<bool> kOnOffForm{"1 (açık) ya da 0 (kapalı) olmalı",
                                   [](const std::u16string& text) -> std::optional<bool> {
                                       // Only the exact texts "1" and "0" are accepted, so " 1",
                                       // "01" and "true" are refused as malformed.
                                       if (text == u"1")
                                           return true;
                                       if (text == u"0")
                                           return false;
                                       return std::nullopt;
                                   }};

const SettingForm<std::filesystem::path> kAbsolutePathForm{
    "mutlak bir yol olmalı",
    [](const std::u16string& text) -> std::optional<std::filesystem::path> {
        std::filesystem::path path(text);
        // A relative path such as "dir\x" is refused, and so is any text holding a NUL.
        if (!path.is_absolute() || text.find(u'\0') != text.npos)
            return std::nullopt;
        return path;
    }};

ManagedSettings::ManagedSettings(std::vector<SettingsPlace> places) : places_(std::move(places)) {}

ManagedSettings ManagedSettings::ForProgram(const std::filesystem::path& portalIni) {
    std::vector<SettingsPlace> places = SystemPolicyPlaces();
    // portal.ini comes after the policy places, so policy wins. Because IniFilePlace reads the
    // file now, SettingsError can come from here.
    places.push_back(IniFilePlace(portalIni, SettingSource::PortalIni));
    return ManagedSettings(std::move(places));
}

std::optional<ManagedSettings::Found> ManagedSettings::Find(std::u16string_view section,
                                                            std::u16string_view name) const {
    // An empty text counts as unset and falls through. For example, machine policy "" followed by
    // portal.ini "0" gives 0 from PortalIni. A place that throws stops the search.
    for (const SettingsPlace& place : places_)
        if (auto value = place.find(section, name); value && !value->text.empty())
            return Found{std::move(*value), place.source};
    return std::nullopt;
}

SettingsError ManagedSettings::MalformedValue(const FoundValue& value, const char* form) {
    // Only the value's name and the expected form go into the message, never the value's text.
    return SettingsError(value.name + " " + kWrongForm + form);
}

} // namespace kolve
