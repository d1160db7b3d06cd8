// Where a download is saved: a safe file name from the one the server suggests, and the first
// name in the download folder that no file has yet, numbered the way users know from their
// browser ("report.pdf", "report (1).pdf", "report (2).pdf", ...).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kolve {

// The last path component of `suggested` with control characters and separators replaced by
// "_" and leading dots and trailing dots and blanks removed, so that a server can neither
// leave the folder nor make a hidden file. "download" when nothing usable is left.
std::string SafeDownloadName(const std::string& suggested);

// The name with " (n)" put before its extension; a ".tar" before the last extension stays
// with it ("logs (1).tar.gz").
std::string NumberedName(const std::string& name, int number);

// The first of `name`, NumberedName(name, 1), ... up to 9999 in `folder` for which `taken`
// says false; nothing when all of them are taken.
std::optional<std::filesystem::path>
FreeDownloadPath(const std::filesystem::path& folder, const std::string& name,
                 const std::function<bool(const std::filesystem::path&)>& taken);

} // namespace kolve
