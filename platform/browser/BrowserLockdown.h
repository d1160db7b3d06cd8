// BrowserLockdown: what a company or a vendor's locked build allows of the portal's browser,
// read from the managed settings' [browser] section (the administrator's policy over portal.ini)
// and carried to the browsers in BrowserStart. The defaults keep each browser as it always was:
// WebKitGTK without developer tools, WebView2 with the runtime's own.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/policy/ManagedSettings.h"

namespace kolve {

struct BrowserLockdown {
    // The developer tools: F12, Ctrl+Shift+I, the menu's "Inspect".
    bool DeveloperTools = kDeveloperToolsByDefault;
    // The browser's own context menu on a page (off: no menu at all).
    bool ContextMenu = true;
    // Saving pages, images and links: Ctrl+S and the menu's save items.
    bool SaveAs = true;
    // Printing: Ctrl+P, the menu's print item and the page's window.print().
    bool Print = true;
    // Downloads at all (off: every download is refused).
    bool Downloads = true;
    // Where downloads are saved; empty: the user's download folder.
    std::filesystem::path DownloadFolder;

    // Off on WebKitGTK, whose developer tools were never enabled; on with WebView2, whose
    // runtime offers them unless told otherwise. A constant of the header, so that a browser
    // module loaded later needs nothing of the program for it.
#ifdef _WIN32
    static constexpr bool kDeveloperToolsByDefault = true;
#else
    static constexpr bool kDeveloperToolsByDefault = false;
#endif

    bool operator==(const BrowserLockdown&) const = default;
};

// Why a download was refused, said after its name ("report.pdf indirilemedi.").
inline constexpr char kDownloadsRefused[] =
    "Bu bilgisayarda dosya indirmek yönetici ayarıyla kapatılmış.";

// One [browser] value: its name, as in portal.ini and the policy, and its form.
struct LockdownValue {
    const char16_t* name;
    enum class Form { OnOff, Folder } form;
};

// Every [browser] value the program reads, in the order --diagnose lists them.
extern const std::array<LockdownValue, 6> kLockdownValues;

inline constexpr char16_t kLockdownSection[] = u"browser";

// The lockdown in force, and for each value of kLockdownValues (in that order) where it came
// from. Throws SettingsError for a malformed value.
struct LockdownInForce {
    BrowserLockdown lockdown;
    std::array<SettingSource, 6> sources;
};
LockdownInForce ReadBrowserLockdown(const ManagedSettings& settings);

// Reads the value kLockdownValues[index] into `lockdown`; its source. Throws SettingsError for
// a malformed value.
SettingSource ReadLockdownValue(const ManagedSettings& settings, size_t index,
                                BrowserLockdown& lockdown);

// One value of the lockdown as --diagnose shows it: "açık", "kapalı", a folder, or for an
// empty DownloadFolder "kullanıcının indirme klasörü".
std::string LockdownValueText(const BrowserLockdown& lockdown, size_t index);

} // namespace kolve
