// The portal window's logic against fakes of the loader, browser, window parent, form and
// timers, on a fake clock: no display needed.
#include <gtest/gtest.h>

#include "platform/text/Utf.h"
#include "portal/uSimpleBrowser.h"
#include "tests/fakes/FakeApplication.h"
#include "tests/fakes/FakeComponents.h"
#include "tests/fakes/FakeLoader.h"

namespace kolve::test {
namespace {

using State = FakeLoader::State;

// The caption the window is created with; every caption history below starts with it, so a change
// to the form's first caption must be made here as well.
constexpr char16_t kLoading[] = u"Kolve Q7RN - Yükleniyor...";
// A sign-in link with a query and a percent-escape, which tests expect to reach Navigate
// unchanged.
constexpr char16_t kLink[] = u"https://portal.test/Login/ClientNew?q=abc%2B&xhash=0123";

// Members are built in declaration order and each takes references to the ones above it, so the
// form comes last and all its fakes exist before its constructor runs; every test gets a fresh
// set.
class PortalWindow : public ::testing::Test {
protected:
    FakeClock clock;
    FakeApplication app{clock};
    FakeLoader loader{clock};
    FakeComponents components{loader, clock};
    TMainForm form{app, components, loader};

    // app.form is the fake form the TMainForm constructor made, which the creation test checks
    // against components.parentForm.
    FakeForm& window() { return *app.form; }
    FakeBrowser& browser() { return *components.browser; }
    // The form's timers come from the fake components, so the downcast reaches Ticks() and the
    // fake's counters.
    FakeTimer& timer1() { return static_cast<FakeTimer&>(*form.Timer1); }
    FakeTimer& timer2() { return static_cast<FakeTimer&>(*form.Timer2); }

    // url is only read when Timer2 fires, so setting it before Show covers the browser-first and
    // the Timer2-first paths alike.
    void ShowWithLink() {
        form.url = kLink;
        form.Show();
    }
};

// Construction alone must not start anything: both timers are off and no browser is asked for
// until Show.
TEST_F(PortalWindow, IsCreatedHiddenWithItsSettingsAndComponents) {
    const FormSettings& s = window().settings;
    EXPECT_EQ(s.Caption, kLoading);
    EXPECT_EQ(s.ClientWidth, 1136);
    EXPECT_EQ(s.ClientHeight, 798);
    EXPECT_FALSE(s.Resizable);
    EXPECT_TRUE(s.MinimizeButton);
    EXPECT_TRUE(s.MaximizeButton);
    EXPECT_EQ(s.Position, FormPosition::CenterOnMainForm);
    EXPECT_TRUE(s.OwnTaskbarEntry);
    EXPECT_FALSE(window().visible);
    EXPECT_EQ(components.parentForm, app.form);
    EXPECT_EQ(browser().DefaultURL, u"about:blank");
    EXPECT_EQ(form.Timer1->Interval(), 300);
    EXPECT_EQ(form.Timer2->Interval(), 1500);
    EXPECT_FALSE(form.Timer1->Enabled());
    EXPECT_FALSE(form.Timer2->Enabled());
    EXPECT_TRUE(browser().createCalls.empty());
}

// With the loader already Ready, FormShow creates the browser itself and Timer1 is never enabled;
// five seconds on there are still no ticks and no second create call. Timer2 is still enabled, for
// its maximise.
TEST_F(PortalWindow, LoaderReadyAtShowCreatesTheBrowserFromFormShowWithoutPolling) {
    loader.Becomes(State::Ready);
    ShowWithLink();
    ASSERT_EQ(browser().createCalls.size(), 1u);
    EXPECT_EQ(browser().createdIn, components.parent);
    EXPECT_FALSE(form.Timer1->Enabled());
    EXPECT_TRUE(form.Timer2->Enabled());
    clock.Advance(5000);
    EXPECT_EQ(timer1().Ticks(), 0);
    EXPECT_EQ(browser().createCalls.size(), 1u);
}

// Ready times straddle the 300 ms poll steps: ready at 1 is seen at the poll at 300, at 301 at
// 600, at 2999 at 3000. A time on a step, such as 300, may be seen at 300 or 600; both stay within
// readyAt + 300. Each case builds its own objects so no state carries over.
TEST_F(PortalWindow, LoaderReadyLaterIsNoticedAtTheFirstPollAfterIt) {
    for (const long readyAt : {1L, 299L, 300L, 301L, 1000L, 2999L}) {
        SCOPED_TRACE(readyAt);
        FakeClock c;
        FakeApplication a{c};
        FakeLoader l{c};
        FakeComponents parts{l, c};
        TMainForm f{a, parts, l};
        l.Becomes(State::Ready, readyAt);
        f.Show();
        EXPECT_TRUE(f.Timer1->Enabled());
        c.Advance(4000);
        ASSERT_EQ(parts.browser->createCalls.size(), 1u);
        const long createdAt = parts.browser->createCalls[0];
        EXPECT_GE(createdAt, readyAt);
        EXPECT_LE(createdAt, readyAt + 300);
        EXPECT_EQ(createdAt % 300, 0);
        EXPECT_FALSE(f.Timer1->Enabled()) << "polling must end once the browser is asked for";
    }
}

// The fake keeps the box open for 4000 ms of clock time while the window is still hidden, so
// Timer2's 1500 ms count starts when FormShow returns, not when Show was called.
TEST_F(PortalWindow, LoaderFailedBeforeShowIsReportedBeforeTheWindowAppears) {
    loader.Becomes(State::Failed);
    app.boxOpenMs = 4000; // the user reads the box for four seconds
    ShowWithLink();
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0].text, loader.errorMessage);
    EXPECT_EQ(app.boxes[0].caption, u"Kolve B2B v3");
    EXPECT_EQ(app.boxes[0].icon, MessageIcon::None);
    EXPECT_FALSE(app.boxes[0].formVisible);
    EXPECT_TRUE(window().visible);
    EXPECT_TRUE(browser().createCalls.empty());
    EXPECT_FALSE(form.Timer1->Enabled());
    // Timer2 counts from the end of FormShow, after the box was closed.
    clock.Advance(1499);
    EXPECT_EQ(window().maximizeCalls, 0);
    clock.Advance(1);
    EXPECT_EQ(window().maximizeCalls, 1);
    clock.Advance(10000);
    EXPECT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(window().captions, std::vector<std::u16string>{kLoading});
}

