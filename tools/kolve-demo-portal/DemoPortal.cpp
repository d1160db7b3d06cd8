// The demo portal's routes.
#include "tools/kolve-demo-portal/DemoPortal.h"

#include <cerrno>
#include <cstdlib>
#include <openssl/rand.h>

#include "platform/text/Utf.h"
#include "tools/kolve-demo-portal/BehaviourPages.h"
#include "tools/kolve-demo-portal/DemoPages.h"
#include "tools/kolve-demo-portal/SignInCheck.h"

namespace kolve {
namespace {

// Set by ClientNew and read back by Home; kPopupCookieName ties the pop-ups page to the pop-up it
// opens.
constexpr char kCookieName[] = "kolve_session";
constexpr char kPopupCookieName[] = "kolve_popup";
constexpr char kHtml[] = "text/html; charset=utf-8";
// The HTTP authentication page's user and password; a demo only.
constexpr char kDemoCredentials[] = "Basic ZGVtbzpkZW1v"; // demo:demo

// Returns nullopt for a missing parameter, kept apart from one that is present but empty, so
// SignInCheck sees the difference.
std::optional<std::string> Param(const httplib::Request& request, const char* name) {
    if (!request.has_param(name))
        return std::nullopt;
    return request.get_param_value(name);
}

// 16 random bytes become 32 lowercase hex digits, high nibble first, so 0x3C gives "3c". If
// OpenSSL cannot supply the bytes it throws, and no token is made.
std::string RandomToken() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("no random bytes for a session");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char b : bytes)
        token += {kHex[b >> 4], kHex[b & 0xF]};
    return token;
}

} // namespace

// Splits on ';', drops leading spaces and returns the value of the first pair that starts with
// name and '='. For "a=1; kolve_session=ab12" and "kolve_session", the second pair gives "ab12".
// The '=' keeps "kolve_session2=x" from matching. An absent cookie and an empty value both give
// "".
std::string CookieValue(const std::string& header, const std::string& name) {
    size_t at = 0;
    while (at < header.size()) {
        const size_t end = std::min(header.find(';', at), header.size());
        std::string pair = header.substr(at, end - at);
        pair.erase(0, pair.find_first_not_of(' '));
        if (pair.compare(0, name.size() + 1, name + "=") == 0)
            return pair.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

// Headers are checked first, so a request over both limits gets 431. "GET / HTTP/1.1" counts
// 3+1+8+4 = 16, and "Host: a" adds 4+1+4 = 9. A Content-Length that overflows sets ERANGE and is
// refused; one with no digits parses as 0 and passes.
std::optional<int> OversizeStatus(const httplib::Request& request, const RequestLimits& limits) {
    // As sent: "METHOD target version" CR LF, then "name: value" CR LF each.
    size_t headerBytes = request.method.size() + request.target.size() + request.version.size() + 4;
    for (const auto& [name, value] : request.headers)
        headerBytes += name.size() + value.size() + 4;
    if (headerBytes > limits.maxHeaderBytes)
        return 431;
    const std::string length = request.get_header_value("Content-Length");
    if (!length.empty()) {
        char* end = nullptr;
        errno = 0;
        const unsigned long long bytes = std::strtoull(length.c_str(), &end, 10);
        if (errno == ERANGE || bytes > limits.maxBodyBytes)
            return 413;
    }
    return std::nullopt;
}

// Keeps printable ASCII from '!' to '~' except '%'. The '%' is escaped too, so every "%XX" in the
// log stands for one escaped byte. "a b\n" becomes "a%20b%0A", so a path cannot start a new log
// line.
std::string EscapeForLog(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F && byte != '%')
            escaped += c;
        else
            escaped += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    }
    return escaped;
}

DemoPortal::DemoPortal(LinkConstants constants, DemoUsers users,
                       std::function<void(const std::string&)> log)
    : constants_(std::move(constants)), users_(std::move(users)), log_(std::move(log)) {}

