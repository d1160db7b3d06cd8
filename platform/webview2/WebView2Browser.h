// WebView2Browser: the browser component on WebView2: one controller with its web view in the
// loader's shared environment, created on a window parent. Beyond the runtime's defaults it
// connects the blank start page to the portal ahead of time, accepts the certificate
// portal.ini pins for the portal host, and shows the recovery page when the page's process
// fails. Its events run on the user-interface thread through the application's default
// exception handling, whose error boxes wait for the message loop.
#pragma once

#include <memory>
#include <string>

#include "platform/browser/WebViewBrowser.h"
#include "platform/webview2/ComHandler.h"
#include "platform/webview2/WebView2CrashRecovery.h"
#include "platform/webview2/WebView2Interfaces.h"
#include "platform/webview2/WebView2Loader.h"
#include "platform/webview2/WebView2WindowParent.h"
#include "platform/win32/Win32Application.h"

namespace kolve {

class WebView2Browser : public WebViewBrowser {
public:
    WebView2Browser(Win32Application& application, const WebView2Loader& loader);
    ~WebView2Browser() override;
    WebView2Browser(const WebView2Browser&) = delete;
    WebView2Browser& operator=(const WebView2Browser&) = delete;

    bool CreateBrowser(WebViewWindowParent& parent) override;
    bool Navigate(const std::u16string& url) override;
    std::u16string DocumentTitle() const override;
    void NotifyParentWindowPositionChanged() override;

private:
    HRESULT ControllerCreated(HRESULT result, webview2::ICoreWebView2Controller* controller);
    // Takes the web view from the controller and connects its events; the error when that
    // fails.
    HRESULT ConnectEvents();
    // OnInitializationError from the message loop, never inside the runtime's call.
    void ReportFailure(HRESULT result, const std::u16string& message);
    void CreationFailed(HRESULT result);
    HRESULT CertificateErrorDetected(
        webview2::ICoreWebView2ServerCertificateErrorDetectedEventArgs* args) const;

    Win32Application& application_;
    const WebView2Loader& loader_;
    WebView2WindowParent* parent_ = nullptr;
    bool creating_ = false; // CreateBrowser has started; never again after that
    bool navigatedInAfterCreated_ = false;
    webview2::ComRef<webview2::ICoreWebView2Controller> controller_;
    webview2::ComRef<webview2::ICoreWebView2> view_; // set once the browser exists
    webview2::ComRef<webview2::ICoreWebView2_14> certificateEvents_;
    webview2::EventRegistrationToken titleToken_{}, processToken_{}, certificateToken_{};
    std::unique_ptr<WebView2CrashRecovery> recovery_;
    std::unique_ptr<Timer> failureReport_;
};

} // namespace kolve
