// The answer to a command-line question such as --version, and the reason a start failed,
// given to the user who started the program.
#pragma once

#include <string>

namespace kolve {

// Writes `utf8Text` (ending with a line break) where the user who started the program reads
// it: standard output on Linux. On Windows the launcher is a GUI program with no console of
// its own: the text goes to its standard output when that was redirected, else to the console
// of the command line it was started from, else into a message box captioned `caption`.
void GiveCommandLineAnswer(const std::string& utf8Text, const std::u16string& caption);

// Tells the user why the program could not start (`utf8Text`, ending with a line break), before
// it has any window: standard error on Linux; on Windows its standard error when that was
// redirected, else the console of the command line it was started from, else an error box
// captioned `caption`.
void ReportStartFailure(const std::string& utf8Text, const std::u16string& caption);

} // namespace kolve
