// The WebKitGTK environment's proxy.
#include "platform/webkitgtk/NetworkProxy.h"

#include <vector>

#include "platform/text/Utf.h"

namespace kolve {

std::u16string ApplyNetworkProxy(WebKitWebsiteDataManager* manager,
                                 const NetworkSettings& network) {
    if (!network.ProxyPacUrl.empty())
        return u"portal.ini'deki [network] ProxyPacUrl bu sistemde kullanılamıyor: WebKitGTK bir "
               u"PAC dosyasını zorla uygulayamaz. PAC dosyasını sistemin vekil sunucu ayarına "
               u"yazın ya da ProxyServer verin.";
    if (network.ProxyServer.empty())
        return {}; // WEBKIT_NETWORK_PROXY_MODE_DEFAULT, WebKit's own default
    // A server without a scheme is an HTTP proxy, as the Windows runtime takes it.
    std::string server = Utf16ToUtf8(network.ProxyServer);
    if (server.find("://") == std::string::npos)
        server = "http://" + server;
    std::vector<std::string> bypass;
    for (const std::u16string& entry : network.ProxyBypassList)
        bypass.push_back(Utf16ToUtf8(entry));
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
