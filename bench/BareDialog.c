/* bare-dialog: the floor for the sign-in dialog's start-up: a plain GTK 3 window written
 * against GTK's C interface, with the sign-in dialog's title and size and the same widgets
 * (the banner, the caption and version labels, three labels, three edits, a button and a
 * check box) at their places, the banner read from a PNG already at the size it is drawn.
 * Nothing of the launcher's own: no C++ binding, no styling, no settings, no browser.
 *   bare-dialog BANNER.png */
#include <gtk/gtk.h>

static void Put(GtkWidget* fixed, GtkWidget* widget, int x, int y) {
    gtk_fixed_put(GTK_FIXED(fixed), widget, x, y);
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Kolve Otomotiv - Q7RN");
    gtk_window_set_default_size(GTK_WINDOW(window), 994, 591);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    GtkWidget* back = gtk_fixed_new();
    GtkWidget* login = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(window), back);
    Put(back, gtk_image_new_from_file(argc > 1 ? argv[1] : ""), 0, -7);
    gtk_widget_set_size_request(login, 321, 174);
    Put(back, login, 2, 88);
    Put(login, gtk_label_new("  Kolve Q7RN Giriş"), 0, 0);
    Put(login, gtk_label_new("v 3.0.0.1"), 164, 3);
    Put(login, gtk_label_new("Müşteri Kodu :"), 21, 42);
    Put(login, gtk_label_new("Kullanıcı Adı :"), 21, 68);
    Put(login, gtk_label_new("Şifre :"), 21, 97);
    for (int i = 0; i < 3; ++i) {
        GtkWidget* edit = gtk_entry_new();
        gtk_widget_set_size_request(edit, 172, 24);
        gtk_entry_set_visibility(GTK_ENTRY(edit), i < 2);
        Put(login, edit, 117, 38 + 27 * i);
    }
    Put(login, gtk_button_new_with_label("Giriş"), 213, 126);
    Put(login, gtk_check_button_new_with_label("Beni Hatırla"), 21, 135);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
