// The contract of the platform/browser seam (WebViewLoader, WebViewBrowser) as each backend
// must keep it, tested once per backend: BrowserSeamContractTest.cpp holds the cases, and each
// backend's test program supplies its backend with
// INSTANTIATE_TEST_SUITE_P(Name, BrowserSeamContract, ...) over a BrowserBackend that makes a
// BrowserBackendUnderTest: the fake backend without a display (FakeBrowserBackend.cpp),
// WebKitGTK under Xvfb and WebView2 under Wine through the fake runtime.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/browser/WebViewComponents.h"
#include "platform/browser/WebViewLoader.h"
#include "platform/ui/Application.h"

namespace kolve::test {

// One backend's loader and components on an application of their own, as the cases use them.
class BrowserBackendUnderTest {
public:
    virtual ~BrowserBackendUnderTest() = default;

    virtual Application& App() = 0;
    // The process-wide loader, not started yet, and the components bound to it.
    virtual WebViewLoader& Loader() = 0;
    virtual WebViewComponents& Components() = 0;
    // A start the backend can carry out: a profile folder of the case's own.
    virtual BrowserStart Start() = 0;
    // Runs the backend's loop until `done` holds; false when it never does (a generous wait,
    // not a time limit on the code under test).
    virtual bool RunUntil(const std::function<bool()>& done) = 0;
    // The next creation of a browser fails; false when this backend's creation cannot fail.
    virtual bool FailNextCreation() = 0;
    // The process behind the page `address` that `browser`, in `form`, shows crashes.
    virtual void CrashPage(WebViewBrowser& browser, Form& form, const std::u16string& address) = 0;
    // The browser process of `browser` ends and cannot be started again; false when this
    // backend has no browser process of its own that can end.
    virtual bool EndBrowserProcess(WebViewBrowser& browser) = 0;
};

struct BrowserBackend {
    const char* name;
    std::function<std::unique_ptr<BrowserBackendUnderTest>()> make;
};

inline void PrintTo(const BrowserBackend& backend, std::ostream* out) {
    *out << backend.name;
}

template <typename Backend> BrowserBackend BrowserBackendNamed(const char* name) {
    return {name, [] { return std::make_unique<Backend>(); }};
}
inline std::string BrowserBackendName(const ::testing::TestParamInfo<BrowserBackend>& info) {
    return info.param.name;
}

// Takes `step` until `done` holds; false when it never does within a minute (a generous wait
// for a backend's own loop, not a time limit on the code under test).
inline bool StepUntil(const std::function<bool()>& done, const std::function<void()>& step) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        step();
    }
    return true;
}

// A page of the case's own with the title `title` (ASCII).
inline std::u16string PageTitled(const std::u16string& title) {
    return u"data:text/html,<title>" + title + u"</title>";
}

class BrowserSeamContract : public ::testing::TestWithParam<BrowserBackend> {
protected:
    // A shown form with the window parent and a browser, with every event noted.
    struct Window {
        std::unique_ptr<Form> form;
        std::unique_ptr<WebViewWindowParent> parent;
        std::unique_ptr<WebViewBrowser> browser;
        int created = 0;
        std::vector<std::u16string> titles; // DocumentTitle at each title event
        std::vector<std::u16string> failures;
        std::vector<std::u16string> ends;
    };

    void SetUp() override { backend = GetParam().make(); }

    std::unique_ptr<Window> OpenWindow();
    // Starts the loader and waits for it; a window whose browser is created.
    std::unique_ptr<Window> BrowserReady();
    bool RunUntilTitle(Window& window, const std::u16string& title);

    std::unique_ptr<BrowserBackendUnderTest> backend;
};

} // namespace kolve::test
