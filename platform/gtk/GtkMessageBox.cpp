// Modal message boxes on GtkMessageDialog.
#include "platform/gtk/GtkMessageBox.h"

#include <gtkmm/messagedialog.h>

#include "platform/text/Utf.h"

namespace kolve {
namespace {

Gtk::MessageType TypeOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return Gtk::MESSAGE_INFO;
    case MessageIcon::Warning:
        return Gtk::MESSAGE_WARNING;
    case MessageIcon::Error:
        return Gtk::MESSAGE_ERROR;
    case MessageIcon::None:
        break;
    }
    return Gtk::MESSAGE_OTHER; // no icon
}

} // namespace

void ShowGtkMessageBox(Gtk::Window* parent, const std::u16string& text,
                       const std::u16string& caption, MessageIcon icon) {
    // The text is shown as it is, never parsed as markup.
    Gtk::MessageDialog box(Utf16ToUtf8(text), false, TypeOf(icon), Gtk::BUTTONS_OK, true);
    if (parent)
        box.set_transient_for(*parent);
    else
        box.set_position(Gtk::WIN_POS_CENTER);
    box.set_title(Utf16ToUtf8(caption));
    box.set_keep_above(true);
    box.run();
}

} // namespace kolve
