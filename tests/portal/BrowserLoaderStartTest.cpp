// The browser loader's start: its profile folder, the portal it connects to, the sign-in page
// it keeps off the disk, the certificate it trusts, the proxy it is told to use and the support
// log it notes events in.
#include <gtest/gtest.h>

#include "platform/text/Utf.h"
#include "portal/BrowserLoaderStart.h"
#include "tests/fakes/FakeLoader.h"

namespace kolve::test {
namespace {

TEST(BrowserLoaderStart, ProfileFolderIsCustomCacheBesideTheExecutable) {
    EXPECT_EQ(BrowserProfileFolder("/opt/kolve"), "/opt/kolve/CustomCache");
    EXPECT_EQ(BrowserProfileFolder("/"), "/CustomCache");
}

TEST(BrowserLoaderStart, StartsOnceWithTheFolderTheOriginTheSignInPageTheCertificateAndTheLog) {
    struct Case {
        std::u16string host;
        std::filesystem::path certificate; // empty: none in portal.ini
        BrowserStart expected;
    };
    const Case cases[] = {
        {u"portal.example.com",
         "/etc/kolve/portal.pem",
         {"/opt/kolve/CustomCache",
          u"https://portal.example.com",
          u"https://portal.example.com/Login/ClientNew",
          "/etc/kolve/portal.pem",
          u"portal.example.com",
          {},
          {},
          "/opt/kolve/kolve-b2b.log"}},
        // The port goes into the origin, the sign-in page and the pin alike.
        {u"127.0.0.1:8443",
         "/etc/kolve/portal.pem",
         {"/opt/kolve/CustomCache",
          u"https://127.0.0.1:8443",
          u"https://127.0.0.1:8443/Login/ClientNew",
          "/etc/kolve/portal.pem",
          u"127.0.0.1:8443",
          {},
          {},
          "/opt/kolve/kolve-b2b.log"}},
        // Without a certificate nothing is pinned: not even the host is passed for it.
        {u"portal.example.com",
         {},
         {"/opt/kolve/CustomCache",
          u"https://portal.example.com",
          u"https://portal.example.com/Login/ClientNew",
          {},
          {},
          {},
          {},
          "/opt/kolve/kolve-b2b.log"}},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        FakeLoader loader(clock);
        PortalSettings settings;
        settings.Host = c.host;
        settings.TrustedCertificate = c.certificate;
        StartBrowserLoader(loader, "/opt/kolve", settings, c.expected.Lockdown);
        ASSERT_TRUE(loader.start);
        EXPECT_EQ(*loader.start, c.expected) << Utf16ToUtf8(c.host);
    }
}

TEST(BrowserLoaderStart, TheLockdownTravelsAsGiven) {
    FakeClock clock;
    FakeLoader loader(clock);
    PortalSettings settings;
    settings.Host = u"portal.example.com";
    BrowserLockdown lockdown;
    lockdown.Print = false;
    lockdown.DownloadFolder = "/srv/indirilenler";
    StartBrowserLoader(loader, "/opt/kolve", settings, lockdown);
    ASSERT_TRUE(loader.start);
    EXPECT_EQ(loader.start->Lockdown, lockdown);
}

TEST(BrowserLoaderStart, StartsWithTheProxyPortalIniForces) {
    FakeClock clock;
    FakeLoader loader(clock);
    PortalSettings settings;
    settings.Host = u"portal.example.com";
    settings.Network.ProxyServer = u"http://proxy.corp.example:3128";
    settings.Network.ProxyBypassList = {u"intranet.example.com"};
    StartBrowserLoader(loader, "/opt/kolve", settings, {});
    ASSERT_TRUE(loader.start);
    EXPECT_EQ(loader.start->Network, settings.Network);
    EXPECT_FALSE(loader.start->Network.UsesSystemProxy());
}

} // namespace
} // namespace kolve::test
