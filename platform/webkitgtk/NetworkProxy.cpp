// The WebKitGTK environment's proxy.
#include "platform/webkitgtk/NetworkProxy.h"

#include <vector>

#include "platform/text/Utf.h"

namespace kolve {

std::u16string ApplyNetworkProxy(WebKitWebsiteDataManager* manager,
                                 const NetworkSettings& network) {
    // A PAC address is refused with an error text and nothing is applied. With no ProxyServer, the
    // manager's proxy settings are left untouched.
    if (!network.ProxyPacUrl.empty())
        return u"portal.ini'deki [network] ProxyPacUrl bu sistemde kullanılamıyor: WebKitGTK bir "
               u"PAC dosyasını zorla uygulayamaz. PAC dosyasını sistemin vekil sunucu ayarına "
               u"yazın ya da ProxyServer verin.";
    if (network.ProxyServer.empty())
        return {}; // WEBKIT_NETWORK_PROXY_MODE_DEFAULT, WebKit's own default
    const std::string server = network.ProxyServerUri();
    const std::vector<std::string> bypass = network.BypassEntries();
    // The pointers point into `bypass`, which must outlive the call below. The trailing nullptr
    // ends the list, as WebKit's host array expects.
    std::vector<const gchar*> ignoreHosts;
    for (const std::string& entry : bypass)
        ignoreHosts.push_back(entry.c_str());
    ignoreHosts.push_back(nullptr);
    WebKitNetworkProxySettings* settings =
        webkit_network_proxy_settings_new(server.c_str(), ignoreHosts.data());
    webkit_website_data_manager_set_network_proxy_settings(
        manager, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, settings);
    webkit_network_proxy_settings_free(settings);
    return {};
}

} // namespace kolve
