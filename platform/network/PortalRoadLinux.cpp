// The road to the portal on Linux, with GIO: its resolver, its proxy resolver (the system's,
// which follows GNOME's settings or the usual environment variables, as WebKitGTK does; or a
// simple one for a forced proxy server, as WebKitGTK's custom proxy settings build), its socket
// client (which opens the tunnel through the proxy) and its TLS backend (GnuTLS, with the
// system's trust store, as WebKitGTK verifies).
#include "platform/network/PortalRoad.h"

#include <condition_variable>
#include <gio/gio.h>
#include <mutex>
#include <thread>

#include "platform/text/Utf.h"

namespace kolve {
namespace {

// Cancels `cancellable` once `limit` has passed, unless it is gone first.
class StepLimit {
public:
    StepLimit(GCancellable* cancellable, std::chrono::milliseconds limit)
        : thread_([this, cancellable, limit] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, limit, [this] { return done_; })) {
                  expired_ = true;
                  g_cancellable_cancel(cancellable);
              }
          }) {}
    ~StepLimit() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }
    bool Expired() {
        std::lock_guard lock(mutex_);
        return expired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    bool expired_ = false;
    std::thread thread_; // last: it uses the members above
};

// A step with its cancellable and its limit.
struct Step {
    explicit Step(std::chrono::milliseconds limit)
        : cancellable(g_cancellable_new()), limit(cancellable, limit),
          seconds(limit.count() / 1000) {}
    ~Step() { g_object_unref(cancellable); }

    // `error` in Turkish, from its domain and code: GLib's own message is English and may name
    // the host, which the report never shows. Frees the error.
    std::string Problem(GError* error) {
        std::string text;
        if (limit.Expired())
            text = std::to_string(seconds) + " saniyede bitmedi";
        else if (error->domain == G_RESOLVER_ERROR)
            text = error->code == G_RESOLVER_ERROR_NOT_FOUND ? "ad bulunamadı"
                                                             : "ad sunucusundan yanıt alınamadı";
        else if (error->domain == G_TLS_ERROR)
            text = "TLS el sıkışması başarısız";
        else if (error->domain == G_IO_ERROR)
            switch (error->code) {
            case G_IO_ERROR_CONNECTION_REFUSED:
                text = "bağlantı reddedildi";
                break;
            case G_IO_ERROR_TIMED_OUT:
                text = "zaman aşımı";
                break;
            case G_IO_ERROR_HOST_UNREACHABLE:
            case G_IO_ERROR_NETWORK_UNREACHABLE:
                text = "ağda ulaşılamıyor";
                break;
            case G_IO_ERROR_PROXY_NEED_AUTH:
            case G_IO_ERROR_PROXY_AUTH_FAILED:
                text = "vekil sunucu bir kullanıcı adı ve parola istiyor (tarayıcı sorar)";
                break;
            case G_IO_ERROR_PROXY_FAILED:
            case G_IO_ERROR_PROXY_NOT_ALLOWED:
                text = "vekil sunucu portala bağlantıyı kurmadı";
                break;
            case G_IO_ERROR_CONNECTION_CLOSED:
                text = "karşı taraf bağlantıyı kapattı";
                break;
            default:
                text = "bağlantı kurulamadı (GIO hata kodu " + std::to_string(error->code) + ")";
            }
        else
            text = "bağlantı kurulamadı";
        g_error_free(error);
        return text;
    }

    GCancellable* cancellable;
    StepLimit limit;
    long long seconds;
};

std::chrono::sys_seconds Seconds(GDateTime* time) {
    const auto seconds = std::chrono::sys_seconds(std::chrono::seconds(g_date_time_to_unix(time)));
    g_date_time_unref(time);
    return seconds;
}

// The resolver for `network`: a simple one for a forced proxy server (every scheme through it,
// but for the bypass list), else the system's. A new reference.
GProxyResolver* Resolver(const NetworkSettings& network) {
    if (network.ProxyServer.empty())
        return G_PROXY_RESOLVER(g_object_ref(g_proxy_resolver_get_default()));
    const std::string server = network.ProxyServerUri();
    std::vector<std::string> bypass = network.BypassEntries();
    std::vector<gchar*> ignore;
    for (std::string& entry : bypass)
        ignore.push_back(entry.data());
    ignore.push_back(nullptr);
    return g_simple_proxy_resolver_new(server.c_str(), ignore.data());
}

gboolean AcceptAnyCertificate(GTlsConnection*, GTlsCertificate*, GTlsCertificateFlags, gpointer) {
    return TRUE; // the errors are read afterwards; the probe only looks
}

class GioPortalRoad final : public PortalRoad {
public:
    HostLookup LookUp(const std::string& host, std::chrono::milliseconds limit) override {
        Step step(limit);
        GError* error = nullptr;
        GList* found = g_resolver_lookup_by_name(g_resolver_get_default(), host.c_str(),
                                                 step.cancellable, &error);
        HostLookup lookup;
        if (!found) {
            lookup.problem = step.Problem(error);
            return lookup;
        }
        for (GList* item = found; item; item = item->next) {
            gchar* text = g_inet_address_to_string(G_INET_ADDRESS(item->data));
            lookup.addresses.push_back(text);
            g_free(text);
        }
        g_resolver_free_addresses(found);
        return lookup;
    }

