// The road to the portal on Windows, with the system's own pieces: its resolver, WinHTTP's proxy
// resolution (the user's Internet settings: automatic detection, a PAC file or a fixed proxy;
// or portal.ini's forced proxy), a socket to the proxy, and a WinHTTP request over TLS whose
// certificate the system's chain engine checks against its trust store, as the WebView2
// runtime's network stack does on Windows.
#include "platform/windows/Windows.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "platform/certificate/CertificateFields.h"
#include "platform/certificate/PinnedCertificate.h"
#include "platform/network/PortalRoad.h"
#include "platform/network/RoadLibrariesWindows.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

constexpr wchar_t kAgent[] = L"Kolve B2B";

std::string Narrow(const wchar_t* text) {
    if (!text)
        return {};
    const std::wstring wide(text);
    return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Runs `work` on a thread of its own and waits at most `limit` for it; nothing when it has not
// finished by then (its thread ends by itself later, its answer unused).
template <class T>
std::optional<T> WithinLimit(std::function<T()> work, std::chrono::milliseconds limit) {
    auto promise = std::make_shared<std::promise<T>>();
    std::future<T> answer = promise->get_future();
    std::thread([promise, work = std::move(work)] { promise->set_value(work()); }).detach();
    if (answer.wait_for(limit) != std::future_status::ready)
        return std::nullopt;
    return answer.get();
}

std::string NotFinished(std::chrono::milliseconds limit) {
    return std::to_string(limit.count() / 1000) + " saniyede bitmedi";
}

// A Windows or WinHTTP error in Turkish.
std::string Problem(DWORD error) {
    switch (error) {
    case ERROR_WINHTTP_TIMEOUT:
    case WSAETIMEDOUT:
        return "zaman aşımı";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
    case WSAHOST_NOT_FOUND:
        return "ad bulunamadı";
    case WSATRY_AGAIN:
        return "ad sunucusundan yanıt alınamadı";
    case WSAECONNREFUSED:
        return "bağlantı reddedildi";
    case WSAENETUNREACH:
    case WSAEHOSTUNREACH:
        return "ağda ulaşılamıyor";
    case ERROR_WINHTTP_CANNOT_CONNECT:
        return "bağlantı kurulamadı";
    case ERROR_WINHTTP_CONNECTION_ERROR:
        return "karşı taraf bağlantıyı kapattı";
    case ERROR_WINHTTP_SECURE_FAILURE:
        return "TLS el sıkışması başarısız";
    case ERROR_WINHTTP_AUTODETECTION_FAILED:
        return "vekil sunucu kendiliğinden bulunamadı (WPAD)";
    case ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT:
        return "PAC dosyası indirilemedi";
    case ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT:
        return "PAC dosyası çalıştırılamadı";
    default:
        return "bağlantı kurulamadı (hata " + std::to_string(error) + ")";
    }
}

struct InternetHandle {
    HINTERNET handle = nullptr;
    ~InternetHandle() {
        if (handle)
            Road().WinHttpCloseHandle(handle);
    }
};

void SetTimeouts(HINTERNET handle, std::chrono::milliseconds limit) {
    const int ms = static_cast<int>(limit.count());
    Road().WinHttpSetTimeouts(handle, ms, ms, ms, ms);
}

// "host:port" as a proxy address with its scheme; a WinHTTP list ("a:1;b:2", or per scheme,
// "http=a:1;https=b:2") gives its first entry for https.
std::string FirstProxy(const std::string& list) {
    std::string chosen;
    for (size_t start = 0; start < list.size();) {
        size_t end = list.find_first_of("; ", start);
        if (end == std::string::npos)
            end = list.size();
        const std::string entry = list.substr(start, end - start);
        start = end + 1;
        if (entry.empty())
            continue;
        const size_t equals = entry.find('=');
        if (equals == std::string::npos) {
            if (chosen.empty())
                chosen = entry;
        } else if (Lower(entry.substr(0, equals)) == "https") {
            chosen = entry.substr(equals + 1);
            break;
        }
    }
    if (chosen.empty() || chosen.find("://") != std::string::npos)
        return chosen;
    return "http://" + chosen;
}

// Whether `pattern` (with "*" for any run of characters) matches `text`.
bool Glob(const std::string& pattern, const std::string& text) {
    if (pattern.empty())
        return text.empty();
    if (pattern[0] == '*')
        return Glob(pattern.substr(1), text) || (!text.empty() && Glob(pattern, text.substr(1)));
    return !text.empty() && pattern[0] == text[0] && Glob(pattern.substr(1), text.substr(1));
}

std::optional<uint32_t> Ipv4(const std::string& text) {
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1)
        return std::nullopt;
    return ntohl(address.s_addr);
}

