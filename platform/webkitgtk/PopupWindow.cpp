// Pop-up windows on GtkWindow.
#include "platform/webkitgtk/PopupWindow.h"

#include <algorithm>

namespace kolve {
namespace {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
// The smallest width and height a window gets. It is also the size WebKit reports when the page
// asked for none.
constexpr int kSmallest = 100;

// The work area of the first monitor; very large when the display tells none.
GdkRectangle ScreenArea() {
    // 1 << 15 is 32768 pixels, large enough that clamping to it leaves any asked size as it is.
    constexpr GdkRectangle kUnknown{0, 0, 1 << 15, 1 << 15};
    GdkRectangle area = kUnknown;
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
    // When there is no primary monitor, the first monitor is used.
    if (!monitor && display && gdk_display_get_n_monitors(display) > 0)
        monitor = gdk_display_get_monitor(display, 0);
    if (monitor)
        gdk_monitor_get_workarea(monitor, &area);
    // An empty work area is treated as unknown too.
    return area.width > 0 && area.height > 0 ? area : kUnknown;
}

} // namespace

// The window stays hidden until ready-to-show. Each handler is bound to this object, so it must be
// disconnected before the object goes, either by the destructor or by OnDestroy.
PopupWindow::PopupWindow(WebKitWebView* view, std::function<void(PopupWindow*)> gone)
    : view_(view), window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), gone_(std::move(gone)) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(view), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window_), box);
    g_signal_connect(view, "ready-to-show", G_CALLBACK(OnReadyToShow), this);
    g_signal_connect(view, "close", G_CALLBACK(OnClose), this);
    g_signal_connect(view, "notify::title", G_CALLBACK(OnTitle), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(OnDestroy), this);
}

PopupWindow::~PopupWindow() {
    // A null window means OnDestroy has already run, and the window is not destroyed twice.
    if (!window_)
        return;
    // Disconnecting first keeps the destroy below from running OnDestroy, which would call `gone_`
    // on an object already being deleted.
    g_signal_handlers_disconnect_by_data(window_, this);
    g_signal_handlers_disconnect_by_data(view_, this);
    gtk_widget_destroy(window_);
}

void PopupWindow::Show() {
    GdkRectangle asked{};
    webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view_), &asked);
    const GdkRectangle screen = ScreenArea();
    // WebKit gives the smallest size, 100 × 100, when the page asked for none (a link with
    // target="_blank", or window.open without a size): that gets the default instead.
    const bool sizeAsked = asked.width > kSmallest || asked.height > kSmallest;
    // For example, a request of 800 × 100 counts as asked and gives 800 × 100, while 100 × 100
    // gives 1024 × 768.
    const int width = sizeAsked ? asked.width : kDefaultWidth;
    const int height = sizeAsked ? asked.height : kDefaultHeight;
    // The size is clamped to the work area; on a 1280 × 720 area, 1024 × 768 becomes 1024 × 720.
    // std::max keeps the upper bound at least kSmallest, as std::clamp needs.
    gtk_window_set_default_size(GTK_WINDOW(window_),
                                std::clamp(width, kSmallest, std::max(kSmallest, screen.width)),
                                std::clamp(height, kSmallest, std::max(kSmallest, screen.height)));
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    UpdateTitle();
    gtk_widget_show_all(window_);
    gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void PopupWindow::UpdateTitle() {
    const gchar* title = webkit_web_view_get_title(view_);
    const gchar* uri = webkit_web_view_get_uri(view_);
    // The caption falls back to the address when the title is empty, and to nothing when there is
    // no address.
    gtk_window_set_title(GTK_WINDOW(window_), title && *title ? title : (uri ? uri : ""));
}

void PopupWindow::OnReadyToShow(WebKitWebView*, gpointer self) {
    static_cast<PopupWindow*>(self)->Show();
}

void PopupWindow::OnClose(WebKitWebView*, gpointer self) {
    // window.close() destroys the window, and that in turn runs OnDestroy.
    gtk_widget_destroy(static_cast<PopupWindow*>(self)->window_);
}

void PopupWindow::OnTitle(WebKitWebView*, GParamSpec*, gpointer self) {
    static_cast<PopupWindow*>(self)->UpdateTitle();
}

void PopupWindow::OnDestroy(GtkWidget*, gpointer self) {
    auto* popup = static_cast<PopupWindow*>(self);
    // The view goes down with the window, so its handlers to this object are cut. A null `window_`
    // then tells the destructor there is nothing left to destroy.
    g_signal_handlers_disconnect_by_data(popup->view_, popup);
    popup->window_ = nullptr;
    popup->gone_(popup); // last: it may delete the object
}

} // namespace kolve
