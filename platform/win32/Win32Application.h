// Win32Application: the application object on Win32. Creating it initialises OLE on the
// calling thread (single-threaded apartment), which becomes the user-interface thread. It owns
// the message loop and the title, makes forms and timers, shows modal message boxes, and runs
// every event handler through its default exception handling: an exception that escapes a
// handler is shown in an error box captioned with the title, and the program goes on.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/windows/Windows.h"

#include "platform/ui/Application.h"

namespace kolve {

class Win32Form;

class Win32Application : public Application {
public:
    // Throws std::runtime_error when OLE cannot be initialised.
    explicit Win32Application(const std::u16string& title);
    ~Win32Application() override;
    Win32Application(const Win32Application&) = delete;
    Win32Application& operator=(const Win32Application&) = delete;

    std::u16string Title() const override { return title_; }
    void Terminate() override;
    void ProcessMessages() override;
    void ShowMessage(const std::u16string& text, const std::u16string& caption,
                     MessageIcon icon) override;
    std::unique_ptr<Form> CreateForm(const FormSettings& settings) override;
    std::unique_ptr<Timer> CreateTimer(int intervalMs) override;

    // Shows the main form (when there is one) and runs the message loop until Terminate.
    void Run();
    // The first form created; null before that or once it is destroyed.
    Win32Form* MainForm() const { return mainForm_; }
    // As Invoke, for a handler that another component calls inside a call of its own that must
    // not run a nested message loop (the browser runtime's callbacks): the error box of an
    // exception escaping it is shown from the message loop, after that call has returned.
    void InvokeInCallback(const std::function<void()>& handler);
    HINSTANCE Instance() const { return instance_; }

private:
    friend class Win32Form;
    void FormCreated(Win32Form* form);
    void FormDestroyed(Win32Form* form);
    // Lets the dialog manager move the focus with Tab and the arrow keys in the active form.
    bool TranslateDialogMessage(MSG& message);
    // The window of the form that is active in this thread; null when none of ours is.
    HWND ActiveFormWindow() const;

    std::u16string title_;
    HINSTANCE instance_ = nullptr;
    bool oleInitialised_ = false;
    bool terminated_ = false;
    Win32Form* mainForm_ = nullptr;
    std::vector<Win32Form*> forms_;
    std::vector<std::u16string> callbackErrors_; // waiting for callbackErrorReport_
    std::unique_ptr<Timer> callbackErrorReport_;
};

} // namespace kolve
