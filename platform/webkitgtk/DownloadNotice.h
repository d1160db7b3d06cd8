// DownloadNotice: the small window that says a download has finished (with buttons that open
// the file or its folder through the desktop) or has failed (with the reason). It is not
// modal and goes when closed.
#pragma once

#include <filesystem>
#include <string>
#include <webkit2/webkit2.h>

namespace kolve {

class DownloadNotice {
public:
    // Shows the notice over `parent` (may be null). The file is never run from here: a file
    // whose type can be executed gets no "open" button, only its folder.
    static void Finished(GtkWindow* parent, const std::filesystem::path& file);
    static void Failed(GtkWindow* parent, const std::string& name, const std::string& reason);

private:
    static GtkWidget* NewNotice(GtkWindow* parent, const std::string& title,
                                const std::string& text);
    static bool MayOpen(const std::filesystem::path& file);
};

} // namespace kolve
