// Saving downloads in the download folder.
#include "platform/webkitgtk/Downloads.h"

#include <string>

#include "platform/browser/DownloadFileName.h"
#include "platform/webkitgtk/DownloadNotice.h"
#include "platform/webkitgtk/PageWidgets.h"

namespace kolve {
namespace {

// Kept on each WebKitDownload: first its safe name, then its full path, and the reason it failed,
// if any.
constexpr char kPathKey[] = "kolve-download-path";
constexpr char kFailureKey[] = "kolve-download-failure";

// Null when the download has no view; the notice is then shown with no parent.
GtkWindow* WindowOfDownload(WebKitDownload* download) {
    WebKitWebView* view = webkit_download_get_web_view(download);
    return view ? WindowOf(GTK_WIDGET(view)) : nullptr;
}

// Null until KeepText has stored the key.
const std::string* TextOf(WebKitDownload* download, const char* key) {
    return static_cast<const std::string*>(g_object_get_data(G_OBJECT(download), key));
}

// The download owns a heap copy; setting the key again deletes the previous one.
void KeepText(WebKitDownload* download, const char* key, const std::string& text) {
    g_object_set_data_full(G_OBJECT(download), key, new std::string(text),
                           [](gpointer data) { delete static_cast<std::string*>(data); });
}

} // namespace

// The lockdown's permission and folder are copied. The handler covers every download started in
// this context.
Downloads::Downloads(WebKitWebContext* context, const BrowserLockdown& lockdown)
    : context_(context), allowed_(lockdown.Downloads), chosenFolder_(lockdown.DownloadFolder) {
    g_signal_connect(context_, "download-started", G_CALLBACK(OnStarted), this);
}

// Disconnects everything and drops the references taken in Started, so no handler runs on a
// destroyed Downloads.
Downloads::~Downloads() {
    g_signal_handlers_disconnect_by_data(context_, this);
    for (WebKitDownload* download : running_) {
        g_signal_handlers_disconnect_by_data(download, this);
        g_object_unref(download);
    }
}

// The lockdown folder comes first, then the desktop's download directory if it is set and
// non-empty, and otherwise ~/Downloads.
std::filesystem::path Downloads::Folder() const {
    if (!chosenFolder_.empty())
        return chosenFolder_;
    const gchar* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    if (folder && *folder)
        return folder;
    return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

void Downloads::OnStarted(WebKitWebContext*, WebKitDownload* download, gpointer self) {
    static_cast<Downloads*>(self)->Started(download);
}

// The reference is held until Ended. With overwriting off, WebKit will not replace an existing
// file.
void Downloads::Started(WebKitDownload* download) {
    running_.insert(WEBKIT_DOWNLOAD(g_object_ref(download)));
    webkit_download_set_allow_overwrite(download, FALSE);
    g_signal_connect(download, "decide-destination", G_CALLBACK(OnDecideDestination), this);
    g_signal_connect(download, "failed", G_CALLBACK(OnFailed), this);
    g_signal_connect(download, "finished", G_CALLBACK(OnFinished), this);
}

gboolean Downloads::OnDecideDestination(WebKitDownload* download, gchar* suggested, gpointer self) {
    return static_cast<Downloads*>(self)->DecideDestination(download, suggested ? suggested : "");
}

// The safe name is kept first, so a refused download still has a name for its notice. The result
// is always true, which keeps WebKit from choosing a destination itself.
bool Downloads::DecideDestination(WebKitDownload* download, const std::string& suggested) {
    const std::string name = SafeDownloadName(suggested);
    KeepText(download, kPathKey, name);
    if (!allowed_) {
        // Refused before any file is made; the notice names the download and why.
        KeepText(download, kFailureKey, kDownloadsRefused);
        webkit_download_cancel(download);
        return true;
    }
    const std::filesystem::path folder = Folder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A name is taken if a running download reserved it or anything exists there, a dangling
    // symlink included, since symlink_status does not follow links.
    const auto path = FreeDownloadPath(folder, name, [this](const std::filesystem::path& file) {
        std::error_code ignored; // a file that cannot be looked at counts as taken
        return reserved_.count(file) > 0 || std::filesystem::symlink_status(file, ignored).type() !=
                                                std::filesystem::file_type::not_found;
    });
    // No free name, or a path GLib cannot turn into a URI, cancels the download with its own
    // reason.
    gchar* uri = path ? g_filename_to_uri(path->c_str(), nullptr, nullptr) : nullptr;
    if (!uri) {
        KeepText(download, kFailureKey,
                 "İndirme klasöründe " + folder.string() +
                     " bu ad için boş bir dosya adı kalmadı.");
        webkit_download_cancel(download);
        return true;
    }
    // The reservation lasts until Ended. Two downloads of "report.pdf" that start together
    // therefore get different files, even before either file exists.
    reserved_.insert(*path);
    KeepText(download, kPathKey, path->string());
    webkit_download_set_destination(download, uri);
    g_free(uri);
    return true;
}

// A reason already kept, a refusal or no free name, wins over WebKit's own cancellation error.
void Downloads::OnFailed(WebKitDownload* download, GError* error, gpointer) {
    if (!TextOf(download, kFailureKey))
        KeepText(download, kFailureKey, error->message);
}

void Downloads::OnFinished(WebKitDownload* download, gpointer self) {
    static_cast<Downloads*>(self)->Ended(download);
}

// "finished" comes after "failed" too; the notice says which it was.
void Downloads::Ended(WebKitDownload* download) {
    // Disconnected first so this download calls no further handler. The name falls back to
    // "download" if no destination was ever decided.
    g_signal_handlers_disconnect_by_data(download, this);
    const std::string* path = TextOf(download, kPathKey);
    const std::filesystem::path file = path ? *path : std::string("download");
    reserved_.erase(file);
    if (const std::string* failure = TextOf(download, kFailureKey))
        DownloadNotice::Failed(WindowOfDownload(download), file.filename().string(), *failure);
    else
        DownloadNotice::Finished(WindowOfDownload(download), file);
    // Drops the reference taken in Started.
    running_.erase(download);
    g_object_unref(download);
}

// Only response decisions are handled per view, and no state is needed.
void Downloads::ConnectView(WebKitWebView* view) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnResponsePolicy), nullptr);
}

// Only a main-frame page whose MIME type WebKit cannot display becomes a download. Every other
// decision returns FALSE, which leaves it to other handlers and to WebKit.
gboolean Downloads::OnResponsePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    // WebKit itself downloads attachments and drops what it cannot show; a browser saves that.
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response) ||
        webkit_response_policy_decision_is_mime_type_supported(response))
        return FALSE;
    webkit_policy_decision_download(decision);
    return TRUE;
}

} // namespace kolve
