// Which remembered sign-in file is read.
#include "signin/RememberedSignInFiles.h"

#include "platform/ini/FileBytes.h"

namespace kolve {
namespace {

constexpr char kFileName[] = "vqr.ini";

} // namespace

RememberedSignInFiles::RememberedSignInFiles(const std::filesystem::path& userDataFolder,
                                             const std::filesystem::path& programFolder)
    : Own(userDataFolder / kFileName), BesideProgram(programFolder / kFileName) {}

RememberedSignInFiles::RememberedSignInFiles(const std::filesystem::path& file)
    : Own(file), BesideProgram(file) {}

std::filesystem::path RememberedSignInToRead(const RememberedSignInFiles& files) {
    std::error_code ec;
    const bool none = std::filesystem::symlink_status(files.Own, ec).type() ==
                          std::filesystem::file_type::not_found ||
                      IsLinkInPlace(files.Own);
    return none ? files.BesideProgram : files.Own;
}

} // namespace kolve
