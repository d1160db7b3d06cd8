// The parts of an X.509 certificate (RFC 5280) that the pinned certificate is judged by, read
// from its DER bytes: its validity period and the names it is issued for. Nothing is verified
// here (no signature, no issuer): the bytes are those of the certificate portal.ini pins, and
// a presented certificate is compared with them byte for byte.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolve {

struct CertificateFields {
    std::chrono::sys_seconds notBefore{};
    std::chrono::sys_seconds notAfter{};
    // The subject alternative names of the kinds a server is named by: DNS names as written,
    // and IP addresses as their 4 (IPv4) or 16 (IPv6) bytes.
    std::vector<std::string> dnsNames;
    std::vector<std::string> ipAddresses;
    // The subject's common names written as ASCII-compatible strings (printable, IA5, UTF-8).
    std::vector<std::string> commonNames;
};

// The fields of the certificate whose DER encoding is `der`, exactly one certificate with no
// bytes after it; nothing when the bytes are no such certificate, a validity time is not one
// RFC 5280 allows ("YYMMDDHHMMSSZ" or "YYYYMMDDHHMMSSZ"), or the subject alternative names
// appear twice.
std::optional<CertificateFields> ReadCertificateFields(std::string_view der);

// Whether the certificate is issued for `host`, an IPv4 address in dotted form or a DNS name
// (compared ignoring case, one final dot ignored): an address must be one of its IP addresses,
// a name one of its DNS names, where a first label "*" stands for exactly one label when at
// least two labels follow it ("*.example.com"). The common names count only in a certificate
// without DNS names and IP addresses, the way an older certificate names its server.
bool CertificateNamesHost(const CertificateFields& fields, std::string_view host);

} // namespace kolve
