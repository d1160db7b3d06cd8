// portal.ini's [network]: the system's proxy when nothing is given; a forced proxy server with
// its bypass list, or a PAC file; each bad value or combination named by its key, in the start's
// error and the key-by-key check alike, and never shown.
#include <gtest/gtest.h>

#include "platform/settings/PortalSettings.h"
#include "platform/settings/PortalSettingsCheck.h"
#include "platform/text/Utf.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnusualFiles.h"

namespace kolve {
namespace {

using test::TempDir;
using test::WriteFile;

constexpr char kPortal[] = "[portal]\r\nHost=portal.example.com\r\n"
                           "PayloadKey=abcdefghijklmnopqrstuvwxyz012345\r\n"
                           "PayloadIV=ABCDEFGHIJKLMNOP\r\nSignaturePrefix=P#x!1\r\n"
                           "SignatureSuffix=z;\r\n[remember]\r\nPasswordKey=remember-Key\r\n";

// portal.ini in `dir` with `network` as its [network] section's lines.
std::filesystem::path WriteSettings(const TempDir& dir, const std::string& network) {
    WriteFile(dir / "portal.ini", std::string(kPortal) + "[network]\r\n" + network);
    return dir / "portal.ini";
}

std::vector<SettingCheck> NetworkKeys(const PortalSettingsCheck& check) {
    std::vector<SettingCheck> keys;
    for (const SettingCheck& key : check.keys)
        if (key.name.rfind("[network] ", 0) == 0)
            keys.push_back(key);
    return keys;
}

TEST(NetworkSettings, NothingGivenMeansTheSystemsProxy) {
    TempDir dir;
    const auto file = WriteSettings(dir, "");
    const PortalSettings settings = LoadPortalSettings(file);
    EXPECT_TRUE(settings.Network.UsesSystemProxy());
    EXPECT_EQ(settings.Network, NetworkSettings{});

    const auto keys = NetworkKeys(CheckPortalSettings(file));
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].name, "[network] ProxyServer");
    EXPECT_EQ(keys[0].note, "verilmemiş, sistemin vekil sunucu ayarı geçerli");
    EXPECT_EQ(keys[1].name, "[network] ProxyBypassList");
    EXPECT_EQ(keys[2].name, "[network] ProxyPacUrl");
    for (const SettingCheck& key : keys)
        EXPECT_FALSE(key.problem) << key.name;
}

TEST(NetworkSettings, AForcedServerAndItsBypassListAreRead) {
    TempDir dir;
    const PortalSettings settings = LoadPortalSettings(WriteSettings(
        dir,
        "ProxyServer = http://proxy.corp.example:3128\r\n"
        "ProxyBypassList = intranet.example.com; *.corp.example ,10.0.0.0/8;127.0.0.1:8443\r\n"));
    EXPECT_FALSE(settings.Network.UsesSystemProxy());
    EXPECT_EQ(Utf16ToUtf8(settings.Network.ProxyServer), "http://proxy.corp.example:3128");
    std::vector<std::string> bypass;
    for (const auto& entry : settings.Network.ProxyBypassList)
        bypass.push_back(Utf16ToUtf8(entry));
    EXPECT_EQ(bypass, (std::vector<std::string>{"intranet.example.com", "*.corp.example",
                                                "10.0.0.0/8", "127.0.0.1:8443"}));
    EXPECT_TRUE(settings.Network.ProxyPacUrl.empty());
}

TEST(NetworkSettings, APacFileIsRead) {
    TempDir dir;
    const PortalSettings settings = LoadPortalSettings(
        WriteSettings(dir, "ProxyPacUrl=http://wpad.corp.example/proxy.pac\r\n"));
    EXPECT_FALSE(settings.Network.UsesSystemProxy());
    EXPECT_EQ(Utf16ToUtf8(settings.Network.ProxyPacUrl), "http://wpad.corp.example/proxy.pac");
    EXPECT_TRUE(settings.Network.ProxyServer.empty());
}

