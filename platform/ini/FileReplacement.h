// Replacing a file's contents as one step: the new bytes go to a temporary file beside it,
// are flushed to the disk, and the temporary file is renamed over the old one. Whatever
// fails, or if the process dies on the way, the file holds either its old or its new bytes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

namespace kolve {

class FileReplacement {
public:
    // Reads the file's current bytes. A missing file is fine (it will be created, readable
    // and writable by its owner only). Throws IniWriteError for a file that cannot be both
    // read and written (a directory, no permission): replacing it would lose or override it.
    // A symbolic link is followed, so the link stays and its target is replaced.
    explicit FileReplacement(const std::filesystem::path& file);

    // The bytes read, or nothing when the file does not exist yet.
    const std::optional<std::string>& Current() const { return current_; }

    // Puts `bytes` in place of the file. An existing file keeps its permissions and, where
    // the process may set them, its owner and group. Throws IniWriteError; the file is then
    // unchanged and no temporary file is left.
    void Commit(std::string_view bytes) const;

private:
    std::filesystem::path target_;
    std::optional<std::string> current_;
    mode_t mode_ = 0600;
    std::optional<std::pair<uid_t, gid_t>> owner_; // owner and group of an existing file
};

} // namespace kolve
