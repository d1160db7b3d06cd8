// Loading and checking portal.ini.
#include "platform/settings/PortalSettings.h"

#include "platform/codepage/AnsiCodePage.h"
#include "platform/ini/FileBytes.h"
#include "platform/ini/IniDocument.h"
#include "platform/process/ExecutablePath.h"
#include "platform/settings/NetworkSection.h"
#include "platform/settings/PortalSettingRules.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

// Holds the file and document of one LoadPortalSettings call; every failure goes through Fail, so
// each message reads "file: [section] key problem" and never holds the value.
class SettingsReader {
public:
    SettingsReader(const std::filesystem::path& file, const IniDocument& doc)
        : file_(file), doc_(doc) {}

    std::u16string Optional(const char16_t* section, const char16_t* key) const {
        return doc_.Find(section, key).value_or(std::u16string());
    }

    std::u16string Required(const RequiredSetting& setting) const {
        const auto value = doc_.Find(setting.section, setting.key);
        // Missing and empty give the same kMissing; Fail throws, so *value is never reached on an
        // empty optional.
        if (!value || value->empty())
            Fail(setting.section, setting.key, kMissing);
        if (!setting.valid(*value))
            Fail(setting.section, setting.key, std::string(kWrongForm) + setting.form);
        return *value;
    }

    [[noreturn]] void Fail(const char16_t* section, const char16_t* key,
                           const std::string& problem) const {
        throw SettingsError(Utf16ToUtf8(file_.u16string()) + ": [" + Utf16ToUtf8(section) + "] " +
                            Utf16ToUtf8(key) + " " + problem);
    }

private:
    // References: the reader must not outlive the path and document it was built from.
    const std::filesystem::path& file_;
    const IniDocument& doc_;
};

} // namespace

// Steps run in order and the first problem throws, so one run reports one problem, where
// CheckPortalSettings reports every key.
PortalSettings LoadPortalSettings(const std::filesystem::path& file) {
    std::optional<std::string> bytes;
    try {
        bytes = ReadSettingsFile(file);
    } catch (const FileReadError& e) {
        throw SettingsError(Utf16ToUtf8(file.u16string()) +
                            ": ayar dosyası okunamıyor: " + e.what());
    }
    // No file is told apart from a file that cannot be read.
    if (!bytes)
        throw SettingsError(Utf16ToUtf8(file.u16string()) + ": ayar dosyası bulunamadı");
    if (const auto problem = SettingsEncodingProblem(*bytes))
        throw SettingsError(Utf16ToUtf8(file.u16string()) + ": " + *problem);
    // The values are ASCII, so any code page decodes them alike; the configured one is not
    // known before the file is read.
    const IniDocument doc = IniDocument::Parse(*bytes, ActiveCodePage());
    const SettingsReader reader(file, doc);

    PortalSettings s;
    // Each row's member pointer picks the field its value fills.
    for (const RequiredSetting& setting : kRequiredSettings)
        s.*setting.field = reader.Required(setting);

    if (const auto cert = reader.Optional(u"portal", u"TrustedCertificate"); !cert.empty()) {
        s.TrustedCertificate = TrustedCertificatePath(file, cert);
        // The start names the certificate's file too, which the diagnosis, showing no value
        // of the settings, leaves out.
        if (const auto problem = CertificateFileProblem(s.TrustedCertificate))
            reader.Fail(u"portal", u"TrustedCertificate",
                        *problem + " (" + Utf16ToUtf8(s.TrustedCertificate.u16string()) + ")");
    }

    if (const auto codePage = reader.Optional(u"platform", u"CodePage"); !codePage.empty()) {
        const auto number = AnsiCodePageNumber(codePage);
        if (!number)
            reader.Fail(u"platform", u"CodePage", kNotAnsiCodePage);
        // Fail never returns, so *number is reached only with a value.
        s.CodePage = *number;
    }

    // The first network problem in kNetworkKeys order throws; notes are ignored.
    for (const SettingCheck& check : CheckNetworkSection(doc))
        if (check.problem)
            throw SettingsError(Utf16ToUtf8(file.u16string()) + ": " + check.name + " " +
                                *check.problem);
    // Read only after every network check passed, as ReadNetworkValues needs.
    s.Network = ReadNetworkSection(doc);
    return s;
}

std::filesystem::path DefaultSettingsPath() {
    return ExecutableDirectory() / "portal.ini";
}

} // namespace kolve
