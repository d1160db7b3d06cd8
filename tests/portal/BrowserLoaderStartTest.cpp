// The browser loader's start: its profile folder and the certificate it trusts.
#include <gtest/gtest.h>

#include "portal/BrowserLoaderStart.h"
#include "tests/fakes/FakeLoader.h"

namespace kolve::test {
namespace {

TEST(BrowserLoaderStart, ProfileFolderIsCustomCacheBesideTheExecutable) {
    EXPECT_EQ(BrowserUserDataFolder("/opt/kolve"), "/opt/kolve/CustomCache");
    EXPECT_EQ(BrowserUserDataFolder("/"), "/CustomCache");
}

TEST(BrowserLoaderStart, SetsTheFolderThePortalOriginAndTheTrustedCertificateForHostAndPort) {
    for (const std::u16string host : {u"portal.example.com", u"127.0.0.1:8443"}) {
        FakeClock clock;
        FakeLoader loader(clock);
        PortalSettings settings;
        settings.Host = host;
        settings.TrustedCertificate = "/etc/kolve/portal.pem";
        StartBrowserLoader(loader, "/opt/kolve", settings);
        EXPECT_EQ(loader.userDataFolder, "/opt/kolve/CustomCache");
        EXPECT_EQ(loader.trustedCertificate, "/etc/kolve/portal.pem");
        EXPECT_EQ(loader.trustedHost, host) << "the port too";
        EXPECT_EQ(loader.portalOrigin, u"https://" + host);
        EXPECT_TRUE(loader.started);
    }
}

TEST(BrowserLoaderStart, TrustsNothingExtraWithoutACertificate) {
    FakeClock clock;
    FakeLoader loader(clock);
    PortalSettings settings;
    settings.Host = u"portal.example.com";
    StartBrowserLoader(loader, "/opt/kolve", settings);
    EXPECT_TRUE(loader.trustedCertificate.empty());
    EXPECT_TRUE(loader.trustedHost.empty());
    EXPECT_TRUE(loader.started);
}

} // namespace
} // namespace kolve::test
