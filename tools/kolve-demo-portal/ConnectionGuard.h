// ConnectionGuard: keeps slow, idle and oversized connections from holding the demo portal.
// It follows every TLS connection of one SSL_CTX from the start of its handshake to its end:
// a connection must bring each request within `requestDeadline` (counted from its start, then
// from each answer) and may send at most `maxRequestBytes` between two answers; past either
// limit its socket is shut down and reset, which ends the connection's thread. After an answer
// that refuses the request, the connection gets a FIN and no new deadline. OpenSSL's callbacks say
// when a connection starts (handshake start, with its socket), how much it sends (each record
// header read) and when it ends (the SSL object freed, before the server closes the socket).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <openssl/ssl.h>
#include <thread>

namespace kolve {

class ConnectionGuard {
public:
    struct Limits {
        std::chrono::steady_clock::duration requestDeadline;
        size_t maxRequestBytes;
    };

    explicit ConnectionGuard(Limits limits);
    ~ConnectionGuard();
    ConnectionGuard(const ConnectionGuard&) = delete;
    ConnectionGuard& operator=(const ConnectionGuard&) = delete;

    // Follows the connections of `context` from now on.
    void Watch(SSL_CTX& context);

    // Called on a connection's own thread once an answer is written: the next request gets a
    // new deadline and byte budget, or, with `keepOpen` false, the connection ends.
    void Answered(bool keepOpen);

private:
    struct Connection {
        std::chrono::steady_clock::time_point deadline;
        size_t bytes = 0;
        bool closing = false; // its last answer is sent; nothing more is answered
        bool reset = false;
    };

    enum class Ending { AfterAnswer, Reset };

    static void OnInfo(const SSL* ssl, int where, int ret);
    static void OnMessage(int writing, int version, int contentType, const void* data,
                          size_t length, SSL* ssl, void* guard);
    static void OnFree(void* parent, void* ptr, CRYPTO_EX_DATA* data, int index, long argl,
                       void* guard);

    void Begin(SSL* ssl);
    void Received(int socket, size_t bytes);
    void End(int socket);
    void Cut(int socket, Connection& connection, Ending ending);
    void CutLateConnections();

    const Limits limits_;
    int exIndex_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<int, Connection> connections_; // by socket
    std::thread watchdog_;
};

} // namespace kolve
