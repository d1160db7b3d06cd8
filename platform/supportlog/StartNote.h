// The support log's first line of each run: which program started, from which folder, and
// which user data folder it chose and why.
#pragma once

#include <filesystem>
#include <string>

#include "platform/supportlog/SupportLog.h"
#include "platform/userdata/UserDataFolder.h"

namespace kolve {

// Notes "Başladı: kolve-b2b VERSION; program klasörü FOLDER; kullanıcı veri klasörü PATH
// (WHY)" in `log`.
void NoteStart(const SupportLog& log, const std::u16string& version,
               const std::filesystem::path& programFolder, const UserDataFolder& userData);

} // namespace kolve
