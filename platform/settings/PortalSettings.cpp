// Loading and checking portal.ini.
#include "platform/settings/PortalSettings.h"

#include <algorithm>
#include <functional>

#include "platform/codepage/AnsiCodePage.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/process/ExecutablePath.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

bool IsAsciiAlnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool IsPrintableAscii(char16_t c) {
    return c > u' ' && c < 0x7F;
}

bool IsHostAndPort(const std::u16string& value) {
    const size_t colon = value.find(u':');
    const std::u16string host = value.substr(0, colon);
    const bool hostOk = !host.empty() && std::all_of(host.begin(), host.end(), [](char16_t c) {
        return IsAsciiAlnum(c) || c == u'.' || c == u'-';
    });
    if (!hostOk || colon == value.npos)
        return hostOk;
    const std::u16string port = value.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return false;
    const int number = std::stoi(Utf16ToUtf8(port));
    return number >= 1 && number <= 65535;
}

class SettingsReader {
public:
    SettingsReader(const std::filesystem::path& file, const IniDocument& doc)
        : file_(file), doc_(doc) {}

    std::u16string Optional(const char16_t* section, const char16_t* key) const {
        return doc_.Find(section, key).value_or(std::u16string());
    }

    std::u16string Required(const char16_t* section, const char16_t* key, const char* form,
                            const std::function<bool(const std::u16string&)>& valid) const {
        const auto value = doc_.Find(section, key);
        if (!value || value->empty())
            Fail(section, key, "is missing");
        if (!valid(*value))
            Fail(section, key, std::string("must be ") + form);
        return *value;
    }

    [[noreturn]] void Fail(const char16_t* section, const char16_t* key,
                           const std::string& problem) const {
        throw SettingsError(file_.string() + ": [" + Utf16ToUtf8(section) + "] " +
                            Utf16ToUtf8(key) + " " + problem);
    }

private:
    const std::filesystem::path& file_;
    const IniDocument& doc_;
};

std::function<bool(const std::u16string&)> ExactlyOf(size_t length, bool (*allowed)(char16_t)) {
    return [length, allowed](const std::u16string& v) {
        return v.size() == length && std::all_of(v.begin(), v.end(), allowed);
    };
}

} // namespace

PortalSettings LoadPortalSettings(const std::filesystem::path& file) {
    const auto bytes = ReadFileBytes(file);
    if (!bytes)
        throw SettingsError(file.string() + ": ayar dosyası bulunamadı ya da okunamadı");
    // The values are ASCII, so any code page decodes them alike; the configured one is not
    // known before the file is read.
    const IniDocument doc = IniDocument::Parse(*bytes, ActiveCodePage());
    const SettingsReader reader(file, doc);

    PortalSettings s;
    s.Host = reader.Required(u"portal", u"Host", "host[:port] with a port from 1 to 65535",
                             IsHostAndPort);
    s.PayloadKey = reader.Required(u"portal", u"PayloadKey", "32 ASCII letters or digits",
                                   ExactlyOf(32, IsAsciiAlnum));
    s.PayloadIV = reader.Required(u"portal", u"PayloadIV", "16 ASCII letters or digits",
                                  ExactlyOf(16, IsAsciiAlnum));
    s.SignaturePrefix =
        reader.Required(u"portal", u"SignaturePrefix", "5 printable ASCII characters",
                        ExactlyOf(5, IsPrintableAscii));
    s.SignatureSuffix =
        reader.Required(u"portal", u"SignatureSuffix", "2 printable ASCII characters",
                        ExactlyOf(2, IsPrintableAscii));
    s.PasswordKey = reader.Required(u"remember", u"PasswordKey", "12 printable ASCII characters",
                                    ExactlyOf(12, IsPrintableAscii));

    if (const auto cert = reader.Optional(u"portal", u"TrustedCertificate"); !cert.empty()) {
        const std::filesystem::path path = Utf16ToUtf8(cert);
        s.TrustedCertificate = path.is_absolute() ? path : file.parent_path() / path;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(s.TrustedCertificate, ec))
            reader.Fail(u"portal", u"TrustedCertificate", "names no readable file");
    }

    if (const auto codePage = reader.Optional(u"platform", u"CodePage"); !codePage.empty()) {
        const bool digits =
            codePage.size() <= 5 && std::all_of(codePage.begin(), codePage.end(),
                                                [](char16_t c) { return c >= u'0' && c <= u'9'; });
        try {
            if (!digits)
                throw CodePageError("not a number");
            s.CodePage = std::stoi(Utf16ToUtf8(codePage));
            AnsiCodePage check(s.CodePage);
        } catch (const CodePageError&) {
            reader.Fail(u"platform", u"CodePage", "must name a single-byte code page, e.g. 1254");
        }
    }
    return s;
}

std::filesystem::path DefaultSettingsPath() {
    return ExecutableDirectory() / "portal.ini";
}

} // namespace kolve
