// CrashRecovery: a page whose page process died or hung does not leave its window blank: the
// window shows what PageRecovery decides (the recovery page, and after a crash a reload of its
// own a few seconds later). A page process that has not answered for ten seconds is ended and
// reported as hung.
#pragma once

#include <webkit2/webkit2.h>

#include "platform/browser/PageRecovery.h"
#include "platform/gtk/GLibHandles.h"

namespace kolve {

class CrashRecovery {
public:
    // Watches `view` for as long as the view lives, noting what happens in `log`.
    static void Connect(WebKitWebView* view, const SupportLog& log);

    CrashRecovery(WebKitWebView* view, const SupportLog& log) : view_(view), recovery_(log) {}
    CrashRecovery(const CrashRecovery&) = delete;
    CrashRecovery& operator=(const CrashRecovery&) = delete;

private:
    void Terminated(WebKitWebProcessTerminationReason reason);
    // The address the view shows; empty when it has none.
    std::u16string ShownAddress() const;
    void ResponsivenessChanged();
    void EndHungProcess();
    static void OnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                             gpointer self);
    static void OnResponsiveness(WebKitWebView*, GParamSpec*, gpointer self);

    WebKitWebView* view_;
    PageRecovery recovery_;
    bool endingHungProcess_ = false;
    MainLoopSource reload_;
    MainLoopSource hangTimeout_;
};

} // namespace kolve
