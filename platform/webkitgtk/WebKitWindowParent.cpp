// Hosting the web view in a form.
#include "platform/webkitgtk/WebKitWindowParent.h"

namespace kolve {

WebKitWindowParent::WebKitWindowParent(GtkForm& form)
    : box_(TakeObject(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0))) {
    gtk_widget_set_can_focus(box_.get(), TRUE);
    gtk_container_add(GTK_CONTAINER(form.Window()), box_.get());
    gtk_widget_show(box_.get());
}

WebKitWindowParent::~WebKitWindowParent() {
    if (GtkWidget* parent = gtk_widget_get_parent(box_.get()))
        gtk_container_remove(GTK_CONTAINER(parent), box_.get());
    // The view goes with its container.
    gtk_widget_destroy(box_.get());
}

void WebKitWindowParent::Host(GtkWidget* view) {
    view_ = view;
    gtk_box_pack_start(GTK_BOX(box_.get()), view, TRUE, TRUE, 0);
    gtk_widget_show(view);
}

void WebKitWindowParent::UpdateSize() {
    // GTK lays the box's child out over the whole client area; this only asks for a new pass.
    gtk_widget_queue_resize(box_.get());
}

void WebKitWindowParent::SetFocus() {
    if (view_)
        gtk_widget_grab_focus(view_);
    else
        gtk_widget_grab_focus(box_.get());
}

} // namespace kolve
