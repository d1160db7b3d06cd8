// Acting on the browser keys of a page.
#include "platform/webkitgtk/BrowserKeys.h"

#include "platform/browser/ZoomSteps.h"
#include "platform/webkitgtk/PageWidgets.h"

namespace kolve {

void BrowserKeys::Connect(WebKitWebView* view, const BrowserLockdown& lockdown) {
    BrowserKeys* keys =
        KeepWithView(view, "kolve-browser-keys", std::make_unique<BrowserKeys>(view, lockdown));
    g_signal_connect(view, "key-press-event", G_CALLBACK(OnKeyPress), keys);
}

gboolean BrowserKeys::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
    return static_cast<BrowserKeys*>(self)->Handle(*event);
}

bool BrowserKeys::Handle(const GdkEventKey& event) {
    const guint modifiers = event.state & gtk_accelerator_get_default_mod_mask();
    const bool control = modifiers & GDK_CONTROL_MASK;
    const bool alt = modifiers & GDK_MOD1_MASK;
    const bool shift = modifiers & GDK_SHIFT_MASK;
    if (control && shift && !alt && gdk_keyval_to_lower(event.keyval) == GDK_KEY_i)
        return OpenDeveloperTools();
    if (control && !alt)
        return HandleControl(event.keyval, shift);
    if (!modifiers && event.keyval == GDK_KEY_F12)
        return OpenDeveloperTools();
    if (alt && !control && !shift &&
        (event.keyval == GDK_KEY_Left || event.keyval == GDK_KEY_KP_Left)) {
        webkit_web_view_go_back(view_);
        return true;
    }
    if (alt && !control && !shift &&
        (event.keyval == GDK_KEY_Right || event.keyval == GDK_KEY_KP_Right)) {
        webkit_web_view_go_forward(view_);
        return true;
    }
    if (!modifiers && event.keyval == GDK_KEY_F5) {
        webkit_web_view_reload(view_);
        return true;
    }
    return false;
}

bool BrowserKeys::HandleControl(guint key, bool shift) {
    switch (gdk_keyval_to_lower(key)) {
    case GDK_KEY_r:
    case GDK_KEY_F5:
        if (shift || key == GDK_KEY_F5)
            webkit_web_view_reload_bypass_cache(view_);
        else
            webkit_web_view_reload(view_);
        return true;
    case GDK_KEY_f:
        findBar_.Open();
        return true;
    case GDK_KEY_p:
        if (print_)
            Print();
        return true;
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
        Zoom(+1);
        return true;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract:
        Zoom(-1);
        return true;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
        webkit_web_view_set_zoom_level(view_, 1.0);
        return true;
    default:
        return false;
    }
}

// Off, the keys are left to the page, as they always were.
bool BrowserKeys::OpenDeveloperTools() {
    if (!developerTools_)
        return false;
    // In a window of its own, as a browser's developer tools open, never docked into the
    // portal's page.
    WebKitWebInspector* inspector = webkit_web_view_get_inspector(view_);
    webkit_web_inspector_show(inspector);
    if (webkit_web_inspector_is_attached(inspector))
        webkit_web_inspector_detach(inspector);
    return true;
}

void BrowserKeys::Zoom(int direction) {
    webkit_web_view_set_zoom_level(view_,
                                   NextZoomLevel(webkit_web_view_get_zoom_level(view_), direction));
}

void BrowserKeys::Print() {
    // The same print dialog as the page's own window.print(); it runs modally and returns
    // once the user has printed or cancelled.
    WebKitPrintOperation* operation = webkit_print_operation_new(view_);
    if (webkit_print_operation_run_dialog(operation, WindowOf(GTK_WIDGET(view_))) ==
        WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
        g_object_unref(operation);
        return;
    }
    // Printing goes on after the dialog; the operation is released once it has finished.
    g_signal_connect(operation, "finished", G_CALLBACK(g_object_unref), nullptr);
}

} // namespace kolve
