// The platform on Windows: Win32 for the windows, WebView2 for the browser. The WebView2
// loader library is looked for beside the executable.
#include <stdexcept>

#include "platform/Platform.h"
#include "platform/webview2/WebView2Loader.h"
#include "platform/win32/Win32Application.h"
#include "platform/win32/Win32Controls.h"
#include "platform/win32/Win32Form.h"

namespace kolve {
namespace {

class WindowsPlatform final : public Platform {
public:
    explicit WindowsPlatform(const std::u16string& title) : application_(title) {}

    Application& App() override { return application_; }

    std::unique_ptr<ControlFactory> CreateControls(Form& form) override {
        auto* win32Form = dynamic_cast<Win32Form*>(&form);
        if (win32Form == nullptr)
            throw std::logic_error("CreateControls: form bu platformda oluşturulmamış");
        return std::make_unique<Win32ControlFactory>(application_, *win32Form);
    }

    std::unique_ptr<BrowserRuntime>
    CreateBrowserRuntime(const std::filesystem::path& folder) override {
        return std::make_unique<WebView2Loader>(application_, folder);
    }

    void Run() override { application_.Run(); }

private:
    Win32Application application_;
};

} // namespace

std::unique_ptr<Platform> CreatePlatform(const std::u16string& title) {
    return std::make_unique<WindowsPlatform>(title);
}

} // namespace kolve
