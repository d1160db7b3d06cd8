// The proxy of the WebKitGTK environment: the system's (GIO's proxy resolver, hence GNOME's
// settings and the usual environment variables) unless BrowserStart forces one; a forced proxy
// server with its bypass list becomes WebKit's custom proxy settings for every scheme.
#pragma once

#include <string>
#include <webkit2/webkit2.h>

#include "platform/settings/NetworkSettings.h"

namespace kolve {

// Applies `network` to `manager`; returns an error text, or empty on success. A PAC file cannot
// be forced through WebKitGTK's settings (its custom mode takes proxy addresses only), so it is
// refused rather than silently left to the system's settings.
std::u16string ApplyNetworkProxy(WebKitWebsiteDataManager* manager, const NetworkSettings& network);

} // namespace kolve
