// The deferred browser on a real GTK main loop, with a stand-in module in place of
// libkolve-browser.so: when it loads the module, what it passes on to the module's loader,
// and how a window parent and a browser made before the module reach the module's own. Each
// test runs in its own process (CTest runs them one by one), with its own Xvfb.
#include <gtest/gtest.h>

#include "platform/gtk/GtkApplication.h"
#include "platform/text/Utf.h"
#include "platform/webkitgtk/DeferredBrowser.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/platform/webkitgtk/fake-browser-module/FakeBackend.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

const std::filesystem::path kModule =
    std::filesystem::path(KOLVE_TEST_BIN_DIR) / "libfake-browser-module.so";

class DeferredBrowserOnGtk : public ::testing::Test {
protected:
    void SetUp() override {
        // The display is set up for this process before the GtkApplication is made, so the
        // application's GTK start comes after it.
        display.UseInThisProcess();
        application = std::make_unique<GtkApplication>();
    }

    // The stand-in module's backend, once loaded.
    static FakeBackend* Fake(const DeferredBrowser& deferred) {
        // The cast holds only for kModule, whose entry point returns a FakeBackend. Backend() is
        // null until the main loop has loaded the module.
        return static_cast<FakeBackend*>(deferred.Backend());
    }

    // Declaration order matters: display is built from dir's path. Members are destroyed in
    // reverse, so application goes before the display and the temporary folder.
    TempDir dir;
    TestDisplay display{dir.Path()};
    std::unique_ptr<GtkApplication> application;
};

// One start sets every field and one sets only the profile folder. This shows the whole
// BrowserStart reaches the module's loader as given, not just some of its fields.
TEST_F(DeferredBrowserOnGtk, LoadsTheModuleFromTheMainLoopAndPassesTheStartOn) {
    BrowserStart full;
    full.ProfileFolder = "/opt/kolve/CustomCache";
    full.PortalOrigin = u"https://portal.example.com:8443";
    full.SignInPage = u"https://portal.example.com:8443/Login/ClientNew";
    full.PinnedCertificate = "/etc/kolve/portal.pem";
    full.PinnedHost = u"portal.example.com:8443";
    BrowserStart folderOnly;
    folderOnly.ProfileFolder = "/opt/kolve/CustomCache";
    for (const BrowserStart& start : {full, folderOnly}) {
        DeferredBrowser deferred(*application, kModule);
        deferred.Start(start);
        // Start only schedules the load. Nothing is loaded and no outcome exists until the main
        // loop runs.
        EXPECT_EQ(deferred.Backend(), nullptr) << "not inside the start";
        EXPECT_FALSE(deferred.Initialized() || deferred.InitializationError());

        // Running the pending main-loop work is what loads the module and hands the start to its
        // loader.
        application->ProcessMessages();
        ASSERT_NE(deferred.Backend(), nullptr);
        FakeLoader& loader = Fake(deferred)->loader;
        EXPECT_EQ(loader.start, start);

        // From then on the outcome is the module loader's.
        EXPECT_FALSE(deferred.Initialized() || deferred.InitializationError());
        // The fake loader's state is driven directly here. The deferred browser reports whatever
        // that state currently is, even going from Failed back to Ready.
        loader.Becomes(FakeLoader::State::Failed);
        EXPECT_TRUE(deferred.InitializationError());
        EXPECT_EQ(deferred.ErrorMessage(), loader.errorMessage);
        loader.Becomes(FakeLoader::State::Ready);
        EXPECT_TRUE(deferred.Initialized());
        EXPECT_FALSE(deferred.InitializationError());
    }
}

TEST_F(DeferredBrowserOnGtk, AModuleThatCannotBeLoadedIsAnInitializationErrorNamingIt) {
    // The path points into the fresh, empty temporary folder, so loading it fails.
    const std::filesystem::path missing = dir / "libkolve-browser.so";
    DeferredBrowser deferred(*application, missing);
    deferred.Start(BrowserStart{});
    application->ProcessMessages();
    EXPECT_FALSE(deferred.Initialized());
    EXPECT_TRUE(deferred.InitializationError());
    // rfind from position 0 is a starts-with check. The text after " (" is the loader's own
    // reason, which the test doesn't pin down.
    EXPECT_EQ(deferred.ErrorMessage().rfind(
                  u"Tarayıcı modülü yüklenemedi: " + Utf8ToUtf16(missing.string()) + u" (", 0),
              0u)
        << Utf16ToUtf8(deferred.ErrorMessage());
}

