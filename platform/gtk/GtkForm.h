// GtkForm: a Form as a top-level Gtk::Window. Its events run through the application's
// default exception handling.
#pragma once

#include <gtkmm/window.h>
#include <sigc++/connection.h>

#include "platform/ui/Form.h"

namespace kolve {

class GtkApplication;

class GtkForm : public Form {
public:
    GtkForm(GtkApplication& application, const FormSettings& settings);
    ~GtkForm() override;

    std::u16string Caption() const override;
    void SetCaption(const std::u16string& caption) override;
    void Show() override;
    void Hide() override { window_.hide(); }
    bool Visible() const override { return window_.get_visible(); }
    void Maximize() override { window_.maximize(); }

    // The toolkit window, for the controls placed on the form.
    Gtk::Window& Window() { return window_; }

private:
    void PlaceFirstTime();
    bool OnDeleteEvent();
    bool OnConfigureEvent(GdkEventConfigure* event);
    bool RaiseMoved();

    GtkApplication& application_;
    const FormSettings settings_;
    Gtk::Window window_;
    bool placed_ = false;
    int lastX_ = 0, lastY_ = 0;
    bool knowsPosition_ = false;
    sigc::connection movedIdle_;
};

} // namespace kolve
