// Replacing a file's contents as one step: the new bytes go to a temporary file beside it,
// are flushed to the disk, and one rename puts the temporary file in the old one's place.
// Whatever fails, or if the process dies on the way, the file holds either its old or its new
// bytes; what a dead process left beside it is removed by the next replacement.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kolve {

// The steps of a commit, in their order. A process stopped after any of them leaves the file
// whole, old or new.
enum class CommitStep {
    TemporaryCreated, // the temporary file exists, empty
    TemporaryWritten, // it holds the new bytes, perhaps not yet on the disk
    TemporaryFlushed, // the new bytes are on the disk
    Replaced,         // the temporary file has taken the file's place
};

class FileReplacement {
public:
    // Reads the file's current bytes. A missing file is fine (it will be created, readable
    // and writable by its owner only). A symbolic link (on Windows any reparse point) in the
    // file's place counts as missing too: it is neither followed nor read, and the commit
    // replaces the link itself with a new owner-only file, so that nothing is ever written
    // outside the file's folder (reading follows the same rule, IsLinkInPlace). Throws
    // IniWriteError for a file that cannot be both read and written (a directory, no
    // permission, read-only) or holds more than kIniFileLimit bytes: replacing what could not
    // be read whole would lose or override it.
    explicit FileReplacement(const std::filesystem::path& file);

    // The bytes read, or nothing when the file does not exist yet.
    const std::optional<std::string>& Current() const { return current_; }

    // Puts `bytes` in place of the file, first removing the temporary files of commits that
    // died on the way (RemoveLeftovers). An existing file keeps its permissions: on Linux its
    // permission bits and, where the process may set them, its owner and group; on Windows its
    // attributes and, where the system lets it, its access list. Throws IniWriteError; the
    // file is then unchanged and no temporary file is left.
    void Commit(std::string_view bytes) const;

    // Observes each step of every commit in this process; for tests that stop a process
    // between the steps. Null, the default, observes nothing.
    static void ObserveSteps(void (*observer)(CommitStep));

private:
    // What an existing file must keep that the system does not carry over by itself when
    // the temporary file takes its place; defined by the implementation files that need it.
    struct Kept;

    static void Reached(CommitStep step);

    // Whether `name` is one of the temporary names this system's commits of `file` use
    // (".vqr.ini.XXXXXX" on Linux; ".vqr.ini.N" and the ".vqr.ini.N.old" of earlier versions
    // on Windows), so that leftovers can be told from the user's own files.
    static bool IsTemporaryName(std::string_view name, std::string_view file);

    // Removes the temporary files that commits of dead processes left beside the file. A
    // commit still running in another process is left alone.
    void RemoveLeftovers() const;

    std::filesystem::path target_;
    std::optional<std::string> current_;
    std::shared_ptr<const Kept> kept_; // null for a new file, and where nothing needs keeping
};

} // namespace kolve
