// PopupWindow: a top-level window of its own for a page that another page opened (window.open
// or a link with target="_blank"). It is sized as the page asked, or 1024 × 768 when it asked for
// no size, captioned with the page's title, and goes when the page calls window.close() or the user
// closes it; either way the rest of the program goes on.
#pragma once

#include <functional>
#include <webkit2/webkit2.h>

namespace kolve {

class PopupWindow {
public:
    // Puts the new, not yet shown `view` into a hidden window, which appears when WebKit says
    // the page is ready to show. `gone` runs (and may delete this object) once the window
    // has been destroyed.
    PopupWindow(WebKitWebView* view, std::function<void(PopupWindow*)> gone);
    // Destroys the window when it is still there.
    ~PopupWindow();
    PopupWindow(const PopupWindow&) = delete;
    PopupWindow& operator=(const PopupWindow&) = delete;

private:
    void Show();
    void UpdateTitle();
    static void OnReadyToShow(WebKitWebView*, gpointer self);
    static void OnClose(WebKitWebView*, gpointer self);
    static void OnTitle(WebKitWebView*, GParamSpec*, gpointer self);
    static void OnDestroy(GtkWidget*, gpointer self);

    WebKitWebView* view_;
    GtkWidget* window_;
    std::function<void(PopupWindow*)> gone_;
};

} // namespace kolve
