// The Win32 application object: OLE on the user-interface thread, the message loop with the
// dialog manager's keyboard handling, message boxes and exception handling.
#include "platform/win32/Win32Application.h"

#include <algorithm>
#include <ole2.h>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/ui/HandlerExceptions.h"
#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Timer.h"

namespace kolve {

Win32Application::Win32Application(const std::u16string& title)
    : title_(title), instance_(GetModuleHandleW(nullptr)) {
    // OleInitialize makes the thread a single-threaded apartment, as the browser's COM objects
    // and drag and drop need on the thread that owns the windows.
    const HRESULT result = OleInitialize(nullptr);
    if (FAILED(result))
        throw std::runtime_error("OLE, kullanıcı arayüzünün iş parçacığında başlatılamadı (hata " +
                                 std::to_string(static_cast<unsigned long>(result)) + ")");
    oleInitialised_ = true;
}

Win32Application::~Win32Application() {
    if (oleInitialised_)
        OleUninitialize();
}

void Win32Application::Terminate() {
    // WM_QUIT is taken from the queue only once it holds nothing else, so the current handler
    // and the messages already waiting come first. A request made before Run still ends the
    // run at once.
    if (terminated_)
        return;
    terminated_ = true;
    PostQuitMessage(0);
}

void Win32Application::ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The terminate request belongs to Run: it is put back for it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (!TranslateDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void Win32Application::ShowMessage(const std::u16string& text, const std::u16string& caption,
                                   MessageIcon icon) {
    // Modal to the active form; while the program is in the background, to the main form.
    HWND owner = ActiveFormWindow();
    if (!owner && mainForm_ && mainForm_->Visible())
        owner = mainForm_->Handle();
    ShowWin32MessageBox(owner, text, caption, icon);
}

std::unique_ptr<Form> Win32Application::CreateForm(const FormSettings& settings) {
    return std::make_unique<Win32Form>(*this, settings);
}

std::unique_ptr<Timer> Win32Application::CreateTimer(int intervalMs) {
    return std::make_unique<Win32Timer>(*this, intervalMs);
}

void Win32Application::Run() {
    if (mainForm_ && !terminated_)
        mainForm_->Show();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!TranslateDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void Win32Application::InvokeInCallback(const std::function<void()>& handler) {
    const auto text = RunCatchingExceptions(handler);
    if (!text)
        return;
    callbackErrors_.push_back(*text);
    if (!callbackErrorReport_) {
        callbackErrorReport_ = CreateTimer(0);
        callbackErrorReport_->OnTimer = [this] {
            callbackErrorReport_->SetEnabled(false);
            // Taken first: a handler running inside one of the boxes may add to the list.
            for (const auto& error : std::exchange(callbackErrors_, {}))
                HandleException(error);
        };
    }
    callbackErrorReport_->SetEnabled(true);
}

void Win32Application::FormCreated(Win32Form* form) {
    if (!mainForm_)
        mainForm_ = form;
    forms_.push_back(form);
}

void Win32Application::FormDestroyed(Win32Form* form) {
    if (mainForm_ == form)
        mainForm_ = nullptr;
    std::erase(forms_, form);
}

bool Win32Application::TranslateDialogMessage(MSG& message) {
    // Tab and Shift+Tab move through the WS_TABSTOP controls, also inside WS_EX_CONTROLPARENT
    // panels; the form itself is WS_EX_CONTROLPARENT.
    const HWND active = ActiveFormWindow();
    return active && IsDialogMessageW(active, &message);
}

HWND Win32Application::ActiveFormWindow() const {
    const HWND active = GetActiveWindow();
    if (!active)
        return nullptr;
    const bool ours = std::any_of(forms_.begin(), forms_.end(), [active](Win32Form* form) {
        return form->HandleAllocated() && form->Handle() == active;
    });
    return ours ? active : nullptr;
}

} // namespace kolve
