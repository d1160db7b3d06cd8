// FakeTimer: a Timer on the FakeClock with the main-loop timer's rules: enabling starts the
// count afresh, and a tick whose handler did not touch the timer schedules the next one.
#pragma once

#include <memory>

#include "platform/ui/Timer.h"
#include "tests/fakes/FakeClock.h"

namespace kolve::test {

class FakeTimer : public Timer {
public:
    FakeTimer(FakeClock& clock, int intervalMs) : clock_(clock), interval_(intervalMs) {
        // The query holds a weak link, so the clock never asks a timer that is gone.
        clock.Register([alive = std::weak_ptr<bool>(alive_), this]() -> const FakeClock::Due* {
            return !alive.expired() && enabled_ ? &due_ : nullptr;
        });
    }

    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override {
        if (enabled == enabled_)
            return;
        enabled_ = enabled;
        ++generation_;
        if (enabled)
            due_ = {clock_.Now() + interval_, [this] { Fire(); }};
    }
    int Interval() const override { return interval_; }

    int Ticks() const { return ticks_; }

private:
    void Fire() {
        ++ticks_;
        const unsigned generation = generation_;
        if (OnTimer)
            OnTimer();
        if (enabled_ && generation == generation_)
            due_.at += interval_;
    }

    FakeClock& clock_;
    const int interval_;
    bool enabled_ = false;
    unsigned generation_ = 0;
    int ticks_ = 0;
    FakeClock::Due due_{0, {}};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace kolve::test
