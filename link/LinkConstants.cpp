// The link constants as portal.ini gives them.
#include "link/LinkConstants.h"

#include "platform/settings/PortalSettings.h"

namespace kolve {

LinkConstants LinkConstantsFrom(const PortalSettings& s) {
    return {s.PortalOrigin(), s.PayloadKey, s.PayloadIV, s.SignaturePrefix, s.SignatureSuffix};
}

} // namespace kolve
