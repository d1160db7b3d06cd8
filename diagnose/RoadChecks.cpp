// The road to the portal, line by line.
#include "diagnose/RoadChecks.h"

#include <cstdio>

#include "platform/certificate/PinnedCertificate.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

constexpr char kAddress[] = "Portal adresi (DNS)";
constexpr char kProxy[] = "Vekil sunucu";
constexpr char kTls[] = "Portala TLS bağlantısı";
constexpr char kCertificate[] = "Portal sertifikası";
constexpr char kPin[] = "Sabitlenmiş sertifika";
constexpr char kIssuer[] = "Sertifikayı veren";
constexpr char kNotTried[] = "denenmedi, önceki adım geçmedi";

std::string Ms(long ms) {
    return std::to_string(ms) + " ms";
}

// Formats the UTC calendar day as YYYY-MM-DD; 16 bytes hold the 10 characters with room to spare.
std::string Date(std::chrono::sys_seconds time) {
    const std::chrono::year_month_day day(std::chrono::floor<std::chrono::days>(time));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// Separates items with ", ": {"a","b"} gives "a, b", and no items give an empty text.
std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// The proxy as the report names it: a forced one by its key and where it was set (the values of
// portal.ini and the policy are never shown), the system's by its address.
std::string ProxyName(const ProxyChoice& choice, const NetworkSettings& network) {
    // A forced server is named only by its key and place. A PAC result is the proxy the script
    // chose, with the key and place it came from.
    switch (choice.source) {
    case ProxyChoice::Source::ForcedServer:
        return "[network] ProxyServer (" + network.Place + ")";
    case ProxyChoice::Source::ForcedPac:
        return choice.proxy + " ([network] ProxyPacUrl'e göre, " + network.Place + ")";
    case ProxyChoice::Source::System:
        break;
    }
    return choice.proxy + " (sistemin ayarı)";
}

// Names why the connection goes direct, using the same sources as ProxyName.
std::string DirectWhy(const ProxyChoice& choice, const NetworkSettings& network) {
    switch (choice.source) {
    case ProxyChoice::Source::ForcedServer:
        return "[network] ProxyBypassList'te, " + network.Place;
    case ProxyChoice::Source::ForcedPac:
        return "[network] ProxyPacUrl'e göre, " + network.Place;
    case ProxyChoice::Source::System:
        break;
    }
    return "sistemin ayarı";
}

} // namespace

