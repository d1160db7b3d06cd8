// Drawing the message box icons with cairo on a 32 × 32 grid, scaled to the widget's size.
#include "platform/gtk/GtkMessageIcon.h"

#include <atkmm/object.h>
#include <cmath>

namespace kolve {
namespace {

constexpr int kSize = 32; // the size of a message box icon at 100 %

struct Colour {
    double r, g, b;
};

void SetColour(const Cairo::RefPtr<Cairo::Context>& cr, Colour c) {
    cr->set_source_rgb(c.r, c.g, c.b);
}

// A disc filling the grid, with a slightly darker rim.
void Disc(const Cairo::RefPtr<Cairo::Context>& cr, Colour fill, Colour rim) {
    cr->arc(16, 16, 15, 0, 2 * M_PI);
    SetColour(cr, fill);
    cr->fill_preserve();
    cr->set_line_width(1);
    SetColour(cr, rim);
    cr->stroke();
}

void DrawError(const Cairo::RefPtr<Cairo::Context>& cr) {
    Disc(cr, {0.91, 0.07, 0.14}, {0.70, 0.04, 0.09});
    // A white cross.
    cr->set_line_width(3.5);
    cr->set_line_cap(Cairo::LINE_CAP_ROUND);
    cr->move_to(10.5, 10.5);
    cr->line_to(21.5, 21.5);
    cr->move_to(21.5, 10.5);
    cr->line_to(10.5, 21.5);
    SetColour(cr, {1, 1, 1});
    cr->stroke();
}

void DrawInformation(const Cairo::RefPtr<Cairo::Context>& cr) {
    Disc(cr, {0.0, 0.47, 0.84}, {0.0, 0.35, 0.65});
    // A white "i": its dot and its stem.
    SetColour(cr, {1, 1, 1});
    cr->arc(16, 9.5, 2.2, 0, 2 * M_PI);
    cr->fill();
    cr->set_line_width(3.5);
    cr->set_line_cap(Cairo::LINE_CAP_ROUND);
    cr->move_to(16, 14.5);
    cr->line_to(16, 23.5);
    cr->stroke();
}

void DrawWarning(const Cairo::RefPtr<Cairo::Context>& cr) {
    // A yellow triangle with rounded corners and a dark rim.
    cr->set_line_join(Cairo::LINE_JOIN_ROUND);
    cr->move_to(16, 2.5);
    cr->line_to(30.5, 28.5);
    cr->line_to(1.5, 28.5);
    cr->close_path();
    SetColour(cr, {1.0, 0.78, 0.0});
    cr->fill_preserve();
    cr->set_line_width(2);
    SetColour(cr, {0.76, 0.55, 0.0});
    cr->stroke();
    // A black exclamation mark: its stroke and its dot.
    SetColour(cr, {0.1, 0.1, 0.1});
    cr->set_line_width(3.2);
    cr->set_line_cap(Cairo::LINE_CAP_ROUND);
    cr->move_to(16, 10.5);
    cr->line_to(16, 19.5);
    cr->stroke();
    cr->arc(16, 24.3, 1.9, 0, 2 * M_PI);
    cr->fill();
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

} // namespace

GtkMessageIcon::GtkMessageIcon(MessageIcon icon) : icon_(icon) {
    set_size_request(kSize, kSize);
    set_valign(Gtk::ALIGN_START);
    get_accessible()->set_role(Atk::ROLE_ICON);
    get_accessible()->set_name(NameOf(icon));
}

bool GtkMessageIcon::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    const double side = std::min(get_allocated_width(), get_allocated_height());
    cr->translate((get_allocated_width() - side) / 2, (get_allocated_height() - side) / 2);
    cr->scale(side / kSize, side / kSize);
    switch (icon_) {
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
    return true;
}

} // namespace kolve
