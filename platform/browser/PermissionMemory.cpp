// Remembering permission answers for the session.
#include "platform/browser/PermissionMemory.h"

namespace kolve {

std::optional<bool> PermissionMemory::Answer(const std::string& origin, PermissionKind kind) const {
    const auto found = answers_.find({origin, kind});
    if (found == answers_.end())
        return std::nullopt;
    return found->second;
}

void PermissionMemory::Remember(const std::string& origin, PermissionKind kind, bool allowed) {
    // A later answer replaces the earlier one for the same pair.
    answers_[{origin, kind}] = allowed;
}

std::string PermissionWish(PermissionKind kind) {
    switch (kind) {
    case PermissionKind::Notifications:
        return "bildirim göstermek istiyor.";
    case PermissionKind::Location:
        return "konumunuzu öğrenmek istiyor.";
    case PermissionKind::Camera:
        return "kameranızı kullanmak istiyor.";
    case PermissionKind::Microphone:
        return "mikrofonunuzu kullanmak istiyor.";
    case PermissionKind::CameraAndMicrophone:
        return "kameranızı ve mikrofonunuzu kullanmak istiyor.";
    }
    // This is reached only for a value outside the enumerators.
    return "bir izin istiyor.";
}

} // namespace kolve
