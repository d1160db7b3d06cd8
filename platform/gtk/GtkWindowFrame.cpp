// The window manager hints of a window's frame: its type and the Motif functions and
// decorations, set before the window is first mapped.
#include "platform/gtk/GtkWindowFrame.h"

#include <gdk/gdk.h>

namespace kolve {
namespace {

void ApplyWindowFrame(Gtk::Window& window, WindowFrame frame) {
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
    window.get_window()->set_functions(static_cast<Gdk::WMFunction>(functions));
    window.get_window()->set_decorations(static_cast<Gdk::WMDecoration>(decorations));
}

} // namespace

void RequestWindowFrame(Gtk::Window& window, WindowFrame frame) {
    if (!frame.Resizable && !frame.MinimizeButton && !frame.MaximizeButton)
        window.set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
    // The functions and decorations belong to the X window, which exists once realised.
    if (window.get_realized())
        ApplyWindowFrame(window, frame);
    else
        window.signal_realize().connect([&window, frame] { ApplyWindowFrame(window, frame); });
}

} // namespace kolve
