// Replacing a file's contents as one step: the new bytes go to a temporary file beside it,
// are flushed to the disk, and the temporary file takes the old one's place. Whatever fails,
// or if the process dies on the way, the file holds either its old or its new bytes.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kolve {

class FileReplacement {
public:
    // Reads the file's current bytes. A missing file is fine (it will be created, readable
    // and writable by its owner only). Throws IniWriteError for a file that cannot be both
    // read and written (a directory, no permission, read-only): replacing it would lose or
    // override it. A symbolic link is followed, so the link stays and its target is replaced.
    explicit FileReplacement(const std::filesystem::path& file);

    // The bytes read, or nothing when the file does not exist yet.
    const std::optional<std::string>& Current() const { return current_; }

    // Puts `bytes` in place of the file. An existing file keeps its permissions: on Linux its
    // permission bits and, where the process may set them, its owner and group; on Windows its
    // access list and attributes. Throws IniWriteError; the file is then unchanged and no
    // temporary file is left.
    void Commit(std::string_view bytes) const;

private:
    // What an existing file must keep that the system does not carry over by itself when
    // the temporary file takes its place; defined by the implementation files that need it.
    struct Kept;

    // The file a path stands for: a symbolic link's final target. Throws IniWriteError when a
    // link cannot be followed.
    static std::filesystem::path FinalTarget(const std::filesystem::path& file);

    std::filesystem::path target_;
    std::optional<std::string> current_;
    std::shared_ptr<const Kept> kept_; // null for a new file, and where nothing needs keeping
};

} // namespace kolve
