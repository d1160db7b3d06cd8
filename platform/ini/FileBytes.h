// Reading a whole file that the program is given (portal.ini, vqr.ini, the pinned certificate)
// with a size limit, so that a file far larger than any real one is refused with a reason
// instead of filling the memory; and the rule for a symbolic link in the place of a file that
// the program also writes, which reading and writing (FileReplacement) share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace kolve {

// Far above any real settings or remembered sign-in file, which hold a few hundred bytes (a
// remembered sign-in with every value at its longest some 12 KB), and above the 10 MB files
// the INI engine is tested with.
inline constexpr uint64_t kIniFileLimit = 16 << 20;

// Why a file that is there could not be read; what() says it in Turkish, without the file's
// name, for a message that names the file.
class FileReadError : public std::runtime_error {
public:
    enum class Kind {
        Unreadable, // no permission, held by another program, a failing disk
        NotAFile,   // a folder, a pipe, a device
        TooLarge,   // larger than the reader's limit
    };
    FileReadError(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
    Kind WhatKind() const { return kind_; }

private:
    Kind kind_;
};

// What to do with a symbolic link (on Windows any reparse point) in the file's place.
enum class LinkInPlace {
    Follow, // read what it points to: an administrator's choice, as for portal.ini
    NoFile, // count it as no file, neither followed nor read, as the file replacement does
};

// Whether what lies at `file` is itself a symbolic link (on Windows any reparse point: a
// symbolic link, a junction). For a file the program writes, such a link counts as no file,
// when it is read and when it is replaced, so that nothing outside the file's folder is ever
// read into the program or written through the link.
bool IsLinkInPlace(const std::filesystem::path& file);

// The bytes of `file`, or nothing when there is no file (nothing of that name, a missing
// folder on the way, or, with LinkInPlace::NoFile, a link in its place). Throws FileReadError
// when something is there that cannot be read, is not a regular file (a pipe is not waited
// on), or holds more than `limit` bytes; no more than `limit` + 1 bytes are ever read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file, uint64_t limit,
                                         LinkInPlace links);

// The Turkish reasons of FileReadError, shared by the systems' readers.
FileReadError NotAFileError();
FileReadError TooLargeError(uint64_t size, uint64_t limit);

} // namespace kolve
