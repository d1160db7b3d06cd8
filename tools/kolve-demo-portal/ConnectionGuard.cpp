// Following the demo portal's connections and ending the late and oversized ones.
#include "tools/kolve-demo-portal/ConnectionGuard.h"

#include <cstdint>
#include <stdexcept>
#include <sys/socket.h>

namespace kolve {
namespace {

// The socket of the connection this thread serves (the server gives each connection a thread
// of its own), or -1.
thread_local int tCurrentSocket = -1;

constexpr auto kWatchInterval = std::chrono::milliseconds(200);

// A TLS record header: type, version (2 bytes), length (2 bytes).
constexpr size_t kRecordHeaderSize = 5;

} // namespace

ConnectionGuard::ConnectionGuard(Limits limits) : limits_(limits) {
    // The index's free callback learns of each SSL object's end; the stored value is the
    // socket plus one, so that "not followed" (no value) stays apart from socket 0.
    exIndex_ = SSL_get_ex_new_index(0, this, nullptr, nullptr, &ConnectionGuard::OnFree);
    if (exIndex_ < 0)
        throw std::runtime_error("no OpenSSL data index for the connection guard");
    watchdog_ = std::thread([this] { CutLateConnections(); });
}

ConnectionGuard::~ConnectionGuard() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
}

void ConnectionGuard::Watch(SSL_CTX& context) {
    SSL_CTX_set_app_data(&context, this);
    SSL_CTX_set_info_callback(&context, &ConnectionGuard::OnInfo);
    SSL_CTX_set_msg_callback(&context, &ConnectionGuard::OnMessage);
    SSL_CTX_set_msg_callback_arg(&context, this);
}

void ConnectionGuard::OnInfo(const SSL* ssl, int where, int) {
    if ((where & SSL_CB_HANDSHAKE_START) == 0)
        return;
    auto* guard = static_cast<ConnectionGuard*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
    if (guard)
        guard->Begin(const_cast<SSL*>(ssl));
}

void ConnectionGuard::OnMessage(int writing, int, int contentType, const void* data, size_t length,
                                SSL* ssl, void* guard) {
    if (writing || contentType != SSL3_RT_HEADER || length < kRecordHeaderSize)
        return;
    const auto* header = static_cast<const unsigned char*>(data);
    const size_t recordLength = (size_t{header[3]} << 8) | header[4];
    static_cast<ConnectionGuard*>(guard)->Received(SSL_get_fd(ssl), recordLength);
}

void ConnectionGuard::OnFree(void*, void* ptr, CRYPTO_EX_DATA*, int, long, void* guard) {
    if (ptr)
        static_cast<ConnectionGuard*>(guard)->End(
            static_cast<int>(reinterpret_cast<intptr_t>(ptr) - 1));
}

void ConnectionGuard::Begin(SSL* ssl) {
    if (SSL_get_ex_data(ssl, exIndex_))
        return; // a renegotiation: the connection is followed already
    const int socket = SSL_get_fd(ssl);
    if (socket < 0)
        return;
    {
        const std::lock_guard lock(mutex_);
        connections_[socket] = {std::chrono::steady_clock::now() + limits_.requestDeadline};
    }
    SSL_set_ex_data(ssl, exIndex_, reinterpret_cast<void*>(intptr_t{socket} + 1));
    tCurrentSocket = socket;
}

void ConnectionGuard::Received(int socket, size_t bytes) {
    const std::lock_guard lock(mutex_);
    const auto found = connections_.find(socket);
    if (found == connections_.end())
        return;
    found->second.bytes += bytes;
    if (found->second.bytes > limits_.maxRequestBytes)
        Cut(socket, found->second, Ending::Reset);
}

void ConnectionGuard::Answered(bool keepOpen) {
    const std::lock_guard lock(mutex_);
    const auto found = connections_.find(tCurrentSocket);
    if (found == connections_.end() || found->second.closing)
        return; // a closing connection gets no new deadline or budget
    if (!keepOpen) {
        // The answer is on its way: a FIN after it, so that the client can read it.
        Cut(tCurrentSocket, found->second, Ending::AfterAnswer);
        return;
    }
    found->second.deadline = std::chrono::steady_clock::now() + limits_.requestDeadline;
    found->second.bytes = 0;
}

void ConnectionGuard::End(int socket) {
    const std::lock_guard lock(mutex_);
    connections_.erase(socket);
    if (tCurrentSocket == socket)
        tCurrentSocket = -1;
}

void ConnectionGuard::Cut(int socket, Connection& connection, Ending ending) {
    // The socket stays open (its own thread closes it), so the number cannot have been reused.
    if (connection.reset)
        return;
    if (ending == Ending::AfterAnswer) {
        // A FIN after the answer, so that the client can read it; what the client still sends
        // is read against the same deadline and byte budget, and the close that follows
        // resets the connection.
        ::shutdown(socket, SHUT_WR);
        connection.closing = true;
        return;
    }
    // Closed with a reset rather than a FIN, so that a client still sending learns at once
    // instead of after the system gives up on the unread data.
    const linger reset{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::shutdown(socket, SHUT_RDWR);
    connection.reset = true;
}

void ConnectionGuard::CutLateConnections() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kWatchInterval, [this] { return stopping_; })) {
        const auto now = std::chrono::steady_clock::now();
        for (auto& [socket, connection] : connections_)
            if (now > connection.deadline)
                Cut(socket, connection, Ending::Reset);
    }
}

} // namespace kolve
