// The forms portal.ini's values must have. LoadPortalSettings and the key-by-key check
// (PortalSettingsCheck.h) both use these, so that they accept the same files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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
// TrustedCertificate naming no file, a file that cannot be read (followed by the reason) or
// no certificate, a CodePage naming no 8-bit ANSI code page.
extern const char kMissing[];
extern const char kWrongForm[];
extern const char kNoReadableFile[];
extern const char kUnreadableFile[];
extern const char kNoCertificate[];
extern const char kNotAnsiCodePage[];

// host[:port]: a DNS name of at most 253 characters or an IPv4 address, and a port from 1 to
// 65535 written without leading zeros.
bool IsHostAndPort(const std::u16string& value);

// [portal] Host, PayloadKey, PayloadIV, SignaturePrefix, SignatureSuffix and [remember]
// PasswordKey, in that order.
extern const RequiredSetting kRequiredSettings[6];

// portal.ini's bytes, read alike by LoadPortalSettings and the check: a symbolic link there is
// followed (where the file lies is the administrator's choice), and at most kIniFileLimit
// bytes are taken. Nothing when there is no file; FileReadError when it cannot be read, is no
// file or is larger.
std::optional<std::string> ReadSettingsFile(const std::filesystem::path& file);

// What keeps the file's text from being read as written, in Turkish: a byte-order mark other
// than UTF-16LE's (UTF-8's, as Notepad's "UTF-8 with BOM" saves, UTF-16BE's, UTF-32's), UTF-16
// text without one (even in length, with a zero byte in its first character), or else a NUL
// byte, which no text holds. The private-profile routines would read such a file as ANSI bytes
// and find no key in it. Nothing for ANSI text and for UTF-16LE with its mark.
std::optional<std::string> SettingsEncodingProblem(std::string_view bytes);

// The optional [portal] TrustedCertificate as an absolute path (a relative one is taken from
// the settings file's folder).
std::filesystem::path TrustedCertificatePath(const std::filesystem::path& settingsFile,
                                             const std::u16string& value);
// What is wrong with the file that path names as the pinned certificate (ReadCertificateFile):
// no file (kNoReadableFile), a file that cannot be read (kUnreadableFile and the reason, which
// names no path), or no X.509 certificate in PEM form in it (kNoCertificate). Whether the
// certificate is valid now and names the host is the browser's to judge, at every connection.
std::optional<std::string> CertificateFileProblem(const std::filesystem::path& path);
// The optional [platform] CodePage's number when it names a single-byte code page the system
// knows that keeps ASCII as it is (an 8-bit ANSI code page, not an EBCDIC one); nothing
// otherwise. The same on both builds, so that a settings file means the same on both.
std::optional<int> AnsiCodePageNumber(const std::u16string& value);

} // namespace kolve
