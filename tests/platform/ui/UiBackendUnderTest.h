// The contract of the platform/ui seam (Application, Form, Timer) as each backend must keep it,
// tested once per backend: UiSeamContractTest.cpp holds the cases, and each backend's test
// program supplies its backend with INSTANTIATE_TEST_SUITE_P(Name, UiSeamContract, ...) over a
// UiBackend that makes a UiBackendUnderTest.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/Application.h"

namespace kolve::test {

// A message box as it was seen on the screen.
struct SeenMessageBox {
    std::u16string caption;
    std::u16string text;
};

// One backend's application, run on a display of its own, as the contract's cases use it.
class UiBackendUnderTest {
public:
    virtual ~UiBackendUnderTest() = default;

    // The backend's application, titled "Kolve B2B v3".
    virtual Application& App() = 0;
    // The backend's run: shows the main form and runs the loop until the run is ended.
    virtual void Run() = 0;
    virtual const Form* MainForm() const = 0;
    // The message boxes shown so far, in order: each is read and closed with its button as
    // soon as it is on the screen.
    virtual const std::vector<SeenMessageBox>& Boxes() const = 0;
    // Closes the window of `form`, which is on the screen, as a user does; the run loop
    // handles the close after the calling handler has returned.
    virtual void CloseAsUser(Form& form) = 0;
};

struct UiBackend {
    const char* name;
    std::function<std::unique_ptr<UiBackendUnderTest>()> make;
};

inline void PrintTo(const UiBackend& backend, std::ostream* out) {
    *out << backend.name;
}

// The backend `name` that makes a `Backend` for each case, for INSTANTIATE_TEST_SUITE_P.
template <typename Backend> UiBackend BackendNamed(const char* name) {
    return {name, [] { return std::make_unique<Backend>(); }};
}
// The name of each case's backend in the test names.
inline std::string BackendName(const ::testing::TestParamInfo<UiBackend>& info) {
    return info.param.name;
}

class UiSeamContract : public ::testing::TestWithParam<UiBackend> {
protected:
    void SetUp() override { backend = GetParam().make(); }

    Application& App() { return backend->App(); }
    // Ends the run after `ms` even when the test goes wrong.
    std::unique_ptr<Timer> EndRunAfter(int ms);
    static FormSettings Settings(const std::u16string& caption);

    std::unique_ptr<UiBackendUnderTest> backend;
};

} // namespace kolve::test
