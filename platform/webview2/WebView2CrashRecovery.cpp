// Recovering a page after its page process failed.
#include "platform/webview2/WebView2CrashRecovery.h"

#include "platform/browser/BrowserPages.h"
#include "platform/text/Utf.h"
#include "platform/webview2/FailureLog.h"

namespace kolve {
namespace {

using namespace webview2;

constexpr int kReloadDelayMs = 3000;
// The address a page shown from a string has.
constexpr char16_t kBlank[] = u"about:blank";

} // namespace

WebView2CrashRecovery::WebView2CrashRecovery(Application& application, ICoreWebView2* view)
    : view_(view), reload_(application.CreateTimer(kReloadDelayMs)) {
    reload_->OnTimer = [this] {
        reload_->SetEnabled(false);
        ReloadStoppedPage();
    };
}

void WebView2CrashRecovery::ProcessFailed(ProcessFailedKind kind) {
    if (kind == RenderProcessExited)
        ShowRecoveryPage(PageStop::Crashed);
    else if (kind == RenderProcessUnresponsive)
        ShowRecoveryPage(PageStop::Unresponsive);
    // A frame's or a helper's process: the runtime carries on by itself. The browser process
    // is the browser's to handle.
}

std::u16string WebView2CrashRecovery::OpenPage() const {
    // A second failure while the recovery page stands in keeps the page it stands in for.
    const std::u16string source = Source();
    if (!source.empty() && source != kBlank)
        return source;
    return stoppedUri_.empty() ? kBlank : stoppedUri_;
}

void WebView2CrashRecovery::PageLost(const std::u16string& page) {
    stoppedUri_ = page;
    ShowRecoveryPage(PageStop::Crashed);
}

void WebView2CrashRecovery::ShowRecoveryPage(PageStop stop) {
    reload_->SetEnabled(false);
    stoppedUri_ = OpenPage();
    const bool reloadsItself =
        stop == PageStop::Crashed && reloads_.TryTake(ReloadRateLimit::Clock::now());
    const std::u16string page =
        Utf8ToUtf16(RecoveryPage(stop, Utf16ToUtf8(stoppedUri_), reloadsItself));
    if (const HRESULT result = view_->NavigateToString(Wide(page)); FAILED(result))
        return LogFailedCall("NavigateToString", result);
    if (reloadsItself)
        reload_->SetEnabled(true);
}

std::u16string WebView2CrashRecovery::Source() const {
    LPWSTR uri = nullptr;
    if (FAILED(view_->get_Source(&uri)) || !uri)
        return {};
    std::u16string text(reinterpret_cast<const char16_t*>(uri));
    CoTaskMemFree(uri);
    return text;
}

void WebView2CrashRecovery::ReloadStoppedPage() {
    // Only while the recovery page still stands in: its button may have loaded the page.
    if (Source() != kBlank)
        return;
    if (const HRESULT result = view_->Navigate(Wide(stoppedUri_)); FAILED(result))
        LogFailedCall("Navigate", result);
}

} // namespace kolve
