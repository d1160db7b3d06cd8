// The icon of a message box, drawn by the program itself in the colours of the system's own
// message boxes (a yellow warning sign, a red error sign, a blue information sign), so that it
// looks the same whatever icon theme the desktop has, or none.
#pragma once

#include <gtkmm/drawingarea.h>

#include "platform/ui/Application.h"

namespace kolve {

class GtkMessageIcon : public Gtk::DrawingArea {
public:
    // `icon` is not MessageIcon::None. Assistive technologies see an icon named after it.
    explicit GtkMessageIcon(MessageIcon icon);

protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

private:
    const MessageIcon icon_;
};

} // namespace kolve