// The pre-routing check runs before any route, and the logger sees every answer, refused ones
// included.
void DemoPortal::Serve(httplib::Server& server, const RequestLimits& limits,
                       std::function<void(bool keepOpen)> answered) {
    // Pages must never come from a browser's cache: tests reuse profiles across runs. Tests of
    // what a browser keeps on disk set another value in KOLVE_DEMO_CACHE_CONTROL.
    const char* cacheControl = std::getenv("KOLVE_DEMO_CACHE_CONTROL");
    server.set_default_headers({{"Cache-Control", cacheControl ? cacheControl : "no-store"}});
    // A body over the limit is refused when its Content-Length says so, before it is read;
    // the payload limit stops a chunked one.
    server.set_payload_max_length(limits.maxBodyBytes);
    // limits is captured by value, so the handler does not depend on the caller's object. An
    // oversized request gets its status, "Connection: close" and the matching page, and no route
    // runs.
    server.set_pre_routing_handler([limits](const httplib::Request& rq, httplib::Response& rs) {
        const std::optional<int> status = OversizeStatus(rq, limits);
        if (!status)
            return httplib::Server::HandlerResponse::Unhandled;
        rs.status = *status;
        rs.set_header("Connection", "close");
        rs.set_content(TooLargePage(*status), kHtml);
        return httplib::Server::HandlerResponse::Handled;
    });
    server.Get("/Login/ClientNew", [this](const auto& rq, auto& rs) { ClientNew(rq, rs); });
    server.Get("/", [this](const auto& rq, auto& rs) { Home(rq, rs); });
    ServeBehaviours(server);
    server.set_logger([this, answered = std::move(answered)](const httplib::Request& rq,
                                                             const httplib::Response& rs) {
        // request.path holds no query, but its percent-escapes are decoded.
        log_(EscapeForLog(rq.method) + " " + EscapeForLog(rq.path) + " " +
             std::to_string(rs.status));
        // keepOpen is false only for 413 and 431, the answers that also ask to close the
        // connection.
        answered(rs.status != 413 && rs.status != 431);
    });
}

void DemoPortal::ClientNew(const httplib::Request& request, httplib::Response& response) {
    const SignInCheck check =
        SignInCheck::Of(Param(request, "q"), Param(request, "xhash"), constants_);
    SignInVerdict verdict = check.Verdict;
    // An accepted check still fails when users_ does not accept its fields, and the refusal then
    // names UnknownUser. Any refusal answers 403 and sets no cookie.
    if (verdict == SignInVerdict::Accepted && !users_.Accepts(check.Fields))
        verdict = SignInVerdict::UnknownUser;
    if (verdict != SignInVerdict::Accepted) {
        response.status = 403;
        response.set_content(RefusedPage(verdict), kHtml);
        return;
    }
    // Each sign-in gets a new token, which the session store maps to the customer code that Home
    // later shows.
    const std::string token = NewSession(check.Fields.Customer);
    // Kept for 30 days, so that a profile that keeps its cookies still has it next run.
    response.set_header("Set-Cookie",
                        std::string(kCookieName) + "=" + token +
                            "; Max-Age=2592000; Path=/; Secure; HttpOnly; SameSite=Lax");
    response.set_content(SignedInPage(check.Fields), kHtml);
}

void DemoPortal::Home(const httplib::Request& request, httplib::Response& response) {
    const std::string token = CookieValue(request.get_header_value("Cookie"), kCookieName);
    std::optional<std::string> customer;
    // An empty token means no cookie or an empty value, and then no lookup is made. The lookup
    // holds sessionsMutex_ because NewSession writes the map for other requests.
    if (!token.empty()) {
        const std::lock_guard lock(sessionsMutex_);
        if (const auto found = sessions_.find(token); found != sessions_.end())
            customer = found->second;
    }
    response.set_content(HomePage(!token.empty(), customer), kHtml);
}

