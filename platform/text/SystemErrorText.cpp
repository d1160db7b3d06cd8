// Turkish descriptions of the C library error numbers a file operation meets.
#include "platform/text/SystemErrorText.h"

#include <cerrno>

namespace kolve {

// EACCES and EPERM share one text, as do EMFILE and ENFILE. Any unlisted number falls to the
// default, so 40 reads "sistem hatası 40".
std::string ErrnoText(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "erişim izni yok";
    case ENOENT:
        return "böyle bir dosya ya da klasör yok";
    case EEXIST:
        return "bu adda bir dosya zaten var";
    case ENOTDIR:
        return "yolun bir parçası klasör değil";
    case EISDIR:
        return "bu bir klasör";
    case ENOSPC:
        return "diskte yer kalmadı";
    case EROFS:
        return "dosya sistemi salt okunur";
    case ENAMETOOLONG:
        return "ad çok uzun";
    case EIO:
        return "giriş/çıkış hatası";
    case EBUSY:
        return "kaynak kullanımda";
    case EMFILE:
    case ENFILE:
        return "çok fazla dosya açık";
    case EFBIG:
        return "dosya çok büyük";
    case EINVAL:
        return "geçersiz değer";
    case ENOMEM:
        return "bellek yetmedi";
    default:
        return "sistem hatası " + std::to_string(error);
    }
}

std::string SystemErrorText(const std::error_code& error) {
    // Only generic_category values are C library numbers on every system. On Windows,
    // system_category holds Windows codes, and reading them as errno could name the wrong error,
    // so they fall through to the plain number.
    if (error.category() == std::generic_category())
        return ErrnoText(error.value());
#ifndef _WIN32
    // On Linux the system's codes are the C library's numbers.
    if (error.category() == std::system_category())
        return ErrnoText(error.value());
#endif
    // Any other category ends here with its raw value, as does a Windows system code, so 5 reads
    // "sistem hatası 5".
    return "sistem hatası " + std::to_string(error.value());
}

} // namespace kolve
