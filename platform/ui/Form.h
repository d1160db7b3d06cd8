// Form: a top-level window as the system's windows use it, with the settings it is created
// with and the events the windows handle. The toolkit behind it stays out of sight.
#pragma once

#include <functional>
#include <string>

namespace kolve {

enum class FormPosition {
    CenterOnMainForm, // centred over the application's main form (the screen when it is the main
                      // form)
    CenterOnScreen,
};

struct FormSettings {
    std::u16string Caption;
    int ClientWidth = 0;
    int ClientHeight = 0;
    bool Resizable = false; // false: the border cannot be dragged to another size
    bool MinimizeButton = true;
    bool MaximizeButton = true;
    FormPosition Position = FormPosition::CenterOnMainForm;
    // A taskbar entry of its own, even when the application has a main form already.
    bool OwnTaskbarEntry = false;
};

class Form {
public:
    virtual ~Form() = default;

    virtual std::u16string Caption() const = 0;
    virtual void SetCaption(const std::u16string& caption) = 0;
    // Raises OnShow, then positions the window (the first time) and makes it visible.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    virtual void Maximize() = 0;

    std::function<void()> OnShow;   // the window is about to become visible
    std::function<void()> OnClose;  // the user closes the window; it is hidden afterwards
    std::function<void()> OnMoving; // the window's position changes, also during a drag
    std::function<void()> OnMoved;  // the window has come to rest at a new position
};

} // namespace kolve
