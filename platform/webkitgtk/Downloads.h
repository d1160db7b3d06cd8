// Downloads: every download of the browser context is saved in the lockdown's download folder,
// else the user's (XDG, or ~/Downloads), under the name the server suggests made safe, never over
// an existing file: a numbered name is taken instead ("report (1).pdf"). A notice says when it
// finished, with buttons that open the file or its folder, or that it failed. A page's main
// resource that the browser cannot show is downloaded too, instead of being dropped. When the
// lockdown allows no downloads, each one is refused, and the notice says so.
#pragma once

#include <filesystem>
#include <set>
#include <webkit2/webkit2.h>

#include "platform/browser/BrowserLockdown.h"

namespace kolve {

class Downloads {
public:
    Downloads(WebKitWebContext* context, const BrowserLockdown& lockdown);
    ~Downloads();
    Downloads(const Downloads&) = delete;
    Downloads& operator=(const Downloads&) = delete;

    // Makes `view` download the pages it cannot show.
    static void ConnectView(WebKitWebView* view);

    // The folder downloads go to: the lockdown's, else the user's download folder.
    std::filesystem::path Folder() const;

private:
    void Started(WebKitDownload* download);
    bool DecideDestination(WebKitDownload* download, const std::string& suggested);
    void Ended(WebKitDownload* download);
    static void OnStarted(WebKitWebContext*, WebKitDownload* download, gpointer self);
    static gboolean OnDecideDestination(WebKitDownload* download, gchar* suggested, gpointer self);
    static void OnFailed(WebKitDownload* download, GError* error, gpointer self);
    static void OnFinished(WebKitDownload* download, gpointer self);
    static gboolean OnResponsePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer);

    WebKitWebContext* context_;
    bool allowed_;                       // the lockdown allows downloads
    std::filesystem::path chosenFolder_; // the lockdown's download folder; empty: the user's
    // Downloads still running, whose signals this object handles until they end.
    std::set<WebKitDownload*> running_;
    // Files chosen for downloads still running: they do not exist yet, but are taken.
    std::set<std::filesystem::path> reserved_;
};

} // namespace kolve
