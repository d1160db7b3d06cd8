// The icon of a message box, drawn by the program itself in the colours of the system's own
// message boxes (a yellow warning sign, a red error sign, a blue information sign), so that it
// looks the same whatever icon theme the desktop has, or none.
#pragma once

#include <gtk/gtk.h>

#include "platform/ui/Application.h"

namespace kolve {

// A new (floating) drawing area showing `icon`, which is not MessageIcon::None. Assistive
// technologies see an icon named after it.
GtkWidget* NewMessageIcon(MessageIcon icon);

} // namespace kolve
