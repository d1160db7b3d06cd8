// Top-level windows on GTK 3 under X11.
#include "platform/gtk/GtkForm.h"

#include "platform/gtk/GtkApplication.h"
#include "platform/gtk/GtkWindowFrame.h"
#include "platform/text/Utf.h"

namespace kolve {

GtkForm::GtkForm(GtkApplication& application, const FormSettings& settings)
    : application_(application), settings_(settings),
      window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))) {
    gtk_window_set_title(window_, Utf16ToUtf8(settings.Caption).c_str());
    gtk_window_set_default_size(window_, settings.ClientWidth, settings.ClientHeight);
    // Resizable stays on at the GTK level: a window GTK marks as not resizable gets equal
    // minimum and maximum sizes, and window managers then refuse to maximise it. Instead the
    // window manager is told which frame and functions to offer.
    RequestWindowFrame(window_,
                       {settings.Resizable, settings.MinimizeButton, settings.MaximizeButton});
    // A form that can be neither resized nor maximised (a dialog) is fixed at the GTK level
    // too, so that window managers which draw the buttons regardless offer neither.
    if (!settings.Resizable && !settings.MaximizeButton)
        gtk_window_set_resizable(window_, FALSE);
    g_signal_connect_after(window_, "delete-event", G_CALLBACK(OnDeleteEvent), this);
    g_signal_connect(window_, "configure-event", G_CALLBACK(OnConfigureEvent), this);
}

GtkForm::~GtkForm() {
    movedIdle_.Disconnect();
    application_.FormDestroyed(this);
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
}

std::u16string GtkForm::Caption() const {
    const gchar* title = gtk_window_get_title(window_);
    return title ? Utf8ToUtf16(title) : std::u16string();
}

void GtkForm::SetCaption(const std::u16string& caption) {
    gtk_window_set_title(window_, Utf16ToUtf8(caption).c_str());
}

void GtkForm::Show() {
    application_.Invoke([this] {
        if (OnShow)
            OnShow();
    });
    if (!placed_)
        PlaceFirstTime();
    gtk_widget_show_all(GTK_WIDGET(window_));
    gtk_window_present(window_);
}

void GtkForm::PlaceFirstTime() {
    placed_ = true;
    GtkForm* mainForm = application_.MainForm();
    // Like the framework, other forms are owned by the main form and share its taskbar entry,
    // unless they ask for one of their own: then they stay independent top-level windows.
    if (!settings_.OwnTaskbarEntry && mainForm && mainForm != this)
        gtk_window_set_transient_for(window_, mainForm->Window());
    const bool overMainForm = settings_.Position == FormPosition::CenterOnMainForm && mainForm &&
                              mainForm != this && mainForm->Visible();
    if (!overMainForm) {
        gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
        return;
    }
    int x = 0, y = 0, width = 0, height = 0;
    gtk_window_get_position(mainForm->Window(), &x, &y);
    gtk_window_get_size(mainForm->Window(), &width, &height);
    gtk_window_move(window_, x + (width - settings_.ClientWidth) / 2,
                    y + (height - settings_.ClientHeight) / 2);
}

gboolean GtkForm::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
    auto* form = static_cast<GtkForm*>(self);
    form->application_.Invoke([form] {
        if (form->OnClose)
            form->OnClose();
    });
    gtk_widget_hide(GTK_WIDGET(form->window_));
    if (form->application_.MainForm() == form)
        form->application_.Terminate();
    return TRUE; // the form stays alive, hidden, until its owner destroys it
}

gboolean GtkForm::OnConfigureEvent(GtkWidget*, GdkEventConfigure* event, gpointer self) {
    auto* form = static_cast<GtkForm*>(self);
    const bool moved =
        !form->knowsPosition_ || event->x != form->lastX_ || event->y != form->lastY_;
    form->knowsPosition_ = true;
    form->lastX_ = event->x;
    form->lastY_ = event->y;
    if (moved) {
        form->application_.Invoke([form] {
            if (form->OnMoving)
                form->OnMoving();
        });
        // The move has ended once the queue of window events is drained.
        if (!form->movedIdle_.Connected())
            form->movedIdle_.Idle([form] { return form->RaiseMoved(); });
    }
    return FALSE; // GTK's own handling continues
}

bool GtkForm::RaiseMoved() {
    application_.Invoke([this] {
        if (OnMoved)
            OnMoved();
    });
    return false;
}

} // namespace kolve
