// WebView2CrashRecovery: a page whose process failed does not leave its window blank, as on
// Linux. The window shows the recovery page with a button that loads the page again; after a
// crash it also reloads by itself a few seconds later, at most three times a minute, so that a
// page that keeps crashing ends on the recovery page instead of in a loop. A page process that
// stopped answering gets the recovery page without the reload of its own (the page would most
// likely hang again). When the runtime's browser process ends, the browser puts a new web view
// in the window and shows the recovery page there for the page that was open.
#pragma once

#include <memory>
#include <string>

#include "platform/browser/BrowserPages.h"
#include "platform/browser/ReloadRateLimit.h"
#include "platform/ui/Application.h"
#include "platform/webview2/ComHandler.h"
#include "platform/webview2/WebView2Interfaces.h"

namespace kolve {

class WebView2CrashRecovery {
public:
    WebView2CrashRecovery(Application& application, webview2::ICoreWebView2* view);

    // The web view's ProcessFailed event.
    void ProcessFailed(webview2::ProcessFailedKind kind);
    // The page the window shows, or the one the recovery page stands in for; "about:blank"
    // when there is none.
    std::u16string OpenPage() const;
    // Shows the recovery page for `page`, as for a crashed page, in a web view made anew
    // after the runtime's browser process ended with the one that showed `page`.
    void PageLost(const std::u16string& page);

private:
    std::u16string Source() const;
    void ShowRecoveryPage(PageStop stop);
    void ReloadStoppedPage();

    webview2::ComRef<webview2::ICoreWebView2> view_;
    ReloadRateLimit reloads_{3, std::chrono::minutes(1)};
    std::u16string stoppedUri_; // the page the recovery page stands in for
    std::unique_ptr<Timer> reload_;
};

} // namespace kolve
