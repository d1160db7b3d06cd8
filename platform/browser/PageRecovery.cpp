// Deciding what a window shows after the process behind its page stopped.
#include "platform/browser/PageRecovery.h"

#include <utility>

#include "platform/text/Utf.h"

namespace kolve {
namespace {

constexpr char16_t kBlank[] = u"about:blank";

} // namespace

std::u16string PageRecovery::StandsFor(const std::u16string& shown) const {
    if (shown.empty() || (!recoveryAddress_.empty() && shown == recoveryAddress_))
        return standsFor_.empty() ? kBlank : standsFor_;
    return shown;
}

PageRecovery::Plan PageRecovery::PageStopped(PageStop stop, const std::u16string& shown,
                                             Clock::time_point now) {
    return Show(stop, StandsFor(shown), now);
}

PageRecovery::Plan PageRecovery::Show(PageStop stop, std::u16string page, Clock::time_point now) {
    standsFor_ = std::move(page);
    const bool reloadsItself = stop != PageStop::Unresponsive && reloads_.TryTake(now);
    return {standsFor_, RecoveryPage(stop, Utf16ToUtf8(standsFor_), reloadsItself), reloadsItself};
}

std::optional<std::u16string> PageRecovery::ReloadDue(const std::u16string& shown) const {
    // Only while the recovery page still stands in: its button may have loaded the page, or the
    // user gone elsewhere.
    if (recoveryAddress_.empty() || shown != recoveryAddress_)
        return std::nullopt;
    return standsFor_;
}

bool PageRecovery::BrowserEnded(const std::u16string& shown, Clock::time_point now) {
    if (!restarts_.TryTake(now)) {
        lostPage_.reset();
        return false;
    }
    lostPage_ = StandsFor(shown);
    return true;
}

PageRecovery::Plan PageRecovery::BrowserRestarted(Clock::time_point now) {
    return Show(PageStop::Crashed, std::exchange(lostPage_, std::nullopt).value_or(kBlank), now);
}

} // namespace kolve
