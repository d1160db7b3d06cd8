// What the launcher notes in the support log for each event, through the pieces that note them
// on every system: the start, the browser loader's errors and its runtime, and the recovery of a
// page or browser whose process stopped. And that a sign-in link, and the password inside it,
// never reaches the file whichever of these places it passes through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/browser/PageRecovery.h"
#include "platform/browser/WebViewLoader.h"
#include "platform/supportlog/StartNote.h"
#include "tests/support/TempDir.h"

namespace kolve {
namespace {

using namespace std::chrono_literals;
using test::ReadFile;
using test::TempDir;
using testing::ElementsAre;
using testing::EndsWith;

const PageRecovery::Clock::time_point kStart{1000s};

// What a line says after its time and process id.
std::vector<std::string> Events(const std::filesystem::path& file) {
    std::vector<std::string> events;
    std::istringstream text(ReadFile(file));
    for (std::string line; std::getline(text, line);)
        events.push_back(line.substr(line.find("] ") + 2));
    return events;
}

// A loader whose errors and readiness the test reports.
class ReportingLoader : public WebViewLoader {
public:
    bool Initialized() const override { return false; }
    std::u16string RuntimeDescription() const override { return u"Deneme Çalışma Ortamı 1.2.3"; }
    using WebViewLoader::AddError;
    using WebViewLoader::NoteRuntimeReady;

protected:
    void StartEnvironment() override {}
};

class SupportLogEvents : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir / "kolve-b2b.log"; }
    SupportLog Log() const { return SupportLog(File()); }

    TempDir dir;
};

TEST_F(SupportLogEvents, TheStartNamesTheVersionAndTheFoldersAndWhy) {
    NoteStart(Log(), u"3.0.0.1", dir / "program",
              {dir / "veri", false, "program klasörüne yazılamıyor: izin yok", true});
    EXPECT_THAT(Events(File()), ElementsAre("Başladı: kolve-b2b 3.0.0.1; program klasörü " +
                                            (dir / "program").string() +
                                            "; kullanıcı veri klasörü " + (dir / "veri").string() +
                                            " (program klasörüne yazılamıyor: izin yok)"));
}

TEST_F(SupportLogEvents, TheLoaderNotesEachErrorAndTheRuntimeItFound) {
    ReportingLoader loader;
    BrowserStart start;
    start.SupportLogFile = File();
    loader.Start(start);
    loader.AddError(u"Tarayıcının profil klasörü yazılamıyor.");
    loader.NoteRuntimeReady();
    EXPECT_THAT(Events(File()),
                ElementsAre("Tarayıcı başlatılamadı: Tarayıcının profil klasörü yazılamıyor.",
                            "Tarayıcı hazır: Deneme Çalışma Ortamı 1.2.3"));
}

// A crash is followed by a reload of the page; a hung page is not reloaded by itself.
TEST_F(SupportLogEvents, EachPageStopAndItsReloadAreNoted) {
    const std::string reload = "Sayfa yeniden yükleniyor: https://portal.example.com";
    const struct {
        PageStop stop;
        std::vector<std::string> events;
    } cases[] = {
        {PageStop::Crashed,
         {"Sayfa işlemi çöktü: https://portal.example.com; kurtarma sayfası, kendiliğinden "
          "yeniden yüklenecek",
          reload}},
        {PageStop::OutOfMemory,
         {"Sayfa işlemi bellek sınırını aştı: https://portal.example.com; kurtarma sayfası, "
          "kendiliğinden yeniden yüklenecek",
          reload}},
        {PageStop::Unresponsive,
         {"Sayfa işlemi yanıt vermedi ve durduruldu: https://portal.example.com; kurtarma "
          "sayfası"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events.front());
        std::filesystem::remove(File());
        PageRecovery recovery(Log());
        const auto plan = recovery.PageStopped(c.stop, u"https://portal.example.com/rapor", kStart);
        recovery.RecoveryPageShown(u"about:blank");
        if (plan.reloadsItself)
            recovery.ReloadDue(u"about:blank");
        EXPECT_EQ(Events(File()), c.events);
    }
}

TEST_F(SupportLogEvents, ABrowserProcessEndingIsNotedWithWhatFollowed) {
    PageRecovery recovery(Log());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(recovery.BrowserEnded(u"https://portal.example.com/a", kStart + i * 1s));
        recovery.BrowserRestarted(kStart + i * 1s);
    }
    EXPECT_FALSE(recovery.BrowserEnded(u"https://portal.example.com/a", kStart + 3s));
    ASSERT_TRUE(recovery.BrowserEnded(u"https://portal.example.com/a", kStart + 61s));
    recovery.RestartFailed();
    const auto events = Events(File());
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[0], "Tarayıcı işlemi kapandı: https://portal.example.com; tarayıcı yeniden "
                         "açılıyor");
    EXPECT_EQ(events[1], "Tarayıcı yeniden açıldı: https://portal.example.com; kurtarma sayfası");
    EXPECT_EQ(events[6], "Tarayıcı işlemi kapandı: https://portal.example.com; kısa sürede birkaç "
                         "kez kapandığından yeniden açılmıyor");
    EXPECT_EQ(events[8], "Tarayıcı yeniden açılamadı");
}

// The link a sign-in opens carries the sign-in in its query (here with a password written into
// it as plainly as a careless portal could); it passes through every place that notes an
// address or a runtime's text, and none of it but the host reaches the file.
TEST_F(SupportLogEvents, NoSignInLinkOrPasswordReachesTheFile) {
    const std::string password = "Parola-Gizli-42";
    const std::string query = "q=Zx9%2BgizliSifreli%2F" + password + "&xhash=0a1b2c3d4e5f";
    const std::string link = "https://portal.example.com/Login/ClientNew?" + query;
    const std::u16string link16(link.begin(), link.end());

    PageRecovery recovery(Log());
    recovery.PageStopped(PageStop::Crashed, link16, kStart);
    recovery.RecoveryPageShown(link16);
    recovery.ReloadDue(link16);
    recovery.BrowserEnded(link16, kStart);
    recovery.BrowserRestarted(kStart);

    ReportingLoader loader;
    BrowserStart start;
    start.SupportLogFile = File();
    loader.Start(start);
    loader.AddError(u"Adres açılamadı: " + link16 + u" (erişim reddedildi)");

    Log().Note("Sayfa yüklenemedi", AddressForLog(link) + "; " + "Could not load " + link +
                                        "\n/Login/ClientNew?" + query);

    const std::string written = ReadFile(File());
    ASSERT_THAT(written, testing::HasSubstr("https://portal.example.com"));
    for (const std::string& secret : {password, query, std::string("Zx9"), std::string("xhash"),
                                      std::string("0a1b2c3d4e5f"), std::string("q=")})
        EXPECT_EQ(written.find(secret), std::string::npos) << secret << " in:\n" << written;
    EXPECT_EQ(Events(File()).size(), 6u);
}

} // namespace
} // namespace kolve
