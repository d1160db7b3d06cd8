// The contract of the platform/ui seam, the same for every backend: an exception escaping a
// handler is shown captioned with the title and the run goes on, timers repeat until disabled,
// and the first form is the main form, shown by the run, whose closing ends it. Compiled into
// each backend's test program, which supplies the backend (GtkLayerTest.cpp, Win32LayerTest.cpp).
#include "tests/platform/ui/UiBackendUnderTest.h"

#include <stdexcept>

namespace kolve::test {

std::unique_ptr<Timer> UiSeamContract::EndRunAfter(int ms) {
    auto timer = App().CreateTimer(ms);
    timer->OnTimer = [this] { App().Terminate(); };
    timer->SetEnabled(true);
    return timer;
}

FormSettings UiSeamContract::Settings(const std::u16string& caption) {
    FormSettings settings;
    settings.Caption = caption;
    settings.ClientWidth = 400;
    settings.ClientHeight = 300;
    return settings;
}

namespace {

TEST_P(UiSeamContract, AnExceptionEscapingAHandlerIsShownCaptionedWithTheTitleAndTheRunGoesOn) {
    auto thrower = App().CreateTimer(20);
    thrower->OnTimer = [&] {
        thrower->SetEnabled(false);
        throw std::runtime_error("Bağlantı kurulamadı <1>");
    };
    int laterTicks = 0;
    auto later = App().CreateTimer(400);
    later->OnTimer = [&] {
        ++laterTicks;
        App().Terminate();
    };
    thrower->SetEnabled(true);
    later->SetEnabled(true);
    const auto guard = EndRunAfter(30000);
    backend->Run();
    const auto& boxes = backend->Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Kolve B2B v3");
    EXPECT_EQ(boxes[0].text, u"Bağlantı kurulamadı <1>");
    EXPECT_EQ(laterTicks, 1) << "the program goes on after the box";
}

TEST_P(UiSeamContract, TimersRepeatUntilDisabledAndAOneShotFiresOnce) {
    auto periodic = App().CreateTimer(30);
    auto oneShot = App().CreateTimer(30);
    int periodicTicks = 0, oneShotTicks = 0;
    periodic->OnTimer = [&] {
        if (++periodicTicks == 3)
            periodic->SetEnabled(false);
    };
    oneShot->OnTimer = [&] {
        ++oneShotTicks;
        oneShot->SetEnabled(false);
    };
    EXPECT_FALSE(periodic->Enabled());
    EXPECT_EQ(periodic->Interval(), 30);
    periodic->SetEnabled(true);
    oneShot->SetEnabled(true);
    // Ends the run once the periodic timer is done, a while after the one-shot's only tick.
    const auto end = EndRunAfter(600);
    backend->Run();
    EXPECT_EQ(periodicTicks, 3);
    EXPECT_EQ(oneShotTicks, 1);
    EXPECT_FALSE(periodic->Enabled());
}

TEST_P(UiSeamContract, TheFirstFormIsTheMainFormShownByTheRunAndClosingItEndsTheRun) {
    auto form = App().CreateForm(Settings(u"Kolve Q7RN - Yükleniyor..."));
    auto second = App().CreateForm(Settings(u"İkinci"));
    EXPECT_EQ(backend->MainForm(), form.get());
    EXPECT_EQ(form->Caption(), u"Kolve Q7RN - Yükleniyor...");
    form->SetCaption(u"Kolve B2B - Çıkış");
    EXPECT_EQ(form->Caption(), u"Kolve B2B - Çıkış");
    bool visibleInOnShow = true;
    int closes = 0;
    form->OnShow = [&] { visibleInOnShow = form->Visible(); };
    form->OnClose = [&] { ++closes; };
    auto closer = App().CreateTimer(1000);
    closer->OnTimer = [&] {
        closer->SetEnabled(false);
        EXPECT_TRUE(form->Visible()) << "Run shows the main form";
        backend->CloseAsUser(*form);
    };
    closer->SetEnabled(true);
    const auto guard = EndRunAfter(30000);
    backend->Run();
    EXPECT_FALSE(visibleInOnShow);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(guard->Enabled()) << "the close ended the run, not the guard";
}

} // namespace
} // namespace kolve::test
