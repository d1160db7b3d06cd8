// The proxy in force: the first place holding [network] decides it as a whole, with its place
// named; a bad value or combination there is refused naming the place and the key, never the
// value.
#include <gtest/gtest.h>

#include "platform/network/ManagedNetwork.h"
#include "platform/text/Utf.h"
#include "tests/support/TempDir.h"

namespace kolve {
namespace {

using test::TempDir;
using test::WriteFile;

class ManagedNetworkTest : public ::testing::Test {
protected:
    // The machine's policy file and portal.ini with these [network] lines ("" for none).
    NetworkSettings InForce(const std::string& policy, const std::string& portal) {
        WriteFile(dir / "policy.ini", "[browser]\r\nDeveloperTools=0\r\n[network]\r\n" + policy);
        WriteFile(dir / "portal.ini",
                  "[portal]\r\nHost=portal.example.com\r\n[network]\r\n" + portal);
        return ManagedNetworkSettings(
            {IniFilePlace(dir / "policy.ini", SettingSource::MachinePolicy),
             IniFilePlace(dir / "portal.ini", SettingSource::PortalIni)});
    }

    TempDir dir;
};

TEST_F(ManagedNetworkTest, WithNoPlaceHoldingItTheSystemsProxyApplies) {
    const NetworkSettings network = InForce("", "");
    EXPECT_TRUE(network.UsesSystemProxy());
    EXPECT_EQ(network, NetworkSettings{});
}

TEST_F(ManagedNetworkTest, PortalIniDecidesWithoutAPolicy) {
    const NetworkSettings network = InForce(
        "", "ProxyServer=proxy.corp.example:3128\r\nProxyBypassList=a.example;b.example\r\n");
    EXPECT_EQ(Utf16ToUtf8(network.ProxyServer), "proxy.corp.example:3128");
    EXPECT_EQ(network.ProxyBypassList, (std::vector<std::u16string>{u"a.example", u"b.example"}));
    EXPECT_EQ(network.Place, "portal.ini");
}

TEST_F(ManagedNetworkTest, ThePolicysNetworkReplacesPortalInisAsAWhole) {
    // The policy's PAC file; portal.ini's server and bypass list do not mix with it.
    NetworkSettings network =
        InForce("ProxyPacUrl=http://wpad.corp.example/proxy.pac\r\n",
                "ProxyServer=proxy.corp.example:3128\r\nProxyBypassList=a.example\r\n");
    EXPECT_EQ(Utf16ToUtf8(network.ProxyPacUrl), "http://wpad.corp.example/proxy.pac");
    EXPECT_TRUE(network.ProxyServer.empty());
    EXPECT_TRUE(network.ProxyBypassList.empty());
    EXPECT_EQ(network.Place, "makine ilkesi");

    // The policy's server without a bypass list: portal.ini's list does not apply to it.
    network = InForce("ProxyServer=policy-proxy:8080\r\n",
                      "ProxyServer=proxy.corp.example:3128\r\nProxyBypassList=a.example\r\n");
    EXPECT_EQ(Utf16ToUtf8(network.ProxyServer), "policy-proxy:8080");
    EXPECT_TRUE(network.ProxyBypassList.empty());
}

TEST_F(ManagedNetworkTest, ABadPolicyValueIsRefusedNamingThePlaceAndTheKey) {
    const struct {
        std::string policy, key, problem, secret;
    } cases[] = {
        {"ProxyServer=user:Sifre42@proxy:8080\r\n", "ProxyServer", "biçimi yanlış: ", "Sifre42"},
        // A bypass list in the policy does not lean on portal.ini's server.
        {"ProxyBypassList=intranet.example\r\n", "ProxyBypassList",
         "yalnızca ProxyServer ile birlikte geçerli", "intranet"},
        {"ProxyServer=proxy:8080\r\nProxyPacUrl=http://wpad/p.pac\r\n", "ProxyPacUrl",
         "ProxyServer ile birlikte verilemez", "wpad"},
    };
    for (const auto& c : cases) {
        try {
            InForce(c.policy, "ProxyServer=proxy.corp.example:3128\r\n");
            ADD_FAILURE() << c.policy << " was accepted";
        } catch (const SettingsError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(Utf16ToUtf8((dir / "policy.ini").u16string()) + ": [network] " +
                                        c.key + " " + c.problem,
                                    0),
                      0u)
                << message;
            EXPECT_EQ(message.find(c.secret), std::string::npos) << message;
        }
    }
}

} // namespace
} // namespace kolve
