// Creating and keeping track of pop-up windows.
#include "platform/webkitgtk/PopupWindows.h"

namespace kolve {

PopupWindows::~PopupWindows() {
    // Closing a window calls back to erase it; the callbacks then find the map empty.
    auto closing = std::move(open_);
    open_.clear();
    closing.clear();
}

void PopupWindows::Connect(WebKitWebView* view) {
    g_signal_connect(view, "create", G_CALLBACK(OnCreate), this);
}

void PopupWindows::Disconnect(WebKitWebView* view) {
    g_signal_handlers_disconnect_by_data(view, this);
}

GtkWidget* PopupWindows::OnCreate(WebKitWebView* view, WebKitNavigationAction*, gpointer self) {
    auto* popups = static_cast<PopupWindows*>(self);
    auto* popupView = WEBKIT_WEB_VIEW(webkit_web_view_new_with_related_view(view));
    popups->attach_(popupView);
    auto popup = std::make_unique<PopupWindow>(
        popupView, [popups](PopupWindow* gone) { popups->open_.erase(gone); });
    popups->open_.emplace(popup.get(), std::move(popup));
    return GTK_WIDGET(popupView);
}

} // namespace kolve
