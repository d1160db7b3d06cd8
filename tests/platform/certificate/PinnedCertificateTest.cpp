// The pinned certificate: its bytes out of a PEM text, the host and port of a request, and the
// decision that lets exactly that certificate through, while it is valid, on exactly the
// portal's host and port.
#include <gtest/gtest.h>

#include "platform/certificate/PinnedCertificate.h"
#include "tests/support/TestCertificate.h"

namespace kolve {
namespace {

// Two PEM blocks whose bytes, "Kolve" and "Kolvf", differ in one bit.
const std::string kPinned = "-----BEGIN CERTIFICATE-----\nS29sdmU=\n-----END CERTIFICATE-----\n";
const std::string kOther = "-----BEGIN CERTIFICATE-----\nS29sdmY=\n-----END CERTIFICATE-----\n";

TEST(PemCertificateDer, TakesTheFirstCertificateWhateverItsLayout) {
    EXPECT_EQ(PemCertificateDer(kPinned), std::optional<std::string>("Kolve"));
    EXPECT_EQ(PemCertificateDer("Subject: CN=portal\r\n-----BEGIN CERTIFICATE-----\r\nS29s\r\n"
                                "  dmU=\t\r\n-----END CERTIFICATE-----\r\n" +
                                kOther),
              std::optional<std::string>("Kolve"));
}

TEST(PemCertificateDer, NothingWithoutAWholeCertificateBlock) {
    for (const std::string& pem :
         {std::string(), std::string("S29sdmU="),
          std::string("-----BEGIN CERTIFICATE-----\nS29sdmU=\n"),
          std::string("-----BEGIN PRIVATE KEY-----\nS29sdmU=\n-----END PRIVATE KEY-----\n"),
          std::string("-----BEGIN CERTIFICATE-----\nS29s*mU=\n-----END CERTIFICATE-----\n"),
          std::string("-----BEGIN CERTIFICATE-----\n\n-----END CERTIFICATE-----\n")})
        EXPECT_EQ(PemCertificateDer(pem), std::nullopt) << pem;
}

TEST(UriHost, TheHostAloneInLowerCase) {
    const struct {
        const char* uri;
        const char* host;
    } cases[] = {
        {"https://Portal.Example.com/Login/ClientNew?q=1", "portal.example.com"},
        {"https://portal.example.com:8443/", "portal.example.com"},
        {"https://user:pw@portal.example.com/", "portal.example.com"},
        {"https://evil.example.net/?next=https://portal.example.com/", "evil.example.net"},
        {"https://portal.example.com.evil.example.net/", "portal.example.com.evil.example.net"},
        {"https://[::1]:8443/", "::1"},
        {"about:blank", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UriHost(c.uri), c.host) << c.uri;
}

// What a browser refuses before sending while the pin is let through for the host name.
TEST(GoesToOtherSecurePort, OnlySecureRequestsToThePortalHostOnAnotherPort) {
    const struct {
        const char* uri;
        bool refused;
    } cases[] = {
        {"https://portal.example.com/Login", false},
        {"https://PORTAL.example.com:443/x", false},
        {"https://portal.example.com:8443/", true},
        {"wss://portal.example.com:9000/socket", true},
        {"wss://portal.example.com/socket", false},
        {"https://portal.example.com:44x/", true},
        {"http://portal.example.com:8080/", false},
        {"https://other.example.com:8443/", false},
        {"https://user@portal.example.com:8443/", true},
        {"about:blank", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GoesToOtherSecurePort(c.uri, "portal.example.com", 443), c.refused) << c.uri;
}

TEST(UriPort, TheWrittenPortElseTheSchemes) {
    const struct {
        const char* uri;
        std::optional<int> port;
    } cases[] = {
        {"https://portal.example.com/Login", 443},
        {"HTTPS://portal.example.com:443/", 443},
        {"https://portal.example.com:8443/?next=https://portal.example.com:9443/", 8443},
        {"https://user:pw@portal.example.com/", 443},
        {"https://portal.example.com:/", 443},
        {"wss://portal.example.com/socket", 443},
        {"http://portal.example.com/", 80},
        {"https://[::1]:8443/", 8443},
        {"https://[::1]/", 443},
        {"https://portal.example.com:0/", std::nullopt},
        {"https://portal.example.com:65536/", std::nullopt},
        {"https://portal.example.com:44x/", std::nullopt},
        {"ftp://portal.example.com/", std::nullopt},
        {"about:blank", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UriPort(c.uri), c.port) << c.uri;
}

using namespace std::chrono_literals;

const std::chrono::sys_seconds kNow = std::chrono::sys_days(2026y / 3 / 1) + 9h;

test::TestCertificate PortalCertificate() {
    test::TestCertificate certificate;
    certificate.commonName = "portal.example.com";
    certificate.dnsNames = {"portal.example.com"};
    certificate.notBefore = kNow - std::chrono::days(30);
    certificate.notAfter = kNow + std::chrono::days(335);
    return certificate;
}

TEST(CertificatePin, AcceptsOnlyThePinnedCertificateWhileValidForThePortalHostAndPort) {
    auto expired = PortalCertificate();
    expired.notAfter = kNow - 1s;
    auto notYetValid = PortalCertificate();
    notYetValid.notBefore = kNow + 1s;
    auto namesAnother = PortalCertificate();
    namesAnother.commonName = "other.example.com";
    namesAnother.dnsNames = {"other.example.com"};
    auto otherBytes = PortalCertificate();
    otherBytes.serial = 2;
    const struct {
        const char* name;
        const char* portalHost; // portal.ini's Host
        test::TestCertificate pinned;
        test::TestCertificate presented;
        const char* uri;
        bool accepted;
    } cases[] = {
        {"the right one", "portal.example.com", PortalCertificate(), PortalCertificate(),
         "https://portal.example.com/Login/ClientNew?q=1", true},
        {"the host in other letters", "Portal.Example.com", PortalCertificate(),
         PortalCertificate(), "https://PORTAL.example.com/", true},
        {"port 443 written in the address", "portal.example.com", PortalCertificate(),
         PortalCertificate(), "https://portal.example.com:443/", true},
        {"port 443 written in Host", "portal.example.com:443", PortalCertificate(),
         PortalCertificate(), "https://portal.example.com/", true},
        {"the portal's own port", "portal.example.com:8443", PortalCertificate(),
         PortalCertificate(), "https://portal.example.com:8443/", true},
        {"expired", "portal.example.com", expired, expired, "https://portal.example.com/", false},
        {"not yet valid", "portal.example.com", notYetValid, notYetValid,
         "https://portal.example.com/", false},
        {"issued for another host name", "portal.example.com", namesAnother, namesAnother,
         "https://portal.example.com/", false},
        {"a request to another host", "portal.example.com", PortalCertificate(),
         PortalCertificate(), "https://other.example.com/", false},
        {"a look-alike host", "portal.example.com", PortalCertificate(), PortalCertificate(),
         "https://portal.example.com.evil.example.net/", false},
        {"another port of the portal host", "portal.example.com:8443", PortalCertificate(),
         PortalCertificate(), "https://portal.example.com:9443/", false},
        {"another port than the default", "portal.example.com", PortalCertificate(),
         PortalCertificate(), "https://portal.example.com:8443/", false},
        {"other bytes", "portal.example.com", PortalCertificate(), otherBytes,
         "https://portal.example.com/", false},
        {"no TLS of the portal's", "portal.example.com:443", PortalCertificate(),
         PortalCertificate(), "http://portal.example.com:443/", false},
    };
    for (const auto& c : cases) {
        const CertificatePin pin(c.portalHost, test::TestCertificateDer(c.pinned));
        EXPECT_TRUE(pin.PinsAnything()) << c.name;
        EXPECT_EQ(pin.Accepts(c.uri, test::TestCertificateDer(c.presented), kNow), c.accepted)
            << c.name;
    }
}

TEST(CertificatePin, IsUsableFromTheFirstToTheLastSecondOfItsValidity) {
    const auto certificate = PortalCertificate();
    const CertificatePin pin("portal.example.com", test::TestCertificateDer(certificate));
    const std::string der = test::TestCertificateDer(certificate);
    const struct {
        std::chrono::sys_seconds now;
        bool usable;
    } cases[] = {
        {certificate.notBefore - 1s, false},
        {certificate.notBefore, true},
        {certificate.notAfter, true},
        {certificate.notAfter + 1s, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pin.UsableAt(c.now), c.usable) << c.now.time_since_epoch().count();
        EXPECT_EQ(pin.Accepts("https://portal.example.com/", der, c.now), c.usable);
    }
}

TEST(CertificatePin, PinsNothingWithoutACertificateAndAPortalHostOfItsForm) {
    const std::string der = test::TestCertificateDer(PortalCertificate());
    const struct {
        const char* portalHost;
        std::string der;
    } cases[] = {
        {"portal.example.com", ""},
        {"portal.example.com", "Kolve"},
        {"", der},
        {"portal.example.com:0", der},
        {"portal.example.com:65536", der},
        {"portal.example.com:https", der},
        {"portal.example.com/Login", der},
        {"user@portal.example.com", der},
    };
    for (const auto& c : cases) {
        const CertificatePin pin(c.portalHost, c.der);
        EXPECT_FALSE(pin.PinsAnything()) << c.portalHost << " " << c.der.size();
        EXPECT_FALSE(pin.UsableAt(kNow));
        EXPECT_FALSE(pin.Accepts("https://portal.example.com/", der, kNow)) << c.portalHost;
    }
    EXPECT_FALSE(CertificatePin().Accepts("https://portal.example.com/", der, kNow));
}

} // namespace
} // namespace kolve
