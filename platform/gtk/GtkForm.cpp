// Top-level windows on GTK 3 under X11.
#include "platform/gtk/GtkForm.h"

#include <gdk/gdk.h>
#include <glibmm/main.h>

#include "platform/gtk/GtkApplication.h"
#include "platform/gtk/GtkWindowFrame.h"
#include "platform/text/Utf.h"

namespace kolve {

GtkForm::GtkForm(GtkApplication& application, const FormSettings& settings)
    : application_(application), settings_(settings) {
    window_.set_title(Utf16ToUtf8(settings.Caption));
    window_.set_default_size(settings.ClientWidth, settings.ClientHeight);
    // Resizable stays on at the GTK level: a window GTK marks as not resizable gets equal
    // minimum and maximum sizes, and window managers then refuse to maximise it. Instead the
    // window manager is told which frame and functions to offer.
    RequestWindowFrame(window_,
                       {settings.Resizable, settings.MinimizeButton, settings.MaximizeButton});
    // A form that can be neither resized nor maximised (a dialog) is fixed at the GTK level
    // too, so that window managers which draw the buttons regardless offer neither.
    if (!settings.Resizable && !settings.MaximizeButton)
        window_.set_resizable(false);
    window_.signal_delete_event().connect([this](GdkEventAny*) { return OnDeleteEvent(); });
    window_.signal_configure_event().connect(
        [this](GdkEventConfigure* event) { return OnConfigureEvent(event); }, false);
}

GtkForm::~GtkForm() {
    movedIdle_.disconnect();
    application_.FormDestroyed(this);
}

std::u16string GtkForm::Caption() const {
    return Utf8ToUtf16(window_.get_title().raw());
}

void GtkForm::SetCaption(const std::u16string& caption) {
    window_.set_title(Utf16ToUtf8(caption));
}

void GtkForm::Show() {
    application_.Invoke([this] {
        if (OnShow)
            OnShow();
    });
    if (!placed_)
        PlaceFirstTime();
    window_.show_all();
    window_.present();
}

void GtkForm::PlaceFirstTime() {
    placed_ = true;
    GtkForm* mainForm = application_.MainForm();
    // Like the framework, other forms are owned by the main form and share its taskbar entry,
    // unless they ask for one of their own: then they stay independent top-level windows.
    if (!settings_.OwnTaskbarEntry && mainForm && mainForm != this)
        window_.set_transient_for(mainForm->Window());
    const bool overMainForm = settings_.Position == FormPosition::CenterOnMainForm && mainForm &&
                              mainForm != this && mainForm->Visible();
    if (!overMainForm) {
        window_.set_position(Gtk::WIN_POS_CENTER);
        return;
    }
    int x = 0, y = 0, width = 0, height = 0;
    mainForm->Window().get_position(x, y);
    mainForm->Window().get_size(width, height);
    window_.move(x + (width - settings_.ClientWidth) / 2,
                 y + (height - settings_.ClientHeight) / 2);
}

bool GtkForm::OnDeleteEvent() {
    application_.Invoke([this] {
        if (OnClose)
            OnClose();
    });
    window_.hide();
    if (application_.MainForm() == this)
        application_.Terminate();
    return true; // the form stays alive, hidden, until its owner destroys it
}

bool GtkForm::OnConfigureEvent(GdkEventConfigure* event) {
    const bool moved = !knowsPosition_ || event->x != lastX_ || event->y != lastY_;
    knowsPosition_ = true;
    lastX_ = event->x;
    lastY_ = event->y;
    if (moved) {
        application_.Invoke([this] {
            if (OnMoving)
                OnMoving();
        });
        // The move has ended once the queue of window events is drained.
        if (!movedIdle_.connected())
            movedIdle_ = Glib::signal_idle().connect([this] { return RaiseMoved(); });
    }
    return false; // GTK's own handling continues
}

bool GtkForm::RaiseMoved() {
    application_.Invoke([this] {
        if (OnMoved)
            OnMoved();
    });
    return false;
}

} // namespace kolve
