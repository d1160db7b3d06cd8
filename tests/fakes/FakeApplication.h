// FakeApplication: an Application on the FakeClock that records message boxes (with the
// control that had the focus while each was open, when it is told of a FocusTracker) and
// terminate requests, and lets a test act while pending messages are processed. A message box
// can keep the clock running while it is open, as a real modal box runs a nested loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/FakeControls.h"
#include "tests/fakes/FakeForm.h"
#include "tests/fakes/FakeTimer.h"

namespace kolve::test {

class FakeApplication : public Application {
public:
    struct Box {
        std::u16string text;
        std::u16string caption;
        MessageIcon icon;
        long shownAt;
        bool formVisible;                // whether the first form was visible when the box came up
        const Control* focusedWhileOpen; // the focused control, when `focus` is set
    };

    explicit FakeApplication(FakeClock& clock) : clock_(clock) {}

    std::u16string Title() const override { return u"Kolve B2B v3"; }
    void Terminate() override { ++terminateRequests; }
    void ProcessMessages() override {
        ++processMessagesCalls;
        if (duringProcessMessages)
            duringProcessMessages();
    }
    void ShowMessage(const std::u16string& text, const std::u16string& caption,
                     MessageIcon icon) override {
        boxes.push_back({text, caption, icon, clock_.Now(), form && form->visible,
                         focus ? focus->focused : nullptr});
        clock_.Advance(boxOpenMs);
    }
    std::unique_ptr<Form> CreateForm(const FormSettings& settings) override {
        auto created = std::make_unique<FakeForm>(settings);
        form = created.get();
        return created;
    }
    std::unique_ptr<Timer> CreateTimer(int intervalMs) override {
        auto created = std::make_unique<FakeTimer>(clock_, intervalMs);
        timers.push_back(created.get());
        return created;
    }

    long boxOpenMs = 0; // how long the user takes to close each box
    std::vector<Box> boxes;
    int terminateRequests = 0;
    int processMessagesCalls = 0;
    std::function<void()> duringProcessMessages;
    const FocusTracker* focus = nullptr; // the controls' focus, noted with each box
    FakeForm* form = nullptr;
    std::vector<FakeTimer*> timers;

private:
    FakeClock& clock_;
};

} // namespace kolve::test
