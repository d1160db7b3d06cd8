// Starting the process-wide browser loader.
#include "portal/BrowserLoaderStart.h"

#include "link/SignInLink.h"
#include "platform/supportlog/SupportLog.h"

namespace kolve {

std::filesystem::path BrowserProfileFolder(const std::filesystem::path& userDataFolder) {
    // For a user data folder `data`, this gives `data/CustomCache`.
    return userDataFolder / "CustomCache";
}

BrowserStart PortalBrowserStart(const std::filesystem::path& userDataFolder,
                                const PortalSettings& settings, const BrowserLockdown& lockdown) {
    BrowserStart start;
    start.ProfileFolder = BrowserProfileFolder(userDataFolder);
    start.PortalOrigin = settings.PortalOrigin();
    start.SignInPage = SignInPage(start.PortalOrigin);
    start.SupportLogFile = SupportLogFile(userDataFolder);
    // Pinning applies only when portal.ini names a certificate. Otherwise PinnedCertificate and
    // PinnedHost keep their defaults.
    if (!settings.TrustedCertificate.empty()) {
        start.PinnedCertificate = settings.TrustedCertificate;
        // Host is copied as it stands, port included.
        start.PinnedHost = settings.Host; // the port too
    }
    start.Lockdown = lockdown;

    start.Network = settings.Network;
    return start;
}

void StartBrowserLoader(WebViewLoader& loader, const std::filesystem::path& userDataFolder,
                        const PortalSettings& settings, const BrowserLockdown& lockdown) {
    // The start is built and handed over in one step. Start's outcome is not examined here.
    loader.Start(PortalBrowserStart(userDataFolder, settings, lockdown));
}

} // namespace kolve
