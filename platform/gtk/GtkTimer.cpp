// Main-loop timers.
#include "platform/gtk/GtkTimer.h"

#include <glibmm/main.h>

#include "platform/gtk/GtkApplication.h"

namespace kolve {

GtkTimer::GtkTimer(GtkApplication& application, int intervalMs)
    : application_(application), intervalMs_(intervalMs) {}

GtkTimer::~GtkTimer() {
    source_.disconnect();
}

void GtkTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    ++generation_;
    source_.disconnect();
    if (enabled) {
        const unsigned generation = generation_;
        source_ = Glib::signal_timeout().connect([this, generation] { return Tick(generation); },
                                                 static_cast<unsigned>(intervalMs_));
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
