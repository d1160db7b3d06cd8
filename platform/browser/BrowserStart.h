// BrowserStart: the one value the process-wide browser loader is started with, and the rule
// it sets for every page a browser of the process opens. The rule is decided here, once, for
// both backends: a blank page connects to the portal ahead of time, and an address of the
// sign-in page with its query, which is itself a credential, is loaded so that it is not stored.
// Each backend only carries out the PageLoad it is given.
#pragma once

#include <filesystem>
#include <string>

#include "platform/browser/BrowserLockdown.h"

#include "platform/settings/NetworkSettings.h"

namespace kolve {

struct BrowserStart {
    // The browser profile (cache, cookies, site storage).
    std::filesystem::path ProfileFolder;
    // "https://host[:port]": where the browsers go first. A blank page asks for a connection
    // to it ahead of time, so that the first page does not also wait for the TLS handshake.
    // Empty: no such connection.
    std::u16string PortalOrigin;
    // The address, without query, of the page whose links sign a user in: with a query it is
    // itself a credential. Empty: none.
    std::u16string SignInPage;
    // A PEM certificate trusted in place of a verified one for the portal alone: at
    // `PinnedHost` ("host[:port]", port 443 when none is written), while it is valid, and only
    // if it is issued for that host (CertificatePin). Empty: every certificate is checked as
    // usual.
    std::filesystem::path PinnedCertificate;
    std::u16string PinnedHost;
    // What the browsers allow: developer tools, context menu, saving, printing, downloads.
    BrowserLockdown Lockdown;

    // The proxy every browser of the process uses; by default the system's.
    NetworkSettings Network;

    // The support log the loader and its browsers note their events in. Empty: none.
    std::filesystem::path SupportLogFile;

    bool operator==(const BrowserStart&) const = default;
};

// How a browser loads one address it is asked to navigate to.
struct PageLoad {
    enum class Kind {
        Plain,      // `Address` as usual
        Preconnect, // `Html` as the blank page (about:blank) that connects to the portal
        Unstored,   // `Address`, kept off the disk: neither it nor its answer is stored
    };
    Kind How = Kind::Plain;
    std::u16string Address;
    std::string Html;

    bool operator==(const PageLoad&) const = default;
};

PageLoad PlanPageLoad(const BrowserStart& start, const std::u16string& address);

} // namespace kolve
