// Drawing the message box icons with cairo on a 32 × 32 grid, scaled to the widget's size.
#include "platform/gtk/GtkMessageIcon.h"

#include <algorithm>
#include <cmath>

namespace kolve {
namespace {

constexpr int kSize = 32; // the size of a message box icon at 100 %

struct Colour {
    double r, g, b;
};

void SetColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// A disc filling the grid, with a slightly darker rim.
void Disc(cairo_t* cr, Colour fill, Colour rim) {
    cairo_arc(cr, 16, 16, 15, 0, 2 * M_PI);
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    SetColour(cr, rim);
    cairo_stroke(cr);
}

void DrawError(cairo_t* cr) {
    Disc(cr, {0.91, 0.07, 0.14}, {0.70, 0.04, 0.09});
    // A white cross.
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 10.5, 10.5);
    cairo_line_to(cr, 21.5, 21.5);
    cairo_move_to(cr, 21.5, 10.5);
    cairo_line_to(cr, 10.5, 21.5);
    SetColour(cr, {1, 1, 1});
    cairo_stroke(cr);
}

void DrawInformation(cairo_t* cr) {
    Disc(cr, {0.0, 0.47, 0.84}, {0.0, 0.35, 0.65});
    // A white "i": its dot and its stem.
    SetColour(cr, {1, 1, 1});
    cairo_arc(cr, 16, 9.5, 2.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 16, 14.5);
    cairo_line_to(cr, 16, 23.5);
    cairo_stroke(cr);
}

void DrawWarning(cairo_t* cr) {
    // A yellow triangle with rounded corners and a dark rim.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 16, 2.5);
    cairo_line_to(cr, 30.5, 28.5);
    cairo_line_to(cr, 1.5, 28.5);
    cairo_close_path(cr);
    SetColour(cr, {1.0, 0.78, 0.0});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetColour(cr, {0.76, 0.55, 0.0});
    cairo_stroke(cr);
    // A black exclamation mark: its stroke and its dot.
    SetColour(cr, {0.1, 0.1, 0.1});
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 16, 10.5);
    cairo_line_to(cr, 16, 19.5);
    cairo_stroke(cr);
    cairo_arc(cr, 16, 24.3, 1.9, 0, 2 * M_PI);
    cairo_fill(cr);
}

const char* NameOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning:
        return "Uyarı";
    case MessageIcon::Error:
        return "Hata";
    case MessageIcon::Information:
    case MessageIcon::None:
        break;
    }
    return "Bilgi";
}

gboolean Draw(GtkWidget* area, cairo_t* cr, gpointer icon) {
    const int width = gtk_widget_get_allocated_width(area);
    const int height = gtk_widget_get_allocated_height(area);
    const double side = std::min(width, height);
    cairo_translate(cr, (width - side) / 2, (height - side) / 2);
    cairo_scale(cr, side / kSize, side / kSize);
    switch (static_cast<MessageIcon>(GPOINTER_TO_INT(icon))) {
    case MessageIcon::Warning:
        DrawWarning(cr);
        break;
    case MessageIcon::Error:
        DrawError(cr);
        break;
    case MessageIcon::Information:
        DrawInformation(cr);
        break;
    case MessageIcon::None:
        break;
    }
    return TRUE;
}

} // namespace

GtkWidget* NewMessageIcon(MessageIcon icon) {
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_set_size_request(area, kSize, kSize);
    gtk_widget_set_valign(area, GTK_ALIGN_START);
    AtkObject* accessible = gtk_widget_get_accessible(area);
    atk_object_set_role(accessible, ATK_ROLE_ICON);
    atk_object_set_name(accessible, NameOf(icon));
    g_signal_connect(area, "draw", G_CALLBACK(Draw), GINT_TO_POINTER(static_cast<int>(icon)));
    return area;
}

} // namespace kolve
