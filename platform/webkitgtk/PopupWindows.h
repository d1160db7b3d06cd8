// PopupWindows: the pop-up windows of a browser session. A page that opens another page gets
// a new web view related to its own (same context, so the same profile and cookies), with the
// session's behaviours attached, in a PopupWindow. Pop-ups still open when the session ends
// are closed with it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <webkit2/webkit2.h>

#include "platform/webkitgtk/PopupWindow.h"

namespace kolve {

class PopupWindows {
public:
    // `attach` gives each new view the behaviours of the session.
    explicit PopupWindows(std::function<void(WebKitWebView*)> attach)
        : attach_(std::move(attach)) {}
    ~PopupWindows();
    PopupWindows(const PopupWindows&) = delete;
    PopupWindows& operator=(const PopupWindows&) = delete;

    // Opens the pop-ups that `view`'s pages ask for.
    void Connect(WebKitWebView* view);
    // Stops that, for a view that outlives this object.
    void Disconnect(WebKitWebView* view);

private:
    static GtkWidget* OnCreate(WebKitWebView* view, WebKitNavigationAction*, gpointer self);

    std::function<void(WebKitWebView*)> attach_;
    std::map<PopupWindow*, std::unique_ptr<PopupWindow>> open_;
};

} // namespace kolve
