// The contract of the platform/browser seam, the same for every backend: the loader starts once
// and reports from the loop; a browser is created once and only when the loader is ready, opens
// its default address unless its creation handler navigated, and takes nothing before it
// exists; a failed creation, a stopped page and an ended browser are each reported their own
// way. Compiled into each backend's test program, which supplies the backend.
#include "tests/platform/browser/BrowserBackendUnderTest.h"

#include <algorithm>

#include "platform/text/Utf.h"

namespace kolve::test {

// Creates the form, window parent and browser but does not ask for the browser's creation. The
// handlers keep the raw Window pointer, which stays valid as long as the returned unique_ptr owns
// the Window, because moving the pointer does not move the Window itself.
std::unique_ptr<BrowserSeamContract::Window> BrowserSeamContract::OpenWindow() {
    auto window = std::make_unique<Window>();
    FormSettings settings;
    settings.Caption = u"Kolve Q7RN";
    settings.ClientWidth = 640;
    settings.ClientHeight = 480;
    window->form = backend->App().CreateForm(settings);
    window->parent = backend->Components().CreateWindowParent(*window->form);
    window->browser = backend->Components().CreateBrowser();
    Window* w = window.get();
    w->browser->OnAfterCreated = [w] { ++w->created; };
    // The title is read as the event fires, so titles records what the browser reported at each
    // event.
    w->browser->OnDocumentTitleChanged = [w] { w->titles.push_back(w->browser->DocumentTitle()); };
    w->browser->OnInitializationError = [w](int64_t, const std::u16string& message) {
        w->failures.push_back(message);
    };
    w->browser->OnBrowserEnded = [w](int64_t, const std::u16string& message) {
        w->ends.push_back(message);
    };
    window->form->Show();
    return window;
}

std::unique_ptr<BrowserSeamContract::Window> BrowserSeamContract::BrowserReady() {
    backend->Loader().Start(backend->Start());
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions that return
    // void; a failure is recorded and the test goes on with the window.
    EXPECT_TRUE(backend->RunUntil([&] { return backend->Loader().Initialized(); }))
        << Utf16ToUtf8(backend->Loader().ErrorMessage());
    auto window = OpenWindow();
    EXPECT_TRUE(window->browser->CreateBrowser(*window->parent));
    // Waits for exactly one creation report.
    EXPECT_TRUE(backend->RunUntil([&] { return window->created == 1; }));
    return window;
}

bool BrowserSeamContract::RunUntilTitle(Window& window, const std::u16string& title) {
    // Both the last title event and the current title must match. After a crash, for example,
    // titles still ends with "Rapor", so waiting for the recovery title goes on until its event
    // arrives. A later wait for "Rapor" then needs a fresh "Rapor" event, since the last event is
    // the recovery title.
    return backend->RunUntil([&] {
        return !window.titles.empty() && window.titles.back() == title &&
               window.browser->DocumentTitle() == title;
    });
}

namespace {

TEST_P(BrowserSeamContract, TheLoaderStartsOnceAndReportsFromTheLoop) {
    WebViewLoader& loader = backend->Loader();
    const BrowserStart first = backend->Start();
    BrowserStart second = first;
    second.PortalOrigin = u"https://baska.example.com";
    // Initialized stays false right after Start, because readiness is reported from the backend's
    // loop.
    loader.Start(first);
    EXPECT_FALSE(loader.Initialized()) << "never inside the start";
    EXPECT_FALSE(loader.InitializationError());
    loader.Start(second);
    // A second Start with another origin is ignored; StartedWith still equals the first start.
    EXPECT_EQ(loader.StartedWith(), first) << "a second start does nothing";
    ASSERT_TRUE(backend->RunUntil([&] { return loader.Initialized(); }))
        << Utf16ToUtf8(loader.ErrorMessage());
    EXPECT_FALSE(loader.InitializationError());
    // The runtime description is only checked once the loader is ready.
    EXPECT_FALSE(loader.RuntimeDescription().empty());
}

TEST_P(BrowserSeamContract, ABrowserIsCreatedOnceAndOnlyWhenTheLoaderIsReady) {
    auto window = OpenWindow();
    WebViewBrowser& browser = *window->browser;
    // A refusal before the loader is ready leaves the browser free to be created later.
    EXPECT_FALSE(browser.CreateBrowser(*window->parent)) << "no loader yet";
    backend->Loader().Start(backend->Start());
    ASSERT_TRUE(backend->RunUntil([&] { return backend->Loader().Initialized(); }));
    ASSERT_TRUE(browser.CreateBrowser(*window->parent)) << "a refusal before does not count";
    // The call only begins creation, so nothing is counted until the loop runs.
    EXPECT_EQ(window->created, 0) << "reported from the loop, never inside the call";
    // CreateBrowser succeeds once: it is refused while creation is pending and again after it has
    // been reported.
    EXPECT_FALSE(browser.CreateBrowser(*window->parent)) << "being created";
    ASSERT_TRUE(backend->RunUntil([&] { return window->created == 1; }));
    EXPECT_FALSE(browser.CreateBrowser(*window->parent)) << "created";
    EXPECT_TRUE(window->failures.empty());
}

TEST_P(BrowserSeamContract, NothingReachesTheBrowserBeforeItExists) {
    backend->Loader().Start(backend->Start());
    ASSERT_TRUE(backend->RunUntil([&] { return backend->Loader().Initialized(); }));
    auto window = OpenWindow();
    WebViewBrowser& browser = *window->browser;
    // Before creation, navigation is refused and the title is empty, and a position notice must do
    // nothing.
    EXPECT_FALSE(browser.Navigate(PageTitled(u"Erken")));
    EXPECT_EQ(browser.DocumentTitle(), u"");
    browser.NotifyParentWindowPositionChanged(); // nothing to tell, and no crash
    ASSERT_TRUE(browser.CreateBrowser(*window->parent));
    EXPECT_FALSE(browser.Navigate(PageTitled(u"Erken"))) << "still being created";
    ASSERT_TRUE(backend->RunUntil([&] { return window->created == 1; }));
    ASSERT_TRUE(browser.Navigate(PageTitled(u"Rapor")));
    browser.NotifyParentWindowPositionChanged();
    ASSERT_TRUE(RunUntilTitle(*window, u"Rapor"));
    // The page asked for before creation must never show up later, not even once.
    EXPECT_EQ(std::count(window->titles.begin(), window->titles.end(), u"Erken"), 0);
}

TEST_P(BrowserSeamContract, TheDefaultAddressOpensAfterCreationUnlessTheHandlerNavigated) {
    backend->Loader().Start(backend->Start());
    ASSERT_TRUE(backend->RunUntil([&] { return backend->Loader().Initialized(); }));
    // Each pass opens a fresh window and replaces its creation handler, so the two cases share
    // only the ready loader.
    for (const bool handlerNavigates : {false, true}) {
        SCOPED_TRACE(handlerNavigates ? "the handler navigates" : "the handler does not");
        auto window = OpenWindow();
        Window* w = window.get();
        w->browser->DefaultURL = PageTitled(u"Varsayilan");
        w->browser->OnAfterCreated = [w, handlerNavigates] {
            ++w->created;
            if (handlerNavigates) {
                EXPECT_TRUE(w->browser->Navigate(PageTitled(u"Secilen")));
            }
        };
        ASSERT_TRUE(w->browser->CreateBrowser(*w->parent));
        const std::u16string expected = handlerNavigates ? u"Secilen" : u"Varsayilan";
        ASSERT_TRUE(RunUntilTitle(*w, expected));
        EXPECT_EQ(w->created, 1);
        if (handlerNavigates) {
            // When the handler navigates, the default page is never shown, not even briefly before
            // the chosen page.
            EXPECT_EQ(std::count(w->titles.begin(), w->titles.end(), u"Varsayilan"), 0);
        }
    }
}

TEST_P(BrowserSeamContract, AFailedCreationIsReportedOnceAndNeverRetried) {
    // Asked before the loader starts, so the failure applies to this test's first and only
    // creation.
    if (!backend->FailNextCreation())
        GTEST_SKIP() << GetParam().name << " builds its browser at once; it cannot fail";
    backend->Loader().Start(backend->Start());
    ASSERT_TRUE(backend->RunUntil([&] { return backend->Loader().Initialized(); }));
    auto window = OpenWindow();
    ASSERT_TRUE(window->browser->CreateBrowser(*window->parent));
    ASSERT_TRUE(backend->RunUntil([&] { return !window->failures.empty(); }));
    EXPECT_EQ(window->failures.size(), 1u);
    EXPECT_EQ(window->created, 0);
    EXPECT_TRUE(window->ends.empty()) << "a browser that never existed has not ended";
    // After a failed creation the browser refuses both a new creation and navigation.
    EXPECT_FALSE(window->browser->CreateBrowser(*window->parent));
    EXPECT_FALSE(window->browser->Navigate(PageTitled(u"Rapor")));
}

TEST_P(BrowserSeamContract, ACrashedPageShowsTheRecoveryPageAndThenThePageAgain) {
    auto window = BrowserReady();
    ASSERT_TRUE(window->browser->Navigate(PageTitled(u"Rapor")));
    ASSERT_TRUE(RunUntilTitle(*window, u"Rapor"));
    // The crash comes after the page is shown, so the recovery has an address to reload.
    backend->CrashPage(*window->browser, *window->form, PageTitled(u"Rapor"));
    ASSERT_TRUE(RunUntilTitle(*window, u"Portal durdu - yeniden yükleniyor"));
    // The page comes back by itself, with no navigation from the test.
    ASSERT_TRUE(RunUntilTitle(*window, u"Rapor")) << "reloaded by itself";
    EXPECT_TRUE(window->failures.empty());
    EXPECT_TRUE(window->ends.empty());
}

TEST_P(BrowserSeamContract, ABrowserThatEndsForGoodSaysSoThroughItsOwnEvent) {
    auto window = BrowserReady();
    ASSERT_TRUE(window->browser->Navigate(PageTitled(u"Rapor")));
    ASSERT_TRUE(RunUntilTitle(*window, u"Rapor"));
    // The skip comes only after a page is shown, so the ready-browser steps are still checked on
    // every backend.
    if (!backend->EndBrowserProcess(*window->browser))
        GTEST_SKIP() << GetParam().name << " has no browser process that ends for good";
    ASSERT_TRUE(backend->RunUntil([&] { return !window->ends.empty(); }));
    EXPECT_EQ(window->ends.size(), 1u);
    EXPECT_TRUE(window->failures.empty()) << "not a failed creation";
    // An ended browser refuses navigation and reports an empty title.
    EXPECT_FALSE(window->browser->Navigate(PageTitled(u"Sonra")));
    EXPECT_EQ(window->browser->DocumentTitle(), u"");
}

} // namespace
} // namespace kolve::test
