// Setting up and starting the process-wide browser loader.
#include "portal/BrowserLoaderStart.h"

namespace kolve {

std::filesystem::path BrowserUserDataFolder(const std::filesystem::path& executableDirectory) {
    return executableDirectory / "CustomCache";
}

void StartBrowserLoader(WebViewLoader& loader, const std::filesystem::path& executableDirectory,
                        const PortalSettings& settings) {
    loader.SetUserDataFolder(BrowserUserDataFolder(executableDirectory));
    // The sign-in link always leads to the portal host over HTTPS.
    loader.SetPortalOrigin(u"https://" + settings.Host);
    // The certificate is trusted for the portal's host and port both.
    if (!settings.TrustedCertificate.empty())
        loader.SetTrustedCertificate(settings.TrustedCertificate, settings.Host);
    loader.StartWebView2();
}

} // namespace kolve
