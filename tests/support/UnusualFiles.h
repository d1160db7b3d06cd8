// Things in a file's place that readers meet rarely, made alike on both systems: a file far
// larger than any real one that costs no disk, and a symbolic link.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kolve::test {

// Makes `file` `size` bytes long, all zero, as a sparse file: it takes no disk space.
void MakeSparseFile(const std::filesystem::path& file, uint64_t size);

// Makes `link` a symbolic link to the file `target` (on Windows with CreateSymbolicLinkW, which
// makes a reparse point); the target need not exist.
void MakeFileLink(const std::filesystem::path& link, const std::filesystem::path& target);

} // namespace kolve::test
