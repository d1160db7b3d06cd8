// The portal window's module start: the process-wide BrowserLoader gets its profile folder
// beside the executable and the portal's trusted certificate, and is started. Runs once, after
// the application object exists and before any window is created.
#pragma once

#include <filesystem>

#include "platform/browser/WebViewLoader.h"
#include "platform/settings/PortalSettings.h"

namespace kolve {

// The browser profile folder: the executable's folder joined with "CustomCache".
std::filesystem::path BrowserUserDataFolder(const std::filesystem::path& executableDirectory);

// Sets the loader's user data folder, the portal's origin and, when portal.ini names one, the
// certificate trusted for the portal host; then starts it. The outcome is not examined here:
// the portal window reports a failure when it is shown.
void StartBrowserLoader(WebViewLoader& loader, const std::filesystem::path& executableDirectory,
                        const PortalSettings& settings);

} // namespace kolve
