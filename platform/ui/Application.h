// Application: the process-wide application object as the windows see it: its title, the
// end-of-run request, pending-message processing, modal message boxes, and the forms and
// timers it owns the toolkit side of.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Form.h"
#include "platform/ui/HandlerExceptions.h"
#include "platform/ui/Timer.h"

namespace kolve {

enum class MessageIcon { None, Information, Warning, Error };

class Application {
public:
    virtual ~Application() = default;

    virtual std::u16string Title() const = 0;
    // Asks the run loop to end once the current handler has returned.
    virtual void Terminate() = 0;
    // Handles every event that is already waiting, then returns.
    virtual void ProcessMessages() = 0;
    // A modal box with one OK button; returns when the user has closed it.
    virtual void ShowMessage(const std::u16string& text, const std::u16string& caption,
                             MessageIcon icon) = 0;
    // A hidden form. The first form created becomes the main form: closing it ends the run.
    virtual std::unique_ptr<Form> CreateForm(const FormSettings& settings) = 0;
    // A disabled timer with the given interval in milliseconds.
    virtual std::unique_ptr<Timer> CreateTimer(int intervalMs) = 0;

    // The rules every backend shares. Calls `handler`; an exception escaping it goes to
    // HandleException, and the run goes on.
    void Invoke(const std::function<void()>& handler) {
        if (const auto text = RunCatchingExceptions(handler))
            HandleException(*text);
    }
    // The default exception handling: the text in an error box captioned with the title. The
    // box runs a loop of its own; an exception from a handler inside it is reported by that
    // handler's own Invoke, so nothing escapes from here.
    void HandleException(const std::u16string& text) {
        ShowMessage(text, Title(), MessageIcon::Error);
    }
};

} // namespace kolve
