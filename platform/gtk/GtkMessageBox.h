// A modal GTK message box with its icon and one "Tamam" button: the toolkit side of
// Application::ShowMessage.
#pragma once

#include <gtk/gtk.h>
#include <string>

#include "platform/ui/Application.h"

namespace kolve {

// Shows the box (over `parent` when not null) and returns when the user has closed it.
void ShowGtkMessageBox(GtkWindow* parent, const std::u16string& text, const std::u16string& caption,
                       MessageIcon icon);

} // namespace kolve
