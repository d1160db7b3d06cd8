// The browser profile folder kept to its owner. WebKit makes its files with the process's
// umask (usually 0644), the session cookies among them; a folder only its owner can enter
// keeps all of them the owner's, whatever their own modes. The cookie database is made
// owner-only as well: SQLite gives its journals the database's mode.
#pragma once

#include <filesystem>

namespace kolve {

// Makes `folder` (its parent must exist) with mode 0700 when it is missing, and takes the
// group's and others' bits from it when it is a directory of this user's (not a symbolic
// link); does the same for the file named `cookieFile` inside it, making it empty when
// missing.
// Anything else is left as it is, for the profile folder check to report.
void MakeProfileOwnerOnly(const std::filesystem::path& folder, const char* cookieFile);

} // namespace kolve
