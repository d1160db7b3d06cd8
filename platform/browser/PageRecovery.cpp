// Deciding what a window shows after the process behind its page stopped.
#include "platform/browser/PageRecovery.h"

#include <utility>

#include "platform/text/Utf.h"

namespace kolve {
namespace {

constexpr char16_t kBlank[] = u"about:blank";

// This gives the support log's event name for each stop. The last return covers a value outside
// the enumerators.
const char* StopEvent(PageStop stop) {
    switch (stop) {
    case PageStop::Crashed:
        return "Sayfa işlemi çöktü";
    case PageStop::OutOfMemory:
        return "Sayfa işlemi bellek sınırını aştı";
    case PageStop::Unresponsive:
        return "Sayfa işlemi yanıt vermedi ve durduruldu";
    }
    return "Sayfa işlemi durdu";
}

std::string LoggedAddress(const std::u16string& page) {
    return AddressForLog(Utf16ToUtf8(page));
}

} // namespace

std::u16string PageRecovery::StandsFor(const std::u16string& shown) const {
    // While the recovery page is shown, its own address stands for the page it replaced, so a
    // second stop keeps pointing at the original page. With nothing recorded yet, that page is
    // about:blank.
    if (shown.empty() || (!recoveryAddress_.empty() && shown == recoveryAddress_))
        return standsFor_.empty() ? kBlank : standsFor_;
    return shown;
}

PageRecovery::Plan PageRecovery::PageStopped(PageStop stop, const std::u16string& shown,
                                             Clock::time_point now) {
    Plan plan = Show(stop, StandsFor(shown), now);
    log_.Note(StopEvent(stop), LoggedAddress(plan.standsFor) +
                                   (plan.reloadsItself ? "; kurtarma sayfası, kendiliğinden "
                                                         "yeniden yüklenecek"
                                                       : "; kurtarma sayfası"));
    return plan;
}

PageRecovery::Plan PageRecovery::Show(PageStop stop, std::u16string page, Clock::time_point now) {
    standsFor_ = std::move(page);
    // Because && stops early, a hang never calls reloads_.TryTake. Only the other two stops count
    // against the three reloads a minute.
    const bool reloadsItself = stop != PageStop::Unresponsive && reloads_.TryTake(now);
    return {standsFor_, RecoveryPage(stop, Utf16ToUtf8(standsFor_), reloadsItself), reloadsItself};
}

std::optional<std::u16string> PageRecovery::ReloadDue(const std::u16string& shown) const {
    // Only while the recovery page still stands in: its button may have loaded the page, or the
    // user gone elsewhere.
    if (recoveryAddress_.empty() || shown != recoveryAddress_)
        return std::nullopt;
    log_.Note("Sayfa yeniden yükleniyor", LoggedAddress(standsFor_));
    return standsFor_;
}

bool PageRecovery::BrowserEnded(const std::u16string& shown, Clock::time_point now) {
    // When restarts_ refuses, the lost page is dropped too, so Restarting() turns false.
    if (!restarts_.TryTake(now)) {
        lostPage_.reset();
        log_.Note("Tarayıcı işlemi kapandı",
                  LoggedAddress(shown) +
                      "; kısa sürede birkaç kez kapandığından yeniden açılmıyor");
        return false;
    }
    // This goes through StandsFor again, so a browser that ends while the recovery page is up
    // reopens on the page it stood in for, not on the recovery page.
    lostPage_ = StandsFor(shown);
    log_.Note("Tarayıcı işlemi kapandı", LoggedAddress(*lostPage_) + "; tarayıcı yeniden açılıyor");
    return true;
}

PageRecovery::Plan PageRecovery::BrowserRestarted(Clock::time_point now) {
    // exchange reads and empties lostPage_ at once, which ends Restarting(). With none pending,
    // the page is about:blank, and the stop is treated as a crash for the reload limit.
    Plan plan =
        Show(PageStop::Crashed, std::exchange(lostPage_, std::nullopt).value_or(kBlank), now);
    log_.Note("Tarayıcı yeniden açıldı", LoggedAddress(plan.standsFor) + "; kurtarma sayfası");
    return plan;
}

void PageRecovery::RestartFailed() {
    // This notes only when a restart was pending, so a second call logs nothing.
    if (lostPage_)
        log_.Note("Tarayıcı yeniden açılamadı");
    lostPage_.reset();
}

} // namespace kolve
