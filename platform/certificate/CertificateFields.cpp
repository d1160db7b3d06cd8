// Reading a certificate's validity and names out of its DER bytes, and matching a host name.
#include "platform/certificate/CertificateFields.h"

#include <algorithm>
#include <cctype>

#include "platform/text/AsciiCase.h"

namespace kolve {
namespace {

// The DER tags the reader meets (universal ones and the context tags of TBSCertificate).
constexpr unsigned char kBoolean = 0x01, kInteger = 0x02, kOctetString = 0x04, kOid = 0x06,
                        kUtf8String = 0x0C, kPrintableString = 0x13, kIa5String = 0x16,
                        kUtcTime = 0x17, kGeneralizedTime = 0x18, kSequence = 0x30, kSet = 0x31,
                        kVersion = 0xA0, kExtensions = 0xA3, kDnsName = 0x82, kIpAddress = 0x87;

// The identifiers' encoded contents: id-ce-subjectAltName (2.5.29.17) and id-at-commonName
// (2.5.4.3).
constexpr std::string_view kSubjectAltName = "\x55\x1D\x11";
constexpr std::string_view kCommonName = "\x55\x04\x03";

struct Element {
    unsigned char tag;
    std::string_view contents;
};

// The element at the front of `input`, taken off it; nothing when the bytes there are not a
// whole element with a one-byte tag and a definite length.
std::optional<Element> Take(std::string_view& input) {
    if (input.size() < 2)
        return std::nullopt;
    const auto tag = static_cast<unsigned char>(input[0]);
    size_t length = static_cast<unsigned char>(input[1]);
    size_t header = 2;
    if ((tag & 0x1F) == 0x1F)
        return std::nullopt; // a tag number above 30: none of the fields read here
    if (length & 0x80) {
        const size_t count = length & 0x7F;
        if (count == 0 || count > 4 || input.size() < header + count)
            return std::nullopt; // indefinite, or longer than anything a certificate holds
        length = 0;
        for (size_t i = 0; i < count; ++i)
            length = (length << 8) | static_cast<unsigned char>(input[header + i]);
        header += count;
    }
    if (input.size() - header < length)
        return std::nullopt;
    const Element element{tag, input.substr(header, length)};
    input.remove_prefix(header + length);
    return element;
}

// The contents of the element at the front of `input`, which must have `tag`.
std::optional<std::string_view> Take(std::string_view& input, unsigned char tag) {
    const auto element = Take(input);
    if (!element || element->tag != tag)
        return std::nullopt;
    return element->contents;
}

bool TakeDigits(std::string_view& text, size_t count, int& value) {
    if (text.size() < count)
        return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        value = value * 10 + (text[i] - '0');
    }
    text.remove_prefix(count);
    return true;
}

// A Time of RFC 5280: UTCTime "YYMMDDHHMMSSZ" (years 1950 to 2049) or GeneralizedTime
// "YYYYMMDDHHMMSSZ", in UTC, with seconds and without fractions.
std::optional<std::chrono::sys_seconds> TakeTime(std::string_view& input) {
    const auto element = Take(input);
    if (!element || (element->tag != kUtcTime && element->tag != kGeneralizedTime))
        return std::nullopt;
    std::string_view text = element->contents;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (element->tag == kUtcTime) {
        if (!TakeDigits(text, 2, year))
            return std::nullopt;
        year += year < 50 ? 2000 : 1900;
    } else if (!TakeDigits(text, 4, year)) {
        return std::nullopt;
    }
    if (!TakeDigits(text, 2, month) || !TakeDigits(text, 2, day) || !TakeDigits(text, 2, hour) ||
        !TakeDigits(text, 2, minute) || !TakeDigits(text, 2, second) || text != "Z")
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
           std::chrono::seconds(second);
}

// The common names of a Name (a sequence of sets of type-and-value pairs).
bool ReadCommonNames(std::string_view name, std::vector<std::string>& names) {
    while (!name.empty()) {
        auto set = Take(name, kSet);
        if (!set)
            return false;
        while (!set->empty()) {
            auto pair = Take(*set, kSequence);
            const auto type = pair ? Take(*pair, kOid) : std::nullopt;
            const auto value = type ? Take(*pair) : std::nullopt;
            if (!value)
                return false;
            if (*type == kCommonName && (value->tag == kPrintableString ||
                                         value->tag == kIa5String || value->tag == kUtf8String))
                names.emplace_back(value->contents);
        }
    }
    return true;
}

// The DNS names and IP addresses among GeneralNames; the other kinds name no server.
bool ReadAltNames(std::string_view value, CertificateFields& fields) {
    auto names = Take(value, kSequence);
    if (!names || !value.empty())
        return false;
    while (!names->empty()) {
        const auto name = Take(*names);
        if (!name)
            return false;
        if (name->tag == kDnsName)
            fields.dnsNames.emplace_back(name->contents);
        else if (name->tag == kIpAddress)
            fields.ipAddresses.emplace_back(name->contents);
    }
    return true;
}

bool ReadExtensions(std::string_view extensions, CertificateFields& fields) {
    bool altNamesSeen = false;
    while (!extensions.empty()) {
        auto extension = Take(extensions, kSequence);
        const auto id = extension ? Take(*extension, kOid) : std::nullopt;
        if (!id)
            return false;
        if (!extension->empty() && static_cast<unsigned char>(extension->front()) == kBoolean &&
            !Take(*extension, kBoolean))
            return false; // critical
        const auto value = Take(*extension, kOctetString);
        if (!value || !extension->empty())
            return false;
        if (*id == kSubjectAltName) {
            // Two lists of names would leave the certificate's names in doubt.
            if (altNamesSeen || !ReadAltNames(*value, fields))
                return false;
            altNamesSeen = true;
        }
    }
    return true;
}

// The four bytes of a dotted IPv4 address ("192.168.1.10"), nothing for any other text.
std::optional<std::string> Ipv4Bytes(std::string_view text) {
    std::string bytes;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.')
                return std::nullopt;
            text.remove_prefix(1);
        }
        size_t digits = 0;
        int value = 0;
        while (digits < text.size() && digits < 4 &&
               std::isdigit(static_cast<unsigned char>(text[digits])))
            value = value * 10 + (text[digits++] - '0');
        if (digits == 0 || digits > 3 || value > 255)
            return std::nullopt;
        text.remove_prefix(digits);
        bytes += static_cast<char>(value);
    }
    return text.empty() ? std::optional(bytes) : std::nullopt;
}