// Whether `host`:`port` bypasses the proxy by one of `entries`: a name or address (with "*" as
// a wildcard, "." or "*." before a name for the names under it), an IPv4 range "a.b.c.d/n",
// "<local>" for a name without a dot; each with an optional ":port".
bool Bypassed(const std::string& host, int port, const std::vector<std::string>& entries) {
    for (std::string entry : entries) {
        entry = Lower(entry);
        const size_t colon = entry.rfind(':');
        if (colon != std::string::npos && entry.find(']') == std::string::npos &&
            entry.find(':') == colon) {
            if (entry.substr(colon + 1) != std::to_string(port))
                continue;
            entry.resize(colon);
        }
        if (entry == "<local>"          ? host.find('.') == std::string::npos
            : entry[0] == '.'           ? Glob("*" + entry, host) || host == entry.substr(1)
            : entry.rfind("*.", 0) == 0 ? Glob(entry, host) || host == entry.substr(2)
                                        : Glob(entry, host))
            return true;
        if (const size_t slash = entry.find('/'); slash != std::string::npos) {
            const auto base = Ipv4(entry.substr(0, slash));
            const auto address = Ipv4(host);
            const int bits = std::atoi(entry.c_str() + slash + 1);
            const uint32_t mask = bits <= 0 ? 0 : bits >= 32 ? ~0u : ~0u << (32 - bits);
            if (base && address && (*base & mask) == (*address & mask))
                return true;
        }
    }
    return false;
}

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> items;
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find_first_of("; ,", start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            items.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// The proxy WinHTTP's automatic resolution gives for `url`: by detection (WPAD) or from the PAC
// file at `pacUrl`. Nothing when detection found no proxy announced on the network, which is
// the usual case (Windows detects by default): the browser then does without.
std::optional<ProxyChoice> AutoProxy(const std::string& url, bool detect,
                                     const std::wstring& pacUrl, std::chrono::milliseconds limit) {
    ProxyChoice choice;
    const auto answer = WithinLimit<std::pair<DWORD, std::string>>(
        [url, detect, pacUrl, limit] {
            InternetHandle session{Road().WinHttpOpen(kAgent, WINHTTP_ACCESS_TYPE_NO_PROXY,
                                                      WINHTTP_NO_PROXY_NAME,
                                                      WINHTTP_NO_PROXY_BYPASS, 0)};
            if (!session.handle)
                return std::pair<DWORD, std::string>(GetLastError(), "");
            SetTimeouts(session.handle, limit);
            WINHTTP_AUTOPROXY_OPTIONS options{};
            options.dwFlags = detect ? WINHTTP_AUTOPROXY_AUTO_DETECT : WINHTTP_AUTOPROXY_CONFIG_URL;
            options.dwAutoDetectFlags =
                detect ? WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A : 0;
            options.lpszAutoConfigUrl = detect ? nullptr : pacUrl.c_str();
            options.fAutoLogonIfChallenged = TRUE;
            WINHTTP_PROXY_INFO info{};
            const std::wstring wideUrl = Utf8ToWide(url);
            if (!Road().WinHttpGetProxyForUrl(session.handle, wideUrl.c_str(), &options, &info))
                return std::pair<DWORD, std::string>(GetLastError(), "");
            const std::string proxy = info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY
                                          ? FirstProxy(Narrow(info.lpszProxy))
                                          : std::string();
            GlobalFree(info.lpszProxy);
            GlobalFree(info.lpszProxyBypass);
            return std::pair<DWORD, std::string>(0, proxy);
        },
        limit);
    if (!answer)
        choice.problem = NotFinished(limit);
    else if (detect && answer->first == ERROR_WINHTTP_AUTODETECTION_FAILED)
        return std::nullopt;
    else if (answer->first)
        choice.problem = Problem(answer->first);
    else
        choice.proxy = WithoutUserInfo(answer->second);
    return choice;
}

std::chrono::sys_seconds Seconds(const FILETIME& time) {
    const uint64_t ticks = (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return std::chrono::sys_seconds(
        std::chrono::seconds(static_cast<int64_t>(ticks / 10000000ULL) - 11644473600LL));
}

std::string Name(const CERT_NAME_BLOB& name) {
    const DWORD type = CERT_X500_NAME_STR | CERT_NAME_STR_REVERSE_FLAG;
    CERT_NAME_BLOB copy = name;
    const DWORD size = Road().CertNameToStrW(X509_ASN_ENCODING, &copy, type, nullptr, 0);
    std::wstring text(size, L'\0');
    Road().CertNameToStrW(X509_ASN_ENCODING, &copy, type, text.data(), size);
    return Narrow(text.c_str());
}

// What the system's chain engine makes of `certificate` for `host`.
void Verify(PCCERT_CONTEXT certificate, const std::string& host, TlsProbe& probe) {
    CERT_CHAIN_PARA chainPara{};
    chainPara.cbSize = sizeof chainPara;
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    if (!Road().CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore,
                                        &chainPara, 0, nullptr, &chain)) {
        probe.otherFault = true;
        return;
    }
    const DWORD status = chain->TrustStatus.dwErrorStatus;
    probe.unknownIssuer = status & (CERT_TRUST_IS_UNTRUSTED_ROOT | CERT_TRUST_IS_PARTIAL_CHAIN);
    probe.outsideValidity = status & CERT_TRUST_IS_NOT_TIME_VALID;
    probe.otherFault = status & (CERT_TRUST_IS_REVOKED | CERT_TRUST_IS_NOT_SIGNATURE_VALID |
                                 CERT_TRUST_IS_NOT_VALID_FOR_USAGE);
    // Whether it names the portal's host: by the rule the pin is judged by, the same on both
    // systems (an address among its IP addresses, a name among its DNS names).
    const auto fields = ReadCertificateFields(std::string_view(
        reinterpret_cast<const char*>(certificate->pbCertEncoded), certificate->cbCertEncoded));
    probe.wrongHost = !fields || !CertificateNamesHost(*fields, host);
    Road().CertFreeCertificateChain(chain);
}

class WindowsPortalRoad final : public PortalRoad {
public:
    WindowsPortalRoad() {
        WSADATA data;
        started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~WindowsPortalRoad() override {
        if (started_)
            WSACleanup();
    }

    HostLookup LookUp(const std::string& host, std::chrono::milliseconds limit) override {
        HostLookup lookup;
        const auto answer = WithinLimit<std::pair<int, std::vector<std::string>>>(
            [host] {
                addrinfo hints{};
                hints.ai_socktype = SOCK_STREAM;
                addrinfo* found = nullptr;
                std::vector<std::string> addresses;
                const int error = getaddrinfo(host.c_str(), nullptr, &hints, &found);
                for (addrinfo* item = found; item; item = item->ai_next) {
                    char text[64] = {};
                    if (getnameinfo(item->ai_addr, static_cast<int>(item->ai_addrlen), text,
                                    sizeof text, nullptr, 0, NI_NUMERICHOST) == 0 &&
                        std::find(addresses.begin(), addresses.end(), text) == addresses.end())
                        addresses.push_back(text);
                }
                if (found)
                    freeaddrinfo(found);
                return std::pair(error, addresses);
            },
            limit);
        if (!answer)
            lookup.problem = NotFinished(limit);
        else if (answer->first)
            lookup.problem = Problem(static_cast<DWORD>(answer->first));
        else
            lookup.addresses = answer->second;
        return lookup;
    }

    ProxyChoice ChooseProxy(const std::string& url, const NetworkSettings& network,
                            std::chrono::milliseconds limit) override {
        if (!Road().problem.empty()) {
            ProxyChoice choice;
            choice.problem = Road().problem;
            return choice;
        }
        const std::string host = UriHost(url);
        const int port = UriPort(url).value_or(443);
        if (!network.ProxyPacUrl.empty()) {
            ProxyChoice choice =
                AutoProxy(url, false,
                          std::wstring(network.ProxyPacUrl.begin(), network.ProxyPacUrl.end()),
                          limit)
                    .value_or(ProxyChoice{});
            choice.source = ProxyChoice::Source::ForcedPac;
            return choice;
        }
        if (!network.ProxyServer.empty()) {
            ProxyChoice choice;
            choice.source = ProxyChoice::Source::ForcedServer;
            if (!Bypassed(host, port, network.BypassEntries()))
                choice.proxy = FirstProxy(Utf16ToUtf8(network.ProxyServer));
            return choice;
        }
        WINHTTP_CURRENT_USER_IE_PROXY_CONFIG user{};
        const bool read = Road().WinHttpGetIEProxyConfigForCurrentUser(&user);
        const std::string fixed = Narrow(user.lpszProxy);
        const std::string fixedBypass = Narrow(user.lpszProxyBypass);
        const bool detect = read && user.fAutoDetect;
        const std::wstring pac = read && user.lpszAutoConfigUrl ? user.lpszAutoConfigUrl : L"";
        GlobalFree(user.lpszProxy);
        GlobalFree(user.lpszProxyBypass);
        GlobalFree(user.lpszAutoConfigUrl);
        ProxyChoice choice;
        if (detect || !pac.empty()) {
            // As the runtime does: automatic resolution that finds nothing falls back to the
            // fixed proxy, or else to going directly.
            const std::optional<ProxyChoice> automatic = AutoProxy(url, detect, pac, limit);
            if (automatic && (!automatic->problem || fixed.empty()))
                return *automatic;
        }
        if (!fixed.empty() && !Bypassed(host, port, Split(fixedBypass)))
            choice.proxy = WithoutUserInfo(FirstProxy(fixed));
        return choice;
    }

    std::optional<std::string> ReachProxy(const std::string& proxy,
                                          std::chrono::milliseconds limit) override {
        // A SOCKS proxy's address has no port of its scheme's: 1080 is SOCKS's own.
        const std::string host = UriHost(proxy);
        const int port = UriPort(proxy).value_or(1080);
        const auto answer = WithinLimit<int>(
            [host, port] {
                addrinfo hints{};
                hints.ai_socktype = SOCK_STREAM;
                addrinfo* found = nullptr;
                if (const int error =
                        getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found))
                    return error;
                int error = WSAECONNREFUSED;
                for (addrinfo* item = found; item; item = item->ai_next) {
                    const SOCKET s = socket(item->ai_family, item->ai_socktype, item->ai_protocol);
                    if (s == INVALID_SOCKET)
                        continue;
                    const bool connected =
                        connect(s, item->ai_addr, static_cast<int>(item->ai_addrlen)) == 0;
                    error = connected ? 0 : WSAGetLastError();
                    closesocket(s);
                    if (connected)
                        break;
                }
                freeaddrinfo(found);
                return error;
            },
            limit);
        if (!answer)
            return NotFinished(limit);
        if (*answer)
            return Problem(static_cast<DWORD>(*answer));
        return std::nullopt;
    }

    TlsProbe ProbeTls(const std::string& host, int port, const std::string& proxy,
                      std::chrono::milliseconds limit) override {
        if (!Road().problem.empty()) {
            TlsProbe failed;
            failed.problem = Road().problem;
            return failed;
        }
        // WinHTTP's own time-outs bound each of its steps; the whole is bounded here too.
        const auto probe = WithinLimit<TlsProbe>(
            [host, port, proxy, limit] { return Handshake(host, port, proxy, limit); }, limit);
        if (probe)
            return *probe;
        TlsProbe late;
        late.problem = NotFinished(limit);
        return late;
    }

private:
    static TlsProbe Handshake(const std::string& host, int port, const std::string& proxy,
                              std::chrono::milliseconds limit) {
        TlsProbe probe;
        if (proxy.rfind("socks", 0) == 0) {
            probe.problem = "SOCKS vekil sunucusu üzerinden bu denetim yapılamıyor (WinHTTP)";
            return probe;
        }
        const std::wstring proxyName = Utf8ToWide(proxy);
        InternetHandle session{Road().WinHttpOpen(
            kAgent, proxy.empty() ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_NAMED_PROXY,
            proxy.empty() ? WINHTTP_NO_PROXY_NAME : proxyName.c_str(), WINHTTP_NO_PROXY_BYPASS, 0)};
        if (!session.handle) {
            probe.problem = Problem(GetLastError());
            return probe;
        }
        SetTimeouts(session.handle, limit);
        InternetHandle connection{Road().WinHttpConnect(session.handle, Utf8ToWide(host).c_str(),
                                                        static_cast<INTERNET_PORT>(port), 0)};
        InternetHandle request{connection.handle
                                   ? Road().WinHttpOpenRequest(connection.handle, L"HEAD", L"/",
                                                               nullptr, WINHTTP_NO_REFERER,
                                                               WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                               WINHTTP_FLAG_SECURE)
                                   : nullptr};
        // Every certificate is taken: the probe only looks, and reads the verdict itself.
        DWORD ignore = SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_DATE_INVALID |
                       SECURITY_FLAG_IGNORE_CERT_CN_INVALID | SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE;
        if (!request.handle ||
            !Road().WinHttpSetOption(request.handle, WINHTTP_OPTION_SECURITY_FLAGS, &ignore,
                                     sizeof ignore) ||
            !Road().WinHttpSendRequest(request.handle, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                       WINHTTP_NO_REQUEST_DATA, 0, 0, 0)) {
            probe.problem = Problem(GetLastError());
            return probe;
        }
        PCCERT_CONTEXT certificate = nullptr;
        DWORD size = sizeof certificate;
        if (!Road().WinHttpQueryOption(request.handle, WINHTTP_OPTION_SERVER_CERT_CONTEXT,
                                       &certificate, &size) ||
            !certificate) {
            // A proxy may answer the tunnel's request itself, asking for a password.
            DWORD status = 0;
            DWORD statusSize = sizeof status;
            if (Road().WinHttpReceiveResponse(request.handle, nullptr) &&
                Road().WinHttpQueryHeaders(
                    request.handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                    WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize, WINHTTP_NO_HEADER_INDEX) &&
                status == HTTP_STATUS_PROXY_AUTH_REQ)
                probe.problem = "vekil sunucu bir kullanıcı adı ve parola istiyor (tarayıcı sorar)";
            else
                probe.problem = "sunucu sertifika göstermedi";
            return probe;
        }
        probe.certificateDer.assign(reinterpret_cast<const char*>(certificate->pbCertEncoded),
                                    certificate->cbCertEncoded);
        probe.subject = Name(certificate->pCertInfo->Subject);
        probe.issuer = Name(certificate->pCertInfo->Issuer);
        probe.notBefore = Seconds(certificate->pCertInfo->NotBefore);
        probe.notAfter = Seconds(certificate->pCertInfo->NotAfter);
        Verify(certificate, host, probe);
        Road().CertFreeCertificateContext(certificate);
        return probe;
    }

    bool started_ = false;
};

} // namespace

std::unique_ptr<PortalRoad> SystemPortalRoad() {
    return std::make_unique<WindowsPortalRoad>();
}

} // namespace kolve
