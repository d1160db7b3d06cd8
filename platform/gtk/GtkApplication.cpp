// The GTK application object: start-up of GTK, the windows' icon, the run loop and exception
// handling.
#include "platform/gtk/GtkApplication.h"

#include <charconv>
#include <gtk/gtk.h>
#include <stdexcept>
#include <system_error>

#include "platform/gtk/GtkForm.h"
#include "platform/gtk/GtkMessageBox.h"
#include "platform/gtk/GtkTimer.h"
#include "platform/process/ExecutablePath.h"
#include "platform/ui/HandlerExceptions.h"

namespace kolve {
namespace {

// The largest window icon a title bar, task bar or window switcher draws from the window
// itself; the larger sizes beside the launcher are for the desktop's menus, which read them
// from the icon theme. Every size given to a window is decoded and sent to the X server
// before the window shows, and the 64 to 256 pixel ones slowed the dialog's start by a tenth.
constexpr int kLargestWindowIcon = 48;

// The program's icon, in every size up to kLargestWindowIcon found in the hicolor tree of the
// icons folder beside the executable (as built and as installed), named after the executable.
// The list holds a reference to each picture.
GList* IconsBesideExecutable(const std::string& name) {
    GList* icons = nullptr;
    std::error_code error;
    const auto hicolor = ExecutableDirectory() / "icons" / "hicolor";
    for (const auto& size : std::filesystem::directory_iterator(hicolor, error)) {
        // Folders are named "<width>x<height>"; "scalable" and the like are not pictures of
        // a size.
        const std::string folder = size.path().filename().string();
        int width = 0;
        const auto failure =
            std::from_chars(folder.data(), folder.data() + folder.size(), width).ec;
        if (failure != std::errc() || width > kLargestWindowIcon)
            continue;
        const auto png = size.path() / "apps" / (name + ".png");
        if (!std::filesystem::is_regular_file(png, error))
            continue;
        // A damaged size is left out; the others still make the icon.
        if (GdkPixbuf* icon = gdk_pixbuf_new_from_file(png.c_str(), nullptr))
            icons = g_list_append(icons, icon);
    }
    return icons;
}

// Every window carries the program's icon: the one beside the executable, or else the icon
// theme's icon of that name (the desktop entry installs it there too).
void SetDefaultWindowIcon() {
    std::string name;
    try {
        name = ExecutablePath().filename().string();
    } catch (const ExecutablePathError&) {
        return; // without its own path the program cannot name its icon; windows go without
    }
    GList* icons = IconsBesideExecutable(name);
    if (!icons)
        gtk_window_set_default_icon_name(name.c_str());
    else
        gtk_window_set_default_icon_list(icons); // takes references of its own
    g_list_free_full(icons, g_object_unref);
}

} // namespace

GtkApplication::GtkApplication() {
    if (!gtk_init_check(nullptr, nullptr))
        throw std::runtime_error("ekran açılamadı; DISPLAY ayarlı mı?");
    loop_ = g_main_loop_new(nullptr, FALSE);
    SetDefaultWindowIcon();
}

GtkApplication::~GtkApplication() {
    g_main_loop_unref(loop_);
}

void GtkApplication::Terminate() {
    // A request made before Run started still ends the run at once.
    terminated_ = true;
    g_main_loop_quit(loop_);
}

void GtkApplication::ProcessMessages() {
    while (g_main_context_pending(nullptr))
        g_main_context_iteration(nullptr, FALSE);
}

void GtkApplication::ShowMessage(const std::u16string& text, const std::u16string& caption,
                                 MessageIcon icon) {
    GtkWindow* parent = nullptr;
    if (mainForm_ && mainForm_->Visible())
        parent = mainForm_->Window();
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
        g_main_loop_run(loop_);
}

void GtkApplication::FormDestroyed(GtkForm* form) {
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

} // namespace kolve
