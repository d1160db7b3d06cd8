// The demo portal as a running server, spoken to over raw TLS: idle and slow connections do
// not keep good requests waiting and are ended, oversized requests are refused without being
// read whole, the request log cannot be given forged lines, and only its users sign in.
#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "tests/e2e/harness/DemoPortalServer.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

// One bound serves every wait here: the socket receive timeout, poll, the slow-client loop and the
// wait for the log.
constexpr auto kGenerousWait = std::chrono::seconds(90);

// The port is whatever follows the first colon of Host().
int Port(const DemoPortalServer& portal) {
    return std::stoi(portal.Host().substr(portal.Host().find(':') + 1));
}

// A plain TCP connection to the portal's port, or -1.
int Connect(int port) {
    // If socket fails, fd is -1, connect is skipped and -1 comes back.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the server has closed `fd` (it reads as ended or reset) within `wait`.
bool ClosedByServer(int fd, std::chrono::seconds wait) {
    // poll reports readable both for data and for an end or reset. recv then tells them apart: 0
    // means an orderly close, -1 a reset, and 1 a byte the server sent while keeping the
    // connection open. A poll timeout or error counts as not closed.
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(wait.count() * 1000)) <= 0)
        return false;
    char byte;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

// A TLS connection to the portal carrying raw HTTP bytes; the certificate is not checked.
class TlsConnection {
public:
    explicit TlsConnection(int port)
        : context_(SSL_CTX_new(TLS_client_method())), socket_(Connect(port)) {
        ssl_ = SSL_new(context_);
        SSL_set_fd(ssl_, socket_);
        // The receive timeout is set before the handshake, so a silent server cannot hold
        // SSL_connect or SSL_read past kGenerousWait.
        timeval timeout{static_cast<time_t>(kGenerousWait.count()), 0};
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        // A failed Connect leaves socket_ at -1, and connected_ stays false without any handshake
        // attempt.
        connected_ = socket_ >= 0 && SSL_connect(ssl_) == 1;
    }
    ~TlsConnection() {
        // The SSL object is freed before the context it was made from.
        SSL_free(ssl_);
        SSL_CTX_free(context_);
        if (socket_ >= 0)
            ::close(socket_);
    }
    TlsConnection(const TlsConnection&) = delete;
    TlsConnection& operator=(const TlsConnection&) = delete;

    bool Connected() const { return connected_; }

    void GiveUpSendingAfter(std::chrono::seconds wait) {
        // With a send timeout, a blocked write fails and Send reports false. This is how a server
        // that has stopped reading shows up.
        timeval timeout{static_cast<time_t>(wait.count()), 0};
        ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    }

    // False once the server has ended the connection.
    bool Send(const std::string& bytes) {
        // Partial writes are off by default, so SSL_write either writes everything or fails.
        // Anything short of the full size therefore means the connection is over.
        return SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) ==
               static_cast<int>(bytes.size());
    }

    // Everything the server sends until it closes the connection (or the generous wait).
    std::string ReadToEnd() {
        std::string all;
        char buffer[4096];
        // The loop stops on close, on error, or when the receive timeout fires.
        for (int got; (got = SSL_read(ssl_, buffer, sizeof buffer)) > 0;)
            all.append(buffer, static_cast<size_t>(got));
        return all;
    }

private:
    SSL_CTX* context_;
    int socket_;
    SSL* ssl_ = nullptr;
    bool connected_ = false;
};

std::string Get(const std::string& target) {
    // Connection: close makes the server end the connection after its answer, which is the end
    // ReadToEnd waits for.
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

class DemoPortalServerTest : public ::testing::Test {
protected:
    // Otherwise, writing to a connection the server has closed raises SIGPIPE and ends the test
    // process. With the signal ignored, the write just fails and Send returns false.
    void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }

    // The answer to one request on a connection of its own.
    std::string Ask(const std::string& request) {
        // EXPECT is used instead of ASSERT, so a failed connect or send still returns whatever was
        // read.
        TlsConnection connection(Port(portal));
        EXPECT_TRUE(connection.Connected());
        EXPECT_TRUE(connection.Send(request));
        return connection.ReadToEnd();
    }

    // dir is declared before portal, so the folder exists when the portal starts and is removed
    // only after the portal is destroyed.
    TempDir dir;
    DemoPortalServer portal{dir / "portal"};
};

