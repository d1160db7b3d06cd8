// WebViewComponents: makes the browser components of a form: the window parent that fills
// the form's client area and a browser bound to the process-wide loader.
#pragma once

#include <memory>

#include "platform/browser/WebViewBrowser.h"
#include "platform/browser/WebViewWindowParent.h"
#include "platform/ui/Form.h"

namespace kolve {

class WebViewComponents {
public:
    virtual ~WebViewComponents() = default;

    virtual std::unique_ptr<WebViewWindowParent> CreateWindowParent(Form& form) = 0;
    virtual std::unique_ptr<WebViewBrowser> CreateBrowser() = 0;
};

} // namespace kolve
