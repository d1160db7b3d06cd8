// Top-level Win32 windows: the window class with the program's icon, the frame the settings
// ask for, DPI scaling and the form events.
#include "platform/win32/Win32Form.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/text/Utf.h"
#include "platform/win32/DpiAwareness.h"
#include "platform/win32/Win32Application.h"
#include "platform/win32/WindowClass.h"

namespace kolve {
namespace {

constexpr wchar_t kFormWindowClass[] = L"KolveB2BForm";
// The program's icon in the executable's resources.
constexpr int kIconResource = 1;

DWORD FormStyle(const FormSettings& settings) {
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (settings.Resizable)
        style |= WS_THICKFRAME;
    if (settings.MinimizeButton)
        style |= WS_MINIMIZEBOX;
    if (settings.MaximizeButton)
        style |= WS_MAXIMIZEBOX;
    return style;
}

DWORD FormExStyle(const FormSettings& settings) {
    // The dialog manager looks for tab stops inside the form's child windows.
    DWORD exStyle = WS_EX_CONTROLPARENT;
    if (settings.OwnTaskbarEntry)
        exStyle |= WS_EX_APPWINDOW;
    return exStyle;
}

} // namespace

Win32Form::Win32Form(Win32Application& application, const FormSettings& settings)
    : application_(application), settings_(settings), caption_(settings.Caption) {
    RegisterWindowClass(application.Instance(), kFormWindowClass, &Win32Form::WindowProc,
                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), kIconResource);
    application.FormCreated(this);
}

HWND Win32Form::Handle() {
    if (!window_)
        CreateHandle();
    return window_;
}

