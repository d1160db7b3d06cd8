// DemoPortal: the HTTPS routes of the stand-in portal. /Login/ClientNew checks a sign-in link
// and its user and sets the session cookie; / shows whether the browser still sends that
// cookie. Every answer says Cache-Control: no-store, and one line per request goes to the log,
// without the query (it carries the sign-in payload) and with its path escaped. A request
// whose headers or body are over the limits is answered 431 or 413 before its body is read.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <httplib.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "link/LinkConstants.h"
#include "tools/kolve-demo-portal/DemoUsers.h"

namespace kolve {

struct RequestLimits {
    size_t maxHeaderBytes; // the request line and headers
    size_t maxBodyBytes;
};

class DemoPortal {
public:
    DemoPortal(LinkConstants constants, DemoUsers users,
               std::function<void(const std::string&)> log);

    // Installs the routes, the headers, the request limits and the request log on `server`.
    // `answered` is told after each answer, on the connection's thread, whether the
    // connection may stay open (not after an oversized request, whose rest is never read).
    void Serve(httplib::Server& server, const RequestLimits& limits,
               std::function<void(bool keepOpen)> answered);

private:
    void ClientNew(const httplib::Request& request, httplib::Response& response);
    void Home(const httplib::Request& request, httplib::Response& response);
    std::string NewSession(const std::u16string& customer);
    void ServeBehaviours(httplib::Server& server);
    static void Authenticated(const httplib::Request& request, httplib::Response& response);

    const LinkConstants constants_;
    const DemoUsers users_;
    std::function<void(const std::string&)> log_;
    std::mutex sessionsMutex_;                    // the server answers on several threads
    std::map<std::string, std::string> sessions_; // cookie value -> customer code
    std::atomic<uint64_t> keysLoads_{0};
    std::atomic<uint64_t> stopLoads_{0};
};

// 431 for a request whose request line and headers are over the limit, 413 for one whose
// Content-Length is; nullopt for one within them.
std::optional<int> OversizeStatus(const httplib::Request& request, const RequestLimits& limits);

// `text` for a log line: printable ASCII other than "%" as it is, every other byte "%XX", so
// that no request can start a line of its own or pass for another field.
std::string EscapeForLog(std::string_view text);

// The value of cookie `name` in a Cookie header, or empty.
std::string CookieValue(const std::string& cookieHeader, const std::string& name);

} // namespace kolve
