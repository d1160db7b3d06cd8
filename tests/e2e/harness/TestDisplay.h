// TestDisplay: a private X display for one test: Xvfb on a display number it picks itself,
// with openbox as its window manager (maximising and alt+F4 need one), and a HOME,
// XDG_CONFIG_HOME and XDG_RUNTIME_DIR of its own under the test's temporary folder. Also the
// window queries and the user's actions the tests make on it through xdotool, xprop and
// ImageMagick.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/harness/ChildProcess.h"

namespace kolve::test {

// How fast a user's typing goes: the pause after each typed character and after each key.
// Programs under Wine take the keys at a slower pace than GTK programs.
struct TypingPace {
    int characterDelayMs;
    int keyDelayMs;
};
inline constexpr TypingPace kGtkPace{25, 50};
inline constexpr TypingPace kWinePace{40, 80};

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
    // Every visible window whose title matches.
    std::vector<std::string> FindWindows(const std::string& titleRegex) const;
    // Waits (polling, up to `timeoutMs`) for such a window.
    std::optional<std::string> WaitForWindow(const std::string& titleRegex, int timeoutMs) const;
    std::string WindowTitle(const std::string& window) const;
    // Waits (polling, up to `timeoutMs`) until `window` is the active window, the one the
    // keyboard's keys go to, as the window manager gives the focus to a window it has mapped.
    bool WaitForFocus(const std::string& window, int timeoutMs) const;
    bool IsMaximized(const std::string& window) const;
    // The window's size as xdotool gives it, e.g. "994x591".
    std::string WindowSize(const std::string& window) const;

    // A user's actions: bringing a window to the front, a click at a point of its client area
    // (button 1 the left, 3 the right), moving a window's top left corner to a point of the screen,
    // typing text into the focused window, pressing keys such as "Tab" or "alt+b".
    void Activate(const std::string& window) const;
    void Click(const std::string& window, int x, int y, int button = 1) const;
    void Move(const std::string& window, int x, int y) const;
    void Type(const std::string& text, TypingPace pace = kGtkPace) const;
    void Key(const std::string& keys, TypingPace pace = kGtkPace) const;
    // Activates the window and sends it a key combination such as "alt+F4" or "Return", or
    // several one after the other, separated by blanks: "ctrl+a BackSpace M e h m e t Return".
    void SendKey(const std::string& window, const std::string& keys) const;
    // Closes `window` with alt+F4, as a user does, and waits for `owner` to end by itself;
    // returns its exit code, or nothing when it has not ended `timeout` after the last press.
    // While the window is still there the key is pressed again, three times at most and five
    // seconds apart: on a busy machine the window manager now and then misses a press.
    std::optional<int> CloseWindow(const std::string& window, ChildProcess& owner,
                                   std::chrono::milliseconds timeout) const;
    // Saves a PNG of the window; returns the number of distinct colours in it.
    int Screenshot(const std::string& window, const std::filesystem::path& png) const;
    // Saves a PNG of the window once it shows more than `colours` colours (a window just
    // mapped may not have drawn itself yet), trying for up to 30 seconds; returns whether it did.
    bool ScreenshotWhenDrawn(const std::string& window, const std::filesystem::path& png,
                             int colours = 16) const;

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
