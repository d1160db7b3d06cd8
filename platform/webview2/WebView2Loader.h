// WebView2Loader: the process-wide browser loader on Windows, together with the factory of
// the window parents and browsers that live in its shared environment. Starting it checks the
// profile folder and asks for the environment: from WebView2Loader.dll when one lies in the
// executable's folder (a release may ship Microsoft's), else from the installed runtime's own
// client library, found from the facts the runtime publishes (RuntimeLocation.h); either is
// loaded by its full path. The environment, or the reason there is none, arrives later on the
// user-interface thread through the message loop. After the runtime's browser process ended, the
// same route gives a new environment.
//
// The WebView2 backend. The runtime is a whole browser (Edge's), so this backend builds only
// what differs from Edge's own behaviour or what Edge cannot know:
//  - the loader: the runtime found without Microsoft's loader library (RuntimeLocation), the
//    profile folder checked, a new environment after the browser process ended;
//  - the page load BrowserStart plans: the blank page's preconnect (WebView2Browser). A
//    sign-in link is loaded as any page: the runtime's cache keeps it by its own rules;
//  - the pinned certificate, judged by CertificatePin (WebView2Browser);
//  - a proxy the settings force, as the browser process's switches in the environment's
//    options (EnvironmentOptions); the system's proxy settings are the runtime's default;
//  - the recovery page after a page or browser process failed, as PageRecovery decides
//    (WebView2Browser);
//  - failed calls noted on the debug output (FailureLog); COM plumbing (ComHandler) and the
//    interfaces, declared from the published reference (WebView2Interfaces).
// Left to the runtime, as Edge does them: pop-up windows, page dialogs and HTTP and proxy sign-in,
// browser keys with find, zoom and print, permission questions, links for other programs,
// downloads, the pages for a server that cannot be reached and for a certificate error.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/Windows.h"

#include "platform/browser/BrowserRuntime.h"
#include "platform/certificate/PinnedCertificate.h"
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

    // After the runtime's browser process ended: drops the environment, whose web views the
    // runtime has closed, and asks for a new one the way the start does. Until the answer,
    // neither Initialized nor InitializationError holds; `done` then runs on the
    // user-interface thread from the message loop. Calls made while an answer is awaited wait
    // for that same answer.
    void RecreateEnvironment(std::function<void()> done);

    bool Initialized() const override { return static_cast<bool>(environment_); }

    std::unique_ptr<WebViewWindowParent> CreateWindowParent(Form& form) override;
    std::unique_ptr<WebViewBrowser> CreateBrowser() override;

    // "WebView2 120.0.2210.91: folder (where it was found; which library loaded it)"; empty
    // until a library is loaded that offers the function creating the environment.
    std::u16string RuntimeDescription() const override {
        return runtimeDescription_.empty()
                   ? std::u16string()
                   : u"WebView2 " + runtimeVersion_ + u": " + runtimeDescription_;
    }
    // The runtime told the current environment that an update installed a newer version beside
    // the one in use; that one's folder may be removed once nothing uses it.
    bool NewVersionAvailable() const { return newVersionAvailable_; }
    // The shared environment; null until Initialized.
    webview2::ICoreWebView2Environment* Environment() const { return environment_.Get(); }
    // The certificate portal.ini pins, for the portal host and port; pins nothing when
    // portal.ini names none. Read when the loader starts.
    const CertificatePin& Pin() const { return pin_; }

protected:
    void StartEnvironment() override;

private:
    // Everything up to the call that creates the environment; returns the error text, or
    // nothing when the environment is on its way.
    std::optional<std::u16string> RequestEnvironment();
    // The call through Microsoft's loader library, or through the runtime's client library,
    // found again for each call. A failure before the call leaves its text in requestError_.
    HRESULT CallLoaderLibrary(const std::filesystem::path& library);
    HRESULT CallRuntime();
    // The environment's options: none while the system's proxy applies, else an object of
    // ours carrying the forced proxy (EnvironmentOptions).
    webview2::ComRef<webview2::ICoreWebView2EnvironmentOptions> Options() const;
    // A new completion handler that passes the outcome to EnvironmentCreated.
    webview2::ComRef<webview2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>
    Handler();
    std::optional<std::u16string> ReadTrustedCertificate();
    HRESULT EnvironmentCreated(HRESULT result, webview2::ICoreWebView2Environment* environment);
    // Listens to the environment's news of a newer runtime version; lets go of it again.
    void ListenForNewVersions();
    void ReleaseEnvironment();
    // Runs the waiting RecreateEnvironment callbacks from the message loop.
    void ReportRecreation();

    Win32Application& application_;
    const std::filesystem::path folder_;
    CertificatePin pin_;
    HMODULE library_ = nullptr; // the loader library or the runtime's client library
    std::optional<std::u16string> requestError_;
    // The runtime was found by this program's own search; the one more call after a failed
    // creation has been made.
    bool ownSearch_ = false;
    bool retriedFailure_ = false;
    // Which runtime, through which library, and its version: filled by the start, the version
    // again by the runtime once the environment exists.
    std::u16string runtimeDescription_;
    std::u16string runtimeVersion_;
    webview2::ComRef<webview2::ICoreWebView2Environment> environment_;
    webview2::EventRegistrationToken newVersionToken_{};
    bool newVersionAvailable_ = false;
    std::unique_ptr<Timer> report_; // reports an error found during the start, from the loop
    std::vector<std::function<void()>> recreated_; // waiting for a recreated environment
    std::unique_ptr<Timer> recreation_;
};

} // namespace kolve
