// Platform: the one place the program gets its platform objects from, whatever the operating
// system: the application object, the controls of a form and the browser runtime. Each
// operating system has its own implementation file beside this header.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/browser/BrowserRuntime.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace kolve {

class Platform {
public:
    virtual ~Platform() = default;

    // The application object, made with the platform.
    virtual Application& App() = 0;
    // The control factory of a form made by App(); it fills the form's client area.
    virtual std::unique_ptr<ControlFactory> CreateControls(Form& form) = 0;
    // The process-wide browser loader and its components. The browser runtime itself is found
    // in `folder`, the executable's folder, and loaded once the first window is on screen.
    virtual std::unique_ptr<BrowserRuntime>
    CreateBrowserRuntime(const std::filesystem::path& folder) = 0;
    // Shows the main form and runs the message loop until the application's terminate request.
    virtual void Run() = 0;
};

// The platform of this operating system, with an application object of the given title.
// Throws std::runtime_error when no user interface can be had (no display, for example).
std::unique_ptr<Platform> CreatePlatform(const std::u16string& title);

} // namespace kolve
