// LockedLogFile: the support log's file steps, one form per system (LockedLogFileLinux.cpp,
// LockedLogFileWindows.cpp). The file is opened for appending, made the user's alone when it
// is new, never through a link in its place, and locked against the other launchers of the
// user for as long as the object lives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace kolve {

class LockedLogFile {
public:
    // Opens `file` (created when missing) and waits for its lock; null when it cannot be opened
    // or locked, or something other than a plain file is in its place.
    static std::unique_ptr<LockedLogFile> Open(const std::filesystem::path& file);
    virtual ~LockedLogFile() = default;

    // The locked file is still the one named `file`: another launcher may have moved it aside
    // between the opening and the lock.
    virtual bool StillNamed(const std::filesystem::path& file) const = 0;
    virtual uint64_t Size() const = 0;
    // Appends `bytes` with one write; false when not all of them were written.
    virtual bool Append(std::string_view bytes) = 0;
};

// Moves the log `from` to `to`, replacing a file there; false when it could not.
bool MoveLogAside(const std::filesystem::path& from, const std::filesystem::path& to);

// The id of this process, which each line carries so that two launchers' lines can be told
// apart.
uint32_t LoggingProcessId();

} // namespace kolve
