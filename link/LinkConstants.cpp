// The process-wide link constants.
#include "link/LinkConstants.h"

#include <optional>
#include <stdexcept>

#include "platform/settings/PortalSettings.h"

namespace kolve {
namespace {
std::optional<LinkConstants>& Slot() {
    static std::optional<LinkConstants> installed;
    return installed;
}
} // namespace

LinkConstants LinkConstantsFrom(const PortalSettings& s) {
    return {s.Host, s.PayloadKey, s.PayloadIV, s.SignaturePrefix, s.SignatureSuffix};
}

void InstallLinkConstants(LinkConstants constants) {
    Slot() = std::move(constants);
}

const LinkConstants& InstalledLinkConstants() {
    if (!Slot())
        throw std::logic_error("the sign-in link constants were not installed");
    return *Slot();
}

} // namespace kolve
