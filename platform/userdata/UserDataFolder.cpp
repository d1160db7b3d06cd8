// The choice of the user data folder, the same on every system; the steps are the system's.
#include "platform/userdata/UserDataFolder.h"

namespace kolve {

UserDataFolder ChooseUserDataFolder(const std::filesystem::path& programFolder) {
    std::string unwritable;
    try {
        ProbeFileCreation(programFolder);
        return {programFolder, true, "program klasörü yazılabilir", true};
    } catch (const UserDataFolderError& e) {
        unwritable = "program klasörüne yazılamıyor: " + std::string(e.what());
    }
    try {
        const std::filesystem::path own = OwnDataFolderPath();
        MakeOwnDataFolder(own);
        return {own, false, unwritable, true};
    } catch (const UserDataFolderError& e) {
        return {programFolder, true,
                unwritable + "; kullanıcının kendi klasörü de kullanılamıyor: " + e.what(), false};
    }
}

} // namespace kolve