// Polls at 300 and 600 still see Starting, and the poll at 900 sees the failure and shows the box.
// Only three ticks ever happen, so polling stopped on that tick. Timer2's maximise still comes
// once.
TEST_F(PortalWindow, LoaderFailingWhilePollingIsReportedOnceAndPollingStops) {
    loader.Becomes(State::Failed, 700);
    ShowWithLink();
    clock.Advance(899);
    EXPECT_TRUE(app.boxes.empty());
    clock.Advance(1);
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0].text, loader.errorMessage);
    EXPECT_EQ(app.boxes[0].caption, u"Kolve B2B v3");
    EXPECT_EQ(app.boxes[0].icon, MessageIcon::None);
    EXPECT_FALSE(form.Timer1->Enabled());
    clock.Advance(10000);
    EXPECT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(timer1().Ticks(), 3);
    EXPECT_TRUE(browser().createCalls.empty());
    EXPECT_EQ(window().maximizeCalls, 1);
}

// The fake hands over an error code and a message; only the message reaches the box. Over ten
// seconds afterwards there is one create call, no load and no caption change, yet the maximise
// still happens.
TEST_F(PortalWindow, BrowserCreationFailureIsShownAndNeverRetried) {
    loader.Becomes(State::Ready);
    ShowWithLink();
    browser().FailCreation(-2147467259, u"Creating the web view failed.");
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0].text, u"Creating the web view failed.");
    EXPECT_EQ(app.boxes[0].caption, u"Kolve B2B v3");
    EXPECT_EQ(app.boxes[0].icon, MessageIcon::None);
    clock.Advance(10000);
    EXPECT_EQ(browser().createCalls.size(), 1u);
    EXPECT_TRUE(browser().navigations.empty());
    EXPECT_EQ(window().maximizeCalls, 1);
    EXPECT_EQ(window().captions, std::vector<std::u16string>{kLoading});
}

