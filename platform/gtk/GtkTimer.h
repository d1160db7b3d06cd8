// GtkTimer: a Timer on the GLib main loop; each tick runs through the application's default
// exception handling.
#pragma once

#include "platform/gtk/GLibHandles.h"
#include "platform/ui/Timer.h"

namespace kolve {

class GtkApplication;

class GtkTimer : public Timer {
public:
    GtkTimer(GtkApplication& application, int intervalMs);
    ~GtkTimer() override = default;

    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override;
    int Interval() const override { return intervalMs_; }

private:
    bool Tick(unsigned generation);

    GtkApplication& application_;
    const int intervalMs_;
    bool enabled_ = false;
    // Counts enablings, so that a tick of an earlier enabling never runs the handler.
    unsigned generation_ = 0;
    MainLoopSource source_;
};

} // namespace kolve
