// What a window shows after the process behind its page stopped, on a made-up clock: which page
// the recovery page stands for, when the page reloads itself, and when a lost browser is made
// again. Both backends (WebKitGTK shows the recovery page under the stopped page's address,
// WebView2 under about:blank) follow these decisions.
#include <gtest/gtest.h>

#include "platform/browser/PageRecovery.h"
#include "platform/text/Utf.h"

namespace kolve::test {
namespace {

using namespace std::chrono_literals;
const PageRecovery::Clock::time_point kStart{1000s};
constexpr char16_t kPage[] = u"https://portal.example.com/rapor?ay=3";
constexpr char16_t kBlank[] = u"about:blank";

bool Mentions(const PageRecovery::Plan& plan, const std::u16string& text) {
    return plan.html.find(Utf16ToUtf8(text)) != std::string::npos;
}

TEST(PageRecovery, ACrashOrLostMemoryReloadsItselfAndAHungPageDoesNot) {
    const struct {
        PageStop stop;
        bool reloadsItself;
    } cases[] = {
        {PageStop::Crashed, true}, {PageStop::OutOfMemory, true}, {PageStop::Unresponsive, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stop));
        PageRecovery recovery;
        const auto plan = recovery.PageStopped(c.stop, kPage, kStart);
        EXPECT_EQ(plan.standsFor, kPage);
        EXPECT_EQ(plan.reloadsItself, c.reloadsItself);
        EXPECT_EQ(plan.html, RecoveryPage(c.stop, Utf16ToUtf8(kPage), c.reloadsItself));
    }
}

TEST(PageRecovery, AtMostThreeReloadsAMinuteThenTheRecoveryPageStays) {
    PageRecovery recovery;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(recovery.PageStopped(PageStop::Crashed, kPage, kStart + i * 10s).reloadsItself);
    const auto fourth = recovery.PageStopped(PageStop::Crashed, kPage, kStart + 30s);
    EXPECT_FALSE(fourth.reloadsItself);
    EXPECT_TRUE(Mentions(fourth, kPage)) << "the button still loads the page";
    EXPECT_TRUE(recovery.PageStopped(PageStop::Crashed, kPage, kStart + 60s).reloadsItself);
}

// Each backend's recovery page has an address of its own; a second stop while it stands in,
// and the reload that is due, go by that address.
TEST(PageRecovery, TheRecoveryPageKeepsThePageItStandsForUnderEitherBackendsAddress) {
    for (const std::u16string& shownUnder : {std::u16string(kPage), std::u16string(kBlank)}) {
        SCOPED_TRACE(Utf16ToUtf8(shownUnder));
        PageRecovery recovery;
        recovery.PageStopped(PageStop::Crashed, kPage, kStart);
        recovery.RecoveryPageShown(shownUnder);
        EXPECT_EQ(recovery.ReloadDue(shownUnder), std::optional<std::u16string>(kPage));
        EXPECT_EQ(recovery.ReloadDue(u"https://portal.example.com/baska"), std::nullopt)
            << "the user went elsewhere";
        const auto again = recovery.PageStopped(PageStop::Crashed, shownUnder, kStart + 1s);
        EXPECT_EQ(again.standsFor, kPage);
        EXPECT_EQ(recovery.PageStopped(PageStop::Crashed, u"", kStart + 2s).standsFor, kPage)
            << "a window without an address keeps the page too";
    }
}

TEST(PageRecovery, TheBlankPageOrNoPageStandsAsTheBlankPage) {
    for (const std::u16string& shown : {std::u16string(kBlank), std::u16string()}) {
        PageRecovery recovery;
        const auto plan = recovery.PageStopped(PageStop::Crashed, shown, kStart);
        EXPECT_EQ(plan.standsFor, kBlank);
        EXPECT_EQ(recovery.ReloadDue(shown), std::nullopt) << "nothing was shown yet";
    }
    // After the recovery page, a page the user opened is what a later stop stands for.
    PageRecovery recovery;
    recovery.PageStopped(PageStop::Crashed, kPage, kStart);
    recovery.RecoveryPageShown(kBlank);
    EXPECT_EQ(
        recovery
            .PageStopped(PageStop::Unresponsive, u"https://portal.example.com/yeni", kStart + 1s)
            .standsFor,
        u"https://portal.example.com/yeni");
}

TEST(PageRecovery, ALostBrowserIsMadeAgainThreeTimesAMinuteAndShowsThePageItLost) {
    PageRecovery recovery;
    EXPECT_FALSE(recovery.Restarting());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(recovery.BrowserEnded(kPage, kStart + i * 10s));
        EXPECT_TRUE(recovery.Restarting());
        const auto plan = recovery.BrowserRestarted(kStart + i * 10s + 1s);
        EXPECT_FALSE(recovery.Restarting());
        EXPECT_EQ(plan.standsFor, kPage);
        EXPECT_TRUE(Mentions(plan, kPage));
        recovery.RecoveryPageShown(kBlank);
    }
    EXPECT_FALSE(recovery.BrowserEnded(kBlank, kStart + 40s)) << "it keeps ending";
    EXPECT_FALSE(recovery.Restarting());
    EXPECT_TRUE(recovery.BrowserEnded(kBlank, kStart + 70s)) << "a minute later it may again";
    recovery.RestartFailed();
    EXPECT_FALSE(recovery.Restarting());
}

TEST(PageRecovery, APageReloadsItselfAfterARestartWithinTheSameLimitAsAfterACrash) {
    PageRecovery recovery;
    recovery.PageStopped(PageStop::Crashed, kPage, kStart);
    recovery.PageStopped(PageStop::Crashed, kPage, kStart + 1s);
    ASSERT_TRUE(recovery.BrowserEnded(kPage, kStart + 2s));
    EXPECT_TRUE(recovery.BrowserRestarted(kStart + 3s).reloadsItself);
    ASSERT_TRUE(recovery.BrowserEnded(kPage, kStart + 4s));
    EXPECT_FALSE(recovery.BrowserRestarted(kStart + 5s).reloadsItself)
        << "the fourth reload within a minute";
}

} // namespace
} // namespace kolve::test
