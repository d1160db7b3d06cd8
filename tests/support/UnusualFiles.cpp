// Sparse files and symbolic links for tests.
#ifdef _WIN32
#include "platform/windows/Windows.h"

#include <winioctl.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "tests/support/UnusualFiles.h"

#include <stdexcept>

namespace kolve::test {

#ifdef _WIN32

void MakeSparseFile(const std::filesystem::path& file, uint64_t size) {
    // The C library's _chsize would write the zeros out; moving the end of the file does not
    // (Wine truncates the Linux file, which stays sparse).
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create " + file.string());
    DWORD returned = 0;
    DeviceIoControl(handle, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool sized = SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
    CloseHandle(handle);
    if (!sized)
        throw std::runtime_error("cannot size " + file.string());
}

bool MakeFileLink(const std::filesystem::path& link, const std::filesystem::path& target) {
    if (!CreateSymbolicLinkW(link.c_str(), target.c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        return false;
    // Whether a reparse point is really there.
    const DWORD attributes = GetFileAttributesW(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

#else

void MakeSparseFile(const std::filesystem::path& file, uint64_t size) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool sized = fd >= 0 && ftruncate(fd, static_cast<off_t>(size)) == 0;
    if (fd >= 0)
        close(fd);
    if (!sized)
        throw std::runtime_error("cannot make " + file.string());
}

bool MakeFileLink(const std::filesystem::path& link, const std::filesystem::path& target) {
    std::filesystem::create_symlink(target, link);
    return true;
}

#endif

} // namespace kolve::test
