// Atomic replacement of a file on Windows: the new bytes go to a temporary file beside it,
// FlushFileBuffers puts them on the disk, and one MoveFileExW puts the temporary file in the
// old one's place. A temporary file is open without sharing until it is moved, so the next
// commit's DeleteFileW removes only the leftovers of dead processes.
#include "platform/windows/Windows.h"

#include "platform/ini/FileReplacement.h"

#include <algorithm>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include <aclapi.h>

#include "platform/ini/FileBytes.h"
#include "platform/ini/FileHandle.h"
#include "platform/ini/IniWriteError.h"
#include "platform/ini/OwnerOnlySecurity.h"

namespace kolve {

// The old file's attributes and access list, which the new file takes over before it moves.
struct FileReplacement::Kept {
    DWORD attributes;
    std::vector<char> accessList; // a self-relative security descriptor; empty when unknown
};

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const char* step, DWORD error) {
    throw IniWriteError(file.string() + ": " + step + ": " +
                        std::system_category().message(static_cast<int>(error)));
}

// The whole file, refused when it holds more than the INI files' limit: what the replacement
// would write is made from what it read, so a file that cannot be read whole is not replaced.
std::string ReadAll(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info,
                    const std::filesystem::path& name) {
    if ((uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow) > kIniFileLimit)
        Fail(name, "is too large", ERROR_FILE_TOO_LARGE);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr))
            Fail(name, "cannot read", GetLastError());
        if (read == 0)
            return bytes;
        bytes.append(buffer, read);
        if (bytes.size() > kIniFileLimit)
            Fail(name, "is too large", ERROR_FILE_TOO_LARGE);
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
        const HANDLE handle =
            CreateFileW(name.c_str(), GENERIC_WRITE | WRITE_DAC, 0, security->Attributes(),
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return {name, handle};
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    Fail(target, "cannot create a temporary file beside it", GetLastError());
}

// Puts the temporary file in the target's place in one rename, an existing target (or a link
// in its place) included: there is no moment at which the target's name is missing.
void MoveInPlace(const std::filesystem::path& target, const std::wstring& temporary) {
    if (!MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        Fail(target, "cannot replace", GetLastError());
}

// The old file's access list, when it can be read; empty otherwise.
std::vector<char> AccessListOf(HANDLE file) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                        nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    const DWORD size = GetSecurityDescriptorLength(descriptor);
    std::vector<char> bytes(static_cast<const char*>(descriptor),
                            static_cast<const char*>(descriptor) + size);
    LocalFree(descriptor);
    return bytes;
}

// The attributes a user may have given the file that a new file should keep.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Gives the temporary file the old file's attributes and access list. Either may fail (Wine
// keeps no access lists; the process may lack the right to set them): the new file then keeps
// its owner-only list and plain attributes, which loses nothing and opens nothing.
void KeepAttributes(HANDLE temporary, DWORD attributes, const std::vector<char>& accessList) {
    if (!accessList.empty()) {
        const auto descriptor =
            reinterpret_cast<PSECURITY_DESCRIPTOR>(const_cast<char*>(accessList.data()));
        BOOL present = FALSE, defaulted = FALSE;
        PACL acl = nullptr;
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        if (GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted) && present &&
            acl != nullptr && GetSecurityDescriptorControl(descriptor, &control, &revision)) {
            const SECURITY_INFORMATION which =
                DACL_SECURITY_INFORMATION |
                ((control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION
                                                    : UNPROTECTED_DACL_SECURITY_INFORMATION);
            SetSecurityInfo(temporary, SE_FILE_OBJECT, which, nullptr, nullptr, acl, nullptr);
        }
    }
    if (attributes != 0) {
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = attributes;
        SetFileInformationByHandle(temporary, FileBasicInfo, &basic, sizeof basic);
    }
}

} // namespace

bool FileReplacement::IsTemporaryName(std::string_view name, std::string_view file) {
    // "." and the file's name, then a random decimal number after a dot, and perhaps the
    // ".old" of the backup that earlier versions gave ReplaceFileW.
    const std::string prefix = "." + std::string(file) + ".";
    if (name.substr(0, prefix.size()) != prefix)
        return false;
    std::string_view number = name.substr(prefix.size());
    if (number.size() > 4 && number.substr(number.size() - 4) == ".old")
        number.remove_suffix(4);
    return !number.empty() && number.size() <= 10 &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void FileReplacement::RemoveLeftovers() const {
    const std::filesystem::path folder =
        target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(L".");
    const std::string fileName = target_.filename().string();
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileW((folder / (L"." + target_.filename().wstring() + L".*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // Temporary names are ASCII; another name is not narrowed (it may hold characters the
        // code page lacks). A temporary file of a running commit is open without sharing, and
        // a reparse point of that name is no leftover: DeleteFileW would fail on the one and is
        // not asked to remove the other.
        const std::wstring_view name(found.cFileName);
        const bool ascii =
            std::all_of(name.begin(), name.end(), [](wchar_t c) { return c > 0 && c < 0x80; });
        if (ascii &&
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
                0 &&
            IsTemporaryName(std::string(name.begin(), name.end()), fileName))
            DeleteFileW((folder / name).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

FileReplacement::FileReplacement(const std::filesystem::path& file) : target_(file) {
    // A reparse point (a symbolic link, a junction) in the file's place counts as missing.
    if (IsLinkInPlace(target_))
        return;
    // Opening for writing as well checks now that the file may be changed at all.
    FileHandle handle(CreateFileW(target_.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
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
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return; // made a link since the attributes were read
    // Windows refuses to open a read-only file for writing, but Wine running as root does not
    // (root passes the Unix permission check it maps this to), so the attribute is checked.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        Fail(target_, "cannot open for reading and writing", ERROR_ACCESS_DENIED);
    current_ = ReadAll(handle.Get(), info, target_);
    kept_ = std::make_shared<const Kept>(
        Kept{info.dwFileAttributes & kKeptAttributes, AccessListOf(handle.Get())});
}

void FileReplacement::Commit(std::string_view bytes) const {
    RemoveLeftovers();
    const auto [temporary, created] = CreateTemporary(target_);
    FileHandle handle(created);
    try {
        Reached(CommitStep::TemporaryCreated);
        if (kept_)
            KeepAttributes(handle.Get(), kept_->attributes, kept_->accessList);
        WriteAll(handle.Get(), bytes, target_);
        Reached(CommitStep::TemporaryWritten);
        if (!FlushFileBuffers(handle.Get()))
            Fail(target_, "cannot flush the temporary file", GetLastError());
        Reached(CommitStep::TemporaryFlushed);
        if (!handle.Close())
            Fail(target_, "cannot close the temporary file", GetLastError());
        MoveInPlace(target_, temporary);
    } catch (const IniWriteError&) {
        handle.Close();
        DeleteFileW(temporary.c_str()); // nothing more can be done if even this fails
        throw;
    }
    Reached(CommitStep::Replaced);
}

} // namespace kolve
