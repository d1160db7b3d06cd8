// CrashRecovery: a page whose page process died or hung does not leave its window blank. The
// window shows the recovery page with a button that loads the page again; after a crash it
// also reloads by itself a few seconds later, at most three times a minute, so that a page
// that keeps crashing ends on the recovery page instead of in a loop. A page process that has
// not answered for ten seconds is ended and treated the same way, without the reload of its
// own (the page would most likely hang again).
#pragma once

#include <string>
#include <webkit2/webkit2.h>

#include "platform/browser/BrowserPages.h"
#include "platform/browser/ReloadRateLimit.h"
#include "platform/gtk/GLibHandles.h"

namespace kolve {

class CrashRecovery {
public:
    // Watches `view` for as long as the view lives.
    static void Connect(WebKitWebView* view);

    explicit CrashRecovery(WebKitWebView* view) : view_(view) {}
    CrashRecovery(const CrashRecovery&) = delete;
    CrashRecovery& operator=(const CrashRecovery&) = delete;

private:
    void Terminated(WebKitWebProcessTerminationReason reason);
    void ReloadStoppedPage();
    void ResponsivenessChanged();
    void EndHungProcess();
    static void OnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                             gpointer self);
    static void OnResponsiveness(WebKitWebView*, GParamSpec*, gpointer self);

    WebKitWebView* view_;
    ReloadRateLimit reloads_{3, std::chrono::minutes(1)};
    bool endingHungProcess_ = false;
    std::string stoppedUri_; // the page the recovery page stands in for
    MainLoopSource reload_;
    MainLoopSource hangTimeout_;
};

} // namespace kolve
