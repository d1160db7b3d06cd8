// The pinned certificate: its bytes out of a PEM text, the host of a request, and the decision
// that lets exactly that certificate on exactly the portal host through.
#include <gtest/gtest.h>

#include "platform/browser/PinnedCertificate.h"

namespace kolve {
namespace {

// "Kolve" and "Kolvf" in Base64: two certificates that differ in one bit.
const std::string kPinned = "-----BEGIN CERTIFICATE-----\nS29sdmU=\n-----END CERTIFICATE-----\n";
const std::string kOther = "-----BEGIN CERTIFICATE-----\nS29sdmY=\n-----END CERTIFICATE-----\n";

TEST(PemCertificateDer, TakesTheFirstCertificateWhateverItsLayout) {
    EXPECT_EQ(PemCertificateDer(kPinned), std::optional<std::string>("Kolve"));
    EXPECT_EQ(PemCertificateDer("Subject: CN=portal\r\n-----BEGIN CERTIFICATE-----\r\nS29s\r\n"
                                "  dmU=\t\r\n-----END CERTIFICATE-----\r\n" + kOther),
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

TEST(IsPinnedCertificate, OnlyThePinnedCertificateOnThePinnedHost) {
    const std::string pinned = "Kolve";
    const struct {
        const char* uri;
        const std::string& presented;
        const char* pinnedHost;
        bool accepted;
    } cases[] = {
        {"https://portal.example.com/Login", kPinned, "portal.example.com", true},
        {"https://PORTAL.example.com:8443/", kPinned, "Portal.Example.com", true},
        {"https://portal.example.com/Login", kOther, "portal.example.com", false},
        {"https://other.example.com/", kPinned, "portal.example.com", false},
        {"https://portal.example.com.evil.example.net/", kPinned, "portal.example.com", false},
        {"https://portal.example.com/", "", "portal.example.com", false},
        {"https://portal.example.com/", kPinned, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPinnedCertificate(c.uri, c.presented, c.pinnedHost, pinned), c.accepted)
            << c.uri << " pinned for " << c.pinnedHost;
    EXPECT_FALSE(IsPinnedCertificate("https://portal.example.com/", kPinned, "portal.example.com", ""))
        << "no pinned certificate pins nothing";
}

} // namespace
} // namespace kolve
