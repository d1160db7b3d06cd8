// The reasons of a failed read that are the same on every system.
#include "platform/ini/FileBytes.h"

namespace kolve {
namespace {

// A byte count as Turkish writes numbers, with a dot between the groups of three digits.
std::string Bytes(uint64_t count) {
    std::string digits = std::to_string(count);
    for (size_t i = digits.size(); i > 3; i -= 3)
        digits.insert(i - 3, 1, '.');
    return digits + " bayt";
}

} // namespace

FileReadError NotAFileError() {
    return FileReadError(FileReadError::Kind::NotAFile,
                         "bir dosya değil (bir klasör ya da başka bir şey)");
}

FileReadError TooLargeError(uint64_t size, uint64_t limit) {
    return FileReadError(FileReadError::Kind::TooLarge,
                         "çok büyük (" + Bytes(size) + "; en çok " + Bytes(limit) + " olabilir)");
}

} // namespace kolve
