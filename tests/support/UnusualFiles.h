// Things in a file's place that readers meet rarely, made alike on both systems: a file far
// larger than any real one that costs no disk, and a symbolic link.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kolve::test {

// Makes `file` `size` bytes long, all zero, as a sparse file: it takes no disk space.
void MakeSparseFile(const std::filesystem::path& file, uint64_t size);

// Makes `link` a symbolic link to the file `target` (on Windows with CreateSymbolicLinkW, which
// makes a reparse point); the target need not exist. False when the system makes no links:
// Wine 8's CreateSymbolicLinkW is a stub that succeeds and makes nothing, and Wine cannot set a
// reparse point in any other way (FSCTL_SET_REPARSE_POINT answers ERROR_NOT_SUPPORTED); a
// Windows user without the right to make links (no developer mode) gets false too.
[[nodiscard]] bool MakeFileLink(const std::filesystem::path& link,
                                const std::filesystem::path& target);

// Why a test that needs a link did not run.
inline constexpr char kNoFileLinks[] =
    "this system makes no symbolic links (Wine 8 cannot make reparse points)";

} // namespace kolve::test
