// Modal message boxes on GtkMessageDialog, with the program's own icons and button text.
#include "platform/gtk/GtkMessageBox.h"

#include "platform/gtk/GtkMessageIcon.h"
#include "platform/gtk/GtkWindowFrame.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

GtkMessageType TypeOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return GTK_MESSAGE_INFO;
    case MessageIcon::Warning:
        return GTK_MESSAGE_WARNING;
    case MessageIcon::Error:
        return GTK_MESSAGE_ERROR;
    case MessageIcon::None:
        break;
    }
    return GTK_MESSAGE_OTHER; // no icon
}

// GTK 3 message dialogs draw no icon of their own: ours goes before the text, in the row
// that holds the message area.
void PlaceIcon(GtkMessageDialog* box, MessageIcon icon) {
    GtkWidget* row = gtk_widget_get_parent(gtk_message_dialog_get_message_area(box));
    if (!row || !GTK_IS_BOX(row))
        return; // a GTK with another layout shows the box without its icon
    GtkWidget* image = NewMessageIcon(icon);
    gtk_box_pack_start(GTK_BOX(row), image, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(row), image, 0);
    gtk_widget_show(image);
}

} // namespace

void ShowGtkMessageBox(GtkWindow* parent, const std::u16string& text, const std::u16string& caption,
                       MessageIcon icon) {
    // The text is shown as it is, never parsed as markup ("%s"). The button says "Tamam"
    // whatever the desktop's language, like the rest of the program.
    GtkWidget* widget = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, TypeOf(icon),
                                               GTK_BUTTONS_NONE, "%s", Utf16ToUtf8(text).c_str());
    GtkWindow* window = GTK_WINDOW(widget);
    GtkDialog* box = GTK_DIALOG(widget);
    gtk_dialog_add_button(box, "Tamam", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(box, GTK_RESPONSE_OK);
    if (icon != MessageIcon::None)
        PlaceIcon(GTK_MESSAGE_DIALOG(widget), icon);
    RequestWindowFrame(window, WindowFrame{});
    if (parent)
        gtk_window_set_transient_for(window, parent);
    else
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_title(window, Utf16ToUtf8(caption).c_str());
    gtk_window_set_keep_above(window, TRUE);
    gtk_dialog_run(box);
    gtk_widget_destroy(widget); // GTK holds the top-level window until it is destroyed
}

} // namespace kolve