TEST_F(DemoPortalServerTest, IdleConnectionsKeepNoGoodRequestWaitingAndAreEnded) {
    std::vector<int> idle;
    // These are plain TCP connections with no TLS handshake and no bytes sent. Two hundred of them
    // occupy the server before the real request arrives.
    for (int i = 0; i < 200; ++i)
        idle.push_back(Connect(Port(portal)));
    ASSERT_EQ(std::count(idle.begin(), idle.end(), -1), 0);

    const std::string answer = Ask(Get("/"));
    // rfind with position 0 checks that the answer starts with the status line.
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;

    for (const int fd : idle) {
        EXPECT_TRUE(ClosedByServer(fd, kGenerousWait)) << "an idle connection was kept";
        ::close(fd);
    }
}

TEST_F(DemoPortalServerTest, AClientThatSendsItsRequestTooSlowlyIsCutOff) {
    // A header line a second keeps every single read within its timeout; only the
    // connection's own deadline ends it.
    TlsConnection slow(Port(portal));
    ASSERT_TRUE(slow.Connected());
    ASSERT_TRUE(slow.Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    // The loop sends at most kGenerousWait.count() lines, one a second. A failed Send means the
    // server has cut the connection.
    bool cut = false;
    for (int line = 0; line < kGenerousWait.count() && !cut; ++line) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        cut = !slow.Send("X-Slow-" + std::to_string(line) + ": 1\r\n");
    }
    EXPECT_TRUE(cut);
    // A fresh request after the cut shows the portal is still serving.
    EXPECT_EQ(Ask(Get("/")).rfind("HTTP/1.1 200", 0), 0u) << "the portal still serves";
}

