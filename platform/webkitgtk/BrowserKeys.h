// BrowserKeys: the keys users expect of their browser, on a page: F5 and Ctrl+R reload
// (Ctrl+F5 and Ctrl+Shift+R without the cache), Ctrl+F finds in the page, Ctrl+plus,
// Ctrl+minus and Ctrl+0 zoom, Alt+Left and Alt+Right go back and forward, Ctrl+P prints.
// They are taken before the page sees them.
#pragma once

#include <memory>
#include <webkit2/webkit2.h>

#include "platform/webkitgtk/FindBar.h"

namespace kolve {

class BrowserKeys {
public:
    // Handles the keys of `view` for as long as the view lives.
    static void Connect(WebKitWebView* view);

    explicit BrowserKeys(WebKitWebView* view) : view_(view), findBar_(view) {}

private:
    // True when the key was one of the browser's and has been acted on.
    bool Handle(const GdkEventKey& event);
    bool HandleControl(guint key, bool shift);
    void Zoom(int direction);
    void Print();
    static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);

    WebKitWebView* view_;
    FindBar findBar_;
};

} // namespace kolve