    ProxyChoice ChooseProxy(const std::string& url, const NetworkSettings& network,
                            std::chrono::milliseconds limit) override {
        ProxyChoice choice;
        if (!network.ProxyPacUrl.empty()) {
            choice.source = ProxyChoice::Source::ForcedPac;
            choice.problem = "portal.ini'deki PAC dosyası bu sistemde zorla uygulanamıyor "
                             "(WebKitGTK); PAC dosyası sistemin vekil sunucu ayarına yazılmalı";
            return choice;
        }
        choice.source = network.ProxyServer.empty() ? ProxyChoice::Source::System
                                                    : ProxyChoice::Source::ForcedServer;
        GProxyResolver* resolver = Resolver(network);
        Step step(limit);
        GError* error = nullptr;
        gchar** proxies = g_proxy_resolver_lookup(resolver, url.c_str(), step.cancellable, &error);
        g_object_unref(resolver);
        if (!proxies) {
            choice.problem = step.Problem(error);
            return choice;
        }
        // The first that is tried; "direct://" is no proxy.
        if (proxies[0] && std::string(proxies[0]) != "direct://")
            choice.proxy = WithoutUserInfo(proxies[0]);
        g_strfreev(proxies);
        return choice;
    }

    std::optional<std::string> ReachProxy(const std::string& proxy,
                                          std::chrono::milliseconds limit) override {
        GSocketClient* client = g_socket_client_new();
        g_socket_client_set_enable_proxy(client, FALSE);
        Step step(limit);
        GError* error = nullptr;
        GSocketConnection* connection =
            g_socket_client_connect_to_uri(client, proxy.c_str(), 0, step.cancellable, &error);
        g_object_unref(client);
        if (!connection)
            return step.Problem(error);
        g_object_unref(connection);
        return std::nullopt;
    }

    TlsProbe ProbeTls(const std::string& host, int port, const std::string& proxy,
                      std::chrono::milliseconds limit) override {
        TlsProbe probe;
        GSocketClient* client = g_socket_client_new();
        GProxyResolver* resolver =
            proxy.empty() ? nullptr : g_simple_proxy_resolver_new(proxy.c_str(), nullptr);
        if (resolver)
            g_socket_client_set_proxy_resolver(client, resolver);
        else
            g_socket_client_set_enable_proxy(client, FALSE);
        Step step(limit);
        GError* error = nullptr;
        GSocketConnection* connection = g_socket_client_connect_to_host(
            client, host.c_str(), static_cast<guint16>(port), step.cancellable, &error);
        g_object_unref(client);
        if (resolver)
            g_object_unref(resolver);
        if (!connection) {
            probe.problem = step.Problem(error);
            return probe;
        }
        GSocketConnectable* identity =
            g_network_address_new(host.c_str(), static_cast<guint16>(port));
        GIOStream* tls = g_tls_client_connection_new(G_IO_STREAM(connection), identity, &error);
        g_object_unref(identity);
        if (!tls) {
            g_object_unref(connection);
            probe.problem = step.Problem(error);
            return probe;
        }
        g_signal_connect(tls, "accept-certificate", G_CALLBACK(AcceptAnyCertificate), nullptr);
        if (!g_tls_connection_handshake(G_TLS_CONNECTION(tls), step.cancellable, &error)) {
            probe.problem = step.Problem(error);
        } else if (GTlsCertificate* certificate =
                       g_tls_connection_get_peer_certificate(G_TLS_CONNECTION(tls))) {
            Read(certificate, g_tls_connection_get_peer_certificate_errors(G_TLS_CONNECTION(tls)),
                 probe);
        } else {
            probe.problem = "sunucu sertifika göstermedi";
        }
        g_io_stream_close(tls, nullptr, nullptr);
        g_object_unref(tls);
        g_object_unref(connection);
        return probe;
    }

private:
    static void Read(GTlsCertificate* certificate, GTlsCertificateFlags errors, TlsProbe& probe) {
        GByteArray* der = nullptr;
        g_object_get(certificate, "certificate", &der, nullptr);
        if (der) {
            probe.certificateDer.assign(reinterpret_cast<const char*>(der->data), der->len);
            g_byte_array_unref(der);
        }
        for (auto [text, field] :
             {std::pair{g_tls_certificate_get_subject_name(certificate), &probe.subject},
              std::pair{g_tls_certificate_get_issuer_name(certificate), &probe.issuer}}) {
            *field = text ? text : "";
            g_free(text);
        }
        if (GDateTime* from = g_tls_certificate_get_not_valid_before(certificate))
            probe.notBefore = Seconds(from);
        if (GDateTime* until = g_tls_certificate_get_not_valid_after(certificate))
            probe.notAfter = Seconds(until);
        probe.unknownIssuer = errors & G_TLS_CERTIFICATE_UNKNOWN_CA;
        probe.wrongHost = errors & G_TLS_CERTIFICATE_BAD_IDENTITY;
        probe.outsideValidity =
            errors & (G_TLS_CERTIFICATE_NOT_ACTIVATED | G_TLS_CERTIFICATE_EXPIRED);
        probe.otherFault =
            errors & ~(G_TLS_CERTIFICATE_UNKNOWN_CA | G_TLS_CERTIFICATE_BAD_IDENTITY |
                       G_TLS_CERTIFICATE_NOT_ACTIVATED | G_TLS_CERTIFICATE_EXPIRED);
    }
};

} // namespace

std::unique_ptr<PortalRoad> SystemPortalRoad() {
    return std::make_unique<GioPortalRoad>();
}

} // namespace kolve
