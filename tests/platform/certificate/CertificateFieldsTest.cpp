// Reading a certificate's validity period and names from its DER bytes, and matching a host
// against those names.
#include <gtest/gtest.h>

#include "platform/certificate/CertificateFields.h"
#include "tests/support/TestCertificate.h"

namespace kolve {
namespace {

using namespace std::chrono_literals;
using test::TestCertificate;
using test::TestCertificateDer;

constexpr std::chrono::sys_seconds At(std::chrono::sys_days day, std::chrono::seconds time = 0s) {
    return day + time;
}

TestCertificate Sample() {
    TestCertificate certificate;
    certificate.commonName = "portal.example.com";
    certificate.dnsNames = {"portal.example.com", "*.portal.example.com"};
    certificate.ipv4Addresses = {"10.0.0.7"};
    certificate.notBefore = At(2026y / 1 / 31, 23h + 59min + 58s);
    certificate.notAfter = At(2051y / 2 / 28, 12h); // past 2049: a GeneralizedTime
    return certificate;
}

TEST(ReadCertificateFields, ReadsTheValidityPeriodAndTheNames) {
    const auto fields = ReadCertificateFields(TestCertificateDer(Sample()));
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->notBefore, Sample().notBefore);
    EXPECT_EQ(fields->notAfter, Sample().notAfter);
    EXPECT_EQ(fields->dnsNames,
              (std::vector<std::string>{"portal.example.com", "*.portal.example.com"}));
    EXPECT_EQ(fields->ipAddresses, std::vector<std::string>{std::string("\x0A\0\0\x07", 4)});
    EXPECT_EQ(fields->commonNames, std::vector<std::string>{"portal.example.com"});
}

TEST(ReadCertificateFields, ACertificateWithoutAlternativeNamesHasItsCommonNameOnly) {
    TestCertificate certificate = Sample();
    certificate.dnsNames.clear();
    certificate.ipv4Addresses.clear();
    certificate.notBefore = At(1999y / 12 / 31); // before 2000: a UTCTime of the 1900s
    const auto fields = ReadCertificateFields(TestCertificateDer(certificate));
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->notBefore, certificate.notBefore);
    EXPECT_TRUE(fields->dnsNames.empty());
    EXPECT_TRUE(fields->ipAddresses.empty());
    EXPECT_EQ(fields->commonNames, std::vector<std::string>{"portal.example.com"});
}

TEST(ReadCertificateFields, NothingFromBytesThatAreNotOneWholeCertificate) {
    const std::string der = TestCertificateDer(Sample());
    for (size_t size = 0; size < der.size(); ++size)
        EXPECT_EQ(ReadCertificateFields(der.substr(0, size)), std::nullopt) << size << " bytes";
    EXPECT_EQ(ReadCertificateFields(der + '\0'), std::nullopt) << "a byte after it";
    EXPECT_EQ(ReadCertificateFields("Kolve"), std::nullopt);
}

TEST(ReadCertificateFields, NothingWhenAValidityTimeIsNotOneOfRfc5280) {
    // The validity of Sample() begins "260131235958Z"; each case writes other text of the
    // same length in its place.
    for (const std::string time : {"260131235958+", "261331235958Z", "260230235958Z",
                                   "260131245958Z", "260131236058Z", "2601312359 8Z"}) {
        std::string der = TestCertificateDer(Sample());
        const size_t at = der.find("260131235958Z");
        ASSERT_NE(at, std::string::npos);
        der.replace(at, time.size(), time);
        EXPECT_EQ(ReadCertificateFields(der), std::nullopt) << time;
    }
}

TEST(CertificateNamesHost, ByItsAlternativeNamesElseByItsCommonName) {
    TestCertificate byCommonName = Sample();
    byCommonName.dnsNames.clear();
    byCommonName.ipv4Addresses.clear();
    TestCertificate addressByCommonName = byCommonName;
    addressByCommonName.commonName = "10.0.0.7";
    TestCertificate wideWildcard = Sample();
    wideWildcard.dnsNames = {"*.com"};
    TestCertificate namesAnother = Sample(); // its common name is the portal's
    namesAnother.dnsNames = {"other.example.com"};
    namesAnother.ipv4Addresses.clear();
    const struct {
        TestCertificate certificate;
        const char* host;
        bool named;
    } cases[] = {
        {Sample(), "portal.example.com", true},
        {Sample(), "PORTAL.Example.com.", true},
        {Sample(), "other.example.com", false},
        {Sample(), "example.com", false},
        {Sample(), "b2b.portal.example.com", true},    // the wildcard's one label
        {Sample(), "x.b2b.portal.example.com", false}, // but no more than one
        {Sample(), ".portal.example.com", false},      // and not none
        {Sample(), "10.0.0.7", true},
        {Sample(), "10.0.0.8", false},
        {Sample(), "", false},
        {wideWildcard, "example.com", false},
        {namesAnother, "portal.example.com", false},
        {byCommonName, "portal.example.com", true},
        {byCommonName, "other.example.com", false},
        {addressByCommonName, "10.0.0.7", true},
    };
    for (const auto& c : cases) {
        const auto fields = ReadCertificateFields(TestCertificateDer(c.certificate));
        ASSERT_TRUE(fields.has_value());
        EXPECT_EQ(CertificateNamesHost(*fields, c.host), c.named)
            << "host " << c.host << ", certificate for " << c.certificate.commonName;
    }
}

TEST(CertificateNamesHost, AnAddressIsNamedOnlyAsAnAddressWhenThereAreAlternativeNames) {
    TestCertificate certificate = Sample();
    certificate.dnsNames = {"10.0.0.9"};
    certificate.ipv4Addresses.clear();
    const auto fields = ReadCertificateFields(TestCertificateDer(certificate));
    ASSERT_TRUE(fields.has_value());
    EXPECT_FALSE(CertificateNamesHost(*fields, "10.0.0.9"));
}

} // namespace
} // namespace kolve
