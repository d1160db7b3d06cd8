// The GTK application object: start-up of GTK, the run loop and exception handling.
#include "platform/gtk/GtkApplication.h"

#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <stdexcept>

#include "platform/gtk/GtkForm.h"
#include "platform/gtk/GtkMessageBox.h"
#include "platform/gtk/GtkTimer.h"
#include "platform/text/Utf.h"

namespace kolve {

GtkApplication::GtkApplication() {
    if (!gtk_init_check(nullptr, nullptr))
        throw std::runtime_error("cannot open the display; is DISPLAY set?");
    Gtk::Main::init_gtkmm_internals();
    loop_ = Glib::MainLoop::create();
}

GtkApplication::~GtkApplication() = default;

void GtkApplication::Terminate() {
    // A request made before Run started still ends the run at once.
    terminated_ = true;
    loop_->quit();
}

void GtkApplication::ProcessMessages() {
    while (g_main_context_pending(nullptr))
        g_main_context_iteration(nullptr, FALSE);
}

void GtkApplication::MessageBox(const std::u16string& text, const std::u16string& caption,
                                MessageIcon icon) {
    Gtk::Window* parent = nullptr;
    if (mainForm_ && mainForm_->Visible())
        parent = &mainForm_->Window();
    ShowGtkMessageBox(parent, text, caption, icon);
}

std::unique_ptr<Form> GtkApplication::CreateForm(const FormSettings& settings) {
    auto form = std::make_unique<GtkForm>(*this, settings);
    if (!mainForm_)
        mainForm_ = form.get();
    return form;
}

std::unique_ptr<Timer> GtkApplication::CreateTimer(int intervalMs) {
    return std::make_unique<GtkTimer>(*this, intervalMs);
}

void GtkApplication::Run() {
    if (mainForm_ && showMainForm_ && !terminated_)
        mainForm_->Show();
    if (!terminated_)
        loop_->run();
}

void GtkApplication::Invoke(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        HandleException(Utf8ToUtf16(e.what()));
    } catch (...) {
        HandleException(u"An unknown error occurred.");
    }
}

void GtkApplication::HandleException(const std::u16string& text) {
    // The box itself runs a nested loop; an exception from a handler inside it is reported
    // by that handler's own Invoke, so nothing escapes from here.
    MessageBox(text, title_, MessageIcon::Error);
}

void GtkApplication::FormDestroyed(GtkForm* form) {
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

} // namespace kolve
