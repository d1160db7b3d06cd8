// Main-loop timers.
#include "platform/gtk/GtkTimer.h"

#include "platform/gtk/GtkApplication.h"

namespace kolve {

GtkTimer::GtkTimer(GtkApplication& application, int intervalMs)
    : application_(application), intervalMs_(intervalMs) {}

void GtkTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    ++generation_;
    source_.Disconnect();
    if (enabled) {
        const unsigned generation = generation_;
        source_.Timeout(static_cast<unsigned>(intervalMs_),
                        [this, generation] { return Tick(generation); });
    }
}

bool GtkTimer::Tick(unsigned generation) {
    if (generation != generation_)
        return false;
    application_.Invoke([this] {
        if (OnTimer)
            OnTimer();
    });
    // The handler may have disabled the timer or restarted it with a source of its own.
    return generation == generation_;
}

} // namespace kolve
