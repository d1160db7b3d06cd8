// WebView2Browser: the browser component on WebView2: one controller with its web view in the
// loader's shared environment, created on a window parent. Beyond the runtime's defaults it
// connects the blank start page to the portal ahead of time, accepts the certificate
// portal.ini pins as pinned (CertificatePin: for the portal's host and port, while valid), and
// shows the recovery page when the page's process fails, and applies the lockdown the loader
// was started with (WebView2Lockdown). When the runtime's browser process
// ends, which closes the web view for good, it makes a new environment and controller in the
// same window and shows the recovery page there, a few times a minute at most (PageRecovery
// decides); after that it reports that the browser has ended. Its events run on the
// user-interface thread through the application's default exception handling, whose error
// boxes wait for the message loop.
#pragma once

#include <memory>
#include <string>

#include "platform/browser/PageRecovery.h"
#include "platform/browser/WebViewBrowser.h"
#include "platform/webview2/ComHandler.h"
#include "platform/webview2/WebView2Interfaces.h"
#include "platform/webview2/WebView2Loader.h"
#include "platform/webview2/WebView2Lockdown.h"
#include "platform/webview2/WebView2WindowParent.h"
#include "platform/win32/Win32Application.h"

namespace kolve {

class WebView2Browser : public WebViewBrowser {
public:
    WebView2Browser(Win32Application& application, WebView2Loader& loader);
    ~WebView2Browser() override;

protected:
    bool BeginCreation(WebViewWindowParent& parent) override;
    bool Load(const PageLoad& load) override;
    std::u16string Title() const override;
    void ParentMoved() override;
    void RunHandler(const std::function<void()>& handler) override;

private:
    // Asks the loader's environment for a controller on the window parent.
    void RequestController();
    HRESULT ControllerCreated(HRESULT result, webview2::ICoreWebView2Controller* controller);
    // Takes the web view from the controller and connects its events; the error when that
    // fails.
    HRESULT ConnectEvents();
    // Lets go of the web view and its controller, closing the controller.
    void Disconnect();
    // A failed creation, or after the browser process ended the end of the browser, reported
    // from the message loop, never inside the runtime's call.
    void ReportFailure(HRESULT result, const std::u16string& message, bool browserEnded);
    // No controller came; after an update, first finds the runtime again and tries once more
    // (FindRuntimeAgain).
    void ControllerFailed(HRESULT result);
    // The browser could not be made, at its creation or anew after its process ended.
    void RecreationFailed(HRESULT result, const std::u16string& message);
    void FindRuntimeAgain();
    HRESULT
    CertificateErrorDetected(webview2::ICoreWebView2ServerCertificateErrorDetectedEventArgs* args);
    // Has the runtime forget the certificate decisions it keeps for the session.
    void ForgetCertificateDecisions();
    // After the browser process ended: a new environment, then a new controller.
    void RestartAfterBrowserExit();
    void EnvironmentRecreated();
    // The page's process stopped: the recovery page, and the reload PageRecovery decides.
    void PageStopped(PageStop stop);
    void ShowRecoveryPage(const PageRecovery::Plan& plan);
    void ReloadStoppedPage();
    // Says, once the runtime's callback has returned, that the download `name` was refused.
    void DownloadRefused(const std::u16string& name);
    // The web view's address; empty when there is no web view.
    std::u16string Source() const;

    Win32Application& application_;
    WebView2Loader& loader_;
    WebView2WindowParent* parent_ = nullptr;
    webview2::ComRef<webview2::ICoreWebView2Controller> controller_;
    webview2::ComRef<webview2::ICoreWebView2> view_; // set once the browser exists
    webview2::ComRef<webview2::ICoreWebView2_14> certificateEvents_;
    webview2::EventRegistrationToken titleToken_{}, processToken_{}, certificateToken_{};
    PageRecovery recovery_;
    std::unique_ptr<WebView2Lockdown> lockdown_; // what the loader's lockdown takes away
    std::unique_ptr<Timer> failureReport_;
    std::unique_ptr<Timer> refusedNotice_; // says a download was refused, from the message loop
    std::unique_ptr<Timer> reload_;        // runs ReloadStoppedPage after the recovery page
    std::unique_ptr<Timer> restart_;       // runs RestartAfterBrowserExit from the message loop
    std::unique_ptr<Timer> forget_;        // runs ForgetCertificateDecisions from the message loop
    std::unique_ptr<Timer> refind_;        // runs FindRuntimeAgain from the message loop
    bool foundAgain_ = false;              // since the last creation that succeeded
    // Lets a recreated environment's report find out whether this browser still exists.
    std::shared_ptr<WebView2Browser*> self_ = std::make_shared<WebView2Browser*>(this);
};

} // namespace kolve
