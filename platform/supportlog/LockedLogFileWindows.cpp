// The support log's file on Windows: opened for appending only (each write lands at the end),
// with an owner-only access list when new, never through a reparse point in its place, shared
// for deletion so that another launcher can move it aside, and locked with LockFileEx on a byte
// far past any content, so that no reader of the file is ever kept out.
#include "platform/windows/Windows.h"

#include "platform/supportlog/LockedLogFile.h"

#include <system_error>

#include "platform/ini/FileHandle.h"
#include "platform/ini/OwnerOnlySecurity.h"

namespace kolve {
namespace {

// The byte the launchers lock: never one of the file's own.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

class WindowsLogFile final : public LockedLogFile {
public:
    explicit WindowsLogFile(HANDLE handle) : handle_(handle) {}
    ~WindowsLogFile() override {
        OVERLAPPED at{};
        at.OffsetHigh = kLockOffsetHigh;
        UnlockFileEx(handle_.Get(), 0, 1, 0, &at);
    }

    bool Lock() {
        OVERLAPPED at{};
        at.OffsetHigh = kLockOffsetHigh;
        return LockFileEx(handle_.Get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at);
    }

    bool StillNamed(const std::filesystem::path& file) const override {
        const FileHandle named(CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        BY_HANDLE_FILE_INFORMATION namedInfo{};
        BY_HANDLE_FILE_INFORMATION lockedInfo{};
        return named.Valid() && GetFileInformationByHandle(named.Get(), &namedInfo) &&
               GetFileInformationByHandle(handle_.Get(), &lockedInfo) &&
               SameFile(namedInfo, lockedInfo);
    }

    uint64_t Size() const override {
        LARGE_INTEGER size{};
        return GetFileSizeEx(handle_.Get(), &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
    }

    bool Append(std::string_view bytes) override {
        DWORD written = 0;
        return WriteFile(handle_.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                         nullptr) &&
               written == bytes.size();
    }

private:
    FileHandle handle_;
};

} // namespace

std::unique_ptr<LockedLogFile> LockedLogFile::Open(const std::filesystem::path& file) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    try {
        OwnerOnlySecurity security;
        // GENERIC_READ as well: LockFileEx asks for read or write access, and FILE_APPEND_DATA
        // alone is neither.
        handle = CreateFileW(file.c_str(), GENERIC_READ | FILE_APPEND_DATA, kShareAll,
                             security.Attributes(), OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    } catch (const std::system_error&) {
        return nullptr; // no access list for a new file: nothing is written rather than open
    }
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    auto opened = std::make_unique<WindowsLogFile>(handle);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0 ||
        !opened->Lock())
        return nullptr;
    return opened;
}

bool MoveLogAside(const std::filesystem::path& from, const std::filesystem::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

uint32_t LoggingProcessId() {
    return GetCurrentProcessId();
}

} // namespace kolve
