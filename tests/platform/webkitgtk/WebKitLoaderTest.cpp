// The WebKitGTK loader's start on a real GTK main loop when its profile folder cannot be had:
// the outcome arrives from the loop as an initialization error whose text names the profile
// folder, and no environment is made; likewise for a PAC file, which it cannot force. Each test
// runs in its own process with its own Xvfb.
#include <gtest/gtest.h>

#include "platform/gtk/GtkApplication.h"
#include "platform/text/Utf.h"
#include "platform/webkitgtk/WebKitLoader.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

class WebKitLoaderOnGtk : public ::testing::Test {
protected:
    void SetUp() override {
        display.UseInThisProcess();
        application = std::make_unique<GtkApplication>();
    }

    // Runs the main loop until the loader has its outcome.
    static void WaitForOutcome(const WebKitLoader& loader) {
        while (!loader.Initialized() && !loader.InitializationError())
            g_main_context_iteration(nullptr, TRUE);
    }

    TempDir dir;
    TestDisplay display{dir.Path()};
    std::unique_ptr<GtkApplication> application;
};

TEST_F(WebKitLoaderOnGtk, WithoutAProfileFolderTheStartFailsSayingSo) {
    WebKitLoader loader;
    loader.Start(BrowserStart{});
    EXPECT_FALSE(loader.Initialized() || loader.InitializationError()) << "not inside the start";

    WaitForOutcome(loader);
    EXPECT_TRUE(loader.InitializationError());
    EXPECT_EQ(loader.ErrorMessage(), u"Tarayıcının profil klasörü belirlenmemiş.");
    EXPECT_EQ(loader.Context(), nullptr);
}

TEST_F(WebKitLoaderOnGtk, AFileWhereTheProfileFolderBelongsFailsTheStartNamingTheFolder) {
    const std::filesystem::path profile = dir / "CustomCache";
    WriteFile(profile, "a file where the profile folder belongs");
    BrowserStart start;
    start.ProfileFolder = profile;
    WebKitLoader loader;
    loader.Start(start);

    WaitForOutcome(loader);
    EXPECT_TRUE(loader.InitializationError());
    EXPECT_EQ(loader.ErrorMessage().rfind(u"Tarayıcının profil klasörü oluşturulamadı: " +
                                              Utf8ToUtf16(profile.string()) + u" (",
                                          0),
              0u)
        << Utf16ToUtf8(loader.ErrorMessage());
    EXPECT_EQ(loader.Context(), nullptr);
}

TEST_F(WebKitLoaderOnGtk, AForcedPacFileFailsTheStartSayingWhatToDoInstead) {
    BrowserStart start;
    start.ProfileFolder = dir / "CustomCache";
    start.Network.ProxyPacUrl = u"http://wpad.corp.example/proxy.pac";
    WebKitLoader loader;
    loader.Start(start);

    WaitForOutcome(loader);
    EXPECT_TRUE(loader.InitializationError());
    EXPECT_EQ(loader.ErrorMessage(),
              u"portal.ini'deki [network] ProxyPacUrl bu sistemde kullanılamıyor: WebKitGTK bir "
              u"PAC dosyasını zorla uygulayamaz. PAC dosyasını sistemin vekil sunucu ayarına "
              u"yazın ya da ProxyServer verin.");
    EXPECT_EQ(loader.Context(), nullptr);
}

TEST_F(WebKitLoaderOnGtk, AForcedProxyServerStartsTheEnvironment) {
    BrowserStart start;
    start.ProfileFolder = dir / "CustomCache";
    start.Network.ProxyServer = u"proxy.corp.example:3128";
    start.Network.ProxyBypassList = {u"intranet.example.com", u"10.0.0.0/8"};
    WebKitLoader loader;
    loader.Start(start);

    WaitForOutcome(loader);
    EXPECT_TRUE(loader.Initialized()) << Utf16ToUtf8(loader.ErrorMessage());
    EXPECT_NE(loader.Context(), nullptr);
}

} // namespace
} // namespace kolve::test
