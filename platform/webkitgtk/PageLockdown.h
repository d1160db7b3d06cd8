// PageLockdown: what the lockdown takes from a page, beyond its keys (BrowserKeys) and its
// downloads (Downloads): the developer tools (WebKit's developer extras, with the menu's
// "Inspect Element"), the context menu as a whole or its items that save to disk, and the
// page's own window.print().
#pragma once

#include <webkit2/webkit2.h>

#include "platform/browser/BrowserLockdown.h"

namespace kolve {

class PageLockdown {
public:
    // Applies `lockdown` to `view` for as long as the view lives.
    static void Connect(WebKitWebView* view, const BrowserLockdown& lockdown);

private:
    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                  WebKitHitTestResult*, gpointer lockdown);
    static gboolean OnPrint(WebKitWebView*, WebKitPrintOperation*, gpointer);
};

} // namespace kolve
