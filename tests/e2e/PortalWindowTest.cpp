// The portal window for real: GTK and WebKitGTK under a private Xvfb display with openbox,
// against kolve-demo-portal, opening links that kolve-link makes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <regex>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/e2e/harness/PortalWindowFixture.h"
#include "tests/e2e/harness/ProgramWindows.h"

namespace kolve::test {
namespace {

class PortalWindowEndToEnd : public PortalWindowFixture {
protected:
    std::unique_ptr<ChildProcess> Open(const std::string& link, const std::string& logName) {
        return StartPortalWindow(link, logName);
    }

    std::string WaitForTitle(ChildProcess& window, const std::string& title) {
        return ExpectWindow(display, "^" + RegexQuote(title) + "$", window);
    }

    // alt+F4, as a user closes it; the process must end by itself with 0.
    void CloseAndExpectCleanExit(ChildProcess& window, const std::string& id) {
        CloseAndExpectExitZero(display, id, window);
    }
};

TEST_F(PortalWindowEndToEnd, OpensTheLinkMaximisedAndKeepsTheCookieForTheNextRun) {
    const std::string link = MakeLink(app, "ACME-42", "U1", "secret");
    const auto first = Open(link, "first");
    const std::string id = WaitForTitle(*first, "Kolve Q7RN - Kolve Portal - ACME-42");
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(WaitUntil([&] { return display.IsMaximized(id); }, std::chrono::seconds(30)));
    EXPECT_NE(portal.Log().find("GET /Login/ClientNew 200"), std::string::npos) << portal.Log();
    // A taskbar entry of its own: owned by no other window and not skipped by the taskbar.
    EXPECT_NE(display.Run("xprop", {"-id", id, "WM_TRANSIENT_FOR"}).find("not found"),
              std::string::npos);
    EXPECT_EQ(display.Run("xprop", {"-id", id, "_NET_WM_STATE"}).find("SKIP_TASKBAR"),
              std::string::npos);
    // The signed-in page draws text on a coloured background: far more colours than a blank
    // window has. The first picture after maximising may come before the page is redrawn.
    EXPECT_TRUE(WaitUntil([&] { return display.Screenshot(id, dir / "signed-in.png") > 16; },
                          std::chrono::seconds(30)));
    CloseAndExpectCleanExit(*first, id);

    const auto second = Open("https://" + portal.Host() + "/", "second");
    const std::string again = WaitForTitle(*second, "Kolve Q7RN - Kolve Portal - session: present");
    ASSERT_FALSE(again.empty());
    EXPECT_NE(portal.Log().find("GET / 200"), std::string::npos) << portal.Log();
    CloseAndExpectCleanExit(*second, again);
}

TEST_F(PortalWindowEndToEnd, ATamperedLinkShowsTheRefusalAndAFreshProfileHasNoCookie) {
    std::string link = MakeLink(app, "ACME-42", "U1", "secret");
    link.back() = link.back() == '0' ? '1' : '0'; // the last digit of xhash
    const auto window = Open(link, "tampered");
    const std::string id = WaitForTitle(*window, "Kolve Q7RN - Kolve Portal - 403");
    ASSERT_FALSE(id.empty());
    EXPECT_NE(portal.Log().find("GET /Login/ClientNew 403"), std::string::npos) << portal.Log();
    CloseAndExpectCleanExit(*window, id);

    const auto home = Open("https://" + portal.Host() + "/", "home");
    const std::string again = WaitForTitle(*home, "Kolve Q7RN - Kolve Portal - session: none");
    ASSERT_FALSE(again.empty());
    CloseAndExpectCleanExit(*home, again);
}

TEST_F(PortalWindowEndToEnd, AnUnusableProfileFolderShowsTheLoaderErrorBeforeTheWindow) {
    WriteFile(app / "CustomCache", "a file where the profile folder belongs");
    const auto window = Open(MakeLink(app, "ACME-42", "U1", "secret"), "unusable");
    const auto box = display.WaitForWindow("^Kolve B2B v3$", kWindowTimeoutMs);
    ASSERT_TRUE(box.has_value()) << window->Errors();
    EXPECT_NE(window->Errors().find(
                  "message-box Kolve B2B v3: Tarayıcının profil klasörü oluşturulamadı: " +
                  (app / "CustomCache").string() + " ("),
              std::string::npos)
        << window->Errors();
    EXPECT_FALSE(display.FindWindow("^Kolve Q7RN").has_value())
        << "the box comes before the window is shown";

    display.SendKey(*box, "Return");
    const std::string id = WaitForTitle(*window, "Kolve Q7RN - Yükleniyor...");
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(WaitUntil([&] { return display.IsMaximized(id); }, std::chrono::seconds(30)));
    EXPECT_EQ(portal.Log().find("GET /Login"), std::string::npos) << "no browser, no request";
    CloseAndExpectCleanExit(*window, id);
}

TEST_F(PortalWindowEndToEnd, APortalThatIsDownShowsOurPageAndTekrarDeneSignsInOnceItIsBack) {
    const std::string link = MakeLink(app, "ACME-42", "U1", "secret");
    const int port = std::stoi(portal.Host().substr(portal.Host().find(':') + 1));
    portal.Stop();
    const auto window = Open(link, "down");
    const std::string id = WaitForTitle(*window, "Kolve Q7RN - Portala bağlanılamadı");
    ASSERT_FALSE(id.empty());
    // The portal back on the same address with the same certificate (in a folder of its own,
    // for logs of its own); "Tekrar dene" has the focus.
    std::filesystem::create_directories(dir / "portal-again");
    std::filesystem::copy(dir / "portal" / "certificates", dir / "portal-again" / "certificates");
    const DemoPortalServer again(dir / "portal-again", port);
    display.SendKey(id, "Return");
    EXPECT_TRUE(
        WaitUntil([&] { return display.WindowTitle(id) == "Kolve Q7RN - Kolve Portal - ACME-42"; },
                  std::chrono::seconds(60)))
        << display.WindowTitle(id) << "\n"
        << window->Errors();
    EXPECT_NE(again.Log().find("GET /Login/ClientNew 200"), std::string::npos) << again.Log();
    CloseAndExpectCleanExit(*window, id);
}

// A TCP listener on a free loopback port that answers nothing.
class SilentListener {
public:
    SilentListener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(socket_, 4) != 0 ||
            getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on loopback");
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() {
        for (int fd : {connection_, socket_})
            if (fd >= 0)
                close(fd);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return port_; }