TEST(NetworkSettings, GoodFormsPassBothReaders) {
    const char* const lines[] = {
        "ProxyServer=proxy:8080",
        "ProxyServer=10.1.2.3:3128",
        "ProxyServer=https://proxy.example.com:443",
        "ProxyServer=socks5://127.0.0.1:1080",
        "ProxyServer=socks4://proxy.example.com:1080",
        "ProxyServer=proxy:8080\r\nProxyBypassList=[fe80::1];fe80::/10;.example.com",
        "ProxyPacUrl=https://wpad.example.com/wpad.dat?site=ist",
    };
    for (const char* line : lines) {
        TempDir dir;
        const auto file = WriteSettings(dir, std::string(line) + "\r\n");
        EXPECT_NO_THROW(LoadPortalSettings(file)) << line;
        for (const SettingCheck& key : NetworkKeys(CheckPortalSettings(file)))
            EXPECT_FALSE(key.problem) << line << ": " << key.name << ": " << *key.problem;
    }
}

TEST(NetworkSettings, EachBadValueIsNamedByItsKeyAndNeverShown) {
    const std::string serverForm =
        "biçimi yanlış: [http://|https://|socks4://|socks5://]ana makine:bağlantı noktası olmalı; "
        "kullanıcı adı ve parola yazılmaz, vekil sunucu isterse tarayıcı sorar";
    const std::string bypassForm =
        "biçimi yanlış: \";\" ile ayrılmış ana makine adları (\"*.ornek.com\"), adresler ya da "
        "adres aralıkları (\"10.0.0.0/8\") olmalı, boş öğe olmadan";
    struct Case {
        std::string lines, key, problem, secret;
    };
    const Case cases[] = {
        {"ProxyServer=proxyhost", "ProxyServer", serverForm, "proxyhost"},
        {"ProxyServer=http://user:Sifre42@proxy:8080", "ProxyServer", serverForm, "Sifre42"},
        {"ProxyServer=ftp://proxy:21", "ProxyServer", serverForm, "ftp"},
        {"ProxyServer=proxy:0", "ProxyServer", serverForm, "proxy:0"},
        {"ProxyServer=proxy:70000", "ProxyServer", serverForm, "70000"},
        {"ProxyServer=proxy:8080/path", "ProxyServer", serverForm, "path"},
        {"ProxyBypassList=intranet", "ProxyBypassList", "yalnızca ProxyServer ile birlikte geçerli",
         "intranet"},
        {"ProxyServer=proxy:8080\r\nProxyBypassList=a.example;;b.example", "ProxyBypassList",
         bypassForm, "a.example"},
        {"ProxyServer=proxy:8080\r\nProxyBypassList=<local>", "ProxyBypassList", bypassForm,
         "<local>"},
        {"ProxyServer=proxy:8080\r\nProxyBypassList=a b.example", "ProxyBypassList", bypassForm,
         "a b"},
        {"ProxyServer=proxy:8080\r\nProxyPacUrl=http://wpad/proxy.pac", "ProxyPacUrl",
         "ProxyServer ile birlikte verilemez; ikisinden biri seçilmeli", "wpad"},
        {"ProxyPacUrl=file:///etc/proxy.pac", "ProxyPacUrl",
         "biçimi yanlış: http:// ya da https:// ile başlayan bir adres olmalı", "/etc/proxy.pac"},
        {"ProxyPacUrl=http:///proxy.pac", "ProxyPacUrl",
         "biçimi yanlış: http:// ya da https:// ile başlayan bir adres olmalı", "proxy.pac"},
        {"ProxyPacUrl=http://wpad/a\"b.pac", "ProxyPacUrl",
         "biçimi yanlış: http:// ya da https:// ile başlayan bir adres olmalı", "b.pac"},
        {"ProxyPacUrl=http://wpad/a b.pac", "ProxyPacUrl",
         "biçimi yanlış: http:// ya da https:// ile başlayan bir adres olmalı", "a b.pac"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto file = WriteSettings(dir, c.lines + "\r\n");
        try {
            LoadPortalSettings(file);
            ADD_FAILURE() << c.lines << " was accepted";
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.what(),
                      Utf16ToUtf8(file.u16string()) + ": [network] " + c.key + " " + c.problem)
                << c.lines;
        }
        for (const SettingCheck& key : NetworkKeys(CheckPortalSettings(file))) {
            if (key.name == "[network] " + c.key)
                EXPECT_EQ(key.problem.value_or("fine"), c.problem) << c.lines;
            else
                EXPECT_FALSE(key.problem) << c.lines << ": " << key.name;
            EXPECT_EQ((key.problem.value_or("") + key.note).find(c.secret), std::string::npos)
                << c.lines;
        }
    }
}

} // namespace
} // namespace kolve
