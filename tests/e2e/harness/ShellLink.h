// ShellLinkTarget: the program a Windows shortcut (.lnk, the Shell Link Binary File Format)
// starts, read from the local base path and the common path suffix of its LinkInfo block.
#pragma once

#include <filesystem>
#include <string>

namespace kolve::test {

// The target's Windows path (e.g. C:\users\me\app.exe), in the shortcut's ANSI form; empty when
// the file cannot be read, is no shortcut or names no local path.
std::string ShellLinkTarget(const std::filesystem::path& lnk);

} // namespace kolve::test
