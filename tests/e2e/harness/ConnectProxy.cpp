// The tests' own CONNECT proxy.
#include "tests/e2e/harness/ConnectProxy.h"

#include <arpa/inet.h>
#include <chrono>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/text/Base64.h"

namespace kolve::test {
namespace {

// Loops because send may take only part of the text; MSG_NOSIGNAL turns a closed peer into a
// failed send instead of a SIGPIPE that would end the test.
bool SendAll(int socket, const std::string& text) {
    for (size_t sent = 0; sent < text.size();) {
        const ssize_t n = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// The request's head up to its blank line; empty when the client went before it.
std::string ReadHead(int socket) {
    std::string head;
    char c;
    // Reads one byte at a time so nothing after the blank line is consumed, as those bytes belong
    // to the tunnel; at 65536 bytes it stops and returns the head without its blank line.
    while (head.size() < 65536 && head.find("\r\n\r\n") == std::string::npos) {
        if (::recv(socket, &c, 1, 0) != 1)
            return {};
        head += c;
    }
    return head;
}

// The value of header `name` (given in lower case) in `head`, compared ignoring case.
std::string Header(const std::string& head, const std::string& name) {
    // Starts after the request line; for "Proxy-Authorization: Basic eHk=" the key is lowered to
    // "proxy-authorization" and the value "Basic eHk=" is returned without its leading spaces.
    size_t at = head.find("\r\n");
    while (at != std::string::npos && at + 2 < head.size()) {
        const size_t end = head.find("\r\n", at + 2);
        const std::string line = head.substr(at + 2, end - at - 2);
        const size_t colon = line.find(':');
        std::string key = line.substr(0, colon);
        for (char& k : key)
            k = static_cast<char>(std::tolower(static_cast<unsigned char>(k)));
        if (colon != std::string::npos && key == name)
            return line.substr(line.find_first_not_of(' ', colon + 1));
        at = end;
    }
    return {};
}

int ConnectTo(const std::string& host, const std::string& port) {
    addrinfo hints{};
    // IPv4 only, and only the first address found is tried.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0)
        return -1;
    const int target = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected = ::connect(target, found->ai_addr, found->ai_addrlen) == 0;
    ::freeaddrinfo(found);
    if (!connected) {
        ::close(target);
        return -1;
    }
    return target;
}

// Relays between the two until either side closes or `wake` is readable.
void Relay(int a, int b, int wake) {
    char buffer[16384];
    for (;;) {
        pollfd fds[3] = {{a, POLLIN, 0}, {b, POLLIN, 0}, {wake, POLLIN, 0}};
        // A readable wake pipe ends every relay; the destructor writes to it once and nothing
        // reads it, so it stays readable for all of them.
        if (::poll(fds, 3, -1) < 0 || fds[2].revents)
            return;
        for (int i = 0; i < 2; ++i) {
            if (!fds[i].revents)
                continue;
            const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            // Zero or an error from either side, or a failed forward, ends both directions at
            // once.
            if (n <= 0 || !SendAll(fds[1 - i].fd, std::string(buffer, static_cast<size_t>(n))))
                return;
        }
    }
}

} // namespace

// The expected Proxy-Authorization value is built once; an empty user means any CONNECT is
// accepted.
ConnectProxy::ConnectProxy(std::string user, std::string password) {
    if (!user.empty()) {
        const std::string pair = user + ":" + password;
        authorization_ = "Basic " + Base64Encode(pair);
    }
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 from the zeroed address lets the kernel choose a free one, which getsockname then
    // reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::pipe(wake_) != 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the test proxy cannot listen");
    port_ = ntohs(address.sin_port);
    // Started last, once the listener, pipe and port are ready.
    acceptor_ = std::thread([this] { Accept(); });
}

// Waking and joining the acceptor first stops new connections before the threads are joined;
// shutting down the clients then ends connections blocked reading their next request.
ConnectProxy::~ConnectProxy() {
    const char stop = 's';
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], &stop, 1);
    acceptor_.join();
    {
        // A connection waiting for its client's next request is woken too.
        std::lock_guard lock(mutex_);
        for (int client : clients_)
            ::shutdown(client, SHUT_RDWR);
    }
    for (std::thread& connection : connections_)
        connection.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string ConnectProxy::Log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

// Note notifies under the same mutex, so a line logged before the wait begins is still found by
// the predicate.
bool ConnectProxy::WaitForLog(const std::string& part, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return logged_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [&] { return log_.find(part) != std::string::npos; });
}

void ConnectProxy::Note(const std::string& line) {
    std::lock_guard lock(mutex_);
    log_ += line + "\n";
    logged_.notify_all();
}

void ConnectProxy::Accept() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || fds[1].revents)
            return;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // clients_ and connections_ are shared with the destructor and with the Serve threads,
        // which remove their client.
        std::lock_guard lock(mutex_);
        clients_.insert(client);
        connections_.emplace_back([this, client] { Serve(client); });
    }
}

void ConnectProxy::Serve(int client) {
    // One request after another on the connection, as a browser keeps it for its next try.
    for (std::string head; !(head = ReadHead(client)).empty();) {
        const std::string line = head.substr(0, head.find("\r\n"));
        const size_t space = line.find(' ');
        const std::string method = line.substr(0, space);
        // In "CONNECT example.org:443 HTTP/1.1" the target is what lies between the first two
        // spaces, "example.org:443".
        const std::string target = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
        // A 501 or a 407 keeps the connection open for the client's next request on it.
        if (method != "CONNECT") {
            Note(method + " " + target + " 501");
            SendAll(client, "HTTP/1.1 501 Not Implemented\r\nContent-Length: 0\r\n\r\n");
            continue;
        }
        if (!authorization_.empty() && Header(head, "proxy-authorization") != authorization_) {
            Note("CONNECT " + target + " 407");
            SendAll(client, "HTTP/1.1 407 Proxy Authentication Required\r\n"
                            "Proxy-Authenticate: Basic realm=\"Test proxy\"\r\n"
                            "Content-Length: 0\r\n\r\n");
            continue;
        }
        // The last colon splits host from port: "example.org" and "443".
        const size_t colon = target.rfind(':');
        const int upstream = ConnectTo(target.substr(0, colon), target.substr(colon + 1));
        if (upstream < 0) {
            Note("CONNECT " + target + " 502");
            SendAll(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
            // A 502 or the end of a tunnel ends the connection.
            break;
        }
        Note("CONNECT " + target + " 200");
        if (SendAll(client, "HTTP/1.1 200 Connection established\r\n\r\n"))
            Relay(client, upstream, wake_[0]);
        ::close(upstream);
        break;
    }
    // Removed under the lock before closing, so the destructor never shuts down a descriptor
    // already closed here.
    std::lock_guard lock(mutex_);
    clients_.erase(client);
    ::close(client);
}

} // namespace kolve::test
