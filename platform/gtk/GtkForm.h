// GtkForm: a Form as a top-level GtkWindow. Its events run through the application's default
// exception handling.
#pragma once

#include <gtk/gtk.h>

#include "platform/gtk/GLibHandles.h"
#include "platform/ui/Form.h"

namespace kolve {

class GtkApplication;

class GtkForm : public Form {
public:
    GtkForm(GtkApplication& application, const FormSettings& settings);
    ~GtkForm() override;
    GtkForm(const GtkForm&) = delete;
    GtkForm& operator=(const GtkForm&) = delete;

    std::u16string Caption() const override;
    void SetCaption(const std::u16string& caption) override;
    void Show() override;
    void Hide() override { gtk_widget_hide(GTK_WIDGET(window_)); }
    bool Visible() const override { return gtk_widget_get_visible(GTK_WIDGET(window_)); }
    void Maximize() override { gtk_window_maximize(window_); }

    // The toolkit window, for the controls placed on the form. It lives as long as the form.
    GtkWindow* Window() const { return window_; }

private:
    void PlaceFirstTime();
    static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean OnConfigureEvent(GtkWidget*, GdkEventConfigure* event, gpointer self);
    bool RaiseMoved();

    GtkApplication& application_;
    const FormSettings settings_;
    GtkWindow* window_; // GTK keeps top-level windows; the form destroys it
    bool placed_ = false;
    int lastX_ = 0, lastY_ = 0;
    bool knowsPosition_ = false;
    MainLoopSource movedIdle_;
};

} // namespace kolve
