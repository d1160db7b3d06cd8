// WebViewLoader: the process-wide browser loader as the portal window uses it. It is set up
// and started once at process start; its outcome arrives later through the main loop.
#pragma once

#include <filesystem>
#include <string>

namespace kolve {

class WebViewLoader {
public:
    virtual ~WebViewLoader() = default;

    // The browser profile folder (cache, cookies, site storage). Set before the start.
    virtual void SetUserDataFolder(const std::filesystem::path& folder) = 0;
    // A PEM certificate trusted in place of a verified one for the portal alone: at
    // `portalHost` (portal.ini's Host, "host[:port]", port 443 when none is written), while it
    // is valid, and only if it is issued for that host (CertificatePin). Set before the start;
    // without it every certificate is checked as usual.
    virtual void SetTrustedCertificate(const std::filesystem::path& pemFile,
                                       const std::u16string& portalHost) = 0;
    // The origin ("https://host[:port]") the browsers will open first. A new browser's blank
    // start page asks for a connection to it ahead of time, so that the first page does not
    // also wait for the connection and its TLS handshake. Set before the start; optional.
    virtual void SetPortalOrigin(const std::u16string& origin) = 0;
    // Returns at once. Initialized or InitializationError becomes true later, from the main
    // loop, never inside this call.
    virtual void StartWebView2() = 0;

    // The shared browser environment exists.
    virtual bool Initialized() const = 0;
    // The start failed; no environment will come.
    virtual bool InitializationError() const = 0;
    // The accumulated error text, one line per error, lines separated by "\n".
    virtual std::u16string ErrorMessage() const = 0;
    // Which browser runtime the loader found: one line for support; empty until known.
    virtual std::u16string RuntimeDescription() const = 0;
};

} // namespace kolve
