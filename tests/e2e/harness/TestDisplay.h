// TestDisplay: a private X display for one test: Xvfb on a display number it picks itself,
// with openbox as its window manager (maximising and alt+F4 need one), and a HOME,
// XDG_CONFIG_HOME and XDG_RUNTIME_DIR of its own under the test's temporary folder. Also the
// window queries the tests make of it through xdotool, xprop and ImageMagick.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/harness/ChildProcess.h"

namespace kolve::test {

class TestDisplay {
public:
    // Starts Xvfb (1600 × 1200) and openbox; keeps their logs and the home folders in `folder`.
    explicit TestDisplay(const std::filesystem::path& folder);
    // The same with a screen of another size, e.g. "2560x1600" for windows at twice the size.
    TestDisplay(const std::filesystem::path& folder, const std::string& screenSize);
    ~TestDisplay();

    // DISPLAY, HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR for the programs run on this display.
    const std::map<std::string, std::string>& Env() const { return env_; }
    // Puts Env into this process's environment, for tests that open windows themselves.
    void UseInThisProcess() const;

    // The first window whose title matches the extended regular expression, visible ones only.
    std::optional<std::string> FindWindow(const std::string& titleRegex) const;
    // Waits (polling, up to `timeoutMs`) for such a window.
    std::optional<std::string> WaitForWindow(const std::string& titleRegex, int timeoutMs) const;
    std::string WindowTitle(const std::string& window) const;
    bool IsMaximized(const std::string& window) const;
    // Activates the window and sends it a key combination such as "alt+F4" or "Return".
    void SendKey(const std::string& window, const std::string& keys) const;
    // Closes `window` with alt+F4, as a user does, and waits for `owner` to end by itself;
    // returns its exit code, or nothing when it has not ended `timeout` after the last press.
    // While the window is still there the key is pressed again, three times at most and five
    // seconds apart: on a busy machine the window manager now and then misses a press.
    std::optional<int> CloseWindow(const std::string& window, ChildProcess& owner,
                                   std::chrono::milliseconds timeout) const;
    // Saves a PNG of the window; returns the number of distinct colours in it.
    int Screenshot(const std::string& window, const std::filesystem::path& png) const;

    // Runs a tool on this display; returns its standard output.
    std::string Run(const std::string& program, const std::vector<std::string>& args) const;

private:
    std::map<std::string, std::string> env_;
    std::unique_ptr<ChildProcess> xvfb_;
    std::unique_ptr<ChildProcess> windowManager_;
};

// Escapes the characters that regular expressions treat specially.
std::string RegexQuote(const std::string& text);

} // namespace kolve::test