// Finishing creation sets "Kolve Q7RN" and calls the parent's UpdateSize and SetFocus once each.
// Each page title is then appended after " - " exactly as given: an empty title leaves "Kolve Q7RN
// - " with its trailing blank, and spaces and angle brackets are kept.
TEST_F(PortalWindow, CaptionsFollowCreationAndEveryTitleExactly) {
    loader.Becomes(State::Ready);
    ShowWithLink();
    browser().CompleteCreation();
    EXPECT_EQ(components.parent->updateSizeCalls, 1);
    EXPECT_EQ(components.parent->setFocusCalls, 1);
    browser().PageSetsTitle(u"Kolve Portal - ACME");
    browser().PageSetsTitle(u"");
    browser().PageSetsTitle(u"  Sipariş <çok> uzun başlık  ");
    const std::vector<std::u16string> expected{
        kLoading, u"Kolve Q7RN", u"Kolve Q7RN - Kolve Portal - ACME", u"Kolve Q7RN - ",
        u"Kolve Q7RN -   Sipariş <çok> uzun başlık  "};
    EXPECT_EQ(window().captions, expected);
}

// Timer2 fires 1500 ms after Show whatever the loader and browser are doing, turns itself off and
// never maximises again in the next 20 seconds. The case failing at 400 shows its box at the 600
// poll, before that maximise.
TEST_F(PortalWindow, Timer2MaximisesOnceInEveryState) {
    struct Case {
        const char* name;
        State state;
        long at;
        bool complete;
    };
    for (const Case& c :
         {Case{"browsing", State::Ready, 0, true}, Case{"creating", State::Ready, 0, false},
          Case{"waiting", State::Starting, 0, false},
          Case{"failed before show", State::Failed, 0, false},
          Case{"failed while polling", State::Failed, 400, false}}) {
        SCOPED_TRACE(c.name);
        FakeClock clk;
        FakeApplication a{clk};
        FakeLoader l{clk};
        FakeComponents parts{l, clk};
        TMainForm f{a, parts, l};
        l.Becomes(c.state, c.at);
        f.Show();
        if (c.complete)
            parts.browser->CompleteCreation();
        clk.Advance(1499);
        EXPECT_EQ(a.form->maximizeCalls, 0);
        clk.Advance(1);
        EXPECT_EQ(a.form->maximizeCalls, 1);
        EXPECT_FALSE(f.Timer2->Enabled());
        clk.Advance(20000);
        EXPECT_EQ(a.form->maximizeCalls, 1);
    }
}

// Creation before Timer2 first loads about:blank; the link follows when Timer2 fires, and nothing
// loads after the two.
TEST_F(PortalWindow, BrowserReadyBeforeTimer2OpensBlankThenTheLinkOnce) {
    loader.Becomes(State::Ready);
    ShowWithLink();
    browser().CompleteCreation();
    clock.Advance(10000);
    EXPECT_EQ(browser().navigations, (std::vector<std::u16string>{u"about:blank", kLink}));
}

// Ready at 1000 is caught by the poll at 1200; Timer2 at 1500 finds the browser still unfinished,
// so the link waits and loads when creation completes, once.
TEST_F(PortalWindow, BrowserCreatedAfterTimer2OpensTheLinkOnceOnCreation) {
    loader.Becomes(State::Ready, 1000);
    ShowWithLink();
    clock.Advance(3000); // Timer2 fired at 1500 while the browser was still being created
    EXPECT_TRUE(browser().navigations.empty());
    EXPECT_EQ(window().maximizeCalls, 1);
    browser().CompleteCreation();
    EXPECT_EQ(browser().navigations, std::vector<std::u16string>{kLink});
    clock.Advance(10000);
    EXPECT_EQ(browser().navigations, std::vector<std::u16string>{kLink});
}

// A browser that existed and ended for good (its runtime kept ending) is told to the user once,
// with the message it came with; nothing is loaded after it.
TEST_F(PortalWindow, ABrowserThatEndsForGoodIsToldOnceAndLoadsNothingMore) {
    // The browser is fully up with both loads done before it ends, so the box can only come from
    // the ending. After the box, Navigate returns false and the load count stays at two.
    const std::u16string ended = u"Tarayıcı işlemi kısa sürede birkaç kez kapandı.";
    loader.Becomes(State::Ready);
    ShowWithLink();
    browser().CompleteCreation();
    clock.Advance(3000);
    ASSERT_EQ(browser().navigations, (std::vector<std::u16string>{u"about:blank", kLink}));
    ASSERT_TRUE(app.boxes.empty());
    browser().EndForGood(static_cast<int64_t>(0x80004004), ended);
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0].text, ended);
    EXPECT_EQ(app.boxes[0].caption, u"Kolve B2B v3");
    EXPECT_EQ(app.boxes[0].icon, MessageIcon::None);
    clock.Advance(70000);
    EXPECT_EQ(app.boxes.size(), 1u);
    EXPECT_FALSE(form.WVBrowser1->Navigate(kLink));
    EXPECT_EQ(browser().navigations.size(), 2u);
}

