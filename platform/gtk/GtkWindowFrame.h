// What a top-level window asks of the window manager's frame: which buttons and functions it
// offers. Forms and message boxes share it, so that both keep to the same rules.
#pragma once

#include <gtk/gtk.h>

namespace kolve {

struct WindowFrame {
    bool Resizable = false;
    bool MinimizeButton = false;
    bool MaximizeButton = false;
};

// Asks for `frame` on `window`, which must not be shown yet: the window manager reads the
// hints when it first maps the window. A frame with none of the three is a dialog's: the
// window is typed as a dialog and offers moving and closing only, a close box in its title
// bar.
void RequestWindowFrame(GtkWindow* window, WindowFrame frame);

} // namespace kolve
