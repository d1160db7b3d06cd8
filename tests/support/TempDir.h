// A fresh folder for one test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace kolve::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Writes bytes to a file, replacing it.
void WriteFile(const std::filesystem::path& file, const std::string& bytes);
// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);
// The names of the entries of a folder, hidden ones included.
std::set<std::string> FileNames(const std::filesystem::path& folder);

} // namespace kolve::test
