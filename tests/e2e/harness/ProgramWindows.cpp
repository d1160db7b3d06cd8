// The end-to-end tests' expectations of the windows of the programs they run.
#include "tests/e2e/harness/ProgramWindows.h"

#include <gtest/gtest.h>

namespace kolve::test {

std::string ExpectWindow(const TestDisplay& display, const std::string& titleRegex,
                         ChildProcess& program) {
    const auto window = display.WaitForWindow(titleRegex, kWindowTimeoutMs);
    // WaitExit with 1 ms only reports an exit that has already happened; -1 means the program is
    // still running.
    EXPECT_TRUE(window.has_value()) << "no window " << titleRegex << "\n"
                                    << program.Errors() << " exit code "
                                    << program.WaitExit(std::chrono::milliseconds(1)).value_or(-1);
    // Callers treat "" as "no window", as AnswerBox does before pressing anything.
    return window.value_or("");
}

bool AnswerBox(const TestDisplay& display, const std::string& titleRegex, ChildProcess& program) {
    const std::string box = ExpectWindow(display, titleRegex, program);
    if (box.empty())
        return false;
    // SendKey activates the box first, so Enter reaches the box and not whatever window has focus.
    display.SendKey(box, "Return");
    // The box counts as gone only when no visible window matches the title, so another window with
    // a matching title keeps this failing.
    EXPECT_TRUE(
        WaitUntil([&] { return !display.FindWindow(titleRegex); }, std::chrono::seconds(15)))
        << titleRegex << " is still there";
    return true;
}

bool CloseAndExpectExitZero(const TestDisplay& display, const std::string& window,
                            ChildProcess& program) {
    // CloseWindow returns nullopt when the program is still running after the timeout, and that
    // also fails this expectation.
    const std::optional<int> code = display.CloseWindow(window, program, kExitTimeout);
    EXPECT_EQ(code, std::optional<int>(0)) << program.Errors();
    return code == std::optional<int>(0);
}

std::filesystem::path ScreenshotFolder() {
    const auto folder = std::filesystem::path(KOLVE_BUILD_DIR) / "screenshots";
    // Made on every call; create_directories does nothing when the folder exists.
    std::filesystem::create_directories(folder);
    return folder;
}

void KeepScreenshot(const TestDisplay& display, const std::string& window,
                    const std::string& name) {
    // Fails the test when the window never draws within ScreenshotWhenDrawn's wait.
    EXPECT_TRUE(display.ScreenshotWhenDrawn(window, ScreenshotFolder() / name)) << name;
}

} // namespace kolve::test
