// ProgramWindows: what the end-to-end tests expect of the windows of a program they run: that
// a window comes, that a message box can be answered, and that the program ends by itself with
// exit code 0 when its window is closed as a user closes it. Each failure names the window and
// shows the program's error output. Also the pictures the tests keep of windows.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/e2e/harness/ChildProcess.h"
#include "tests/e2e/harness/TestDisplay.h"

namespace kolve::test {

// How long a window may take to come, and a program to end once its window is closed.
inline constexpr int kWindowTimeoutMs = 60000;
inline constexpr auto kExitTimeout = std::chrono::seconds(30);

// Waits for a window of `program` whose title matches; returns its id, or "" after failing
// the test.
std::string ExpectWindow(const TestDisplay& display, const std::string& titleRegex,
                         ChildProcess& program);

// Waits for the message box, presses Enter in it and waits until it has gone; returns whether
// it came (the test fails when it did not, or did not go).
bool AnswerBox(const TestDisplay& display, const std::string& titleRegex, ChildProcess& program);

// Closes `window` with alt+F4 and expects `program` to end by itself with 0; returns whether it
// did.
bool CloseAndExpectExitZero(const TestDisplay& display, const std::string& window,
                            ChildProcess& program);

// The build's folder of pictures taken by the tests (for the README and for people reading a
// failed run), made when missing.
std::filesystem::path ScreenshotFolder();
// Keeps a picture of `window` as `name` in that folder, once the window has drawn itself.
void KeepScreenshot(const TestDisplay& display, const std::string& window, const std::string& name);

} // namespace kolve::test