    // The first byte sent on the first connection, or -1 when none came within `timeoutMs`.
    int FirstByte(int timeoutMs) {
        pollfd waiting{socket_, POLLIN, 0};
        if (poll(&waiting, 1, timeoutMs) != 1)
            return -1;
        connection_ = accept(socket_, nullptr, nullptr);
        pollfd reading{connection_, POLLIN, 0};
        unsigned char byte = 0;
        if (connection_ < 0 || poll(&reading, 1, timeoutMs) != 1 ||
            read(connection_, &byte, 1) != 1)
            return -1;
        return byte;
    }

private:
    int socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int connection_ = -1;
    int port_ = 0;
};

// The window's portal.ini names a host that only listens, so a connection to it can only be the
// blank start page's connection ahead of time, and it must be a TLS one (a handshake record
// starts with 0x16).
class PreconnectEndToEnd : public PortalWindowEndToEnd {
protected:
    void SetUp() override {
        const std::string ini =
            std::regex_replace(portal.PortalIni(), std::regex("Host=[^\n]*"),
                               "Host=127.0.0.1:" + std::to_string(listener.Port()));
        InstallPortalWindow(app, ini);
    }

    SilentListener listener;
};

TEST_F(PreconnectEndToEnd, TheBlankStartPageConnectsToThePortalHostWhileNothingElseIsOpened) {
    // The window opens nothing but the blank start page, so the browser has all the time the
    // connection needs; the test waits for it to come.
    const auto window = Open("about:blank", "preconnect");
    EXPECT_EQ(listener.FirstByte(kWindowTimeoutMs), 0x16) << window->Errors();
    const std::string id = ExpectWindow(display, "^Kolve Q7RN", *window);
    ASSERT_FALSE(id.empty());
    CloseAndExpectCleanExit(*window, id);
}

TEST_F(PreconnectEndToEnd, APageOpenedAtOnceLoadsWhetherOrNotTheConnectionAheadCame) {
    // A page opened before the start page's connection has begun may rightly cancel it (on a
    // busy machine it does). Either way the page loads: it lies on another port than Host,
    // which the pinned certificate does not cover, so it gets the certificate error page.
    const auto window = Open("https://" + portal.Host() + "/", "opened-at-once");
    const std::string id = WaitForTitle(*window, "Kolve Q7RN - Güvenli bağlantı kurulamadı");
    ASSERT_FALSE(id.empty());
    // Whatever did reach the listener by then was the start page's TLS connection.
    const int byte = listener.FirstByte(0);
    EXPECT_TRUE(byte == -1 || byte == 0x16) << byte;
    CloseAndExpectCleanExit(*window, id);
}

} // namespace
} // namespace kolve::test
