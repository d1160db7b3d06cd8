// The forms portal.ini's values must have. LoadPortalSettings and the key-by-key check
// (PortalSettingsCheck.h) both use these, so that they accept the same files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/settings/PortalSettings.h"

namespace kolve {

// One required key: where it is, what form its value must have, the test of that form and the
// field it fills.
struct RequiredSetting {
    std::u16string PortalSettings::*field;
    const char16_t* section;
    const char16_t* key;
    const char* form;
    bool (*valid)(const std::u16string& value);
};

// What is wrong with a value, in the words of both the start's error and the diagnosis: a
// required key missing or empty, a value not of its form (followed by the form), a
// TrustedCertificate naming no file, a CodePage naming no single-byte code page.
extern const char kMissing[];
extern const char kWrongForm[];
extern const char kNoReadableFile[];
extern const char kNotSingleByteCodePage[];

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
