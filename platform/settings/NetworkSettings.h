// How the browser reaches the network: by default through the system's proxy settings (Windows:
// the runtime follows the system's; Linux: GIO's proxy resolver, hence GNOME's settings and the
// usual environment variables), or through a proxy that portal.ini's [network] section, or the
// administrator's policy over it, forces: a proxy server with the hosts that bypass it, or a
// proxy auto-configuration (PAC) file. No user name or password is ever part of these: a proxy
// that asks for them gets the browser's own prompt.
#pragma once

#include <string>
#include <vector>

#include "platform/text/Utf.h"

namespace kolve {

struct NetworkSettings {
    // [network] ProxyServer: "[scheme://]host:port", scheme http (the default), https, socks4
    // or socks5. Empty: no forced proxy server.
    std::u16string ProxyServer;
    // [network] ProxyBypassList, split at ";" or ",": the hosts reached without the proxy
    // server ("intranet.example.com", "*.example.com", "10.1.2.3", "10.0.0.0/8", each with an
    // optional ":port"). Only with ProxyServer.
    std::vector<std::u16string> ProxyBypassList;
    // [network] ProxyPacUrl: the http:// or https:// address of a PAC file. Empty: none.
    std::u16string ProxyPacUrl;

    // Where the forced values were read, in Turkish, for --diagnose: "portal.ini", or the
    // administrator's policy ("makine ilkesi", "kullanıcı ilkesi"); empty when none is forced.
    std::string Place;

    // Neither a proxy server nor a PAC file is forced: the system's settings apply.
    bool UsesSystemProxy() const { return ProxyServer.empty() && ProxyPacUrl.empty(); }
    // ProxyServer as an address with its scheme: a server written without one is an HTTP
    // proxy, as the Windows runtime takes it.
    std::string ProxyServerUri() const {
        const std::string server = Utf16ToUtf8(ProxyServer);
        return server.find("://") == std::string::npos ? "http://" + server : server;
    }
    // ProxyBypassList in UTF-8.
    std::vector<std::string> BypassEntries() const {
        std::vector<std::string> entries;
        for (const std::u16string& entry : ProxyBypassList)
            entries.push_back(Utf16ToUtf8(entry));
        return entries;
    }
    bool operator==(const NetworkSettings&) const = default;
};

} // namespace kolve
