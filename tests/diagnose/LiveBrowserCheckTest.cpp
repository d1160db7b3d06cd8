// The live browser check of --diagnose against the fakes of the browser seam, on a fake
// clock: the steps in order with their times, the failure of each step with its reason or
// what it awaited, and the end of the run in every case.
#include <gtest/gtest.h>

#include "diagnose/LiveBrowserCheck.h"
#include "tests/fakes/FakeApplication.h"
#include "tests/fakes/FakeComponents.h"
#include "tests/fakes/FakeLoader.h"

namespace kolve::test {
namespace {

using State = FakeLoader::State;

class LiveCheck : public ::testing::Test {
protected:
    LiveCheck() {
        check.Start();
        app.form->Show(); // the application's run shows its main form
    }

    FakeBrowser& browser() { return *components.browser; }
    std::string Report() { return FormatReport(check.Lines()); }
    // The line of `label`, as the report prints it.
    std::string LineOf(const std::string& label) {
        const std::string report = Report();
        const size_t at = report.find("\n" + label + ": ");
        return at == std::string::npos ? "(none)"
                                       : report.substr(at + 1, report.find('\n', at + 1) - at - 1);
    }

    FakeClock clock;
    FakeApplication app{clock};
    FakeLoader loader{clock};
    FakeComponents components{loader, clock};
    LiveBrowserCheck check{app, loader, components, "/app/CustomCache",
                           [this] { return clock.Now(); }};
};

TEST_F(LiveCheck, EveryStepPassesWithItsTimeAndTheRunEnds) {
    loader.runtimeDescription = u"Fake runtime 1.2.3";
    ASSERT_TRUE(loader.start);
    BrowserStart profileAlone;
    profileAlone.ProfileFolder = "/app/CustomCache";
    EXPECT_EQ(*loader.start, profileAlone)
        << "the profile alone: no portal to connect to, nothing pinned";
    EXPECT_EQ(app.form->settings.Caption, u"Kolve B2B v3 - Tanılama");
    EXPECT_EQ(components.parentForm, app.form);

    loader.Becomes(State::Ready, 400);
    clock.Advance(400); // the poll at 400 ms sees the loader ready and creates the browser
    ASSERT_TRUE(browser().creating);
    EXPECT_EQ(browser().createdIn, components.parent);
    clock.Advance(120);
    browser().CompleteCreation();
    EXPECT_EQ(browser().navigations, std::vector<std::u16string>{LiveBrowserCheck::kPage});
    clock.Advance(35);
    browser().PageSetsTitle(u"data:text/html,<title>kolve-b2b-tanilama</title>");
    EXPECT_FALSE(check.Finished()) << "an address is not the page's title";
    clock.Advance(10);
    browser().PageSetsTitle(LiveBrowserCheck::kPageTitle);

    EXPECT_TRUE(check.Finished());
    EXPECT_EQ(app.terminateRequests, 1);
    EXPECT_EQ(Report(), "Kolve B2B tanılama\n"
                        "Tarayıcı çalışma zamanı: tamam (Fake runtime 1.2.3)\n"
                        "Tarayıcı yükleyicisi hazır: tamam (400 ms)\n"
                        "Tarayıcı oluşturuldu: tamam (120 ms)\n"
                        "Sayfa başlığı görüldü: tamam (45 ms)\n"
                        "Sonuç: tamam, bütün denetimler geçti\n");
    EXPECT_EQ(DiagnosisExitCode(check.Lines()), 0);
}

TEST_F(LiveCheck, ATitleAlreadyThereIsSeenAtThePoll) {
    loader.Becomes(State::Ready);
    clock.Advance(50);
    browser().CompleteCreation();
    browser().title = LiveBrowserCheck::kPageTitle; // set without a change event
    clock.Advance(50);
    EXPECT_TRUE(check.Finished());
    EXPECT_EQ(DiagnosisExitCode(check.Lines()), 0) << Report();
}

TEST_F(LiveCheck, AFailedLoaderFailsItsStepWithItsReasonAndTheRestAreNotTried) {
    loader.errorMessage = u"WebView2 çalışma zamanı bulunamadı.\nİkinci satır.";
    loader.Becomes(State::Failed, 200);
    clock.Advance(200);
    EXPECT_TRUE(check.Finished());
    EXPECT_EQ(app.terminateRequests, 1);
    EXPECT_TRUE(browser().createCalls.empty());
    EXPECT_EQ(LineOf("Tarayıcı çalışma zamanı"),
              "Tarayıcı çalışma zamanı: HATA: yükleyici bir tarayıcı çalışma zamanı bildirmedi");
    EXPECT_EQ(LineOf("Tarayıcı yükleyicisi hazır"),
              "Tarayıcı yükleyicisi hazır: HATA: WebView2 çalışma zamanı bulunamadı.; "
              "İkinci satır.");
    EXPECT_EQ(LineOf("Tarayıcı oluşturuldu"),
              "Tarayıcı oluşturuldu: HATA: denenmedi, önceki adım geçmedi");
    EXPECT_EQ(LineOf("Sayfa başlığı görüldü"),
              "Sayfa başlığı görüldü: HATA: denenmedi, önceki adım geçmedi");
    EXPECT_EQ(DiagnosisExitCode(check.Lines()), 1);
}

TEST_F(LiveCheck, ARuntimeFoundButNotStartedIsNamedAndTheLoaderFails) {
    loader.runtimeDescription = u"WebView2 120.0, C:\\Runtime";
    loader.Becomes(State::Failed);
    clock.Advance(50);
    EXPECT_EQ(LineOf("Tarayıcı çalışma zamanı"),
              "Tarayıcı çalışma zamanı: tamam (WebView2 120.0, C:\\Runtime)");
    EXPECT_EQ(LineOf("Tarayıcı yükleyicisi hazır").rfind("Tarayıcı yükleyicisi hazır: HATA: ", 0),
              0u);
}

TEST_F(LiveCheck, AFailedCreationFailsItsStepWithTheMessageAndCode) {
    loader.Becomes(State::Ready);
    clock.Advance(50);
    browser().FailCreation(static_cast<int64_t>(0x80070005), u"Erişim reddedildi");
    EXPECT_TRUE(check.Finished());
    EXPECT_EQ(LineOf("Tarayıcı yükleyicisi hazır"), "Tarayıcı yükleyicisi hazır: tamam (50 ms)");
    EXPECT_EQ(LineOf("Tarayıcı oluşturuldu"),
              "Tarayıcı oluşturuldu: HATA: Erişim reddedildi (0x80070005)");
    EXPECT_EQ(LineOf("Tarayıcı çalışma zamanı"),
              "Tarayıcı çalışma zamanı: tamam (yükleyici sürümünü bildirmedi)");
}

TEST_F(LiveCheck, ABrowserThatEndsForGoodFailsTheStepUnderWayWithTheMessageAndCode) {
    loader.Becomes(State::Ready);
    clock.Advance(50);
    browser().CompleteCreation();
    EXPECT_FALSE(check.Finished());
    browser().EndForGood(static_cast<int64_t>(0x80004004), u"Tarayıcı işlemi kapandı");
    EXPECT_TRUE(check.Finished());
    EXPECT_EQ(app.terminateRequests, 1);
    EXPECT_EQ(LineOf("Tarayıcı oluşturuldu"), "Tarayıcı oluşturuldu: tamam (0 ms)");
    EXPECT_EQ(LineOf("Sayfa başlığı görüldü"),
              "Sayfa başlığı görüldü: HATA: Tarayıcı işlemi kapandı (0x80004004)");
    EXPECT_EQ(DiagnosisExitCode(check.Lines()), 1);
}

// Support needs every line most when the window cannot be made: the loader's answer, which
// names the runtime or what to install, is still awaited and reported.
TEST_F(LiveCheck, AWindowThatCannotBeMadeStillReportsTheLoaderAndFailsTheBrowserWithTheReason) {
    const struct {
        State loaderBecomes;
        const char* loaderLine;
        const char* browserLine;
    } cases[] = {
        {State::Ready, "Tarayıcı yükleyicisi hazır: tamam (100 ms)",
         "Tarayıcı oluşturuldu: HATA: tanılama penceresi açılamadı: pencere oluşturulamadı (hata "
         "1400)"},
        {State::Failed, "Tarayıcı yükleyicisi hazır: HATA: WebView2 çalışma zamanı bulunamadı.",
         "Tarayıcı oluşturuldu: HATA: denenmedi, önceki adım geçmedi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loaderLine);
        FakeClock clk;
        FakeApplication a{clk};
        FakeLoader l{clk};
        FakeComponents comps{l, clk};
        LiveBrowserCheck live{a, l, comps, "/app/CustomCache", [&clk] { return clk.Now(); }};
        live.Start();
        live.WindowFailed("pencere oluşturulamadı (hata 1400)");
        EXPECT_FALSE(live.Finished()) << "the loader's answer is still awaited";
        l.errorMessage = u"WebView2 çalışma zamanı bulunamadı.";
        l.Becomes(c.loaderBecomes, 100);
        clk.Advance(100);
        ASSERT_TRUE(live.Finished());
        EXPECT_EQ(a.terminateRequests, 1);
        const std::string report = FormatReport(live.Lines());
        EXPECT_NE(report.find(std::string("\n") + c.loaderLine + "\n"), std::string::npos)
            << report;
        EXPECT_NE(report.find(std::string("\n") + c.browserLine + "\n"), std::string::npos)
            << report;
        EXPECT_NE(report.find("\nSayfa başlığı görüldü: HATA: denenmedi, önceki adım geçmedi\n"),
                  std::string::npos)
            << report;
        EXPECT_EQ(DiagnosisExitCode(live.Lines()), 1);
    }
}

TEST_F(LiveCheck, AStepThatDoesNotFinishInThirtySecondsFailsNamingWhatItAwaited) {
    struct Case {
        int stepsDone; // how many steps the fakes complete before they stop answering
        std::string line;
    };
    const Case cases[] = {
        {0, "Tarayıcı yükleyicisi hazır: HATA: 30 saniye beklendi, olmadı: tarayıcı "
            "yükleyicisinin hazır olması"},
        {1, "Tarayıcı oluşturuldu: HATA: 30 saniye beklendi, olmadı: tarayıcının oluşturulması"},
        {2, "Sayfa başlığı görüldü: HATA: 30 saniye beklendi, olmadı: yerleşik sayfanın "
            "başlığının görülmesi"},
    };
    for (const Case& c : cases) {
        FakeClock time;
        FakeApplication application{time};
        FakeLoader slowLoader{time};
        FakeComponents parts{slowLoader, time};
        LiveBrowserCheck slow{application, slowLoader, parts, "/app/CustomCache",
                              [&time] { return time.Now(); }};
        slow.Start();
        application.form->Show();
        if (c.stepsDone >= 1) {
            slowLoader.Becomes(State::Ready);
            time.Advance(50);
        }
        if (c.stepsDone >= 2)
            parts.browser->CompleteCreation();
        time.Advance(29900);
        EXPECT_FALSE(slow.Finished()) << c.stepsDone;
        time.Advance(200);
        EXPECT_TRUE(slow.Finished()) << c.stepsDone;
        EXPECT_EQ(application.terminateRequests, 1) << c.stepsDone;
        const std::string report = FormatReport(slow.Lines());
        EXPECT_NE(report.find("\n" + c.line + "\n"), std::string::npos) << report;
        EXPECT_EQ(DiagnosisExitCode(slow.Lines()), 1);
    }
}

TEST_F(LiveCheck, ClosingTheWindowBeforeTheEndFailsTheStepUnderWay) {
    loader.Becomes(State::Ready);
    clock.Advance(50);
    app.form->UserCloses();
    EXPECT_TRUE(check.Finished());
    EXPECT_EQ(app.terminateRequests, 1);
    EXPECT_EQ(LineOf("Tarayıcı oluşturuldu"),
              "Tarayıcı oluşturuldu: HATA: pencere denetim bitmeden kapatıldı");
    // The browser that comes later changes nothing.
    browser().CompleteCreation();
    EXPECT_TRUE(browser().navigations.empty());
    EXPECT_EQ(app.terminateRequests, 1);
}

} // namespace
} // namespace kolve::test
