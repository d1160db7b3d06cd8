// WebKitLoader: the process-wide browser loader on WebKitGTK. Its shared environment is one
// WebKitWebContext whose WebKitWebsiteDataManager keeps data and cache under the profile
// folder, with cookies stored persistently in SQLite there. Its downloads go to the user's
// download folder (Downloads). A pinned certificate is let through WebKit's checks for the
// portal host only while it is usable (CertificatePin); WebKit lets it through on every port of
// that host, so each page's certificate is checked again once loaded (CertificateErrors). Its
// proxy is the system's unless the start forces one (NetworkProxy).
#pragma once

#include <filesystem>
#include <memory>
#include <webkit2/webkit2.h>

#include "platform/browser/WebViewLoader.h"
#include "platform/certificate/PinnedCertificate.h"
#include "platform/gtk/GLibHandles.h"
#include "platform/webkitgtk/Downloads.h"

namespace kolve {

class WebKitLoader : public WebViewLoader {
public:
    WebKitLoader() = default;
    ~WebKitLoader() override;
    WebKitLoader(const WebKitLoader&) = delete;
    WebKitLoader& operator=(const WebKitLoader&) = delete;

    bool Initialized() const override { return initialized_; }
    // WebKitGTK's version, as the library loaded with this module reports it.
    std::u16string RuntimeDescription() const override;

    // The shared environment; null until Initialized.
    WebKitWebContext* Context() const { return initialized_ ? context_ : nullptr; }
    // The pinned certificate; pins nothing until Initialized, or when none was set.
    const CertificatePin& Pin() const { return pin_; }

protected:
    void StartEnvironment() override;

private:
    // Builds the environment; returns an error text, or empty on success.
    std::u16string CreateEnvironment();
    // Reads the pinned certificate and lets it through while it is usable; returns an error
    // text, or empty on success.
    std::u16string PinCertificate();

    CertificatePin pin_;
    WebKitWebContext* context_ = nullptr;
    std::unique_ptr<Downloads> downloads_;
    bool initialized_ = false;
    MainLoopSource pendingOutcome_;
};

} // namespace kolve
