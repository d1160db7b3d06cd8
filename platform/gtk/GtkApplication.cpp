// The GTK application object: start-up of GTK, the windows' icon, the run loop and exception
// handling.
#include "platform/gtk/GtkApplication.h"

#include <gdkmm/pixbuf.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/gtk/GtkForm.h"
#include "platform/gtk/GtkMessageBox.h"
#include "platform/gtk/GtkTimer.h"
#include "platform/process/ExecutablePath.h"
#include "platform/ui/HandlerExceptions.h"

namespace kolve {
namespace {

// The program's icon, in every size found in the hicolor tree of the icons folder beside the
// executable (as built and as installed), named after the executable.
std::vector<Glib::RefPtr<Gdk::Pixbuf>> IconsBesideExecutable(const std::string& name) {
    std::vector<Glib::RefPtr<Gdk::Pixbuf>> icons;
    std::error_code error;
    const auto hicolor = ExecutableDirectory() / "icons" / "hicolor";
    for (const auto& size : std::filesystem::directory_iterator(hicolor, error)) {
        const auto png = size.path() / "apps" / (name + ".png");
        try {
            if (std::filesystem::is_regular_file(png, error))
                icons.push_back(Gdk::Pixbuf::create_from_file(png.string()));
        } catch (const Glib::Error&) {
            // A damaged size is left out; the others still make the icon.
        }
    }
    return icons;
}

// Every window carries the program's icon: the one beside the executable, or else the icon
// theme's icon of that name (the desktop entry installs it there too).
void SetDefaultWindowIcon() {
    std::string name;
    try {
        name = ExecutablePath().filename().string();
    } catch (const std::filesystem::filesystem_error&) {
        return; // without its own path the program cannot name its icon; windows go without
    }
    const auto icons = IconsBesideExecutable(name);
    if (icons.empty())
        Gtk::Window::set_default_icon_name(name);
    else
        Gtk::Window::set_default_icon_list(icons);
}

} // namespace

GtkApplication::GtkApplication() {
    if (!gtk_init_check(nullptr, nullptr))
        throw std::runtime_error("cannot open the display; is DISPLAY set?");
    Gtk::Main::init_gtkmm_internals();
    loop_ = Glib::MainLoop::create();
    SetDefaultWindowIcon();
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
    if (const auto text = RunCatchingExceptions(handler))
        HandleException(*text);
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
