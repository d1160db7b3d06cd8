// The forms portal.ini's values must have. LoadPortalSettings and the key-by-key check
// (PortalSettingsCheck.h) both use these, so that they accept the same files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/settings/PortalSettings.h"

namespace kolve {

// One required key: where it is, what form its value must have (in English for the start's
// error, in Turkish for the diagnosis), the test of that form and the field it fills.
struct RequiredSetting {
    std::u16string PortalSettings::*field;
    const char16_t* section;
    const char16_t* key;
    const char* form;
    const char* formTurkish;
    bool (*valid)(const std::u16string& value);
};

// [portal] Host, PayloadKey, PayloadIV, SignaturePrefix, SignatureSuffix and [remember]
// PasswordKey, in that order.
extern const RequiredSetting kRequiredSettings[6];

// The optional [portal] TrustedCertificate as an absolute path (a relative one is taken from
// the settings file's folder).
std::filesystem::path TrustedCertificatePath(const std::filesystem::path& settingsFile,
                                             const std::u16string& value);
// Whether that path names a regular file.
bool IsReadableFile(const std::filesystem::path& path);
// The optional [platform] CodePage's number when it names a single-byte code page the system
// knows; nothing otherwise.
std::optional<int> SingleByteCodePage(const std::u16string& value);

} // namespace kolve
