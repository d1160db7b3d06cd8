// The entry of libkolve-browser.so: the WebKitGTK loader and components as a BrowserBackend.
#include "platform/webkitgtk/BrowserBackend.h"
#include "platform/webkitgtk/WebKitComponents.h"
#include "platform/webkitgtk/WebKitLoader.h"

namespace {

// loader_ is declared before components_, so it is built first and is complete when components_
// takes it; destruction runs in reverse, so components_ goes first.
class WebKitBackend final : public kolve::BrowserBackend {
public:
    explicit WebKitBackend(kolve::GtkApplication& application)
        : components_(application, loader_) {}
    kolve::WebViewLoader& Loader() override { return loader_; }
    kolve::WebViewComponents& Components() override { return components_; }

private:
    kolve::WebKitLoader loader_;
    kolve::WebKitComponents components_;
};

} // namespace

// Exported unmangled, with default visibility, so a caller loading the module can look it up by
// this name.
extern "C" __attribute__((visibility("default"))) kolve::BrowserBackend*
KolveCreateBrowserBackend(kolve::GtkApplication& application) {
    return new WebKitBackend(application);
}
