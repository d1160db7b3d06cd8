// The portal window through a forced proxy: WebKitGTK under Xvfb against kolve-demo-portal,
// with portal.ini's [network] naming the tests' own CONNECT proxy on the loopback address.
#include <gtest/gtest.h>

#include "tests/e2e/harness/ConnectProxy.h"
#include "tests/e2e/harness/PortalWindowFixture.h"
#include "tests/e2e/harness/ProgramWindows.h"

namespace kolve::test {
namespace {

// The title the portal window shows once the demo portal has accepted the sign-in link for
// ACME-42; it is matched whole, anchored and quoted.
constexpr char kSignedIn[] = "Kolve Q7RN - Kolve Portal - ACME-42";

// Each test installs the portal window again with its own [network] lines, so the proxy named
// there is this fixture's ConnectProxy on the loopback address.
class ProxyEndToEnd : public PortalWindowFixture {
protected:
    // Installs the portal window again with `network` as portal.ini's [network] lines, opens
    // a sign-in link in it and waits for the signed-in page; returns the window's id.
    std::string SignInWith(const std::string& network, const std::string& logName) {
        // The leading newline keeps "[network]" on a line of its own whether or not the portal
        // settings end with one.
        program = InstallPortalWindow(app, portal.PortalIni() + "\n[network]\n" + network);
        window = StartPortalWindow(MakeLink(app, "ACME-42", "U1", "secret"), logName);
        return ExpectWindow(display, "^" + RegexQuote(kSignedIn) + "$", *window);
    }

    ConnectProxy proxy;
    // Kept as a member so the test can close the window that SignInWith started; each call
    // replaces it, so the bypass loop closes one run's window before starting the next.
    std::unique_ptr<ChildProcess> window;
};

TEST_F(ProxyEndToEnd, ThePortalIsReachedThroughTheForcedProxy) {
    const std::string id = SignInWith("ProxyServer=" + proxy.Address() + "\n", "through");
    ASSERT_FALSE(id.empty()) << proxy.Log();
    // A "CONNECT <host:port> 200" line means the proxy opened a tunnel to the portal's own
    // address, so the sign-in went through it.
    EXPECT_NE(proxy.Log().find("CONNECT " + portal.Host() + " 200"), std::string::npos)
        << proxy.Log();
    EXPECT_NE(portal.Log().find("GET /Login/ClientNew 200"), std::string::npos) << portal.Log();
    CloseAndExpectExitZero(display, id, *window);
}

TEST_F(ProxyEndToEnd, AHostOnTheBypassListIsReachedDirectly) {
    // The portal's address with and without its port: either form keeps it off the proxy.
    const std::string host = portal.Host().substr(0, portal.Host().find(':'));
    // The first list has the host after another entry and a "; " separator; the second gives the
    // host with its port.
    const std::string lists[] = {"intranet.example.com; " + host, portal.Host()};
    for (size_t run = 0; run < std::size(lists); ++run) {
        SCOPED_TRACE(lists[run]);
        const std::string id =
            SignInWith("ProxyServer=" + proxy.Address() + "\nProxyBypassList=" + lists[run] + "\n",
                       "bypass" + std::to_string(run));
        ASSERT_FALSE(id.empty());
        // An empty proxy log means no CONNECT at all reached the proxy during that run.
        EXPECT_EQ(proxy.Log(), "") << "the portal was reached through the proxy";
        CloseAndExpectExitZero(display, id, *window);
    }
}

TEST_F(ProxyEndToEnd, AProxyOffTheBypassListIsStillUsedForThePortal) {
    const std::string id = SignInWith(
        "ProxyServer=" + proxy.Address() + "\nProxyBypassList=intranet.example.com\n", "other");
    ASSERT_FALSE(id.empty()) << proxy.Log();
    EXPECT_NE(proxy.Log().find("CONNECT " + portal.Host() + " 200"), std::string::npos)
        << proxy.Log();
    CloseAndExpectExitZero(display, id, *window);
}

class AuthenticatingProxyEndToEnd : public PortalWindowFixture {
protected:
    // With a user name and password, the proxy answers a CONNECT without credentials with 407.
    ConnectProxy proxy{"vekil", "Gizli-42"};
};

TEST_F(AuthenticatingProxyEndToEnd, AProxyAskingForAPasswordGetsTheBrowsersPrompt) {
    program = InstallPortalWindow(app, portal.PortalIni() +
                                           "\n[network]\nProxyServer=" + proxy.Address() + "\n");
    const auto window = StartPortalWindow(MakeLink(app, "ACME-42", "U1", "secret"), "auth");
    const auto dialog = display.WaitForWindow("^Oturum açın$", kWindowTimeoutMs);
    ASSERT_TRUE(dialog.has_value()) << proxy.Log() << window->Errors();
    // The 407 shows the first, unauthenticated CONNECT was refused before the prompt appeared.
    EXPECT_NE(proxy.Log().find("CONNECT " + portal.Host() + " 407"), std::string::npos)
        << proxy.Log();
    display.Activate(*dialog);
    display.Type("vekil");
    // Tab moves from the user name field to the password field, so the typing order matters.
    display.Key("Tab");
    display.Type("Gizli-42");
    display.Key("Return");
    const std::string id = ExpectWindow(display, "^" + RegexQuote(kSignedIn) + "$", *window);
    ASSERT_FALSE(id.empty()) << proxy.Log();
    EXPECT_NE(proxy.Log().find("CONNECT " + portal.Host() + " 200"), std::string::npos)
        << proxy.Log();
    CloseAndExpectExitZero(display, id, *window);
}

} // namespace
} // namespace kolve::test
