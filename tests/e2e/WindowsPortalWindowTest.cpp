// The Windows portal window end to end with the fake WebView2 loader beside the launcher: the
// sign-in link opened maximised after the blank page, a runtime still starting, loader
// failures, a crashed page, and the pinned certificate.
#include <gtest/gtest.h>

#include "tests/e2e/WindowsPortalWindowFixture.h"
#include "tests/e2e/harness/ProgramWindows.h"
#include "tests/support/Process.h"
#include "tests/support/TestCertificate.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

TEST_F(WindowsPortalWindow, SignsInOpensTheLinkMaximisedAfterTheBlankPageAndFollowsTheTitle) {
    Configure("Title=Portal C1001\r\n");
    const auto run = StartAndSignIn("portal");
    const std::string window = WaitFor("^Kolve Q7RN - Portal C1001$", *run);
    ASSERT_FALSE(window.empty()) << FakeLog();

    const std::string log = FakeLog();
    // The environment in CustomCache beside the program; the browser created from FormShow,
    // before the window was on screen; the blank page with the portal's pre-connect at once;
    // the link 1500 ms after the show, with the window maximised by then. (Whether it is
    // maximised is asked of Win32, by the fake: under Wine, openbox offers no maximising for
    // a window whose frame cannot be dragged, so the X window keeps its size.)
    EXPECT_NE(log.find("userDataFolder="), std::string::npos) << log;
    EXPECT_NE(log.find("\\app\\CustomCache options=(none)"), std::string::npos) << log;
    EXPECT_NE(log.find("CreateCoreWebView2Controller shown=0"), std::string::npos) << log;
    EXPECT_NE(log.find("put_IsVisible 1"), std::string::npos) << log;
    EXPECT_NE(log.find("MoveFocus 0"), std::string::npos) << log;
    const size_t blank =
        log.find("NavigateToString <link rel=\"preconnect\" href=\"https://portal.example.com/\">");
    const size_t link = log.find("Navigate https://portal.example.com/Login/ClientNew?q=");
    ASSERT_NE(blank, std::string::npos) << log;
    ASSERT_NE(link, std::string::npos) << log;
    EXPECT_LT(blank, link);
    EXPECT_NE(log.find("maximised=1", link), std::string::npos) << log;
    EXPECT_EQ(log.find("maximised=0"), std::string::npos) << log;

    // Moving the window is passed on to the browser.
    display->Move(window, 40, 60);
    EXPECT_TRUE(EventuallyLogged("NotifyParentWindowPositionChanged")) << FakeLog();
    CloseAndExpectExitZero(window, *run);
}

TEST_F(WindowsPortalWindow, ARuntimeStillStartingAtShowGetsItsBrowserAtATimer1Tick) {
    Configure("Environment=wait\r\nTitle=Portal C1001\r\n");
    const auto run = StartAndSignIn("polling");
    const std::string loading = WaitFor("^Kolve Q7RN - Y", *run);
    ASSERT_FALSE(loading.empty());
    EXPECT_EQ(display->WindowTitle(loading), "Kolve Q7RN - Yükleniyor...");
    EXPECT_FALSE(LogHas("CreateCoreWebView2Controller"));
    WriteFile(app / "environment-ready", "");
    const std::string window = WaitFor("^Kolve Q7RN - Portal C1001$", *run);
    ASSERT_FALSE(window.empty()) << FakeLog();
    EXPECT_TRUE(LogHas("CreateCoreWebView2Controller shown=1")) << FakeLog();
    CloseAndExpectExitZero(window, *run);
}

TEST_F(WindowsPortalWindow, ALoaderFailureBeforeTheShowIsReportedAndTheWindowStaysEmpty) {
    Configure("Environment=fail\r\n");
    const auto run = StartAndSignIn("failed");
    const auto texts = AnswerBox(kApplicationTitle, *run);
    EXPECT_TRUE(Contains(texts, "tarayıcı ortamı oluşturulamadı (hata 0x80004005)"))
        << ::testing::PrintToString(texts);
    const std::string window = WaitFor("^Kolve Q7RN - Y", *run);
    ASSERT_FALSE(window.empty());
    EXPECT_FALSE(LogHas("CreateCoreWebView2Controller")) << FakeLog();
    CloseAndExpectExitZero(window, *run);
}

TEST_F(WindowsPortalWindow, ALoaderFailureWhilePollingIsReportedOnce) {
    Configure("Environment=wait\r\n");
    const auto run = StartAndSignIn("failing");
    const std::string window = WaitFor("^Kolve Q7RN - Y", *run);
    ASSERT_FALSE(window.empty());
    WriteFile(app / "environment-failed", "");
    const auto texts = AnswerBox(kApplicationTitle, *run);
    EXPECT_TRUE(Contains(texts, "tarayıcı ortamı oluşturulamadı"))
        << ::testing::PrintToString(texts);
    EXPECT_FALSE(LogHas("CreateCoreWebView2Controller")) << FakeLog();
    CloseAndExpectExitZero(window, *run);
    // The report ended the polling: no second box came while the window was open.
    EXPECT_EQ(TracedMessageBoxTexts(run->Errors()).size(), texts.size());
}

TEST_F(WindowsPortalWindow, ACrashedPageShowsTheRecoveryPage) {
    Configure("Title=Portal C1001\r\nFailAfterNavigate=1\r\n");
    const auto run = StartAndSignIn("crash");
    const std::string window = WaitFor("^Kolve Q7RN - Portal durdu - yeniden", *run);
    ASSERT_FALSE(window.empty()) << FakeLog();
    EXPECT_TRUE(LogHas("NavigateToString <!DOCTYPE html>")) << FakeLog();
    CloseAndExpectExitZero(window, *run);
}

TEST_F(WindowsPortalWindow, OnlyThePinnedCertificateOpensThePortal) {
    const TestCertificate pinned = CurrentCertificateFor("portal.example.com");
    TestCertificate another = pinned;
    another.serial = 2;
    TestCertificate expired = pinned;
    expired.notAfter = expired.notBefore;
    expired.notBefore -= std::chrono::days(365);
    const struct {
        const char* name;
        TestCertificate pinned;
        TestCertificate presented;
        const char* caption;
    } cases[] = {
        {"pinned", pinned, pinned, "^Kolve Q7RN - Portal C1001$"},
        {"another", pinned, another, "^Kolve Q7RN - Güvenli bağlantı kurulamadı"},
        {"expired", expired, expired, "^Kolve Q7RN - Güvenli bağlantı kurulamadı"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(app / "fake-webview2.log");
        WriteFile(app / "pinned.pem", TestCertificatePem(c.pinned));
        WriteFile(app / "presented.pem", TestCertificatePem(c.presented));
        Configure("Title=Portal C1001\r\nCertificate=presented.pem\r\n",
                  "TrustedCertificate=pinned.pem\r\n");
        const auto run = StartAndSignIn(c.name);
        const std::string window = WaitFor(c.caption, *run);
        ASSERT_FALSE(window.empty()) << FakeLog();
        EXPECT_EQ(LogHas("certificate accepted"), std::string(c.name) == "pinned") << FakeLog();
        CloseAndExpectExitZero(window, *run);
        Prefix().EndPrograms();
    }
}

} // namespace
} // namespace kolve::test