std::vector<DiagnosisLine> RoadChecks::Check(const PortalSettings& settings) {
    const std::chrono::milliseconds limit(stepLimitMs_);
    const std::string origin = Utf16ToUtf8(settings.PortalOrigin());
    const std::string host = UriHost(origin);
    // Uses 443 when the origin names no port.
    const int port = UriPort(origin).value_or(443);
    std::vector<DiagnosisLine> lines;

    // Both the lookup and the proxy choice run before any line is written, because the address
    // line depends on whether a proxy is used.
    long started = now_();
    const HostLookup lookup = road_.LookUp(host, limit);
    const long lookupMs = now_() - started;

    started = now_();
    // The origin with a trailing slash is the URL the proxy choice, including a PAC script, is
    // asked about.
    const ProxyChoice choice = road_.ChooseProxy(origin + "/", settings.Network, limit);
    const long choiceMs = now_() - started;

    // Through a proxy the proxy resolves the name: a host this machine cannot resolve is then
    // no fault.
    const bool viaProxy = !choice.problem && !choice.proxy.empty();
    if (lookup.problem && !viaProxy)
        lines.push_back(Failed(kAddress, *lookup.problem + "; " + Ms(lookupMs)));
    else if (lookup.problem)
        lines.push_back(Passed(kAddress, "bu bilgisayar çözemedi (" + *lookup.problem +
                                             "), adı vekil sunucu çözer; " + Ms(lookupMs)));
    else
        lines.push_back(Passed(kAddress, Joined(lookup.addresses) + "; " + Ms(lookupMs)));

    // The road stays open through a proxy even when the name does not resolve here.
    bool roadOpen = !lookup.problem || viaProxy;
    if (choice.problem) {
        lines.push_back(Failed(kProxy, *choice.problem + "; " + Ms(choiceMs)));
        roadOpen = false;
    } else if (!viaProxy) {
        lines.push_back(Passed(kProxy, "yok, doğrudan bağlantı (" +
                                           DirectWhy(choice, settings.Network) + "); " +
                                           Ms(choiceMs)));
    } else {
        started = now_();
        const auto unreachable = road_.ReachProxy(choice.proxy, limit);
        // The proxy line's time includes the choice as well as the reach test.
        const long reachMs = choiceMs + (now_() - started);
        if (unreachable) {
            lines.push_back(Failed(kProxy, ProxyName(choice, settings.Network) +
                                               " yanıt vermiyor: " + *unreachable + "; " +
                                               Ms(reachMs)));
            roadOpen = false;
        } else {
            lines.push_back(Passed(kProxy, ProxyName(choice, settings.Network) +
                                               ", yanıt veriyor; " + Ms(reachMs)));
        }
    }

    // With the road closed, only the TLS line is added, as not tried. No certificate, pin or
    // issuer lines follow.
    if (!roadOpen) {
        lines.push_back(Failed(kTls, kNotTried));
        return lines;
    }
    started = now_();
    // An empty proxy text means a direct connection.
    const TlsProbe probe = road_.ProbeTls(host, port, viaProxy ? choice.proxy : "", limit);
    const long tlsMs = now_() - started;
    const std::string how = viaProxy ? "vekil sunucu üzerinden" : "doğrudan";
    if (probe.problem) {
        lines.push_back(Failed(kTls, how + ": " + *probe.problem + "; " + Ms(tlsMs)));
        return lines;
    }
    lines.push_back(Passed(kTls, how + "; " + Ms(tlsMs)));

    std::string facts = "konu: " + probe.subject + "; veren: " + probe.issuer +
                        "; geçerlilik: " + Date(probe.notBefore) + " - " + Date(probe.notAfter);
    // The first fault found is the one reported. An otherFault together with unknownIssuer is left
    // to the issuer line below.
    if (probe.outsideValidity)
        lines.push_back(Failed(kCertificate, facts + "; bugün geçerlilik süresi dışında"));
    else if (probe.wrongHost)
        lines.push_back(Failed(kCertificate, facts + "; portalın adı için verilmemiş"));
    else if (probe.otherFault && !probe.unknownIssuer)
        lines.push_back(Failed(kCertificate, facts + "; sistem kabul etmiyor (iptal edilmiş ya "
                                                     "da güvensiz bir algoritma)"));
    else
        lines.push_back(Passed(kCertificate, facts));

    bool pinned = false;
    // The pin line appears only when portal.ini names a TrustedCertificate.
    if (!settings.TrustedCertificate.empty()) {
        std::optional<std::string> pem;
        // An unreadable file, or one without a PEM certificate, leaves the pin empty, so the line
        // falls to the last branch below.
        try {
            pem = ReadCertificateFile(settings.TrustedCertificate);
        } catch (const FileReadError&) {
        }
        const CertificatePin pin(Utf16ToUtf8(settings.Host),
                                 pem ? PemCertificateDer(*pem).value_or("") : "");
        pinned = pin.Accepts(origin + "/", probe.certificateDer, today_());
        if (pinned)
            lines.push_back(Passed(kPin, "sunucununki portal.ini'deki TrustedCertificate"));
        else if (pin.PinsAnything() && pin.UsableAt(today_()))
            lines.push_back(Failed(kPin, "sunucunun sertifikası portal.ini'deki "
                                         "TrustedCertificate değil"));
        else
            lines.push_back(Failed(kPin, "portal.ini'deki TrustedCertificate bugün geçerli değil "
                                         "ya da portalın adı için verilmemiş"));
    }

    // A pinned certificate excuses an unknown issuer. When the chain is unverified for another
    // reason, the certificate line above already carries the fault, so this line passes.
    if (probe.Verified())
        lines.push_back(Passed(kIssuer, "sistemin güvendiği bir sertifika makamı"));
    else if (pinned)
        lines.push_back(Passed(kIssuer, "sistemin güvendiği bir makam değil; sertifika "
                                        "sabitlendiği için kabul edilir"));
    else if (probe.unknownIssuer)
        lines.push_back(Failed(
            kIssuer, "sistemin güvendiği genel bir sertifika makamı değil. Ağdaki bir cihaz "
                     "(şirketin güvenlik duvarı ya da vekil sunucusu) TLS bağlantılarını açıp "
                     "inceliyor olabilir (TLS denetimi): şirketin sertifika makamı bu "
                     "bilgisayara sistemin yoluyla eklenmeli; BT bölümüne başvurun"));
    else
        lines.push_back(Passed(kIssuer, "sistemin güvendiği bir sertifika makamı"));
    return lines;
}

} // namespace kolve