void DemoPortal::ServeBehaviours(httplib::Server& server) {
    server.Get("/demo", [](const httplib::Request& rq, httplib::Response& rs) {
        // The same server under the name "localhost", which its certificate is not trusted for.
        const std::string host = rq.get_header_value("Host");
        const std::string port =
            host.find(':') == std::string::npos ? "" : host.substr(host.find(':'));
        rs.set_content(BehaviourIndexPage("https://localhost" + port + "/"), kHtml);
    });
    server.Get("/demo/popups", [](const httplib::Request&, httplib::Response& rs) {
        // Eight hex digits of a fresh token per load, so the pop-up's title shows whether it
        // received this load's cookie.
        const std::string token = RandomToken().substr(0, 8);
        rs.set_header("Set-Cookie", std::string(kPopupCookieName) + "=" + token +
                                        "; Path=/; Secure; SameSite=Lax");
        rs.set_content(PopupsPage(token), kHtml);
    });
    server.Get("/demo/popup", [](const httplib::Request& rq, httplib::Response& rs) {
        rs.set_content(PopupPage(CookieValue(rq.get_header_value("Cookie"), kPopupCookieName)),
                       kHtml);
    });
    server.Get("/demo/downloads", [](const httplib::Request&, httplib::Response& rs) {
        rs.set_content(DownloadsPage(), kHtml);
    });
    server.Get(
        "/demo/download/kolve-report.bin", [](const httplib::Request&, httplib::Response& rs) {
            // attachment makes the browser save the body under that file name instead of showing
            // it.
            rs.set_header("Content-Disposition", "attachment; filename=\"kolve-report.bin\"");
            rs.set_content(DownloadBytes(), "application/octet-stream");
        });
    server.Get("/demo/download/raw", [](const httplib::Request&, httplib::Response& rs) {
        // The same 1024 bytes, sent with a type of the portal's own and no Content-Disposition.
        rs.set_content(DownloadBytes(), "application/x-kolve-demo");
    });
    server.Get("/demo/dialogs", [](const httplib::Request&, httplib::Response& rs) {
        rs.set_content(DialogsPage(), kHtml);
    });
    server.Get("/demo/auth", Authenticated);
    server.Get("/demo/print", [](const httplib::Request&, httplib::Response& rs) {
        rs.set_content(PrintPage(), kHtml);
    });
    server.Get("/demo/upload", [](const httplib::Request&, httplib::Response& rs) {
        rs.set_content(UploadPage(), kHtml);
    });
    server.Post("/demo/upload", [](const httplib::Request& rq, httplib::Response& rs) {
        // "file" is the input name on UploadPage's form.
        const httplib::MultipartFormData file = rq.get_file_value("file");
        rs.set_content(UploadedPage(file.filename, file.content.size()), kHtml);
    });
    server.Get("/demo/keys", [this](const httplib::Request& rq, httplib::Response& rs) {
        // part is "2" only for exactly part=2, and "1" otherwise, including when it is missing.
        // keysLoads_ is increased first, so the first load shows 1.
        const std::string part = Param(rq, "part") == std::optional<std::string>("2") ? "2" : "1";
        rs.set_content(KeysPage(++keysLoads_, part), kHtml);
    });
    server.Get("/demo/links", [](const httplib::Request&, httplib::Response& rs) {
        rs.set_content(LinksPage(), kHtml);
    });
    server.Get("/demo/permissions", [](const httplib::Request&, httplib::Response& rs) {
        rs.set_content(PermissionsPage(), kHtml);
    });
    server.Get("/demo/stop", [this](const httplib::Request&, httplib::Response& rs) {
        // Counted like the keys page: the first load shows 1.
        rs.set_content(StopPage(++stopLoads_), kHtml);
    });
}

void DemoPortal::Authenticated(const httplib::Request& request, httplib::Response& response) {
    // Any Authorization header other than the exact constant, or none at all, gets a 401 with a
    // Basic challenge, which makes the browser ask for a user and password.
    if (request.get_header_value("Authorization") != kDemoCredentials) {
        response.status = 401;
        response.set_header("WWW-Authenticate", "Basic realm=\"Kolve demo\"");
        response.set_content(AuthenticationRefusedPage(), kHtml);
        return;
    }
    // The user shown is fixed, not read from the header.
    response.set_content(AuthenticatedPage("demo"), kHtml);
}

std::string DemoPortal::NewSession(const std::u16string& customer) {
    // The token is drawn before the lock, so the random source is not called while sessionsMutex_
    // is held. Assigning by token replaces any entry already stored under it.
    std::string token = RandomToken();
    const std::lock_guard lock(sessionsMutex_);
    sessions_[token] = Utf16ToUtf8(customer);
    return token;
}

} // namespace kolve
