// Making the WebKitGTK components.
#include "platform/webkitgtk/WebKitComponents.h"

#include <stdexcept>

#include "platform/webkitgtk/WebKitBrowser.h"
#include "platform/webkitgtk/WebKitWindowParent.h"

namespace kolve {

std::unique_ptr<WebViewWindowParent> WebKitComponents::CreateWindowParent(Form& form) {
    // Any form that is not a GtkForm is refused with an exception, never silently accepted.
    auto* gtkForm = dynamic_cast<GtkForm*>(&form);
    if (!gtkForm)
        throw std::logic_error(
            "WebKit pencere taşıyıcısı GtkApplication'ın oluşturduğu bir form ister");
    return std::make_unique<WebKitWindowParent>(*gtkForm);
}

std::unique_ptr<WebViewBrowser> WebKitComponents::CreateBrowser() {
    // Each call makes a new browser sharing the same application and loader.
    return std::make_unique<WebKitBrowser>(application_, loader_);
}

} // namespace kolve
