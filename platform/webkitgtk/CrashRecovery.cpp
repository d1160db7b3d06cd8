// Recovering a page after its page process died or hung.
#include "platform/webkitgtk/CrashRecovery.h"

#include <memory>

#include "platform/webkitgtk/PageWidgets.h"

namespace kolve {
namespace {

constexpr int kReloadDelayMs = 3000;
// WebKit reports a page process as unresponsive after about three seconds without an answer;
// it gets ten seconds more before it is ended.
constexpr int kHangLimitMs = 10000;

} // namespace

void CrashRecovery::Connect(WebKitWebView* view) {
    CrashRecovery* recovery =
        KeepWithView(view, "kolve-crash-recovery", std::make_unique<CrashRecovery>(view));
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnTerminated), recovery);
    g_signal_connect(view, "notify::is-web-process-responsive", G_CALLBACK(OnResponsiveness),
                     recovery);
}

void CrashRecovery::OnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                 gpointer self) {
    static_cast<CrashRecovery*>(self)->Terminated(reason);
}

void CrashRecovery::OnResponsiveness(WebKitWebView*, GParamSpec*, gpointer self) {
    static_cast<CrashRecovery*>(self)->ResponsivenessChanged();
}

void CrashRecovery::Terminated(WebKitWebProcessTerminationReason reason) {
    hangTimeout_.Disconnect();
    reload_.Disconnect();
    PageStop stop = PageStop::Crashed;
    if (endingHungProcess_)
        stop = PageStop::Unresponsive;
    else if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT)
        stop = PageStop::OutOfMemory;
    endingHungProcess_ = false;
    // A second crash while the recovery page stands in keeps the page it stands in for.
    const gchar* uri = webkit_web_view_get_uri(view_);
    if (uri && *uri)
        stoppedUri_ = uri;
    else if (stoppedUri_.empty())
        stoppedUri_ = "about:blank";
    const bool reloadsItself =
        stop != PageStop::Unresponsive && reloads_.TryTake(ReloadRateLimit::Clock::now());
    webkit_web_view_load_alternate_html(view_,
                                        RecoveryPage(stop, stoppedUri_, reloadsItself).c_str(),
                                        stoppedUri_.c_str(), nullptr);
    if (reloadsItself) {
        reload_.Timeout(kReloadDelayMs, [this] {
            ReloadStoppedPage();
            return false; // once
        });
    }
}

void CrashRecovery::ReloadStoppedPage() {
    // Only while the recovery page still stands in: the user may have gone elsewhere.
    const gchar* uri = webkit_web_view_get_uri(view_);
    if (uri && stoppedUri_ == uri)
        webkit_web_view_load_uri(view_, stoppedUri_.c_str());
}

void CrashRecovery::ResponsivenessChanged() {
    if (webkit_web_view_get_is_web_process_responsive(view_)) {
        hangTimeout_.Disconnect();
        return;
    }
    if (!hangTimeout_.Connected())
        hangTimeout_.Timeout(kHangLimitMs, [this] {
            EndHungProcess();
            return false; // once
        });
}

void CrashRecovery::EndHungProcess() {
    if (webkit_web_view_get_is_web_process_responsive(view_))
        return;
    endingHungProcess_ = true;
    webkit_web_view_terminate_web_process(view_);
}

} // namespace kolve
