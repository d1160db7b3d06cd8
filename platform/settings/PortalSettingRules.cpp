// The forms of portal.ini's values.
#include "platform/settings/PortalSettingRules.h"

#include <algorithm>

#include "platform/codepage/AnsiCodePage.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

bool IsAsciiAlnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool IsPrintableAscii(char16_t c) {
    return c > u' ' && c < 0x7F;
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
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
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), IsDigit))
        return false;
    const int number = std::stoi(Utf16ToUtf8(port));
    return number >= 1 && number <= 65535;
}

template <size_t length, bool (*allowed)(char16_t)> bool ExactlyOf(const std::u16string& v) {
    return v.size() == length && std::all_of(v.begin(), v.end(), allowed);
}

} // namespace

const char kMissing[] = "eksik";
const char kWrongForm[] = "biçimi yanlış: ";
const char kNoReadableFile[] = "okunabilir bir dosya göstermiyor";
const char kNotSingleByteCodePage[] = "tek baytlık bir kod sayfası olmalı, örneğin 1254";

const RequiredSetting kRequiredSettings[6] = {
    {&PortalSettings::Host, u"portal", u"Host", "ana makine[:bağlantı noktası] olmalı, bağlantı noktası 1 ile 65535 arasında", IsHostAndPort},
    {&PortalSettings::PayloadKey, u"portal", u"PayloadKey", "32 ASCII harf ya da rakam olmalı", ExactlyOf<32, IsAsciiAlnum>},
    {&PortalSettings::PayloadIV, u"portal", u"PayloadIV", "16 ASCII harf ya da rakam olmalı", ExactlyOf<16, IsAsciiAlnum>},
    {&PortalSettings::SignaturePrefix, u"portal", u"SignaturePrefix",
     "5 yazdırılabilir ASCII karakter olmalı",
     ExactlyOf<5, IsPrintableAscii>},
    {&PortalSettings::SignatureSuffix, u"portal", u"SignatureSuffix",
     "2 yazdırılabilir ASCII karakter olmalı",
     ExactlyOf<2, IsPrintableAscii>},
    {&PortalSettings::PasswordKey, u"remember", u"PasswordKey", "12 yazdırılabilir ASCII karakter olmalı", ExactlyOf<12, IsPrintableAscii>},
};

std::filesystem::path TrustedCertificatePath(const std::filesystem::path& settingsFile,
                                             const std::u16string& value) {
    const std::filesystem::path path = Utf16ToUtf8(value);
    return path.is_absolute() ? path : settingsFile.parent_path() / path;
}

bool IsReadableFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<int> SingleByteCodePage(const std::u16string& value) {
    if (value.empty() || value.size() > 5 || !std::all_of(value.begin(), value.end(), IsDigit))
        return std::nullopt;
    const int number = std::stoi(Utf16ToUtf8(value));
    try {
        AnsiCodePage check(number);
    } catch (const CodePageError&) {
        return std::nullopt;
    }
    return number;
}

} // namespace kolve
