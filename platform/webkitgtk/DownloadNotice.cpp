// The download notices on small GTK windows.
#include "platform/webkitgtk/DownloadNotice.h"

#include <array>

namespace kolve {
namespace {

// Positive ids, so they cannot collide with GTK's predefined negative responses such as
// GTK_RESPONSE_CLOSE.
enum Response { OpenFile = 1, OpenFolder = 2 };
// Keys under which a notice holds the URIs its buttons open; the strings are freed together with
// the dialog.
constexpr char kFileUriKey[] = "kolve-file-uri";
constexpr char kFolderUriKey[] = "kolve-folder-uri";

// Types that run code when opened; their files only get the folder button.
constexpr std::array<const char*, 7> kRunnableTypes = {
    "application/x-executable",  "application/x-sharedlib",  "application/x-desktop",
    "application/x-shellscript", "application/x-msdownload", "application/x-ms-dos-executable",
    "application/vnd.appimage"};

std::string FileUri(const std::filesystem::path& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string result = uri ? uri : "";
    g_free(uri);
    return result;
}

// A URI that was never kept arrives as null and does nothing. A failure to open only logs a
// warning, and the notice closes anyway.
void Open(GtkWidget* notice, const char* uri) {
    GError* error = nullptr;
    // The desktop's handler for the file's type opens it; no shell and no command line.
    if (uri && !gtk_show_uri_on_window(GTK_WINDOW(notice), uri, GDK_CURRENT_TIME, &error)) {
        g_warning("cannot open %s: %s", uri, error->message);
        g_error_free(error);
    }
}

// Every response destroys the notice, the Close button and the window's close included. Each
// notice therefore answers at most once.
void Answered(GtkDialog* notice, gint response, gpointer) {
    if (response == OpenFile)
        Open(GTK_WIDGET(notice),
             static_cast<const char*>(g_object_get_data(G_OBJECT(notice), kFileUriKey)));
    else if (response == OpenFolder)
        Open(GTK_WIDGET(notice),
             static_cast<const char*>(g_object_get_data(G_OBJECT(notice), kFolderUriKey)));
    gtk_widget_destroy(GTK_WIDGET(notice));
}

// The dialog owns a copy of the text and frees it on destroy or when the key is set again.
void Keep(GtkWidget* notice, const char* key, const std::string& text) {
    g_object_set_data_full(G_OBJECT(notice), key, g_strdup(text.c_str()), g_free);
}

} // namespace

// The text reads as "<name> indirildi." followed by the folder on a second line. The folder button
// is always added; the file button only when MayOpen allows it.
void DownloadNotice::Finished(GtkWindow* parent, const std::filesystem::path& file) {
    GtkWidget* notice =
        NewNotice(parent, "İndirme tamamlandı",
                  file.filename().string() + " indirildi.\n" + file.parent_path().string());
    if (MayOpen(file)) {
        Keep(notice, kFileUriKey, FileUri(file));
        gtk_dialog_add_button(GTK_DIALOG(notice), "Dosyayı _aç", OpenFile);
    }
    Keep(notice, kFolderUriKey, FileUri(file.parent_path()));
    gtk_dialog_add_button(GTK_DIALOG(notice), "_Klasörü aç", OpenFolder);
    gtk_widget_show_all(notice);
}

// A failed download gets only the Close button that NewNotice adds.
void DownloadNotice::Failed(GtkWindow* parent, const std::string& name, const std::string& reason) {
    GtkWidget* notice = NewNotice(parent, "İndirme başarısız", name + " indirilemedi.\n" + reason);
    gtk_widget_show_all(notice);
}

// Builds a non-modal, non-resizable dialog that is destroyed with its parent. The label wraps and
// can be selected. The caller adds any further buttons and shows it.
GtkWidget* DownloadNotice::NewNotice(GtkWindow* parent, const std::string& title,
                                     const std::string& text) {
    GtkWidget* notice = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(notice), title.c_str());
    if (parent)
        gtk_window_set_transient_for(GTK_WINDOW(notice), parent);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(notice), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(notice), FALSE);
    gtk_container_set_border_width(GTK_CONTAINER(notice), 8);
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_selectable(GTK_LABEL(label), TRUE);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(notice))), label, FALSE,
                       FALSE, 6);
    gtk_dialog_add_button(GTK_DIALOG(notice), "_Kapat", GTK_RESPONSE_CLOSE);
    g_signal_connect(notice, "response", G_CALLBACK(Answered), nullptr);
    return notice;
}

// The type is guessed from the file name alone, since no data is passed. A null guess, or a type
// that is or derives from a listed runnable type, disables opening. For example, "setup.sh"
// guessed as application/x-shellscript returns false.
bool DownloadNotice::MayOpen(const std::filesystem::path& file) {
    gchar* type = g_content_type_guess(file.c_str(), nullptr, 0, nullptr);
    bool runnable = type == nullptr;
    for (const char* kind : kRunnableTypes)
        runnable = runnable || g_content_type_is_a(type, kind);
    g_free(type);
    return !runnable;
}

} // namespace kolve
