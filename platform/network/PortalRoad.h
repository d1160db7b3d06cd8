// PortalRoad: the steps a browser takes to reach the portal, each taken on its own so that
// --diagnose can say which one fails: the host's addresses, the proxy that applies to the
// portal's address and whether it answers, and a TLS connection to the portal (through that
// proxy) with what the certificate says and whether the system's trust store vouches for it.
// Each step gives up after its limit. SystemPortalRoad takes them with the system's own
// network stack (Linux: GIO with its proxy resolver and TLS backend; Windows: WinHTTP and
// the system's certificate store).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings/NetworkSettings.h"

namespace kolve {

struct HostLookup {
    std::vector<std::string> addresses; // numeric, "192.0.2.7"
    std::optional<std::string> problem; // in Turkish; nothing when addresses were found
};

struct ProxyChoice {
    // Where the decision came from: the system's settings, or portal.ini's [network] (a
    // forced server with its bypass list, or a forced PAC file).
    enum class Source { System, ForcedServer, ForcedPac };
    Source source = Source::System;
    // The proxy for the portal's address, "scheme://host:port" without any user name or
    // password; empty: the portal is reached directly.
    std::string proxy;
    std::optional<std::string> problem; // in Turkish: no decision could be had
};

struct TlsProbe {
    std::optional<std::string> problem; // in Turkish: no TLS connection could be made
    std::string certificateDer;         // the certificate the server presented
    std::string subject;                // its subject and issuer, as distinguished names
    std::string issuer;
    std::chrono::sys_seconds notBefore{};
    std::chrono::sys_seconds notAfter{};
    // What the system's verification found: no authority in its trust store issued the chain,
    // the certificate names another host, today lies outside its validity, or something else
    // (revoked, an insecure algorithm). All false: verified.
    bool unknownIssuer = false;
    bool wrongHost = false;
    bool outsideValidity = false;
    bool otherFault = false;
    bool Verified() const {
        return !unknownIssuer && !wrongHost && !outsideValidity && !otherFault;
    }
};

class PortalRoad {
public:
    virtual ~PortalRoad() = default;
    // The addresses `host` resolves to.
    virtual HostLookup LookUp(const std::string& host, std::chrono::milliseconds limit) = 0;
    // The proxy the browser uses for `url` ("https://host:port/") under `network`.
    virtual ProxyChoice ChooseProxy(const std::string& url, const NetworkSettings& network,
                                    std::chrono::milliseconds limit) = 0;
    // Whether `proxy` ("scheme://host:port") takes a connection; the problem in Turkish.
    virtual std::optional<std::string> ReachProxy(const std::string& proxy,
                                                  std::chrono::milliseconds limit) = 0;
    // A TLS handshake with `host`:`port`, through `proxy` when it is not empty.
    virtual TlsProbe ProbeTls(const std::string& host, int port, const std::string& proxy,
                              std::chrono::milliseconds limit) = 0;
};

std::unique_ptr<PortalRoad> SystemPortalRoad();

// `uri` without a user name and password ("http://user:secret@proxy:8080" gives
// "http://proxy:8080"): a proxy address from the system's settings may carry them.
std::string WithoutUserInfo(const std::string& uri);

} // namespace kolve
