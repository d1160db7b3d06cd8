// The platform on Linux: GTK 3 for the windows, WebKitGTK for the browser. WebKit comes as a
// module beside the executable, loaded once the first window is on screen.
#include <stdexcept>

#include "platform/Platform.h"
#include "platform/gtk/GtkApplication.h"
#include "platform/gtk/GtkControls.h"
#include "platform/gtk/GtkForm.h"
#include "platform/webkitgtk/DeferredBrowser.h"

namespace kolve {
namespace {

constexpr char kBrowserModule[] = "libkolve-browser.so";

class LinuxPlatform final : public Platform {
public:
    explicit LinuxPlatform(const std::u16string& title) { application_.SetTitle(title); }

    Application& App() override { return application_; }

    std::unique_ptr<ControlFactory> CreateControls(Form& form) override {
        auto* gtkForm = dynamic_cast<GtkForm*>(&form);
        if (gtkForm == nullptr)
            throw std::logic_error("CreateControls: form bu platformda oluşturulmamış");
        return std::make_unique<GtkControlFactory>(application_, *gtkForm);
    }

    std::unique_ptr<BrowserRuntime>
    CreateBrowserRuntime(const std::filesystem::path& folder) override {
        return std::make_unique<DeferredBrowser>(application_, folder / kBrowserModule);
    }

    void Run() override { application_.Run(); }

private:
    GtkApplication application_;
};

} // namespace

std::unique_ptr<Platform> CreatePlatform(const std::u16string& title) {
    return std::make_unique<LinuxPlatform>(title);
}

} // namespace kolve
