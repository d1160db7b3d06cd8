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
    if (!settings.TrustedCertificate.empty()) {
        // Host is host[:port]; a certificate is trusted for the host name alone.
        const std::u16string host = settings.Host.substr(0, settings.Host.find(u':'));
        loader.SetTrustedCertificate(settings.TrustedCertificate, host);
    }
    loader.StartWebView2();
}

} // namespace kolve
