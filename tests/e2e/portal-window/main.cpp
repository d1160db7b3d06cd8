// kolve-portal-window: a test-only program that opens the portal window on a given link, with
// no sign-in dialog, the way the launcher would once the dialog has handed the link over. It
// reads portal.ini beside itself and the managed settings, and starts the browser loader exactly
// as the launcher does.
// For the end-to-end tests and the load benchmark it reports on standard error, one line each,
// prefixed with milliseconds since start: "shown", "caption <text>", "load-finished <address
// without query>" and "message-box <caption>: <text>".
#include <chrono>
#include <iostream>

#include "platform/browser/BrowserLockdown.h"
#include "platform/gtk/GLibHandles.h"
#include "platform/gtk/GtkApplication.h"
#include "platform/process/ExecutablePath.h"
#include "platform/settings/PortalSettings.h"
#include "platform/text/Utf.h"
#include "platform/userdata/UserDataFolder.h"
#include "platform/webkitgtk/WebKitBrowser.h"
#include "platform/webkitgtk/WebKitComponents.h"
#include "platform/webkitgtk/WebKitLoader.h"
#include "portal/BrowserLoaderStart.h"
#include "portal/uSimpleBrowser.h"
#include "tests/e2e/portal-window/ReportingApplication.h"

namespace {

const auto kStart = std::chrono::steady_clock::now();

void Report(const std::string& line) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - kStart)
                        .count();
    std::cerr << ms << ' ' << line << std::endl;
}

std::string WithoutQuery(const std::u16string& uri) {
    return kolve::Utf16ToUtf8(uri.substr(0, uri.find(u'?')));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kolve-portal-window LINK\n";
        return 2;
    }
    try {
        const kolve::PortalSettings settings =
            kolve::LoadPortalSettings(kolve::DefaultSettingsPath());
        kolve::GtkApplication gtk;
        gtk.SetTitle(u"Kolve B2B v3");
        kolve::test::ReportingApplication application(gtk, Report);
        kolve::WebKitLoader loader;
        kolve::StartBrowserLoader(
            loader, kolve::ChooseUserDataFolder(kolve::ExecutableDirectory()).Path, settings,
            kolve::ReadBrowserLockdown(
                kolve::ManagedSettings::ForProgram(kolve::DefaultSettingsPath()))
                .lockdown);
        kolve::WebKitComponents components(gtk, loader);

        kolve::TMainForm mainForm(application, components, loader);
        mainForm.url = kolve::Utf8ToUtf16(argv[1]);
        auto& window = mainForm.Window();
        window.OnShow = [&mainForm] {
            mainForm.FormShow();
            Report("shown");
        };
        auto& browser = static_cast<kolve::WebKitBrowser&>(*mainForm.WVBrowser1);
        browser.OnLoadFinished = [](const std::u16string& uri) {
            Report("load-finished " + WithoutQuery(uri));
        };
        auto titleChanged = browser.OnDocumentTitleChanged;
        browser.OnDocumentTitleChanged = [titleChanged, &window] {
            titleChanged();
            Report("caption " + kolve::Utf16ToUtf8(window.Caption()));
        };
        // As in the launcher, the window is shown from the running loop, once the loader's
        // outcome (delivered by an idle handler queued before this one) has arrived.
        gtk.SetShowMainForm(false);
        kolve::MainLoopSource show;
        show.Idle([&mainForm] {
            mainForm.Show();
            return false;
        });
        gtk.Run();
        Report("exit");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "kolve-portal-window: " << e.what() << '\n';
        return 1;
    }
}
