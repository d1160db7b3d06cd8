// The portal window's module start: the process-wide BrowserLoader is started with its profile
// folder and support log in the user data folder, the portal's origin and sign-in page, the
// portal's trusted certificate and the browser's lockdown. Runs once, after the application
// object exists and before any window is created.
#pragma once

#include <filesystem>

#include "platform/browser/WebViewLoader.h"
#include "platform/settings/PortalSettings.h"

namespace kolve {

// The browser profile folder: the user data folder (see platform/userdata) joined with
// "CustomCache".
std::filesystem::path BrowserProfileFolder(const std::filesystem::path& userDataFolder);

// What the launcher's browser loader starts with: the profile folder, the portal's origin and
// sign-in page, the certificate portal.ini trusts for the portal's host and port, if any, and
// the lockdown in force (ReadBrowserLockdown) and the proxy it forces, if any.
BrowserStart PortalBrowserStart(const std::filesystem::path& userDataFolder,
                                const PortalSettings& settings, const BrowserLockdown& lockdown);

// Starts the loader with PortalBrowserStart. The outcome is not examined here: the portal
// window reports a failure when it is shown.
void StartBrowserLoader(WebViewLoader& loader, const std::filesystem::path& userDataFolder,
                        const PortalSettings& settings, const BrowserLockdown& lockdown);

} // namespace kolve
