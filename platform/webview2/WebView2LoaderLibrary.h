// WebView2LoaderLibrary: the browser runtime on Windows while the program has no WebView2
// browser of its own yet. Starting it checks that WebView2Loader.dll lies beside the program
// and then, from the message loop, reports that no browser can be had, with a message that
// tells the user why; the window parent and the browsers it makes do nothing.
#pragma once

#include <filesystem>
#include <memory>
#include <windows.h>
// Application::MessageBox is a member name, not the system's MessageBoxW macro.
#undef MessageBox

#include "platform/browser/BrowserRuntime.h"
#include "platform/ui/Application.h"

namespace kolve {

class WebView2LoaderLibrary : public BrowserRuntime {
public:
    // `folder` is the executable's folder, where WebView2Loader.dll is looked for.
    WebView2LoaderLibrary(Application& application, std::filesystem::path folder);
    ~WebView2LoaderLibrary() override;
    WebView2LoaderLibrary(const WebView2LoaderLibrary&) = delete;
    WebView2LoaderLibrary& operator=(const WebView2LoaderLibrary&) = delete;

    // The browser that would use these comes with the WebView2 backend; until then they are
    // accepted and left unused.
    void SetUserDataFolder(const std::filesystem::path&) override {}
    void SetTrustedCertificate(const std::filesystem::path&, const std::u16string&) override {}
    void SetPortalOrigin(const std::u16string&) override {}
    void StartWebView2() override;

    bool Initialized() const override { return false; }
    bool InitializationError() const override { return initializationError_; }
    std::u16string ErrorMessage() const override { return errorMessage_; }

    std::unique_ptr<WebViewWindowParent> CreateWindowParent(Form& form) override;
    std::unique_ptr<WebViewBrowser> CreateBrowser() override;

private:
    Application& application_;
    const std::filesystem::path folder_;
    HMODULE loader_ = nullptr;
    std::unique_ptr<Timer> report_;
    bool initializationError_ = false;
    std::u16string errorMessage_;
};

} // namespace kolve
