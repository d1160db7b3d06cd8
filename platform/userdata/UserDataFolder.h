// Where the launcher keeps what belongs to its user: the browser profile (CustomCache) and the
// remembered sign-in (vqr.ini). Beside the program when its user can create files there (the
// per-user installation, the unpacked zip), as always; otherwise in a folder of the user's own,
// so that an installation all users share keeps each user's data apart:
// $XDG_DATA_HOME/kolve-b2b on Linux ($HOME/.local/share when XDG_DATA_HOME is unset or not an
// absolute path), %LOCALAPPDATA%\Kolve B2B on Windows. Chosen once at start and handed to
// whatever keeps data there.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace kolve {

struct UserDataFolder {
    std::filesystem::path Path; // where CustomCache and vqr.ini go
    bool ProgramFolder = true;  // Path is the program's folder
    std::string Why;            // why this folder, in Turkish, for --diagnose
    // False when neither the program's folder nor the user's own could be written: Path is
    // then the program's folder all the same.
    bool Writable = true;
};

// The program's folder when a file can be created in it; otherwise the user's own folder,
// made when missing (Linux: mode 0700, the missing folders above it too; Windows: with the
// access list it inherits from LOCALAPPDATA, which is the user's alone); when that cannot be
// made or written either, the program's folder all the same, where the failures are then
// reported as they always were. Decided by trying (ProbeFileCreation), never by the folder's
// name or permission bits.
UserDataFolder ChooseUserDataFolder(const std::filesystem::path& programFolder);

// Why a step of the choice failed, in Turkish.
class UserDataFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The steps of the choice, one form per system. Each throws UserDataFolderError.

// Creates a probe file of a fresh name in `folder`, exclusively (a name that is taken, by a
// file or a link, is never opened, so nothing planted there is followed or touched), and
// removes it again.
void ProbeFileCreation(const std::filesystem::path& folder);

// The user's own folder for the launcher's data, as the environment names it; not made yet.
std::filesystem::path OwnDataFolderPath();

// Makes `folder` the user's own as ChooseUserDataFolder describes, or accepts the folder that is
// there when it is a folder (on Linux one this user owns); then probes it.
void MakeOwnDataFolder(const std::filesystem::path& folder);

} // namespace kolve
