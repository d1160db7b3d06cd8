// Recovering a page after its page process died or hung.
#include "platform/webkitgtk/CrashRecovery.h"

#include <memory>

#include "platform/text/Utf.h"
#include "platform/webkitgtk/PageWidgets.h"

namespace kolve {
namespace {

// WebKit reports a page process as unresponsive after about three seconds without an answer;
// it gets ten seconds more before it is ended.
constexpr int kHangLimitMs = 10000;

} // namespace

void CrashRecovery::Connect(WebKitWebView* view, const SupportLog& log) {
    CrashRecovery* recovery =
        KeepWithView(view, "kolve-crash-recovery", std::make_unique<CrashRecovery>(view, log));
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
    const auto plan = recovery_.PageStopped(stop, ShownAddress(), PageRecovery::Clock::now());
    // Shown under the address of the page it stands in for, so that the page's own reload and
    // the address the user sees are that page's.
    const std::string standsFor = Utf16ToUtf8(plan.standsFor);
    webkit_web_view_load_alternate_html(view_, plan.html.c_str(), standsFor.c_str(), nullptr);
    recovery_.RecoveryPageShown(plan.standsFor);
    if (plan.reloadsItself) {
        reload_.Timeout(static_cast<int>(PageRecovery::kReloadDelay.count()), [this] {
            if (const auto page = recovery_.ReloadDue(ShownAddress()))
                webkit_web_view_load_uri(view_, Utf16ToUtf8(*page).c_str());
            return false; // once
        });
    }
}

std::u16string CrashRecovery::ShownAddress() const {
    const gchar* uri = webkit_web_view_get_uri(view_);
    return uri ? Utf8ToUtf16(uri) : std::u16string();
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
