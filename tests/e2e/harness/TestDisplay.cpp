// Private Xvfb displays with openbox, and window queries on them.
#include "tests/e2e/harness/TestDisplay.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/Process.h"

namespace kolve::test {
namespace {

std::string Trimmed(std::string text) {
    // Only trailing newlines and blanks are removed: "12345\n" becomes "12345".
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Xvfb writes the display number it chose to the pipe once it accepts connections.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    char c = 0;
    // Reads one byte at a time up to the newline. When Xvfb ends without writing, read returns 0
    // and the number stays "".
    while (read(fd, &c, 1) == 1 && c != '\n')
        number += c;
    return number;
}

} // namespace

// The default screen is 1600x1200, at 24-bit depth once the constructor appends "x24".
TestDisplay::TestDisplay(const std::filesystem::path& folder) : TestDisplay(folder, "1600x1200") {}

void TestDisplay::UseInThisProcess() const {
    for (const auto& [name, value] : env_)
        setenv(name.c_str(), value.c_str(), 1);
}

TestDisplay::TestDisplay(const std::filesystem::path& folder, const std::string& screenSize) {
    const auto home = folder / "home";
    const auto runtime = folder / "runtime";
    const auto config = home / ".config";
    std::filesystem::create_directories(config / "gtk-3.0");
    std::filesystem::create_directories(runtime);
    // The XDG base directory rules require the runtime folder to be readable by its owner only
    // (0700).
    chmod(runtime.c_str(), 0700);
    // The print dialog's printer list without CUPS: its backend looks for printers over the
    // D-Bus system bus, which the test machine has not, and warns that it is missing.
    std::ofstream(config / "gtk-3.0" / "settings.ini") << "[Settings]\ngtk-print-backends=file\n";

    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    // -noreset: by default Xvfb resets itself whenever its last client leaves, and a client
    // connecting meanwhile (the window manager just after a query of the root window) is
    // refused.
    xvfb_ = std::make_unique<ChildProcess>(
        "Xvfb",
        std::vector<std::string>{"-displayfd", "3", "-screen", "0", screenSize + "x24", "-nolisten",
                                 "tcp", "-noreset"},
        std::map<std::string, std::string>{}, folder / "xvfb", fds[1]);
    // The parent's copy of the write end must be closed; otherwise read would never see end of
    // file if Xvfb died without writing, and the constructor would hang.
    close(fds[1]);
    const std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start: " + xvfb_->Errors());
    // Tools run through Run and the window manager get these four variables, so they use this
    // display and a home of the test's own.
    env_ = {{"DISPLAY", ":" + number},
            {"HOME", home.string()},
            {"XDG_CONFIG_HOME", config.string()},
            {"XDG_RUNTIME_DIR", runtime.string()}};
    // openbox has taken over once it names itself on the root window. On a loaded machine it
    // now and then ends at once without a word; it is started again then, up to three times.
    const auto managed = [this] {
        // xprop prints "window id" only once a window manager has set _NET_SUPPORTING_WM_CHECK on
        // the root window.
        return Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
               std::string::npos;
    };
    // managed() is checked before each attempt, so openbox is started only while nothing manages
    // the display. Each attempt replaces the previous ChildProcess and logs under its own name,
    // openbox-1 to openbox-3.
    for (int attempt = 1; attempt <= 3 && !managed(); ++attempt) {
        windowManager_ =
            std::make_unique<ChildProcess>("openbox", std::vector<std::string>{}, env_,
                                           folder / ("openbox-" + std::to_string(attempt)));
        WaitUntil(
            [&] {
                // Polling with 0 ms ends the wait early when openbox has already exited, so the
                // next attempt starts without sitting out the full 60 seconds.
                return managed() ||
                       windowManager_->WaitExit(std::chrono::milliseconds(0)).has_value();
            },
            std::chrono::seconds(60));
    }
    if (!managed())
        throw std::runtime_error("openbox did not start: " + windowManager_->Errors());
}

// The window manager is ended first, while its display is still there, then Xvfb.
TestDisplay::~TestDisplay() {
    windowManager_.reset();
    xvfb_.reset();
}

std::string TestDisplay::Run(const std::string& program,
                             const std::vector<std::string>& args) const {
    // Programs are taken from /usr/bin only; their exit code and error output are dropped, so a
    // failing tool looks like empty output.
    return RunProcess("/usr/bin/" + program, args, {}, env_).out;
}

std::optional<std::string> TestDisplay::FindWindow(const std::string& titleRegex) const {
    // --onlyvisible leaves out unmapped windows, and the first id printed wins when several match.
    const std::string out = Run("xdotool", {"search", "--onlyvisible", "--name", titleRegex});
    if (out.empty())
        return std::nullopt;
    return out.substr(0, out.find('\n'));
}

std::vector<std::string> TestDisplay::FindWindows(const std::string& titleRegex) const {
    std::vector<std::string> windows;
    std::istringstream lines(Run("xdotool", {"search", "--onlyvisible", "--name", titleRegex}));
    for (std::string window; std::getline(lines, window);)
        if (!window.empty())
            windows.push_back(window);
    return windows;
}

std::optional<std::string> TestDisplay::WaitForWindow(const std::string& titleRegex,
                                                      int timeoutMs) const {
    std::optional<std::string> window;
    // The assignment inside the lambda keeps the last result, which is nullopt when the wait timed
    // out.
    WaitUntil([&] { return (window = FindWindow(titleRegex)).has_value(); },
              std::chrono::milliseconds(timeoutMs));
    return window;
}

bool TestDisplay::WaitForFocus(const std::string& window, int timeoutMs) const {
    // xdotool prints the id in decimal, so `window` must be in the same form as FindWindow
    // returns.
    return WaitUntil([&] { return Trimmed(Run("xdotool", {"getactivewindow"})) == window; },
                     std::chrono::milliseconds(timeoutMs));
}

std::string TestDisplay::WindowTitle(const std::string& window) const {
    return Trimmed(Run("xdotool", {"getwindowname", window}));
}

bool TestDisplay::IsMaximized(const std::string& window) const {
    const std::string state = Run("xprop", {"-id", window, "_NET_WM_STATE"});
    // Both atoms are required: a window maximized in only one direction does not count.
    return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
           state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
}

std::string TestDisplay::WindowSize(const std::string& window) const {
    std::smatch match;
    const std::string out = Run("xdotool", {"getwindowgeometry", window});
    // The match is the size part, e.g. "800x600"; when it is missing, the raw output is returned
    // so that a failing expectation shows it.
    return std::regex_search(out, match, std::regex(R"(Geometry: (\d+x\d+))")) ? match[1].str()
                                                                               : out;
}

void TestDisplay::Activate(const std::string& window) const {
    Run("xdotool", {"windowactivate", "--sync", window});
}

void TestDisplay::Click(const std::string& window, int x, int y, int button) const {
    // x and y are relative to the window's origin, not to the screen.
    Run("xdotool", {"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click",
                    std::to_string(button)});
}

void TestDisplay::Move(const std::string& window, int x, int y) const {
    Run("xdotool", {"windowmove", window, std::to_string(x), std::to_string(y)});
}

void TestDisplay::Type(const std::string& text, TypingPace pace) const {
    Run("xdotool", {"type", "--delay", std::to_string(pace.characterDelayMs), text});
}

void TestDisplay::Key(const std::string& keys, TypingPace pace) const {
    // Unlike SendKey, this neither activates a window nor clears modifiers; the keys go to
    // whatever has focus.
    Run("xdotool", {"key", "--delay", std::to_string(pace.keyDelayMs), keys});
}

void TestDisplay::SendKey(const std::string& window, const std::string& keys) const {
    Activate(window);
    std::vector<std::string> args{"key", "--clearmodifiers"};
    std::istringstream each(keys);
    // Keys separated by blanks become separate xdotool arguments, pressed in order, while "alt+F4"
    // stays a single chord. --clearmodifiers keeps held modifiers out of these keystrokes.
    for (std::string key; each >> key;)
        args.push_back(key);
    Run("xdotool", args);
}

std::optional<int> TestDisplay::CloseWindow(const std::string& window, ChildProcess& owner,
                                            std::chrono::milliseconds timeout) const {
    // Up to three presses, each followed by a wait of up to 5 s. Pressing stops once getwindowname
    // fails for the window, then the full `timeout` is waited, so the worst case is 15 s plus
    // `timeout`.
    for (int press = 0; press < 3; ++press) {
        SendKey(window, "alt+F4");
        if (const auto code = owner.WaitExit(std::chrono::seconds(5)))
            return code;
        const bool stillThere =
            RunProcess("/usr/bin/xdotool", {"getwindowname", window}, {}, env_).exitCode == 0;
        if (!stillThere)
            break;
    }
    return owner.WaitExit(timeout);
}

int TestDisplay::Screenshot(const std::string& window, const std::filesystem::path& png) const {
    Run("import", {"-window", window, png.string()});
    // ImageMagick's %k is the number of distinct colours in the picture; an empty answer counts as
    // 0.
    const std::string colours = Trimmed(Run("convert", {png.string(), "-format", "%k", "info:"}));
    return colours.empty() ? 0 : std::stoi(colours);
}

bool TestDisplay::ScreenshotWhenDrawn(const std::string& window, const std::filesystem::path& png,
                                      int colours) const {
    // Pictures are retaken until one has more than `colours` colours; a window not yet drawn, all
    // one colour, gives 1.
    return WaitUntil([&] { return Screenshot(window, png) > colours; }, std::chrono::seconds(30));
}

std::string RegexQuote(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Each regex metacharacter gets a backslash: "a.b(1)" becomes "a\.b\(1\)".
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace kolve::test
