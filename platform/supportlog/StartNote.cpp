// The start line of the support log.
#include "platform/supportlog/StartNote.h"

#include "platform/text/Utf.h"

namespace kolve {

// Each part is turned from UTF-16 to UTF-8 with Utf16ToUtf8, so an unpaired surrogate in a path
// shows as U+FFFD instead of failing. Note then stamps the line and scrubs it before it is
// written.
void NoteStart(const SupportLog& log, const std::u16string& version,
               const std::filesystem::path& programFolder, const UserDataFolder& userData) {
    log.Note("Başladı", "kolve-b2b " + Utf16ToUtf8(version) + "; program klasörü " +
                            Utf16ToUtf8(programFolder.u16string()) + "; kullanıcı veri klasörü " +
                            Utf16ToUtf8(userData.Path.u16string()) + " (" + userData.Why + ")");
}

} // namespace kolve
