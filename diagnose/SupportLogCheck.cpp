// Where the support log is, for --diagnose.
#include "diagnose/SupportLogCheck.h"

#include <string>
#include <system_error>

#include "platform/supportlog/SupportLog.h"
#include "platform/text/Utf.h"

namespace kolve {

DiagnosisLine SupportLogCheck(const std::filesystem::path& userDataFolder) {
    constexpr char kLabel[] = "Destek günlüğü";
    const std::filesystem::path file = SupportLogFile(userDataFolder);
    const std::string path = Utf16ToUtf8(file.u16string());
    std::error_code error;
    // symlink_status does not follow links, so a symbolic link in the log's place fails below, as
    // does any status error other than absence.
    const auto status = std::filesystem::symlink_status(file, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return Passed(kLabel, path + " (henüz yazılmadı)");
    if (status.type() != std::filesystem::file_type::regular)
        return Failed(kLabel, "yerinde dosya olmayan bir şey var, günlük yazılamıyor: " + path);
    const auto size = std::filesystem::file_size(file, error);
    // The size is rounded up to whole kilobytes: 1 byte gives 1 KB, 1024 gives 1, 1025 gives 2 and
    // an empty file 0. If the size cannot be read, the path stands alone.
    return Passed(kLabel, path + (error ? std::string()
                                        : " (" + std::to_string((size + 1023) / 1024) + " KB)"));
}

} // namespace kolve
