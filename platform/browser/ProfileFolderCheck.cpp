// The writability check of the browser profile folder.
#include "platform/browser/ProfileFolderCheck.h"

#include <cerrno>
#include <fstream>

#include "platform/text/SystemErrorText.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

// A path as UTF-8 on both systems (a Windows path's narrow form is in the ANSI code page).
std::string Text(const std::filesystem::path& path) {
    return Utf16ToUtf8(path.u16string());
}

} // namespace

std::optional<std::string> CheckProfileFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec))
        return "Tarayıcının profil klasörü oluşturulamadı: " + Text(folder) + " (" +
               (ec ? SystemErrorText(ec) : "bu adda bir dosya var") + ")";

    const std::filesystem::path probe = folder / ".write-check";
    // Writing to a stream that did not open does nothing, so errno still tells why it did not.
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    out.write("ok", 2);
    out.close(); // writes the bytes out, so a full disk shows here
    if (!out) {
        const std::string cause = ErrnoText(errno);
        return "Tarayıcının profil klasörüne yazılamıyor: " + Text(folder) + " (" + cause + ")";
    }
    // A leftover probe file harms nothing; the check has answered already.
    std::filesystem::remove(probe, ec);
    return std::nullopt;
}

} // namespace kolve
