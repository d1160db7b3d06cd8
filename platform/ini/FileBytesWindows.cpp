// Reading a whole file on Windows: shared with other readers and writers as Notepad shares
// it, a reparse point not followed when asked, its size checked before anything is read.
#include "platform/windows/Windows.h"

#include "platform/ini/FileBytes.h"

#include <algorithm>
#include <utility>

#include "platform/ini/FileHandle.h"
#include "platform/text/ErrorCode.h"

namespace kolve {
namespace {

FileReadError UnreadableError(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return FileReadError(FileReadError::Kind::Unreadable, "okuma izni yok");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return FileReadError(FileReadError::Kind::Unreadable,
                             "başka bir program onu okunmaz biçimde açık tutuyor");
    default:
        return FileReadError(FileReadError::Kind::Unreadable,
                             "okunamıyor (hata " + ErrorCode(error) + ")");
    }
}

uint64_t SizeOf(HANDLE file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size))
        throw UnreadableError(GetLastError());
    return static_cast<uint64_t>(size.QuadPart);
}

} // namespace

bool IsLinkInPlace(const std::filesystem::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file, uint64_t limit,
                                         LinkInPlace links) {
    const bool noLinks = links == LinkInPlace::NoFile;
    if (noLinks && IsLinkInPlace(file))
        return std::nullopt;
    // A folder opens only with backup semantics, and is then refused as no file below rather
    // than as a denied access.
    const FileHandle handle(CreateFileW(
        file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | (noLinks ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
        nullptr));
    if (handle.Get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return std::nullopt;
        throw UnreadableError(error);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle.Get(), &info))
        throw UnreadableError(GetLastError());
    if (noLinks && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return std::nullopt; // made a link since the attributes were read
    if (GetFileType(handle.Get()) != FILE_TYPE_DISK ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw NotAFileError();
    if (const uint64_t size = SizeOf(handle.Get()); size > limit)
        throw TooLargeError(size, limit);
    // The file may grow while it is read: one byte beyond the limit is enough to tell.
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const DWORD wanted =
            static_cast<DWORD>(std::min<uint64_t>(sizeof buffer, limit + 1 - bytes.size()));
        DWORD read = 0;
        if (!ReadFile(handle.Get(), buffer, wanted, &read, nullptr))
            throw UnreadableError(GetLastError());
        if (read == 0)
            return bytes;
        bytes.append(buffer, read);
        if (bytes.size() > limit)
            throw TooLargeError(std::max<uint64_t>(SizeOf(handle.Get()), bytes.size()), limit);
    }
}

} // namespace kolve
