// ConnectProxy: a small HTTP proxy of the tests' own on the loopback address, as a company's
// proxy is met by a browser going to an https:// address: it takes CONNECT host:port, opens the
// tunnel and relays both ways. Each request is one line of its log ("CONNECT host:port 200"),
// so that a test sees whether and where a program went through it. It can ask for a user name
// and password (407 with a Basic challenge), as an authenticating proxy does; anything but
// CONNECT is answered 501.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kolve::test {

class ConnectProxy {
public:
    // Listens on 127.0.0.1 at a free port. With `user` given, a CONNECT without the Basic
    // credentials user:password is answered 407.
    explicit ConnectProxy(std::string user = {}, std::string password = {});
    ~ConnectProxy();
    ConnectProxy(const ConnectProxy&) = delete;
    ConnectProxy& operator=(const ConnectProxy&) = delete;

    int Port() const { return port_; }
    // "127.0.0.1:<port>".
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    // The requests so far, one line each: "CONNECT host:port status".
    std::string Log() const;
    // Waits until the log holds `part`, for at most `timeoutMs`; whether it does.
    bool WaitForLog(const std::string& part, int timeoutMs) const;

private:
    void Accept();
    void Serve(int client);
    void Note(const std::string& line);

    std::string authorization_; // the Proxy-Authorization value required; empty: none
    int listener_ = -1;
    int wake_[2] = {-1, -1}; // written to when the proxy stops
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable logged_;
    std::string log_;
    std::set<int> clients_; // the connections open now
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

} // namespace kolve::test
