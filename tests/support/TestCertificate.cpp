// Laying out an unsigned test certificate in DER.
#include "tests/support/TestCertificate.h"

#include <cstdio>
#include <stdexcept>

#include "platform/text/Base64.h"

namespace kolve::test {
namespace {

// Encodes one DER element as tag byte, length, then contents. A length under 0x80 takes one byte.
// A longer one takes 0x80 plus the count of big-endian length bytes that follow, so 300 contents
// bytes give 82 01 2C.
std::string Element(unsigned char tag, const std::string& contents) {
    std::string length;
    if (contents.size() < 0x80) {
        length += static_cast<char>(contents.size());
    } else {
        // The length bytes are built least significant first, each inserted at the front.
        for (size_t left = contents.size(); left > 0; left >>= 8)
            length.insert(length.begin(), static_cast<char>(left & 0xFF));
        length.insert(length.begin(), static_cast<char>(0x80 | length.size()));
    }
    return static_cast<char>(tag) + length + contents;
}

std::string Sequence(const std::string& contents) {
    return Element(0x30, contents);
}

// Encodes a DER INTEGER in big-endian shortest form. 1 gives 02 01 01. 0 leaves the loop empty, so
// a single zero byte goes in: 02 01 00. 128 gives a byte with its high bit set, which would read
// as negative, so a zero is put before it: 02 02 00 80.
std::string Integer(int value) {
    std::string bytes;
    for (unsigned left = static_cast<unsigned>(value); left > 0; left >>= 8)
        bytes.insert(bytes.begin(), static_cast<char>(left & 0xFF));
    if (bytes.empty() || (static_cast<unsigned char>(bytes.front()) & 0x80))
        bytes.insert(bytes.begin(), '\0');
    return Element(0x02, bytes);
}

// UTCTime for the years 1950 to 2049, GeneralizedTime otherwise, as RFC 5280 asks.
std::string Time(std::chrono::sys_seconds time) {
    // The instant is split into its calendar day and the time within that day. Years from 1950
    // through 2049 print year % 100 in two digits under tag 0x17; other years print four digits
    // under 0x18. Both forms end in Z.
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss clock(time - day);
    const int year = static_cast<int>(date.year());
    char text[32];
    const bool utc = year >= 1950 && year < 2050;
    std::snprintf(
        text, sizeof text, utc ? "%02d%02u%02u%02d%02d%02dZ" : "%04d%02u%02u%02d%02d%02dZ",
        utc ? year % 100 : year, static_cast<unsigned>(date.month()),
        static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
        static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
    return Element(utc ? 0x17 : 0x18, text);
}

// A Name holding one common name (UTF8String), or no attribute at all.
std::string Name(const std::string& commonName) {
    // An empty common name gives 30 00, a Name with no attributes.
    if (commonName.empty())
        return Sequence("");
    const std::string oid = Element(0x06, "\x55\x04\x03");
    // Builds a SEQUENCE holding one SET (0x31), which holds one SEQUENCE pairing the identifier
    // with a UTF8String (0x0C).
    return Sequence(Element(0x31, Sequence(oid + Element(0x0C, commonName))));
}

std::string Ipv4(const std::string& text) {
    unsigned a, b, c, d;
    char end;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &end) != 4)
        throw std::invalid_argument("not a dotted IPv4 address: " + text);
    return {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)};
}

std::string Extensions(const TestCertificate& certificate) {
    // When there are no names, the extensions field is left out of the certificate altogether.
    if (certificate.dnsNames.empty() && certificate.ipv4Addresses.empty())
        return {};
    std::string names;
    // DNS names go first as [2] (0x82), then addresses as [7] (0x87) holding their four raw bytes,
    // each group in list order.
    for (const auto& name : certificate.dnsNames)
        names += Element(0x82, name);
    for (const auto& address : certificate.ipv4Addresses)
        names += Element(0x87, Ipv4(address));
    // The list of names is wrapped in an OCTET STRING (0x04) after the extension's identifier. The
    // extensions SEQUENCE goes inside the explicit [3] tag (0xA3).
    const std::string altNames =
        Sequence(Element(0x06, "\x55\x1D\x11") + Element(0x04, Sequence(names)));
    return Element(0xA3, Sequence(altNames));
}

// ecdsa-with-SHA256, and a P-256 public key of filler bytes.
const std::string kSignatureAlgorithm = Sequence(Element(0x06, "\x2A\x86\x48\xCE\x3D\x04\x03\x02"));
std::string PublicKey() {
    const std::string algorithm = Sequence(Element(0x06, "\x2A\x86\x48\xCE\x3D\x02\x01") +
                                           Element(0x06, "\x2A\x86\x48\xCE\x3D\x03\x01\x07"));
    // The BIT STRING opens with a zero byte, meaning no unused bits, and the key bytes follow it.
    return Sequence(algorithm + Element(0x03, std::string("\0\x04", 2) + std::string(64, '\x5A')));
}

} // namespace

TestCertificate CurrentCertificateFor(const std::string& host) {
    // Floored to whole seconds so that it fits sys_seconds, and Time prints no fraction.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    TestCertificate certificate;
    certificate.commonName = host;
    const bool address = host.find_first_not_of("0123456789.") == std::string::npos;
    (address ? certificate.ipv4Addresses : certificate.dnsNames).push_back(host);
    certificate.notBefore = now - std::chrono::hours(1);
    certificate.notAfter = now + std::chrono::days(365);
    return certificate;
}

std::string TestCertificateDer(const TestCertificate& certificate) {
    // The fields follow X.509 order: version in explicit [0] (value 2 reads as v3), serial,
    // signature algorithm, issuer, validity, subject, key, then the optional extensions. Issuer
    // and subject are the same Name.
    const std::string tbs =
        Sequence(Element(0xA0, Integer(2)) + Integer(certificate.serial) + kSignatureAlgorithm +
                 Name(certificate.commonName) +
                 Sequence(Time(certificate.notBefore) + Time(certificate.notAfter)) +
                 Name(certificate.commonName) + PublicKey() + Extensions(certificate));
    // Zero unused bits, then 70 filler bytes. The algorithm around the signature repeats the one
    // inside tbs.
    const std::string signature = Element(0x03, std::string(1, '\0') + std::string(70, '\x3C'));
    return Sequence(tbs + kSignatureAlgorithm + signature);
}

std::string TestCertificatePem(const TestCertificate& certificate) {
    const std::string base64 = Base64Encode(TestCertificateDer(certificate));
    std::string pem = "-----BEGIN CERTIFICATE-----\n";
    // Each 64-character slice gets its own line. A shorter last slice still ends with a newline.
    for (size_t at = 0; at < base64.size(); at += 64)
        pem += base64.substr(at, 64) + "\n";
    return pem + "-----END CERTIFICATE-----\n";
}

} // namespace kolve::test
