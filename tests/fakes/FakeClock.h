// FakeClock: the time of the fake main loop, in milliseconds, and the timers that run on it.
// Advancing it fires every due timer in the order of their due times.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace kolve::test {

class FakeClock {
public:
    struct Due {
        long at;
        std::function<void()> fire;
    };

    long Now() const { return now_; }

    // Registered by the timers; asked for the next due time of each.
    void Register(std::function<const Due*()> query) { timers_.push_back(std::move(query)); }

    // Moves time forward by `ms`, firing timers as they fall due.
    void Advance(long ms) {
        const long end = now_ + ms;
        while (const Due* next = NextDue(end)) {
            now_ = next->at;
            next->fire();
        }
        now_ = end;
    }

private:
    const Due* NextDue(long end) const {
        const Due* best = nullptr;
        for (const auto& query : timers_)
            if (const Due* due = query(); due && due->at <= end && (!best || due->at < best->at))
                best = due;
        return best;
    }

    long now_ = 0;
    std::vector<std::function<const Due*()>> timers_;
};

} // namespace kolve::test
