/* bare-dialog: the floor for the sign-in dialog's start-up: a plain GTK 3 window written
 * against GTK's C interface, with the sign-in dialog's title and size and the same widgets
 * (the banner, the caption and version labels, three labels, three edits, a button and a
 * check box) at their places, their texts in the dialog's fonts and colours (Pango markup
 * and attributes, the plainest way GTK offers), the banner read from a PNG already at the
 * size it is drawn. Nothing of the launcher's own: no C++, no CSS, no settings, no browser.
 *   bare-dialog BANNER.png */
#include <gtk/gtk.h>

static void Put(GtkWidget* fixed, GtkWidget* widget, int x, int y) {
    gtk_fixed_put(GTK_FIXED(fixed), widget, x, y);
}

/* `text` in the font `font` (a Pango font description) and the colour `colour`. */
static void Markup(GtkLabel* label, const char* font, const char* colour, const char* text) {
    char* markup = g_markup_printf_escaped("<span font=\"%s\" foreground=\"%s\">%s</span>",
                                           font, colour, text);
    gtk_label_set_markup(label, markup);
    g_free(markup);
}

static GtkWidget* Label(const char* font, const char* colour, const char* text) {
    GtkWidget* label = gtk_label_new(NULL);
    Markup(GTK_LABEL(label), font, colour, text);
    return label;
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
    Put(login, Label("DejaVu Sans 16px", "#000000", "  Kolve Q7RN Giriş"), 0, 0);
    Put(login, Label("DejaVu Sans Bold 12px", "#FFFFFF", "v 3.0.0.1"), 164, 3);
    Put(login, Label("DejaVu Sans Bold 11px", "#FFFFFF", "Müşteri Kodu :"), 21, 42);
    Put(login, Label("DejaVu Sans Bold 11px", "#FFFFFF", "Kullanıcı Adı :"), 21, 68);
    Put(login, Label("DejaVu Sans Bold 11px", "#FFFFFF", "Şifre :"), 21, 97);
    PangoAttrList* editFont = pango_attr_list_new();
    PangoFontDescription* editFace = pango_font_description_from_string("Liberation Sans Bold 13px");
    pango_attr_list_insert(editFont, pango_attr_font_desc_new(editFace));
    pango_font_description_free(editFace);
    for (int i = 0; i < 3; ++i) {
        GtkWidget* edit = gtk_entry_new();
        gtk_widget_set_size_request(edit, 172, 24);
        gtk_entry_set_visibility(GTK_ENTRY(edit), i < 2);
        gtk_entry_set_attributes(GTK_ENTRY(edit), editFont);
        Put(login, edit, 117, 38 + 27 * i);
    }
    pango_attr_list_unref(editFont);
    GtkWidget* button = gtk_button_new_with_label("Giriş");
    Markup(GTK_LABEL(gtk_bin_get_child(GTK_BIN(button))), "DejaVu Sans Bold 13px", "#FFFFFF",
           "Giriş");
    Put(login, button, 213, 126);
    GtkWidget* check = gtk_check_button_new_with_label("Beni Hatırla");
    Markup(GTK_LABEL(gtk_bin_get_child(GTK_BIN(check))), "Liberation Sans Bold 13px", "#FFFFFF",
           "Beni Hatırla");
    Put(login, check, 21, 135);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
