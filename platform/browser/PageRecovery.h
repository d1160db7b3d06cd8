// PageRecovery: what a browser window does when the process behind its page stops, the same on
// every backend. The window shows the recovery page in place of the page that stopped, with a
// button that loads it again. After a crash it also reloads that page by itself a few seconds
// later, at most three times a minute, so that a page that keeps crashing ends on the
// recovery page instead of in a loop; a page process that hung gets no reload of its own (the
// page would most likely hang again). When the browser process itself ends, which takes the
// browser with it, a new browser may be made in the same window a few times a minute, and
// shows the recovery page for the page that was open.
//
// Each stop, reload, restart and giving up is noted in the support log, with the page's
// address cut down to its host.
//
// The backend reports and draws: it says what stopped and which address its window shows, shows
// the page it is given, and loads the page again when a reload is due and still wanted.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "platform/browser/BrowserPages.h"
#include "platform/browser/RateLimit.h"
#include "platform/supportlog/SupportLog.h"

namespace kolve {

class PageRecovery {
public:
    using Clock = RateLimit::Clock;
    // How long after the recovery page a page reloads itself.
    static constexpr std::chrono::milliseconds kReloadDelay{3000};

    // Notes its decisions in `log` (none by default).
    explicit PageRecovery(SupportLog log = {}) : log_(std::move(log)) {}

    // What the window shows in place of the page that stopped.
    struct Plan {
        std::u16string standsFor; // the page the recovery page stands in for
        std::string html;         // the recovery page
        bool reloadsItself;       // `standsFor` is loaded again after kReloadDelay
    };

    // The page process stopped while the window showed `shown` (its address; empty when the
    // window has none). A second stop while the recovery page stands in keeps the page it
    // stands in for.
    Plan PageStopped(PageStop stop, const std::u16string& shown, Clock::time_point now);
    // The backend shows the recovery page under `address` (a page shown from a string has
    // "about:blank"; WebKitGTK shows it under the address of the page it stands in for).
    void RecoveryPageShown(const std::u16string& address) { recoveryAddress_ = address; }
    // The reload delay has passed with the window showing `shown`: the page to load again,
    // or nothing when the user has gone elsewhere meanwhile.
    std::optional<std::u16string> ReloadDue(const std::u16string& shown) const;

    // The browser process ended while the window showed `shown`: true when a new browser may
    // be made (it keeps the page that was open for it); false when the browser has ended too
    // often of late and is not made again.
    bool BrowserEnded(const std::u16string& shown, Clock::time_point now);
    // The new browser exists: what its window shows, as for a crash of the page it lost.
    Plan BrowserRestarted(Clock::time_point now);
    // The new browser could not be made: the lost page is let go of.
    void RestartFailed();
    // A new browser is being made after the browser process ended.
    bool Restarting() const { return lostPage_.has_value(); }

private:
    std::u16string StandsFor(const std::u16string& shown) const;
    Plan Show(PageStop stop, std::u16string page, Clock::time_point now);

    SupportLog log_;
    RateLimit reloads_{3, std::chrono::minutes(1)};
    RateLimit restarts_{3, std::chrono::minutes(1)};
    std::u16string standsFor_;       // the page the last recovery page stood in for
    std::u16string recoveryAddress_; // the address the last recovery page was shown under
    std::optional<std::u16string> lostPage_;
};

} // namespace kolve
