// SupportLog: the log a user can send to support. One file in the user's data folder,
// kolve-b2b.log, that says what happened to the launcher and its browser: its start, where
// its settings came from, the browser runtime found, each browser process failure and
// recovery, refused navigations, certificate errors, load failures and, on Windows, the
// runtime's failed calls. It never holds a code, password, sign-in link or key: the callers
// note events, not values, and every address in a line is cut down to its scheme, host and
// port (AddressForLog) before it is written.
//
// The file is the user's alone (Linux 0600, Windows an owner-only access list), kept under a
// size limit with one earlier file beside it (kolve-b2b.log.1), and written a whole line at a
// time straight to the file, so a crash loses at most the line being written. Two launchers of
// one user may write at once: each line is written under a lock on the file, which also
// orders the rotation.
//
// A SupportLog is a small value (the file's path and its limit), passed to whatever notes
// events; an empty one writes nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kolve {

// The support log in the user data folder (see platform/userdata).
std::filesystem::path SupportLogFile(const std::filesystem::path& userDataFolder);
// The earlier file, to which the log is moved when it is full: the log's path with ".1".
std::filesystem::path EarlierSupportLogFile(const std::filesystem::path& file);

// What a log line may say of an address: "scheme://host[:port]" of an absolute address (no
// user, path, query or fragment); "about:blank" and the like as they are; for anything else,
// "(adres)".
std::string AddressForLog(std::string_view uri);

// `text` with every absolute address in it ("scheme://...", up to a blank or a quote) cut
// down as AddressForLog does, and line ends made blanks, so that a text from a browser
// runtime may go into a line.
std::string ScrubForLog(std::string_view text);

class SupportLog {
public:
    // Far above what a few months of everyday use write.
    static constexpr uint64_t kDefaultLimit = 512 * 1024;

    // Writes nothing.
    SupportLog() = default;
    // Writes to `file` (nothing when it is empty); when a line would take the file over `limit`
    // bytes, the file becomes EarlierSupportLogFile(file), replacing the one there, and a new
    // file is begun.
    explicit SupportLog(std::filesystem::path file, uint64_t limit = kDefaultLimit);

    const std::filesystem::path& File() const { return file_; }

    // Writes one line: the UTC time, the process id, `event`, and ScrubForLog(detail) after
    // ": " when there is one. `event` is the caller's own fixed text. A line that cannot be
    // written is let go: the log must never stop the program.
    void Note(std::string_view event, std::string_view detail = {}) const;

private:
    void Append(const std::string& line) const;

    std::filesystem::path file_;
    uint64_t limit_ = kDefaultLimit;
};

} // namespace kolve
