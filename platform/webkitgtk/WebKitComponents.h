// WebKitComponents: makes the WebKitGTK window parent and browser for GtkForms, bound to the
// process-wide WebKitLoader.
#pragma once

#include "platform/browser/WebViewComponents.h"
#include "platform/gtk/GtkApplication.h"
#include "platform/webkitgtk/WebKitLoader.h"

namespace kolve {

class WebKitComponents : public WebViewComponents {
public:
    WebKitComponents(GtkApplication& application, const WebKitLoader& loader)
        : application_(application), loader_(loader) {}

    // `form` must be a GtkForm, i.e. made by the GtkApplication; throws std::logic_error
    // otherwise.
    std::unique_ptr<WebViewWindowParent> CreateWindowParent(Form& form) override;
    std::unique_ptr<WebViewBrowser> CreateBrowser() override;

private:
    GtkApplication& application_;
    const WebKitLoader& loader_;
};

} // namespace kolve
