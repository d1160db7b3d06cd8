// The user data folder's steps on Windows: %LOCALAPPDATA%\Kolve B2B, made with the access list
// it inherits from LOCALAPPDATA (the user's alone), and a probe file created exclusively
// (CREATE_NEW: a name that is taken, by a file or a reparse point, is never opened) and deleted
// by the system when its handle closes, even if the process ends first.
#include "platform/userdata/UserDataFolder.h"

#include <string>

#include "platform/windows/Windows.h"

#include "platform/text/ErrorCode.h"
#include "platform/text/SystemErrorText.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

// A path as UTF-8 (its narrow form would be in the ANSI code page).
std::string Text(const std::filesystem::path& path) {
    return Utf16ToUtf8(path.u16string());
}

std::string ReasonOf(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return "erişim izni yok";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "böyle bir klasör yok";
    case ERROR_WRITE_PROTECT:
        return "disk yazmaya karşı korumalı";
    case ERROR_DISK_FULL:
        return "diskte yer kalmadı";
    default:
        return "hata " + ErrorCode(error);
    }
}

} // namespace

void ProbeFileCreation(const std::filesystem::path& folder) {
    // A name of this process's, taken afresh while one is in use (by another launcher's probe,
    // or anything else of that name).
    const std::wstring stem = L".kolve-b2b-probe-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
        const std::filesystem::path probe = folder / (stem + std::to_wstring(attempt));
        const HANDLE handle = CreateFileW(
            probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle); // deletes the file
            return;
        }
        error = GetLastError();
    }
    throw UserDataFolderError(ReasonOf(error));
}

std::filesystem::path OwnDataFolderPath() {
    // The first call gives the size with the final NUL (0: unset), the second the length.
    const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    std::wstring value(size, L'\0');
    const DWORD length =
        size == 0 ? 0 : GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size);
    value.resize(length < size ? length : 0);
    const std::filesystem::path localAppData(value);
    if (!localAppData.is_absolute())
        throw UserDataFolderError("LOCALAPPDATA tanımlı değil ya da mutlak bir yol değil");
    return localAppData / L"Kolve B2B";
}

void MakeOwnDataFolder(const std::filesystem::path& folder) {
    // CreateDirectoryW without security attributes: the folder inherits LOCALAPPDATA's list.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw UserDataFolderError(Text(folder) + " oluşturulamadı (" + SystemErrorText(ec) + ")");
    if (!std::filesystem::is_directory(folder, ec))
        throw UserDataFolderError(Text(folder) + " bir klasör değil");
    try {
        ProbeFileCreation(folder);
    } catch (const UserDataFolderError& e) {
        throw UserDataFolderError(Text(folder) + " klasörüne yazılamıyor (" + e.what() + ")");
    }
}

} // namespace kolve
