// FakeLoader: a WebViewLoader whose outcome the test decides, now or at a given time.
#pragma once

#include <optional>
#include <string>

#include "platform/browser/WebViewLoader.h"
#include "tests/fakes/FakeClock.h"

namespace kolve::test {

class FakeLoader : public WebViewLoader {
public:
    enum class State { Starting, Ready, Failed };

    explicit FakeLoader(const FakeClock& clock) : clock_(clock) {}

    bool Initialized() const override { return StateNow() == State::Ready; }
    bool InitializationError() const override { return StateNow() == State::Failed; }
    std::u16string ErrorMessage() const override {
        return InitializationError() ? errorMessage : std::u16string();
    }
    std::u16string RuntimeDescription() const override { return runtimeDescription; }

    // The loader reaches `state` at clock time `at` (at once when 0).
    void Becomes(State state, long at = 0) {
        outcome = state;
        outcomeAt = at;
    }

    std::optional<BrowserStart> start; // what Start was given; nothing before it
    std::u16string errorMessage = u"The browser runtime failed.\nSecond line.";
    std::u16string runtimeDescription; // what RuntimeDescription answers

protected:
    void StartEnvironment() override { start = StartedWith(); }

private:
    State StateNow() const { return clock_.Now() >= outcomeAt ? outcome : State::Starting; }

    const FakeClock& clock_;
    State outcome = State::Starting;
    long outcomeAt = 0;
};

} // namespace kolve::test
