// portal.ini: the deployment facts and shared secrets that the program would otherwise have
// built in (the portal host, the payload key and vector, the signature tags, the
// remembered-password key, the ANSI code page, a forced proxy). Read once at start; never logged or
// printed.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/settings/NetworkSettings.h"

namespace kolve {

struct PortalSettings {
    std::u16string Host;            // [portal] Host: host[:port] of the portal's HTTPS server
    std::u16string PayloadKey;      // [portal] PayloadKey: 32 ASCII letters or digits
    std::u16string PayloadIV;       // [portal] PayloadIV: 16 ASCII letters or digits
    std::u16string SignaturePrefix; // [portal] SignaturePrefix: 5 ASCII characters
    std::u16string SignatureSuffix; // [portal] SignatureSuffix: 2 ASCII characters
    // [portal] TrustedCertificate: a PEM file trusted for Host only; empty when not set.
    // Always absolute: a relative value is taken from the settings file's folder.
    std::filesystem::path TrustedCertificate;
    std::u16string PasswordKey; // [remember] PasswordKey: 12 printable ASCII characters
    int CodePage = 1254;        // [platform] CodePage: the stand-in ANSI code page
    NetworkSettings Network;    // [network]: a forced proxy; none means the system's

    // "https://" Host: where the sign-in link leads and the browser connects first.
    std::u16string PortalOrigin() const { return u"https://" + Host; }
};

// A missing settings file, or a missing or malformed value. The message names the file and
// the key, never the value.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

PortalSettings LoadPortalSettings(const std::filesystem::path& file);

// portal.ini beside the running executable.
std::filesystem::path DefaultSettingsPath();

} // namespace kolve