// A browser that exists and refuses the link is told to the user, once, naming the portal's
// host but never the link with its sign-in; it is not taken for a browser still being made.
TEST_F(PortalWindow, ARefusedNavigationIsToldWithTheHostButNotTheLink) {
    // Both timings are tried: before Timer2 the refused load is the link sent at 1500, and after
    // Timer2 it is the load made at creation. refusesNavigation is set before completion, and the
    // second CompleteCreation must not give a second box.
    const std::u16string told =
        u"Tarayıcı portalın giriş sayfasını açmayı reddetti (portal.test); portal açılamadı. "
        u"Programı kapatıp yeniden açın ve tekrar giriş yapın; sorun sürerse bu iletiyi destek "
        u"ekibine bildirin.";
    for (const bool createdBeforeTimer2 : {true, false}) {
        SCOPED_TRACE(createdBeforeTimer2 ? "created before Timer2" : "created after Timer2");
        FakeClock clk;
        FakeApplication a{clk};
        FakeLoader l{clk};
        FakeComponents c{l, clk};
        TMainForm f{a, c, l};
        l.Becomes(State::Ready, createdBeforeTimer2 ? 0 : 1000);
        f.url = kLink;
        f.Show();
        clk.Advance(createdBeforeTimer2 ? 0 : 3000);
        c.browser->refusesNavigation = true;
        c.browser->CompleteCreation();
        clk.Advance(createdBeforeTimer2 ? 3000 : 0);
        ASSERT_EQ(a.boxes.size(), 1u);
        EXPECT_EQ(a.boxes[0].text, told);
        EXPECT_EQ(a.boxes[0].caption, u"Kolve B2B v3");
        c.browser->CompleteCreation(); // a later creation, after a lost browser process
        clk.Advance(10000);
        EXPECT_EQ(a.boxes.size(), 1u);
    }
}

// A runtime that neither makes the browser nor fails within a minute of the show is said to
// be silent, in the caption, while the window keeps waiting: a late browser still opens the
// portal.
TEST_F(PortalWindow, ASilentRuntimeIsToldAfterAMinuteAndALateBrowserStillOpensTheLink) {
    // Each case is made silent its own way: the loader never becomes Ready, so Timer1 keeps
    // polling, or it is Ready but creation never completes. At exactly 60000 ms the caption
    // changes, with no box.
    constexpr char16_t kSilent[] =
        u"Kolve Q7RN - Tarayıcı 60 saniyedir yanıt vermiyor; bekleniyor...";
    for (const bool loaderReady : {false, true}) {
        SCOPED_TRACE(loaderReady ? "the browser's creation is silent" : "the loader is silent");
        FakeClock clk;
        FakeApplication a{clk};
        FakeLoader l{clk};
        FakeComponents c{l, clk};
        TMainForm f{a, c, l};
        if (loaderReady)
            l.Becomes(State::Ready);
        f.url = kLink;
        f.Show();
        clk.Advance(59999);
        EXPECT_EQ(a.form->captions, std::vector<std::u16string>{kLoading});
        clk.Advance(1);
        EXPECT_EQ(a.form->captions, (std::vector<std::u16string>{kLoading, kSilent}));
        EXPECT_TRUE(a.boxes.empty()) << "the waiting goes on without a box";
        // The clock reaches 90300, a multiple of 300, so a poll sees the loader Ready; in the
        // other case the create call was already made at Show.
        l.Becomes(State::Ready, 90000); // half a minute later
        clk.Advance(30300);
        ASSERT_EQ(c.browser->createCalls.size(), 1u) << "still polled, or still being created";
        c.browser->CompleteCreation();
        // Timer2 fired long before, so completion loads the link directly, and the next caption is
        // the one a finished creation sets.
        EXPECT_EQ(c.browser->navigations, std::vector<std::u16string>{kLink});
        clk.Advance(120000);
        EXPECT_EQ(a.form->captions,
                  (std::vector<std::u16string>{kLoading, kSilent, u"Kolve Q7RN"}));
    }
}

