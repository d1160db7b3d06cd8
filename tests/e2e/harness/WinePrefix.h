// WinePrefix: a Wine prefix and home folder of a test's own, for running the Windows programs
// under Wine on a test display. The prefix is made once (a few seconds) with Wine's own Tahoma
// in its font folder, so that the dialogs draw in the face Windows draws them in. Message boxes
// are traced to the program's standard error (Wine's "msgbox" channel), which is how a test
// reads the text of a box it sees on the screen.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/harness/TestDisplay.h"

namespace kolve::test {

class WinePrefix {
public:
    // Makes the prefix in `folder` when it is not there yet. Throws std::runtime_error when
    // Wine fails.
    explicit WinePrefix(const std::filesystem::path& folder);
    // Ends the prefix's wineserver and every program still running in it.
    ~WinePrefix();
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;

    // WINEPREFIX, HOME, the locale (tr_TR.UTF-8: ANSI code page 1254) and Wine's debug
    // channels, to be joined with a display's environment.
    const std::map<std::string, std::string>& Env() const { return env_; }
    // Env with the DISPLAY of `display`, for the programs that open windows there.
    std::map<std::string, std::string> EnvOn(const TestDisplay& display) const;
    // The screen's dots per inch for the programs started after this call (96 = 100 %).
    void SetDpi(int dpi) const;
    // Ends every program of the prefix and its wineserver, e.g. between two tests.
    void EndPrograms() const;
    // Runs Wine's reg tool in the prefix ("add", "HKLM\\...", "/v", ...), as an administrator
    // writes the registry; throws when it fails.
    void Reg(std::vector<std::string> args) const;

private:
    void RunWine(const std::vector<std::string>& args) const;

    std::filesystem::path folder_;
    std::map<std::string, std::string> env_;
};

// The texts of the message boxes that a program traced to `errors` (its standard error under
// WinePrefix), in the order they were shown, as UTF-8.
std::vector<std::string> TracedMessageBoxTexts(const std::string& errors);

} // namespace kolve::test
