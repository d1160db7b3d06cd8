// Counting tries in a sliding window.
#include "platform/browser/RateLimit.h"

namespace kolve {

bool RateLimit::TryTake(Clock::time_point now) {
    while (!taken_.empty() && now - taken_.front() >= window_)
        taken_.pop_front();
    if (static_cast<int>(taken_.size()) >= tries_)
        return false;
    taken_.push_back(now);
    return true;
}

} // namespace kolve
