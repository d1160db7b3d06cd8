// The window manager hints of a window's frame: its type and the Motif functions and
// decorations, set before the window is first mapped.
#include "platform/gtk/GtkWindowFrame.h"

namespace kolve {
namespace {

void ApplyWindowFrame(GtkWidget* window, WindowFrame frame) {
    int functions = GDK_FUNC_MOVE | GDK_FUNC_CLOSE;
    int decorations = GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU;
    // X11 window managers offer maximising only to windows they may resize, so a window that
    // can be maximised keeps the resize function; its border still has no resize handles
    // unless it is resizable.
    if (frame.Resizable || frame.MaximizeButton)
        functions |= GDK_FUNC_RESIZE;
    if (frame.Resizable)
        decorations |= GDK_DECOR_RESIZEH;
    if (frame.MinimizeButton) {
        functions |= GDK_FUNC_MINIMIZE;
        decorations |= GDK_DECOR_MINIMIZE;
    }
    if (frame.MaximizeButton) {
        functions |= GDK_FUNC_MAXIMIZE;
        decorations |= GDK_DECOR_MAXIMIZE;
    }
    GdkWindow* x11Window = gtk_widget_get_window(window);
    gdk_window_set_functions(x11Window, static_cast<GdkWMFunction>(functions));
    gdk_window_set_decorations(x11Window, static_cast<GdkWMDecoration>(decorations));
}

// The frame travels with the realize handler as three bits in its data pointer.
gpointer Packed(WindowFrame frame) {
    return GUINT_TO_POINTER((frame.Resizable ? 1u : 0u) | (frame.MinimizeButton ? 2u : 0u) |
                            (frame.MaximizeButton ? 4u : 0u));
}

WindowFrame Unpacked(gpointer data) {
    const unsigned bits = GPOINTER_TO_UINT(data);
    return {(bits & 1u) != 0, (bits & 2u) != 0, (bits & 4u) != 0};
}

void OnRealize(GtkWidget* window, gpointer frame) {
    ApplyWindowFrame(window, Unpacked(frame));
}

} // namespace

void RequestWindowFrame(GtkWindow* window, WindowFrame frame) {
    if (!frame.Resizable && !frame.MinimizeButton && !frame.MaximizeButton)
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    // The functions and decorations belong to the X window, which exists once realised.
    if (gtk_widget_get_realized(GTK_WIDGET(window)))
        ApplyWindowFrame(GTK_WIDGET(window), frame);
    else
        g_signal_connect_after(window, "realize", G_CALLBACK(OnRealize), Packed(frame));
}

} // namespace kolve
