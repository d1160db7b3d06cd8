// Timer: a main-loop timer as the windows use it. While enabled it calls OnTimer every
// Interval milliseconds; disabling it and enabling it again starts the count afresh, and a
// handler that disables its own timer makes it a one-shot.
#pragma once

#include <functional>

namespace kolve {

class Timer {
public:
    virtual ~Timer() = default;

    virtual bool Enabled() const = 0;
    // Enabling an enabled timer, or disabling a disabled one, changes nothing.
    virtual void SetEnabled(bool enabled) = 0;
    virtual int Interval() const = 0;

    std::function<void()> OnTimer;
};

} // namespace kolve
