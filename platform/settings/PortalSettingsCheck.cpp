// portal.ini checked key by key, with the rules LoadPortalSettings applies.
#include "platform/settings/PortalSettingsCheck.h"

#include "platform/codepage/AnsiCodePage.h"
#include "platform/ini/FileBytes.h"
#include "platform/ini/IniDocument.h"
#include "platform/settings/NetworkSection.h"
#include "platform/settings/PortalSettingRules.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

// The same "[section] key" form the start's messages use.
std::string Name(const char16_t* section, const char16_t* key) {
    return "[" + Utf16ToUtf8(section) + "] " + Utf16ToUtf8(key);
}

// The test of SettingsReader::Required, recorded instead of thrown, so every key gets its own
// result.
SettingCheck Required(const IniDocument& doc, const RequiredSetting& setting) {
    SettingCheck check{Name(setting.section, setting.key), std::nullopt, {}};
    const auto value = doc.Find(setting.section, setting.key);
    if (!value || value->empty())
        check.problem = kMissing;
    else if (!setting.valid(*value))
        check.problem = std::string(kWrongForm) + setting.form;
    return check;
}

SettingCheck Certificate(const std::filesystem::path& file, const IniDocument& doc) {
    SettingCheck check{Name(u"portal", u"TrustedCertificate"), std::nullopt, {}};
    const auto value = doc.Find(u"portal", u"TrustedCertificate").value_or(std::u16string());
    // An absent or empty value is only a note; otherwise CertificateFileProblem's result becomes
    // the problem, without the file's path the start adds.
    if (value.empty())
        check.note = "verilmemiş, isteğe bağlı";
    else
        check.problem = CertificateFileProblem(TrustedCertificatePath(file, value));
    return check;
}

SettingCheck CodePage(const IniDocument& doc) {
    SettingCheck check{Name(u"platform", u"CodePage"), std::nullopt, {}};
    const auto value = doc.Find(u"platform", u"CodePage").value_or(std::u16string());
    if (value.empty())
        check.note = "verilmemiş, isteğe bağlı";
    else if (!AnsiCodePageNumber(value))
        check.problem = kNotAnsiCodePage;
    return check;
}

} // namespace

// Stops at the first stage that fails: an unreadable file sets readProblem, a missing one returns
// before readable is set, and an encoding problem ends it; only a parsed file gets all key checks,
// in order: required keys, certificate, code page, network.
PortalSettingsCheck CheckPortalSettings(const std::filesystem::path& file) {
    PortalSettingsCheck result;
    std::optional<std::string> bytes;
    try {
        bytes = ReadSettingsFile(file);
    } catch (const FileReadError& e) {
        result.readProblem = e.what();
        return result;
    }
    if (!bytes)
        return result;
    // Reached only when the file exists and was read, so a missing file is told apart from an
    // unreadable one.
    result.readable = true;
    result.encodingProblem = SettingsEncodingProblem(*bytes);
    if (result.encodingProblem)
        return result;
    // As LoadPortalSettings reads it: the values are ASCII, so any code page decodes them alike.
    const IniDocument doc = IniDocument::Parse(*bytes, ActiveCodePage());
    for (const RequiredSetting& setting : kRequiredSettings)
        result.keys.push_back(Required(doc, setting));
    result.keys.push_back(Certificate(file, doc));
    result.keys.push_back(CodePage(doc));
    // The network checks come already named "[network] Key", with notes for keys not given.
    for (SettingCheck& check : CheckNetworkSection(doc))
        result.keys.push_back(std::move(check));
    return result;
}

} // namespace kolve