TEST_F(DeferredBrowserOnGtk, AParentAndABrowserMadeBeforeTheModuleReachTheModulesOwn) {
    DeferredBrowser deferred(*application, kModule);
    const auto form = application->CreateForm(FormSettings{});
    // The window parent and browser are made from the deferred browser before any module exists.
    // They must later pass their work to the module's components.
    const auto parent = deferred.CreateWindowParent(*form);
    const auto browser = deferred.CreateBrowser();
    browser->DefaultURL = u"about:blank";
    int created = 0, titles = 0;
    std::pair<int64_t, std::u16string> ended;
    browser->OnAfterCreated = [&] { ++created; };
    browser->OnDocumentTitleChanged = [&] { ++titles; };
    browser->OnBrowserEnded = [&](int64_t code, const std::u16string& message) {
        ended = {code, message};
    };
    EXPECT_FALSE(browser->CreateBrowser(*parent)) << "no module yet";
    EXPECT_FALSE(browser->Navigate(u"https://portal.example.com/"));
    // Before the module is loaded, UpdateSize has nowhere to go. The count of 1 checked later
    // shows this call is not replayed.
    parent->UpdateSize(); // nothing to pass on yet, and no crash

    BrowserStart start;
    start.PortalOrigin = u"https://portal.example.com";
    deferred.Start(start);
    application->ProcessMessages();
    FakeBackend& fake = *Fake(deferred);
    EXPECT_EQ(fake.loader.start, start) << "the module's loader starts as the launcher's";
    // With the module loaded but its loader not Ready, creation is still refused.
    EXPECT_FALSE(browser->CreateBrowser(*parent)) << "the module's loader is not ready";
    fake.loader.Becomes(FakeLoader::State::Ready);
    ASSERT_TRUE(browser->CreateBrowser(*parent));
    // A browser can be created only once; a second call returns false.
    EXPECT_FALSE(browser->CreateBrowser(*parent)) << "once";
    ASSERT_NE(fake.components.browser, nullptr);
    FakeBrowser& real = *fake.components.browser;
    EXPECT_EQ(real.createCalls.size(), 1u);
    // The module's browser is created in the module's own parent, and that parent was made for the
    // same form.
    EXPECT_EQ(real.createdIn, fake.components.parent);
    EXPECT_EQ(fake.components.parentForm, form.get());

    // CompleteCreation is what fires OnAfterCreated, exactly once.
    real.CompleteCreation();
    EXPECT_EQ(created, 1);
    // The default address, planned once: the blank page that connects to the portal.
    ASSERT_EQ(real.loads.size(), 1u);
    // DefaultURL is not navigated normally. It is planned as a single Preconnect load of
    // about:blank.
    EXPECT_EQ(real.loads[0].How, PageLoad::Kind::Preconnect);
    EXPECT_EQ(real.loads[0].Address, u"about:blank");
    EXPECT_TRUE(browser->Navigate(u"https://portal.example.com/"));
    EXPECT_EQ(real.navigations.back(), u"https://portal.example.com/");
    real.PageSetsTitle(u"Kolve Portal");
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(browser->DocumentTitle(), u"Kolve Portal");
    browser->NotifyParentWindowPositionChanged();
    EXPECT_EQ(real.positionNotices, 1);
    parent->UpdateSize();
    parent->SetFocus();
    EXPECT_EQ(fake.components.parent->updateSizeCalls, 1);
    EXPECT_EQ(fake.components.parent->setFocusCalls, 1);
    // The code and message given to EndForGood reach OnBrowserEnded unchanged. After that,
    // Navigate is refused.
    real.EndForGood(-2147467260, u"tarayıcı kapandı");
    EXPECT_EQ(ended, std::make_pair(int64_t{-2147467260}, std::u16string(u"tarayıcı kapandı")));
    EXPECT_FALSE(browser->Navigate(u"https://portal.example.com/")) << "it has ended";
    EXPECT_EQ(real.navigations.size(), 2u);

    // A browser whose creation fails says so through the stand-in as well.
    const auto second = deferred.CreateBrowser();
    std::pair<int64_t, std::u16string> failure;
    second->OnInitializationError = [&](int64_t code, const std::u16string& message) {
        failure = {code, message};
    };
    ASSERT_TRUE(second->CreateBrowser(*parent));
    // FailCreation's code and message reach OnInitializationError unchanged. After a failure,
    // CreateBrowser keeps returning false.
    fake.components.browser->FailCreation(-2147024894, u"no runtime");
    EXPECT_EQ(failure, std::make_pair(int64_t{-2147024894}, std::u16string(u"no runtime")));
    EXPECT_FALSE(second->CreateBrowser(*parent)) << "never again";
}

} // namespace
} // namespace kolve::test