void Win32Form::CreateHandle() {
    // Like the framework, every form but the main form is owned by it and shares its taskbar
    // entry, unless it asks for an entry of its own.
    Win32Form* mainForm = application_.MainForm();
    const HWND owner =
        !settings_.OwnTaskbarEntry && mainForm && mainForm != this ? mainForm->Handle() : nullptr;
    const DWORD style = FormStyle(settings_);
    const DWORD exStyle = FormExStyle(settings_);
    // Made at its size for the system's DPI, which is the DPI of the monitor it opens on but
    // where monitors differ; there it is sized again below.
    const UINT systemDpi = SystemDpi();
    const SIZE size = FrameSize(systemDpi);
    const HWND window = CreateWindowExW(exStyle, kFormWindowClass, Wide(caption_), style,
                                        CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy, owner,
                                        nullptr, application_.Instance(), this);
    if (!window)
        throw std::runtime_error("pencere oluşturulamadı (hata " + std::to_string(GetLastError()) +
                                 ")");
    if (const UINT dpi = Dpi(); dpi != systemDpi) {
        const SIZE scaled = FrameSize(dpi);
        SetWindowPos(window_, nullptr, 0, 0, scaled.cx, scaled.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Raise(OnHandleCreated);
}

SIZE Win32Form::FrameSize(UINT dpi) const {
    // The client area in 96-DPI pixels, at `dpi`, with the frame around it.
    RECT frame{0, 0, MulDiv(settings_.ClientWidth, static_cast<int>(dpi), 96),
               MulDiv(settings_.ClientHeight, static_cast<int>(dpi), 96)};
    AdjustFrameForDpi(&frame, FormStyle(settings_), FormExStyle(settings_), dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

Win32Form::~Win32Form() {
    application_.FormDestroyed(this);
    if (window_) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

std::u16string Win32Form::Caption() const {
    if (!window_)
        return caption_;
    std::u16string caption(static_cast<size_t>(GetWindowTextLengthW(window_)), u'\0');
    const int length = GetWindowTextW(window_, reinterpret_cast<wchar_t*>(caption.data()),
                                      static_cast<int>(caption.size()) + 1);
    caption.resize(static_cast<size_t>(length));
    return caption;
}

void Win32Form::SetCaption(const std::u16string& caption) {
    caption_ = caption;
    if (window_)
        SetWindowTextW(window_, Wide(caption));
}

void Win32Form::Show() {
    Handle(); // the window exists when OnShow runs, as the framework's does
    Raise(OnShow);
    if (!placed_)
        PlaceFirstTime();
    ShowWindow(window_, maximizePending_ ? SW_SHOWMAXIMIZED : SW_SHOW);
    maximizePending_ = false;
    SetForegroundWindow(window_);
}

void Win32Form::Hide() {
    if (window_)
        ShowWindow(window_, SW_HIDE);
}

bool Win32Form::Visible() const {
    return IsWindowVisible(window_) != FALSE;
}

void Win32Form::Maximize() {
    if (Visible())
        ShowWindow(window_, SW_MAXIMIZE);
    else
        maximizePending_ = true;
}

UINT Win32Form::Dpi() const {
    return window_ ? WindowDpi(window_) : 96;
}

void Win32Form::PlaceFirstTime() {
    placed_ = true;
    RECT window;
    GetWindowRect(window_, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // Over the main form when asked and it is on screen; otherwise in the middle of the work
    // area of the main form's monitor (this window's when there is no other), kept on it.
    Win32Form* mainForm = application_.MainForm();
    const bool hasOtherMainForm = mainForm && mainForm != this;
    RECT area;
    if (settings_.Position == FormPosition::CenterOnMainForm && hasOtherMainForm &&
        mainForm->Visible())
        GetWindowRect(mainForm->Handle(), &area);
    else {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(hasOtherMainForm ? mainForm->Handle() : window_,
                                          MONITOR_DEFAULTTOPRIMARY),
                        &monitor);
        area = monitor.rcWork;
    }
    int left = area.left + (area.right - area.left - width) / 2;
    int top = area.top + (area.bottom - area.top - height) / 2;
    MONITORINFO target{};
    target.cbSize = sizeof target;
    GetMonitorInfoW(MonitorFromRect(&area, MONITOR_DEFAULTTOPRIMARY), &target);
    left = std::max(left, static_cast<int>(target.rcWork.left));
    top = std::max(top, static_cast<int>(target.rcWork.top));
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Form::Raise(const std::function<void()>& handler) {
    if (handler)
        application_.Invoke(handler);
}

LRESULT CALLBACK Win32Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form =
            static_cast<Win32Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    if (auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return form->HandleMessage(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND Win32Form::FirstTabStop() const {
    const HWND first = GetNextDlgTabItem(window_, nullptr, FALSE);
    const LONG_PTR style = first ? GetWindowLongPtrW(first, GWL_STYLE) : 0;
    return first && IsChild(window_, first) && (style & WS_TABSTOP) && IsWindowEnabled(first)
               ? first
               : nullptr;
}

LRESULT Win32Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // The form stays alive, hidden, until its owner destroys it.
        Raise(OnClose);
        Hide();
        if (application_.MainForm() == this)
            application_.Terminate();
        return 0;
    case WM_MOVING:
        Raise(OnMoving);
        break;
    case WM_MOVE:
        Raise(OnMoved);
        return 0;
    case WM_SIZE:
        // Minimising leaves the client area as it was; the controls keep their places.
        if (wParam != SIZE_MINIMIZED && OnResized) {
            const int width = LOWORD(lParam), height = HIWORD(lParam);
            application_.Invoke([this, width, height] { OnResized(width, height); });
        }
        return 0;
    case WM_DPICHANGED: {
        // The size Windows suggests keeps the client area the same in 96-DPI pixels.
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                     suggested.right - suggested.left, suggested.bottom - suggested.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        Raise(OnDpiChanged);
        return 0;
    }
    case WM_ACTIVATE:
        // A plain window does not remember its focused control as a dialog does: on leaving,
        // the control is noted, and it gets the focus back on return. The first time, the
        // first control in the tab order gets it, as on a dialog, so that typing goes there.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            lastFocus_ = focus && IsChild(window_, focus) ? focus : nullptr;
        } else if (lastFocus_ && IsWindow(lastFocus_) && IsChild(window_, lastFocus_)) {
            SetFocus(lastFocus_);
            return 0;
        } else if (const HWND first = FirstTabStop()) {
            SetFocus(first);
            return 0;
        }
        break;
    case WM_NCDESTROY: {
        // The window is gone (its owner's destruction takes owned windows along).
        const HWND window = window_;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

} // namespace kolve
