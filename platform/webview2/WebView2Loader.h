// WebView2Loader: the process-wide browser loader on Windows, together with the factory of
// the window parents and browsers that live in its shared environment. Starting it checks the
// profile folder, loads WebView2Loader.dll from the executable's folder by its full path and
// asks it for the environment; the environment, or the reason there is none, arrives later on
// the user-interface thread through the message loop.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <windows.h>
// Application::MessageBox is a member name, not the system's MessageBoxW macro.
#undef MessageBox

#include "platform/browser/BrowserRuntime.h"
#include "platform/webview2/ComHandler.h"
#include "platform/webview2/WebView2Interfaces.h"
#include "platform/win32/Win32Application.h"

namespace kolve {

class WebView2Loader : public BrowserRuntime {
public:
    // `folder` is the executable's folder, where WebView2Loader.dll is looked for.
    WebView2Loader(Win32Application& application, std::filesystem::path folder);
    ~WebView2Loader() override;
    WebView2Loader(const WebView2Loader&) = delete;
    WebView2Loader& operator=(const WebView2Loader&) = delete;

    void SetUserDataFolder(const std::filesystem::path& folder) override { userDataFolder_ = folder; }
    void SetTrustedCertificate(const std::filesystem::path& pemFile,
                               const std::u16string& host) override;
    void SetPortalOrigin(const std::u16string& origin) override { portalOrigin_ = origin; }
    void StartWebView2() override;

    bool Initialized() const override { return static_cast<bool>(environment_); }
    bool InitializationError() const override { return failed_; }
    std::u16string ErrorMessage() const override { return errorMessage_; }
    std::u16string RuntimeDescription() const override { return runtimeDescription_; }

    std::unique_ptr<WebViewWindowParent> CreateWindowParent(Form& form) override;
    std::unique_ptr<WebViewBrowser> CreateBrowser() override;

    // The shared environment; null until Initialized.
    webview2::ICoreWebView2Environment* Environment() const { return environment_.Get(); }
    // The origin set by SetPortalOrigin; empty when none was set.
    const std::u16string& PortalOrigin() const { return portalOrigin_; }
    // The host the trusted certificate is for, and the certificate's DER bytes; both empty
    // when portal.ini names none. Read when the loader starts.
    const std::u16string& TrustedHost() const { return trustedHost_; }
    const std::string& TrustedCertificateDer() const { return trustedDer_; }

private:
    // Everything up to the call into the loader library; returns the error text, or nothing
    // when the environment is on its way.
    std::optional<std::u16string> RequestEnvironment();
    std::optional<std::u16string> ReadTrustedCertificate();
    HRESULT EnvironmentCreated(HRESULT result, webview2::ICoreWebView2Environment* environment);
    void AddError(const std::u16string& line);

    Win32Application& application_;
    const std::filesystem::path folder_;
    std::filesystem::path userDataFolder_;
    std::filesystem::path certificateFile_;
    std::u16string trustedHost_;
    std::string trustedDer_;
    std::u16string portalOrigin_;
    bool started_ = false;
    HMODULE library_ = nullptr;
    webview2::ComRef<webview2::ICoreWebView2Environment> environment_;
    std::unique_ptr<Timer> report_; // reports an error found during the start, from the loop
    bool failed_ = false;
    std::u16string errorMessage_;
    std::u16string runtimeDescription_; // filled by the start
};

} // namespace kolve
