// Hosting the web view in a form.
#include "platform/webkitgtk/WebKitWindowParent.h"

namespace kolve {

WebKitWindowParent::WebKitWindowParent(GtkForm& form) : box_(Gtk::ORIENTATION_VERTICAL) {
    box_.set_can_focus(true);
    form.Window().add(box_);
    box_.show();
}

WebKitWindowParent::~WebKitWindowParent() {
    if (auto* parent = box_.get_parent())
        static_cast<Gtk::Container*>(parent)->remove(box_);
}

void WebKitWindowParent::Host(GtkWidget* view) {
    view_ = view;
    gtk_box_pack_start(GTK_BOX(box_.gobj()), view, TRUE, TRUE, 0);
    gtk_widget_show(view);
}

void WebKitWindowParent::UpdateSize() {
    // GTK lays the box's child out over the whole client area; this only asks for a new pass.
    box_.queue_resize();
}

void WebKitWindowParent::SetFocus() {
    if (view_)
        gtk_widget_grab_focus(view_);
    else
        box_.grab_focus();
}

} // namespace kolve
