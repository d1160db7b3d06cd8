// The pinned certificate for real: the portal window under a private Xvfb display with
// openbox, opening a demo portal's page, with portal.ini pinning a certificate made for each
// case. Only the pinned certificate itself, within its validity, issued for the portal host and
// served on the portal's own port opens the page; every other case gets the certificate error
// page.
#include <gtest/gtest.h>

#include <regex>

#include "tests/e2e/harness/DemoPortalServer.h"
#include "tests/e2e/harness/PortalWindowFixture.h"
#include "tests/e2e/harness/ProgramUnderTest.h"
#include "tests/e2e/harness/ProgramWindows.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/support/TempDir.h"
#include "tools/kolve-demo-portal/SelfSignedCertificate.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

constexpr char kPageCaption[] = "Kolve Q7RN - Kolve Portal - session: none";
constexpr char kErrorCaption[] = "Kolve Q7RN - Güvenli bağlantı kurulamadı";

enum class Served { ThePinnedCertificate, AnotherCertificate };
enum class Port { ThePortals, Another };

struct Case {
    const char* name;
    CertificateSubject pinned;
    Served served;
    Port port;
    bool opens;
};

class PinnedCertificateEndToEnd : public ::testing::Test {
protected:
    TempDir dir;
    TestDisplay display{dir / "display"};
};

// A demo portal's certificate folder holding the certificate and key of `pinned`.
void ServeFrom(const fs::path& pinned, const fs::path& portal) {
    fs::create_directories(portal);
    fs::copy(pinned, portal / "certificates", fs::copy_options::recursive);
}

// `ini` with its Host and TrustedCertificate replaced.
std::string Pinning(const std::string& ini, const std::string& host, const fs::path& pem) {
    const std::string hosted = std::regex_replace(ini, std::regex("Host=[^\r]*"), "Host=" + host);
    return std::regex_replace(hosted, std::regex("TrustedCertificate=[^\r]*"),
                              "TrustedCertificate=" + pem.string());
}

TEST_F(PinnedCertificateEndToEnd, OnlyTheValidPinnedCertificateOnThePortalsHostAndPortOpens) {
    using std::chrono::days;
    using std::chrono::hours;
    const auto now = std::chrono::system_clock::now();
    const CertificateSubject current{"127.0.0.1", "IP:127.0.0.1", now - hours(1), now + days(365)};
    const Case cases[] = {
        {"the right one", current, Served::ThePinnedCertificate, Port::ThePortals, true},
        {"expired",
         {"127.0.0.1", "IP:127.0.0.1", now - days(30), now - days(1)},
         Served::ThePinnedCertificate,
         Port::ThePortals,
         false},
        {"not yet valid",
         {"127.0.0.1", "IP:127.0.0.1", now + days(1), now + days(30)},
         Served::ThePinnedCertificate,
         Port::ThePortals,
         false},
        {"issued for another name",
         {"portal.example.com", "DNS:portal.example.com", now - hours(1), now + days(365)},
         Served::ThePinnedCertificate,
         Port::ThePortals,
         false},
        {"served on another port of the portal host", current, Served::ThePinnedCertificate,
         Port::Another, false},
        {"another certificate", current, Served::AnotherCertificate, Port::ThePortals, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / ("case-" + std::to_string(++number));
        const CertificateFiles pinned = MakeSelfSignedCertificate(folder / "pinned", c.pinned);
        // The server whose page the window opens, with the pinned certificate or one of its
        // own for the same names and time.
        if (c.served == Served::ThePinnedCertificate)
            ServeFrom(folder / "pinned", folder / "served");
        else
            MakeSelfSignedCertificate(folder / "served" / "certificates", c.pinned);
        const DemoPortalServer served(folder / "served");
        // On another port, the portal itself runs with the pinned certificate too.
        std::unique_ptr<DemoPortalServer> portal;
        if (c.port == Port::Another) {
            ServeFrom(folder / "pinned", folder / "portal");
            portal = std::make_unique<DemoPortalServer>(folder / "portal");
        }
        const std::string portalHost = portal ? portal->Host() : served.Host();
        const fs::path program = InstallPortalWindow(
            folder / "app", Pinning(served.PortalIni(), portalHost, pinned.Certificate));

        ProgramUnderTest window(program, {"https://" + served.Host() + "/"}, display.Env(),
                                folder / "window");
        const std::string caption = c.opens ? kPageCaption : kErrorCaption;
        const auto id = display.WaitForWindow("^" + RegexQuote(caption) + "$", kWindowTimeoutMs);
        if (!id) {
            ADD_FAILURE() << "no window titled \"" << caption << "\"\n" << window.Errors();
            continue;
        }
        if (c.opens) {
            EXPECT_NE(served.Log().find("GET / 200"), std::string::npos) << served.Log();
        } else {
            // Refused in the handshake, or on another port of the portal host (where WebKit
            // would let the pinned certificate through by its host name) before the request is
            // sent: not even the request reached the server.
            EXPECT_EQ(served.Log().find("GET"), std::string::npos) << served.Log();
            EXPECT_EQ(window.Errors().find(std::string("caption ") + kPageCaption),
                      std::string::npos)
                << window.Errors();
            // The support log says what was refused, where, and whose certificate it was.
            const std::string log = ReadFile(folder / "app" / "kolve-b2b.log");
            const std::string where = "https://" + served.Host();
            EXPECT_NE(log.find(c.port == Port::Another
                                   ? "] Gezinme reddedildi: " + where + "; "
                                   : "] Sertifika reddedildi: " + where + "; veren: CN="),
                      std::string::npos)
                << log;
        }
        EXPECT_EQ(display.WindowTitle(*id), caption) << "and it stays";
        CloseAndExpectExitZero(display, *id, window);
    }
}

// The parts of a page (here an image) on another port of the pinned portal host are refused
// before they are requested, by the web-process extension: the server there, which presents the
// pinned certificate, gets no request. The page sees the image fail and says so in its title.
TEST_F(PinnedCertificateEndToEnd, APagesPartsFromAnotherPortOfThePortalHostAreNeverRequested) {
    const auto now = std::chrono::system_clock::now();
    const CertificateFiles pinned = MakeSelfSignedCertificate(
        dir / "pinned",
        {"127.0.0.1", "IP:127.0.0.1", now - std::chrono::hours(1), now + std::chrono::days(365)});
    ServeFrom(dir / "pinned", dir / "portal");
    ServeFrom(dir / "pinned", dir / "other");
    const DemoPortalServer portal(dir / "portal");
    const DemoPortalServer other(dir / "other");
    const fs::path program = InstallPortalWindow(
        dir / "app", Pinning(portal.PortalIni(), portal.Host(), pinned.Certificate));
    // Blanks written as %20, which the data address decodes.
    const std::string page = "data:text/html,<title>bekliyor</title><img%20src='https://" +
                             other.Host() +
                             "/resim.png'%20onload='document.title=\"yuklendi\"'%20"
                             "onerror='document.title=\"yuklenmedi\"'>";
    ProgramUnderTest window(program, {page}, display.Env(), dir / "window");
    const auto id = display.WaitForWindow("^Kolve Q7RN - yuklen", kWindowTimeoutMs);
    ASSERT_TRUE(id.has_value()) << window.Errors();
    EXPECT_EQ(display.WindowTitle(*id), "Kolve Q7RN - yuklenmedi");
    EXPECT_EQ(other.Log().find("GET"), std::string::npos) << other.Log();
    CloseAndExpectExitZero(display, *id, window);
}

} // namespace
} // namespace kolve::test