// `pattern`, a name of the certificate, against `host`, in lower case without a final dot.
bool NameMatches(std::string_view pattern, std::string_view host) {
    std::string name = AsciiLower(pattern);
    if (!name.empty() && name.back() == '.')
        name.pop_back();
    if (name.empty())
        return false;
    if (name.rfind("*.", 0) != 0)
        return name == host;
    // The wildcard takes the host's first label, which must not be empty, and leaves at least
    // two labels: "*.com" names nobody.
    const std::string_view rest = std::string_view(name).substr(1);
    const size_t firstDot = host.find('.');
    return std::count(rest.begin(), rest.end(), '.') >= 2 && firstDot != 0 &&
           firstDot != std::string_view::npos && host.substr(firstDot) == rest;
}

} // namespace

std::optional<CertificateFields> ReadCertificateFields(std::string_view der) {
    auto certificate = Take(der, kSequence);
    if (!certificate || !der.empty())
        return std::nullopt;
    auto tbs = Take(*certificate, kSequence);
    if (!tbs)
        return std::nullopt;
    if (!tbs->empty() && static_cast<unsigned char>(tbs->front()) == kVersion && !Take(*tbs))
        return std::nullopt;
    CertificateFields fields;
    auto validity = Take(*tbs, kInteger) && Take(*tbs, kSequence) && Take(*tbs, kSequence)
                        ? Take(*tbs, kSequence)
                        : std::nullopt;
    const auto notBefore = validity ? TakeTime(*validity) : std::nullopt;
    const auto notAfter = notBefore ? TakeTime(*validity) : std::nullopt;
    const auto subject = notAfter && validity->empty() ? Take(*tbs, kSequence) : std::nullopt;
    if (!subject || !Take(*tbs, kSequence) || !ReadCommonNames(*subject, fields.commonNames))
        return std::nullopt; // the subject or its public key is missing
    fields.notBefore = *notBefore;
    fields.notAfter = *notAfter;
    // What may follow: the two unique identifiers, then the extensions.
    while (!tbs->empty()) {
        const auto element = Take(*tbs);
        if (!element)
            return std::nullopt;
        if (element->tag == kExtensions) {
            std::string_view wrapped = element->contents;
            const auto extensions = Take(wrapped, kSequence);
            if (!extensions || !wrapped.empty() || !tbs->empty() ||
                !ReadExtensions(*extensions, fields))
                return std::nullopt;
        } else if ((element->tag & 0xDF) != 0x81 && (element->tag & 0xDF) != 0x82) {
            return std::nullopt;
        }
    }
    return fields;
}

bool CertificateNamesHost(const CertificateFields& fields, std::string_view host) {
    std::string name = AsciiLower(host);
    if (!name.empty() && name.back() == '.')
        name.pop_back();
    if (name.empty())
        return false;
    const bool byCommonName = fields.dnsNames.empty() && fields.ipAddresses.empty();
    if (const auto address = Ipv4Bytes(name)) {
        if (byCommonName)
            return std::find(fields.commonNames.begin(), fields.commonNames.end(), name) !=
                   fields.commonNames.end();
        return std::find(fields.ipAddresses.begin(), fields.ipAddresses.end(), *address) !=
               fields.ipAddresses.end();
    }
    const auto& names = byCommonName ? fields.commonNames : fields.dnsNames;
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& pattern) { return NameMatches(pattern, name); });
}

} // namespace kolve