// A runtime that answered in time, with the browser or with a failure, is never called silent.
TEST_F(PortalWindow, ARuntimeThatAnsweredIsNeverCalledSilent) {
    // Every answer comes before the 60 s mark: the failure while polling at 50000, the creation
    // result at 59000. No caption in the whole history, up to 179 s, may hold the phrase from
    // kSilent.
    enum class Answer { Browser, LoaderFailedBeforeShow, LoaderFailedWhilePolling, CreationFailed };
    for (const Answer answer : {Answer::Browser, Answer::LoaderFailedBeforeShow,
                                Answer::LoaderFailedWhilePolling, Answer::CreationFailed}) {
        SCOPED_TRACE(static_cast<int>(answer));
        FakeClock clk;
        FakeApplication a{clk};
        FakeLoader l{clk};
        FakeComponents c{l, clk};
        TMainForm f{a, c, l};
        l.errorMessage = u"Yükleyici başarısız.";
        if (answer == Answer::LoaderFailedBeforeShow)
            l.Becomes(State::Failed);
        else if (answer == Answer::LoaderFailedWhilePolling)
            l.Becomes(State::Failed, 50000);
        else
            l.Becomes(State::Ready);
        f.url = kLink;
        f.Show();
        clk.Advance(59000);
        if (answer == Answer::Browser)
            c.browser->CompleteCreation();
        if (answer == Answer::CreationFailed)
            c.browser->FailCreation(-2147467259, u"Creating the web view failed.");
        clk.Advance(120000);
        for (const std::u16string& caption : a.form->captions)
            EXPECT_EQ(caption.find(u"yanıt vermiyor"), std::u16string::npos)
                << Utf16ToUtf8(caption);
    }
}

// The browser is ready at once, and Timer2 at 1500 reads "second"; "third" is set only after that
// advance, when Timer2 has already fired, and is never loaded.
TEST_F(PortalWindow, UrlIsReadWhenTimer2FiresAndNotFollowedAfterwards) {
    loader.Becomes(State::Ready);
    form.url = u"https://portal.test/first";
    form.Show();
    browser().CompleteCreation();
    clock.Advance(1000);
    form.url = u"https://portal.test/second";
    clock.Advance(500);
    form.url = u"https://portal.test/third";
    clock.Advance(10000);
    EXPECT_EQ(browser().navigations,
              (std::vector<std::u16string>{u"about:blank", u"https://portal.test/second"}));
}

// The loader is ready at 2000, and the poll at 2100 creates the browser; Timer2 at 1500 already
// took "second", so completion at 2500 loads that and ignores "third".
TEST_F(PortalWindow, UrlIsReadWhenTimer2FiresEvenWhenTheBrowserComesLater) {
    loader.Becomes(State::Ready, 2000);
    form.url = u"https://portal.test/first";
    form.Show();
    clock.Advance(1000);
    form.url = u"https://portal.test/second";
    clock.Advance(1500);
    form.url = u"https://portal.test/third";
    browser().CompleteCreation();
    EXPECT_EQ(browser().navigations, std::vector<std::u16string>{u"https://portal.test/second"});
}

// Before a browser exists a drag must not reach it or touch anything else. After the poll at 300
// creates it and creation completes, one drag gives two position notices.
TEST_F(PortalWindow, MovesBeforeTheBrowserExistsChangeNothing) {
    ShowWithLink(); // loader still starting
    window().UserDrags();
    window().UserDrags();
    EXPECT_EQ(browser().positionNotices, 0);
    EXPECT_TRUE(browser().createCalls.empty());
    EXPECT_EQ(window().captions, std::vector<std::u16string>{kLoading});
    EXPECT_TRUE(app.boxes.empty());
    EXPECT_EQ(window().maximizeCalls, 0);
    EXPECT_TRUE(form.Timer1->Enabled());
    loader.Becomes(State::Ready);
    clock.Advance(300);
    browser().CompleteCreation();
    window().UserDrags();
    EXPECT_EQ(browser().positionNotices, 2) << "both the moving and the moved notice pass on";
}

// Closing the window requests termination exactly once, whether the loader is starting, ready or
// failed.
TEST_F(PortalWindow, ClosingRequestsTheEndOfTheApplicationInEveryState) {
    for (const State state : {State::Starting, State::Ready, State::Failed}) {
        FakeClock clk;
        FakeApplication a{clk};
        FakeLoader l{clk};
        FakeComponents parts{l, clk};
        TMainForm f{a, parts, l};
        l.Becomes(state);
        f.Show();
        a.form->UserCloses();
        EXPECT_EQ(a.terminateRequests, 1);
    }
}

} // namespace
} // namespace kolve::test
