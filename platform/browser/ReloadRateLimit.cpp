// Counting automatic reloads in a sliding window.
#include "platform/browser/ReloadRateLimit.h"

namespace kolve {

bool ReloadRateLimit::TryTake(Clock::time_point now) {
    while (!taken_.empty() && now - taken_.front() >= window_)
        taken_.pop_front();
    if (static_cast<int>(taken_.size()) >= reloads_)
        return false;
    taken_.push_back(now);
    return true;
}

} // namespace kolve
