// portal.ini checked key by key, for the launcher's --diagnose report: every key gets its own
// answer, where LoadPortalSettings stops at the first problem. Both apply the same rules
// (PortalSettingRules.h), so a file passes here exactly when LoadPortalSettings accepts it.
// The answers say whether a value is there and well formed; they never contain a value.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kolve {

struct SettingCheck {
    std::string name; // "[portal] Host"
    // What is wrong, in Turkish ("eksik", "biçimi yanlış: ..."); nothing when the key is fine.
    std::optional<std::string> problem;
    // For a fine optional key: how it is used ("verilmemiş, isteğe bağlı"); else empty.
    std::string note;
};

struct PortalSettingsCheck {
    bool readable = false; // the file could be read at all
    // Why a file that is there could not be read, in Turkish (FileReadError); nothing when
    // there is no file or it was read.
    std::optional<std::string> readProblem;
    // What keeps its text from being read (SettingsEncodingProblem); `keys` is then empty.
    std::optional<std::string> encodingProblem;
    // The six required keys in the order LoadPortalSettings checks them, then [portal]
    // TrustedCertificate, [platform] CodePage and the keys of [network] (NetworkSection.h);
    // empty when the file is unreadable.
    std::vector<SettingCheck> keys;
};

PortalSettingsCheck CheckPortalSettings(const std::filesystem::path& file);

} // namespace kolve