TEST_F(DemoPortalServerTest, OversizedRequestsAreRefusedWithTheirStatus) {
    std::string manyHeaders = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    // Forty lines of 1000 filler bytes put the headers just over 40 KB.
    for (int i = 0; i < 40; ++i)
        manyHeaders += "X-Fill-" + std::to_string(i) + ": " + std::string(1000, 'a') + "\r\n";
    struct Case {
        const char* name;
        std::string request;
        std::string status;
    };
    // The announced body of 268435456 bytes is never sent, so the status has to come from the
    // headers alone. The 23-digit length does not fit in a 64-bit integer.
    const Case cases[] = {
        {"40 KB of headers", manyHeaders + "\r\n", "HTTP/1.1 431"},
        {"a 256 MB body announced",
         "POST /demo/upload HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 268435456\r\n"
         "Content-Type: application/octet-stream\r\n\r\n",
         "HTTP/1.1 413"},
        {"a body length beyond any number",
         "POST /demo/upload HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Length: 99999999999999999999999\r\n\r\n",
         "HTTP/1.1 413"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answer = Ask(c.request);
        EXPECT_EQ(answer.rfind(c.status, 0), 0u) << answer.substr(0, 200);
    }
}

TEST_F(DemoPortalServerTest, AnEndlessRequestIsCutOffLongBeforeItEnds) {
    // 256 MB is offered, and the server must stop the client before 64 MB, a quarter of it.
    constexpr size_t kOffered = 256u << 20;
    constexpr size_t kCutBefore = 64u << 20;
    const std::string chunk(64 * 1024, 'x');
    std::string headerLines;
    // Each line is 1010 bytes, and lines are added until the total reaches the chunk's 65536
    // bytes: 65 lines, 65650 bytes. The second case never sends the blank line that ends the
    // headers.
    while (headerLines.size() < chunk.size())
        headerLines += "X-Fill: " + std::string(1000, 'h') + "\r\n";
    struct Case {
        const char* name;
        std::string opening; // then `more` over and over
        std::string more;
    };
    const Case cases[] = {
        {"a 256 MB upload",
         "POST /demo/upload HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 268435456\r\n"
         "Content-Type: application/octet-stream\r\n\r\n",
         chunk},
        {"headers without end", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n", headerLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TlsConnection connection(Port(portal));
        ASSERT_TRUE(connection.Connected());
        ASSERT_TRUE(connection.Send(c.opening));
        // After a 413 the portal reads no more: a send that stays blocked counts as the end.
        connection.GiveUpSendingAfter(std::chrono::seconds(20));
        size_t sent = 0;
        // Sending stops once a write fails, whether the connection was closed, reset, or stuck for
        // 20 seconds.
        while (sent < kOffered && connection.Send(c.more))
            sent += c.more.size();
        EXPECT_LT(sent, kCutBefore);
    }
}

TEST_F(DemoPortalServerTest, ALineBreakInAPathCannotForgeALogLine) {
    // The line break is percent-encoded in the path. Were it decoded into the log, it would start
    // a line of its own reading GET /forged.
    Ask(Get("/a%0D%0AGET%20/forged%20200"));
    Ask(Get("/%25%0A%1B%5B31m"));
    // The log is written apart from the answer, so the test waits until the second request's %1B
    // shows up.
    EXPECT_TRUE(
        WaitUntil([&] { return portal.Log().find("%1B") != std::string::npos; }, kGenerousWait));
    const std::string log = portal.Log();
    EXPECT_NE(log.find("\nGET /a%0D%0AGET%20/forged%20200 404\n"), std::string::npos) << log;
    // %5B appears in the log as '[', while %25, %0A and %1B stay encoded, so no control byte
    // reaches the log.
    EXPECT_NE(log.find("\nGET /%25%0A%1B[31m 404\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("\nGET /forged"), std::string::npos) << log;
    EXPECT_EQ(log.find('\r'), std::string::npos) << log;
    EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
}

TEST_F(DemoPortalServerTest, OnlyTheUsersOfItsSettingsSignInAndAWrongPasswordIsRefused) {
    std::filesystem::create_directories(dir / "app");
    // The portal's settings are copied into an app folder, so MakeLink builds its sign-in links
    // against them.
    WriteFile(dir / "app" / "portal.ini", portal.PortalIni());
    struct Case {
        std::string customer, user, password;
        std::string status;
    };
    // A customer code padded with blanks and a non-ASCII password must still sign in. A wrong
    // password, an unknown user or another customer code must get 403.
    const Case cases[] = {
        {"ACME-42", "U1", "secret", "HTTP/1.1 200"},
        {" C1001 ", "ahmet", "Şifre 123", "HTTP/1.1 200"},
        {"ACME-42", "U1", "wrong", "HTTP/1.1 403"},
        {"ACME-42", "U2", "secret", "HTTP/1.1 403"},
        {"ACME-43", "U1", "secret", "HTTP/1.1 403"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customer + "/" + c.user + "/" + c.password);
        const std::string link = MakeLink(dir / "app", c.customer, c.user, c.password);
        // Only the part of the link from "/Login/" on is sent as the request target.
        const std::string answer = Ask(Get(link.substr(link.find("/Login/"))));
        EXPECT_EQ(answer.rfind(c.status, 0), 0u) << answer.substr(0, 200);
        // A refusal must carry the portal's error text, and a sign-in must carry its signed-in
        // heading.
        if (c.status == "HTTP/1.1 403")
            EXPECT_NE(answer.find("Müşteri kodu, kullanıcı kodu veya şifre hatalı."),
                      std::string::npos)
                << answer;
        else
            EXPECT_NE(answer.find("<h1>Giriş yapıldı</h1>"), std::string::npos) << answer;
    }
}

} // namespace
} // namespace kolve::test
