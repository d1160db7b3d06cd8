// Modal message boxes on GtkMessageDialog, with the program's own icons and button text.
#include "platform/gtk/GtkMessageBox.h"

#include <gtkmm/messagedialog.h>

#include "platform/gtk/GtkMessageIcon.h"
#include "platform/gtk/GtkWindowFrame.h"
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

// GTK 3 message dialogs draw no icon of their own: ours goes before the text, in the row
// that holds the message area.
void PlaceIcon(Gtk::MessageDialog& box, MessageIcon icon) {
    auto* row = dynamic_cast<Gtk::Box*>(box.get_message_area()->get_parent());
    if (!row)
        return; // a GTK with another layout shows the box without its icon
    auto* image = Gtk::make_managed<GtkMessageIcon>(icon);
    row->pack_start(*image, Gtk::PACK_SHRINK);
    row->reorder_child(*image, 0);
    image->show();
}

} // namespace

void ShowGtkMessageBox(Gtk::Window* parent, const std::u16string& text,
                       const std::u16string& caption, MessageIcon icon) {
    // The text is shown as it is, never parsed as markup. The button says "Tamam" whatever
    // the desktop's language, like the rest of the program.
    Gtk::MessageDialog box(Utf16ToUtf8(text), false, TypeOf(icon), Gtk::BUTTONS_NONE, true);
    box.add_button("Tamam", Gtk::RESPONSE_OK);
    box.set_default_response(Gtk::RESPONSE_OK);
    if (icon != MessageIcon::None)
        PlaceIcon(box, icon);
    RequestWindowFrame(box, WindowFrame{});
    if (parent)
        box.set_transient_for(*parent);
    else
        box.set_position(Gtk::WIN_POS_CENTER);
    box.set_title(Utf16ToUtf8(caption));
    box.set_keep_above(true);
    box.run();
}

} // namespace kolve
