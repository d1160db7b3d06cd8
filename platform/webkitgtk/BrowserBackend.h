// BrowserBackend: the browser's loader and component factory as one object, which the
// WebKitGTK browser module hands out. The launcher loads that module only once its dialog is
// on screen (DeferredBrowser), so that binding WebKit's many libraries does not delay it.
#pragma once

#include "platform/browser/WebViewComponents.h"
#include "platform/browser/WebViewLoader.h"

namespace kolve {

class GtkApplication;

class BrowserBackend {
public:
    virtual ~BrowserBackend() = default;
    virtual WebViewLoader& Loader() = 0;
    virtual WebViewComponents& Components() = 0;
};

} // namespace kolve

// The module's one entry: a new backend on the given application object.
extern "C" kolve::BrowserBackend* KolveCreateBrowserBackend(kolve::GtkApplication& application);
