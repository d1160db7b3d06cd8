// Timers on SetTimer: one hidden message-only window per timer receives its WM_TIMER.
#include "platform/win32/Win32Timer.h"

#include <stdexcept>

#include "platform/win32/Win32Application.h"
#include "platform/win32/WindowClass.h"

namespace kolve {
namespace {

constexpr wchar_t kTimerWindowClass[] = L"KolveB2BTimer";
// Each timer has its own window, so one fixed id is enough.
constexpr UINT_PTR kTimerId = 1;

} // namespace

Win32Timer::Win32Timer(Win32Application& application, int intervalMs)
    : application_(application), intervalMs_(intervalMs) {
    // RegisterWindowClass skips a class that is already registered, so every timer can call it.
    RegisterWindowClass(application.Instance(), kTimerWindowClass, &Win32Timer::WindowProc);
}

Win32Timer::~Win32Timer() {
    if (!window_)
        return;
    KillTimer(window_, kTimerId);
    // Clearing the user data first means a late WM_TIMER falls through to DefWindowProcW instead
    // of reaching a destroyed object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

HWND Win32Timer::Window() {
    if (!window_) {
        // HWND_MESSAGE makes a message-only window: it is never shown and only receives messages.
        window_ = CreateWindowExW(0, kTimerWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  application_.Instance(), nullptr);
        if (!window_)
            throw std::runtime_error("zamanlayıcının penceresi oluşturulamadı");
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    return window_;
}

void Win32Timer::SetEnabled(bool enabled) {
    // Repeated calls with the same state do nothing. Disabling is only reached after enabling has
    // made window_.
    if (enabled == enabled_)
        return;
    if (enabled)
        SetTimer(Window(), kTimerId, static_cast<UINT>(intervalMs_), nullptr);
    else
        KillTimer(window_, kTimerId);
    enabled_ = enabled;
}

LRESULT CALLBACK Win32Timer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTimerId)
        if (auto* timer = reinterpret_cast<Win32Timer*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            timer->Tick();
            return 0;
        }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The handler runs through application_.Invoke. An empty OnTimer does nothing.
void Win32Timer::Tick() {
    // A tick already waiting when the timer was disabled does not run the handler.
    if (!enabled_)
        return;
    application_.Invoke([this] {
        if (OnTimer)
            OnTimer();
    });
}

} // namespace kolve
