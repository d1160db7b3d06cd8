// BrowserKeys: the keys users expect of their browser, on a page: F5 and Ctrl+R reload
// (Ctrl+F5 and Ctrl+Shift+R without the cache), Ctrl+F finds in the page, Ctrl+plus,
// Ctrl+minus and Ctrl+0 zoom, Alt+Left and Alt+Right go back and forward, Ctrl+P prints, and
// where the lockdown allows the developer tools, F12 and Ctrl+Shift+I open them. They are taken
// before the page sees them; Ctrl+P is taken even where the lockdown allows no printing, and
// then does nothing.
#pragma once

#include <memory>
#include <webkit2/webkit2.h>

#include "platform/browser/BrowserLockdown.h"
#include "platform/webkitgtk/FindBar.h"

namespace kolve {

class BrowserKeys {
public:
    // Handles the keys of `view` for as long as the view lives.
    static void Connect(WebKitWebView* view, const BrowserLockdown& lockdown);

    BrowserKeys(WebKitWebView* view, const BrowserLockdown& lockdown)
        : view_(view), findBar_(view), print_(lockdown.Print),
          developerTools_(lockdown.DeveloperTools) {}

private:
    // True when the key was one of the browser's and has been acted on.
    bool Handle(const GdkEventKey& event);
    bool HandleControl(guint key, bool shift);
    bool OpenDeveloperTools();
    void Zoom(int direction);
    void Print();
    static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);

    WebKitWebView* view_;
    FindBar findBar_;
    bool print_;          // the lockdown allows printing
    bool developerTools_; // the lockdown allows the developer tools
};

} // namespace kolve
