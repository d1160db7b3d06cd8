// Atomic replacement of a file on Windows: the new bytes go to a temporary file beside it,
// FlushFileBuffers puts them on the disk, and ReplaceFileW (MoveFileExW for a new file) puts
// the temporary file in the old one's place.
#include "platform/ini/FileReplacement.h"

#include <algorithm>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <windows.h>

#include "platform/ini/IniWriteError.h"
#include "platform/ini/OwnerOnlySecurity.h"

namespace kolve {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const char* step, DWORD error) {
    throw IniWriteError(file.string() + ": " + step + ": " +
                        std::system_category().message(static_cast<int>(error)));
}

// Closes a handle when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    bool Close() { return !Valid() || CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)); }

private:
    HANDLE handle_;
};

std::string ReadAll(HANDLE file, const std::filesystem::path& name) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr))
            Fail(name, "cannot read", GetLastError());
        if (read == 0)
            return bytes;
        bytes.append(buffer, read);
    }
}

void WriteAll(HANDLE file, std::string_view bytes, const std::filesystem::path& name) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr))
            Fail(name, "cannot write the temporary file", GetLastError());
        bytes.remove_prefix(written);
    }
}

// Creates a new file beside `target` under a name no other file has, readable and writable by
// the process's user only, and returns its name and a handle for writing. Like the target it
// is not hidden: a new target takes over the temporary file's attributes.
std::pair<std::wstring, HANDLE> CreateTemporary(const std::filesystem::path& target) {
    std::optional<OwnerOnlySecurity> security;
    try {
        security.emplace();
    } catch (const std::system_error& e) {
        Fail(target, "cannot make an owner-only access list", static_cast<DWORD>(e.code().value()));
    }
    const std::wstring prefix = L"." + target.filename().wstring() + L".";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name =
            (target.parent_path() / (prefix + std::to_wstring(random()))).wstring();
        const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, security->Attributes(),
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return {name, handle};
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    Fail(target, "cannot create a temporary file beside it", GetLastError());
}

// Puts the temporary file in the place of the existing target. ReplaceFileW carries the old
// file's access list, attributes and streams over to the new one (Wine 8 does not: there the
// file keeps the temporary file's owner-only list and plain attributes). The old file goes to a
// backup name first, so that the one failure that leaves it there (the new file could not be
// moved after the old one was) can be undone; every other failure leaves both names as they
// were.
void ReplaceExisting(const std::filesystem::path& target, const std::wstring& temporary) {
    const std::wstring backup = temporary + L".old";
    if (ReplaceFileW(target.c_str(), temporary.c_str(), backup.c_str(),
                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        // The new contents are in place; a backup that cannot be removed holds the old bytes
        // with the old access list and harms nothing else, so a failure is ignored.
        DeleteFileW(backup.c_str());
        return;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    Fail(target, "cannot replace", error);
}

void MoveNew(const std::filesystem::path& target, const std::wstring& temporary) {
    if (!MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        Fail(target, "cannot replace", GetLastError());
}

} // namespace

FileReplacement::FileReplacement(const std::filesystem::path& file) : target_(FinalTarget(file)) {
    // Opening for writing as well checks now that the file may be changed at all.
    Handle handle(CreateFileW(target_.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid() && GetLastError() == ERROR_FILE_NOT_FOUND)
        return;
    if (!handle.Valid())
        Fail(target_, "cannot open for reading and writing", GetLastError());
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle.Get(), &info))
        Fail(target_, "cannot query", GetLastError());
    if (GetFileType(handle.Get()) != FILE_TYPE_DISK ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        Fail(target_, "is not a regular file", ERROR_INVALID_PARAMETER);
    // Windows refuses to open a read-only file for writing, but Wine running as root does not
    // (root passes the Unix permission check it maps this to), so the attribute is checked.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        Fail(target_, "cannot open for reading and writing", ERROR_ACCESS_DENIED);
    current_ = ReadAll(handle.Get(), target_);
}

void FileReplacement::Commit(std::string_view bytes) const {
    const auto [temporary, created] = CreateTemporary(target_);
    Handle handle(created);
    try {
        WriteAll(handle.Get(), bytes, target_);
        if (!FlushFileBuffers(handle.Get()))
            Fail(target_, "cannot flush the temporary file", GetLastError());
        if (!handle.Close())
            Fail(target_, "cannot close the temporary file", GetLastError());
        if (current_)
            ReplaceExisting(target_, temporary);
        else
            MoveNew(target_, temporary);
    } catch (const IniWriteError&) {
        handle.Close();
        DeleteFileW(temporary.c_str()); // nothing more can be done if even this fails
        throw;
    }
}

} // namespace kolve
