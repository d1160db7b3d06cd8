// The browser seam's contract (tests/platform/browser) against the WebView2 backend under Wine,
// through the fake WebView2Loader.dll (fake/): the fake runtime's settings make a creation fail,
// a page process crash right after a navigation, or the browser process end with no new
// environment to be had.
#include "platform/windows/Windows.h"

#include <filesystem>

#include "platform/webview2/WebView2Loader.h"
#include "platform/win32/Win32Application.h"
#include "tests/platform/browser/BrowserBackendUnderTest.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

// The fake loader library, built beside the test programs' folder.
fs::path FakeLoaderLibrary() {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return fs::path(program).parent_path().parent_path() / "tests" / "fake-webview2" /
           "WebView2Loader.dll";
}

class WebView2Backend final : public BrowserBackendUnderTest {
public:
    WebView2Backend() {
        fs::copy_file(FakeLoaderLibrary(), dir.Path() / "WebView2Loader.dll");
        Configure("");
    }

    Application& App() override { return application; }
    WebViewLoader& Loader() override { return loader; }
    WebViewComponents& Components() override { return loader; }
    BrowserStart Start() override {
        BrowserStart start;
        start.ProfileFolder = dir.Path() / "CustomCache";
        return start;
    }
    bool RunUntil(const std::function<bool()>& done) override {
        return StepUntil(done, [this] {
            application.ProcessMessages();
            Sleep(5);
        });
    }
    bool FailNextCreation() override {
        Configure("Controller=fail\r\n");
        return true;
    }
    // The fake fails a page process right after a navigation: the page is opened once more
    // with that armed, and disarmed once the failure is in, so that the reload succeeds.
    void CrashPage(WebViewBrowser& browser, Form&, const std::u16string& address) override {
        Configure("FailAfterNavigate=1\r\n");
        ASSERT_TRUE(browser.Navigate(address));
        ASSERT_TRUE(RunUntil([&] { return Log().find("ProcessFailed 1") != std::string::npos; }))
            << Log();
        Configure("");
    }
    bool EndBrowserProcess(WebViewBrowser& browser) override {
        Configure("FailAfterNavigate=0\r\nEnvironment=fail\r\n");
        EXPECT_TRUE(browser.Navigate(PageTitled(u"Son")));
        return true;
    }

private:
    void Configure(const std::string& settings) {
        WriteFile(dir.Path() / "fake-webview2.ini", "[fake]\r\n" + settings);
    }
    std::string Log() const { return ReadFile(dir.Path() / "fake-webview2.log"); }

    TempDir dir;
    Win32Application application{u"Kolve B2B v3"};
    WebView2Loader loader{application, dir.Path()};
};

INSTANTIATE_TEST_SUITE_P(WebView2, BrowserSeamContract,
                         ::testing::Values(BrowserBackendNamed<WebView2Backend>("WebView2")),
                         BrowserBackendName);

} // namespace
} // namespace kolve::test
