// The writability check of the browser profile folder.
#include "platform/browser/DataFolderCheck.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace kolve {

std::optional<std::string> CheckDataFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec))
        return "Tarayıcı veri klasörü oluşturulamadı: " + folder.string() + " (" +
               (ec ? ec.message() : "bu adda bir dosya var") + ")";

    const std::filesystem::path probe = folder / ".write-check";
    // Writing to a stream that did not open does nothing, so errno still tells why it did not.
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    out.write("ok", 2);
    out.close(); // writes the bytes out, so a full disk shows here
    if (!out) {
        const std::string cause = std::strerror(errno);
        return "Tarayıcı veri klasörüne yazılamıyor: " + folder.string() + " (" + cause + ")";
    }
    // A leftover probe file harms nothing; the check has answered already.
    std::filesystem::remove(probe, ec);
    return std::nullopt;
}

} // namespace kolve
