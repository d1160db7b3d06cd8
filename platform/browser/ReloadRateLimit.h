// ReloadRateLimit: how often a page may be reloaded on its own after its page process has
// crashed. A page that crashes again and again must not be reloaded in a loop, so only a few
// automatic reloads are allowed within a sliding window of time.
#pragma once

#include <chrono>
#include <deque>

namespace kolve {

class ReloadRateLimit {
public:
    using Clock = std::chrono::steady_clock;

    ReloadRateLimit(int reloads, Clock::duration window) : reloads_(reloads), window_(window) {}

    // True, and counted, when fewer than `reloads` reloads were taken in the window ending
    // at `now`; false otherwise.
    bool TryTake(Clock::time_point now);

private:
    const int reloads_;
    const Clock::duration window_;
    std::deque<Clock::time_point> taken_;
};

} // namespace kolve
