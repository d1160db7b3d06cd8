// DemoPortal: the HTTPS routes of the stand-in portal. /Login/ClientNew checks a sign-in link
// and sets the session cookie; / shows whether the browser still sends that cookie. Every
// answer says Cache-Control: no-store, and one line per request goes to the log, without the
// query (it carries the sign-in payload).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <httplib.h>
#include <map>
#include <mutex>
#include <string>

#include "link/LinkConstants.h"

namespace kolve {

class DemoPortal {
public:
    DemoPortal(LinkConstants constants, std::function<void(const std::string&)> log);

    // Installs the routes, the headers and the request log on `server`.
    void Serve(httplib::Server& server);

private:
    void ClientNew(const httplib::Request& request, httplib::Response& response);
    void Home(const httplib::Request& request, httplib::Response& response);
    std::string NewSession(const std::u16string& customer);
    void ServeBehaviours(httplib::Server& server);
    static void Authenticated(const httplib::Request& request, httplib::Response& response);

    const LinkConstants constants_;
    std::function<void(const std::string&)> log_;
    std::mutex sessionsMutex_;                    // the server answers on several threads
    std::map<std::string, std::string> sessions_; // cookie value -> customer code
    std::atomic<uint64_t> keysLoads_{0};
    std::atomic<uint64_t> stopLoads_{0};
};

// The value of cookie `name` in a Cookie header, or empty.
std::string CookieValue(const std::string& cookieHeader, const std::string& name);

} // namespace kolve
