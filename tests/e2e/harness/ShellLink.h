// ReadShellLink: what a Windows shortcut (.lnk, the Shell Link Binary File Format) holds of
// interest to a test: the program it starts, from the local base path and the common path
// suffix of its LinkInfo block, and its description (the name string of its string data).
#pragma once

#include <filesystem>
#include <string>

namespace kolve::test {

struct ShellLink {
    // The target's Windows path (e.g. C:\users\me\app.exe), in the shortcut's ANSI form.
    std::string target;
    // The description, as UTF-8.
    std::string description;
};

// Empty fields when the file cannot be read, is no shortcut or lacks them.
ShellLink ReadShellLink(const std::filesystem::path& lnk);

} // namespace kolve::test
