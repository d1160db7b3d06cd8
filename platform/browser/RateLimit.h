// RateLimit: how often something may happen on its own: a page reloaded after its page
// process crashed, a browser made again after its browser process ended. What fails again
// and again must not be retried in a loop, so only a few tries are allowed within a sliding
// window of time.
#pragma once

#include <chrono>
#include <deque>

namespace kolve {

class RateLimit {
public:
    using Clock = std::chrono::steady_clock;

    RateLimit(int tries, Clock::duration window) : tries_(tries), window_(window) {}

    // True, and counted, when fewer than `tries` tries were taken in the window ending at
    // `now`; false otherwise.
    bool TryTake(Clock::time_point now);

private:
    const int tries_;
    const Clock::duration window_;
    std::deque<Clock::time_point> taken_;
};

} // namespace kolve
