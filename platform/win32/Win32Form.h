// Win32Form: a Form as a top-level Win32 window. Its client area is sized in pixels at 96 dots
// per inch and scaled by the window's monitor DPI (the process is per-monitor DPI aware); when
// the window moves to a monitor of another DPI it takes the size Windows suggests and raises
// OnDpiChanged. Its events run through the application's default exception handling.
// As in the framework, the native window is made the first time it is needed (shown, or asked
// for by a control placed on it): a form created at start and shown much later costs nothing
// until then.
#pragma once

#include <functional>

#include "platform/windows/Windows.h"

#include "platform/ui/Form.h"

namespace kolve {

class Win32Application;

class Win32Form : public Form {
public:
    Win32Form(Win32Application& application, const FormSettings& settings);
    ~Win32Form() override;
    Win32Form(const Win32Form&) = delete;
    Win32Form& operator=(const Win32Form&) = delete;

    std::u16string Caption() const override;
    void SetCaption(const std::u16string& caption) override;
    void Show() override;
    void Hide() override;
    bool Visible() const override;
    void Maximize() override;

    // The native window, for the controls and the browser placed on the form; made now if it
    // does not exist yet.
    HWND Handle();
    // Whether the native window exists.
    bool HandleAllocated() const { return window_ != nullptr; }
    // The window's current dots per inch (96 at 100 %).
    UINT Dpi() const;
    // `pixels` at 96 DPI in the window's current DPI.
    int Scale(int pixels) const { return MulDiv(pixels, static_cast<int>(Dpi()), 96); }

    // The client area changed size (also after a DPI change), in device pixels.
    std::function<void(int width, int height)> OnResized;
    // The window moved to a monitor of another DPI; positions and fonts must be scaled anew.
    std::function<void()> OnDpiChanged;
    // The native window was just made: child windows that live on the form are made here.
    std::function<void()> OnHandleCreated;

private:
    void CreateHandle();
    // The window's outer size for its client area at `dpi`.
    SIZE FrameSize(UINT dpi) const;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The first enabled control in the tab order; null when the form has none.
    HWND FirstTabStop() const;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Centres the window on the screen or over the main form, the first time it is shown.
    void PlaceFirstTime();
    // Runs `handler` through the application's default exception handling when it is set.
    void Raise(const std::function<void()>& handler);

    Win32Application& application_;
    const FormSettings settings_;
    // The caption, kept here while there is no native window to hold it.
    std::u16string caption_;
    HWND window_ = nullptr;
    bool placed_ = false;
    // Maximize was asked for while the window was hidden: it is shown maximised.
    bool maximizePending_ = false;
    // The control that had the focus when the window was last deactivated.
    HWND lastFocus_ = nullptr;
};

} // namespace kolve
