// Certificates for tests of the pinned certificate, made at run time with the validity period
// and names a case needs. They are DER as RFC 5280 lays it out, but nobody signed them (the
// signature is a fixed filler): for the code that only compares and reads certificates, and
// for the fake WebView2 runtime, which presents one without any handshake. A server under TLS
// needs a signed one (tests/e2e/harness).
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace kolve::test {

struct TestCertificate {
    std::string commonName;
    std::vector<std::string> dnsNames;
    std::vector<std::string> ipv4Addresses; // dotted, "127.0.0.1"
    std::chrono::sys_seconds notBefore;
    std::chrono::sys_seconds notAfter;
    int serial = 1; // certificates alike but for the serial differ in their bytes
};

// Valid from an hour ago for a year, for `host` (a DNS name or a dotted IPv4 address).
TestCertificate CurrentCertificateFor(const std::string& host);

std::string TestCertificateDer(const TestCertificate& certificate);
// The DER in a PEM "CERTIFICATE" block, 64 characters a line.
std::string TestCertificatePem(const TestCertificate& certificate);

} // namespace kolve::test
