// PermissionMemory: the user's answers to a page's permission requests (notifications,
// location, camera, microphone), kept for the rest of the session per site and kind, so that
// a site is asked once and not again after every reload.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace kolve {

enum class PermissionKind { Notifications, Location, Camera, Microphone, CameraAndMicrophone };

class PermissionMemory {
public:
    // The remembered answer (true: allowed) for `origin` ("https://host:port") and `kind`.
    std::optional<bool> Answer(const std::string& origin, PermissionKind kind) const;
    void Remember(const std::string& origin, PermissionKind kind, bool allowed);

private:
    std::map<std::pair<std::string, PermissionKind>, bool> answers_;
};

// What the site asks for, as the end of the question "<site> wants to ...", in Turkish.
std::string PermissionWish(PermissionKind kind);

} // namespace kolve
