// Win32Timer: a Timer on SetTimer, delivered to a hidden message-only window of its own, made
// the first time the timer is enabled (timers made at start and enabled later cost nothing
// until then); each tick runs through the application's default exception handling.
#pragma once

#include "platform/windows/Windows.h"

#include "platform/ui/Timer.h"

namespace kolve {

class Win32Application;

class Win32Timer : public Timer {
public:
    Win32Timer(Win32Application& application, int intervalMs);
    ~Win32Timer() override;
    Win32Timer(const Win32Timer&) = delete;
    Win32Timer& operator=(const Win32Timer&) = delete;

    bool Enabled() const override { return enabled_; }
    // Throws std::runtime_error when the timer's window cannot be made.
    void SetEnabled(bool enabled) override;
    int Interval() const override { return intervalMs_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Tick();
    // The timer's window, made now if it does not exist yet.
    HWND Window();

    Win32Application& application_;
    const int intervalMs_;
    bool enabled_ = false;
    HWND window_ = nullptr;
};

} // namespace kolve
