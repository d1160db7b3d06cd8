// Managed settings: values an administrator sets centrally, which win over portal.ini, and
// portal.ini's own values below them. A value is named by a section and a name, as in an INI
// file ("[browser] DeveloperTools"), and is looked up in places, in order:
// - the machine's policy: on Windows the registry key
//   HKEY_LOCAL_MACHINE\Software\Policies\Kolve\B2B\<section>, value <name>; on Linux the file
//   /etc/kolve-b2b/policy.ini, section <section>, key <name>;
// - the user's policy (Windows only): the same key under HKEY_CURRENT_USER;
// - portal.ini beside the program (a vendor's locked build sets the same names there);
// - the value's default.
// The first place that holds a value that is not empty decides, and a malformed value there is
// refused (SettingsError, naming the place and the value's name, never the value), so that a
// mistyped lockdown never quietly falls back to a freer place. The policy places are fixed:
// nothing a user can set (an argument, a variable) points the program at other ones.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/PortalSettings.h"

namespace kolve {

// Where a value in force came from.
enum class SettingSource {
    MachinePolicy,
    UserPolicy,
    PortalIni,
    Default,
};

// In Turkish, for --diagnose: "makine ilkesi", "kullanıcı ilkesi", "portal.ini", "varsayılan".
const char* SourceName(SettingSource source);

// One value as a place holds it: its text (a registry number as decimal digits, an expandable
// registry text expanded) and its full name there, for messages:
// "HKEY_LOCAL_MACHINE\Software\Policies\Kolve\B2B\browser: DeveloperTools",
// "/etc/kolve-b2b/policy.ini: [browser] DeveloperTools".
struct FoundValue {
    std::u16string text;
    std::string name;
};

// A place that holds values. `find` gives the value of a section's name, or nothing when the
// place does not hold it; it throws SettingsError when the place cannot be read or holds the
// value in a form no value has (a registry value of another type than text or number).
struct SettingsPlace {
    SettingSource source;
    std::function<std::optional<FoundValue>(std::u16string_view section, std::u16string_view name)>
        find;
};

// The system's policy places, the machine's before the user's: on Windows the two registry
// keys, on Linux /etc/kolve-b2b/policy.ini.
std::vector<SettingsPlace> SystemPolicyPlaces();

// An INI file as a place (policy.ini, portal.ini), read once, now, as portal.ini is read (ANSI
// or UTF-16LE with its byte-order mark, a symbolic link followed). No file holds nothing;
// throws SettingsError, naming the file, when it is there and cannot be read or decoded.
SettingsPlace IniFilePlace(const std::filesystem::path& file, SettingSource source);

// The form a value's text must have: its description in Turkish, following kWrongForm
// ("0 ya da 1 olmalı"), and the reading of the text, nothing when it is malformed.
template <class T> struct SettingForm {
    const char* description;
    std::optional<T> (*read)(const std::u16string& text);
};

// "1" (on) or "0" (off): a registry number or a text.
extern const SettingForm<bool> kOnOffForm;
// An absolute path (on Windows with its drive or server: "C:\...", "\\server\share\...").
extern const SettingForm<std::filesystem::path> kAbsolutePathForm;

// A value in force and where it came from.
template <class T> struct Managed {
    T value;
    SettingSource source;
};

class ManagedSettings {
public:
    // The places in order of precedence.
    explicit ManagedSettings(std::vector<SettingsPlace> places);

    // The program's places: the system's policy, then portal.ini at `portalIni`.
    static ManagedSettings ForProgram(const std::filesystem::path& portalIni);

    // The first value that is not empty, its source and its full name; nothing when no place
    // holds one (the default is in force).
    struct Found {
        FoundValue value;
        SettingSource source;
    };
    std::optional<Found> Find(std::u16string_view section, std::u16string_view name) const;

    // The places in order of precedence, for a setting that is read a section at a time.
    const std::vector<SettingsPlace>& Places() const { return places_; }

    // The value in force, read in its form, or `defaultValue` from SettingSource::Default.
    // Throws SettingsError for a malformed value: "<full name> biçimi yanlış: <form>".
    template <class T>
    Managed<T> Get(std::u16string_view section, std::u16string_view name,
                   const SettingForm<T>& form, T defaultValue) const {
        const auto found = Find(section, name);
        if (!found)
            return {std::move(defaultValue), SettingSource::Default};
        auto value = form.read(found->value.text);
        if (!value)
            throw MalformedValue(found->value, form.description);
        return {std::move(*value), found->source};
    }

private:
    static SettingsError MalformedValue(const FoundValue& value, const char* form);

    std::vector<SettingsPlace> places_;
};

} // namespace kolve
