// The forms of portal.ini's values.
#include "platform/settings/PortalSettingRules.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/certificate/PinnedCertificate.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/ini/FileBytes.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

// ASCII ranges only: letters beyond ASCII fail although char16_t can hold them.
bool IsAsciiAlnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
// From '!' (0x21) to '~' (0x7E): the blank and control characters are excluded.
bool IsPrintableAscii(char16_t c) {
    return c > u' ' && c < 0x7F;
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Empty text is not decimal, so an empty port or label fails here.
bool IsDecimal(std::u16string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// The labels of a dotted name, empty ones included.
std::vector<std::u16string_view> Labels(std::u16string_view name) {
    // "a..b" gives "a", "", "b"; "a." gives "a", ""; an empty name gives one empty label. The
    // vector is never empty, which IsDnsName's labels.back() relies on.
    std::vector<std::u16string_view> labels;
    for (size_t start = 0;;) {
        const size_t dot = name.find(u'.', start);
        labels.push_back(name.substr(start, dot == name.npos ? name.npos : dot - start));
        if (dot == name.npos)
            return labels;
        start = dot + 1;
    }
}

// Four numbers from 0 to 255.
bool IsIPv4(const std::vector<std::u16string_view>& labels) {
    // At most three digits keeps stoi well inside int; "256" gives 256 > 255 and fails.
    return labels.size() == 4 && std::all_of(labels.begin(), labels.end(), [](auto label) {
               return IsDecimal(label) && label.size() <= 3 &&
                      std::stoi(Utf16ToUtf8(std::u16string(label))) <= 255;
           });
}

// Labels of 1 to 63 letters, digits and hyphens, none starting or ending with a hyphen, the
// last not all digits (that would be a mistyped address).
bool IsDnsName(const std::vector<std::u16string_view>& labels) {
    return !IsDecimal(labels.back()) &&
           std::all_of(labels.begin(), labels.end(), [](std::u16string_view label) {
               return !label.empty() && label.size() <= 63 && label.front() != u'-' &&
                      label.back() != u'-' &&
                      std::all_of(label.begin(), label.end(),
                                  [](char16_t c) { return IsAsciiAlnum(c) || c == u'-'; });
           });
}

// UTF-16 text without a byte-order mark: INI text starts with ASCII ("[", ";", a letter, a
// blank), so one of its first two bytes is zero, on the same side in both byte orders as the
// text goes on; it has an even number of bytes and no character U+0000.
bool LooksLikeUtf16(std::string_view bytes) {
    // The length must be even and at least 2, and exactly one of the first two bytes zero:
    // "[\0p\0" passes this gate, "[p" does not.
    if (bytes.size() < 2 || bytes.size() % 2 != 0 || (bytes[0] == '\0') == (bytes[1] == '\0'))
        return false;
    // An aligned pair of zero bytes would be U+0000, which rules UTF-16 text out.
    for (size_t i = 0; i < bytes.size(); i += 2)
        if (bytes[i] == '\0' && bytes[i + 1] == '\0')
            return false;
    return true;
}

// Length and allowed set are template arguments, so each table row gets its own function of the
// plain signature RequiredSetting::valid takes.
template <size_t length, bool (*allowed)(char16_t)> bool ExactlyOf(const std::u16string& v) {
    return v.size() == length && std::all_of(v.begin(), v.end(), allowed);
}

} // namespace

bool IsHostAndPort(const std::u16string& value) {
    // The host is what precedes the first colon and the port all that follows, so a second colon
    // lands in the port and fails IsDecimal.
    const size_t colon = value.find(u':');
    const std::u16string_view host = std::u16string_view(value).substr(0, colon);
    if (host.empty() || host.size() > 253)
        return false;
    const auto labels = Labels(host);
    if (!IsIPv4(labels) && !IsDnsName(labels))
        return false;
    if (colon == value.npos)
        return true;
    const std::u16string_view port = std::u16string_view(value).substr(colon + 1);
    // One to five digits, no leading zero, at most 65535: "443" passes; "0", "080", "65536" and an
    // empty port after "host:" fail.
    return IsDecimal(port) && port.size() <= 5 && port.front() != u'0' &&
           std::stoi(Utf16ToUtf8(std::u16string(port))) <= 65535;
}

const char kMissing[] = "eksik";
const char kWrongForm[] = "biçimi yanlış: ";
const char kNoReadableFile[] = "okunabilir bir dosya göstermiyor";
const char kUnreadableFile[] = "gösterdiği dosya okunamıyor: ";
const char kNoCertificate[] = "gösterdiği dosyada PEM biçiminde bir X.509 sertifikası yok";
const char kNotAnsiCodePage[] =
    "ASCII ile uyumlu, tek baytlık bir ANSI kod sayfası olmalı, örneğin 1254";

// The rows' order is the order of the checks; LoadPortalSettings stops at the first row that
// fails.
const RequiredSetting kRequiredSettings[6] = {
    {&PortalSettings::Host, u"portal", u"Host",
     "ana makine[:bağlantı noktası] olmalı: en çok 253 karakterlik bir DNS adı ya da bir IPv4 "
     "adresi, bağlantı noktası başında sıfır olmadan 1 ile 65535 arasında",
     IsHostAndPort},
    {&PortalSettings::PayloadKey, u"portal", u"PayloadKey", "32 ASCII harf ya da rakam olmalı",
     ExactlyOf<32, IsAsciiAlnum>},
    {&PortalSettings::PayloadIV, u"portal", u"PayloadIV", "16 ASCII harf ya da rakam olmalı",
     ExactlyOf<16, IsAsciiAlnum>},
    {&PortalSettings::SignaturePrefix, u"portal", u"SignaturePrefix",
     "5 yazdırılabilir ASCII karakter olmalı", ExactlyOf<5, IsPrintableAscii>},
    {&PortalSettings::SignatureSuffix, u"portal", u"SignatureSuffix",
     "2 yazdırılabilir ASCII karakter olmalı", ExactlyOf<2, IsPrintableAscii>},
    {&PortalSettings::PasswordKey, u"remember", u"PasswordKey",
     "12 yazdırılabilir ASCII karakter olmalı", ExactlyOf<12, IsPrintableAscii>},
};

std::optional<std::string> SettingsEncodingProblem(std::string_view bytes) {
    const auto startsWith = [bytes](std::string_view mark) {
        return bytes.substr(0, mark.size()) == mark;
    };
    using namespace std::string_view_literals;
    std::string found;
    // UTF-32LE's mark begins with UTF-16LE's FF FE, so it must be tested first or a UTF-32LE file
    // would pass as UTF-16LE.
    if (startsWith("\xFF\xFE\0\0"sv) || startsWith("\0\0\xFE\xFF"sv))
        found = "UTF-32 bayt sırası işaretiyle başlıyor";
    else if (startsWith("\xFF\xFE"sv))
        return std::nullopt;
    else if (startsWith("\xEF\xBB\xBF"sv))
        found = "UTF-8 bayt sırası işaretiyle (BOM) başlıyor";
    else if (startsWith("\xFE\xFF"sv))
        found = "UTF-16BE bayt sırası işaretiyle başlıyor";
    else if (LooksLikeUtf16(bytes))
        found = "bayt sırası işareti olmayan UTF-16 metin";
    // Text has no NUL byte; an editor that saves one does not save text.
    else if (bytes.find('\0') != bytes.npos)
        found = "metinde olmayan bir NUL (sıfır) baytı içeriyor";
    else
        return std::nullopt;
    return found + "; ANSI ya da bayt sırası işaretli UTF-16LE (Unicode) olarak kaydedilmeli";
}

std::filesystem::path TrustedCertificatePath(const std::filesystem::path& settingsFile,
                                             const std::u16string& value) {
    // A relative value joins the settings file's folder: "certs/p.pem" beside
    // "/opt/app/portal.ini" gives "/opt/app/certs/p.pem".
    const std::filesystem::path path = Utf16ToUtf8(value);
    return path.is_absolute() ? path : settingsFile.parent_path() / path;
}

std::optional<std::string> ReadSettingsFile(const std::filesystem::path& file) {
    // Both the start and the check read through here, so the size limit and link handling cannot
    // differ between them.
    return ReadFileBytes(file, kIniFileLimit, LinkInPlace::Follow);
}

std::optional<std::string> CertificateFileProblem(const std::filesystem::path& path) {
    std::optional<std::string> bytes;
    // A read failure becomes a problem text instead of an exception; an empty result means no
    // file.
    try {
        bytes = ReadCertificateFile(path);
    } catch (const FileReadError& e) {
        return kUnreadableFile + std::string(e.what());
    }
    if (!bytes)
        return kNoReadableFile;
    const auto der = PemCertificateDer(*bytes);
    // No PEM block and a PEM block whose fields cannot be read both give kNoCertificate.
    if (!der || !ReadCertificateFields(*der))
        return kNoCertificate;
    return std::nullopt;
}

std::optional<int> AnsiCodePageNumber(const std::u16string& value) {
    // At most five digits keeps stoi inside int; "", "12a" and "123456" fail before any code page
    // is built.
    if (value.empty() || value.size() > 5 || !std::all_of(value.begin(), value.end(), IsDigit))
        return std::nullopt;
    const int number = std::stoi(Utf16ToUtf8(value));
    try {
        // An ANSI code page keeps ASCII as it is; an EBCDIC one (500, 1026) does not, and
        // neither the INI syntax nor the link's ASCII values would survive it.
        const AnsiCodePage codePage(number);
        if (!codePage.SingleByte())
            return std::nullopt;
        // Each of the 128 values 0x00 to 0x7F must decode to the same character.
        for (char16_t ascii = 0; ascii < 0x80; ++ascii) {
            const char byte = static_cast<char>(ascii);
            if (codePage.FromAnsi(std::string_view(&byte, 1)) != std::u16string(1, ascii))
                return std::nullopt;
        }
    } catch (const CodePageError&) {
        return std::nullopt;
    }
    return number;
}

} // namespace kolve
