// The link constants as portal.ini gives them.
#include "link/LinkConstants.h"

#include "platform/settings/PortalSettings.h"

namespace kolve {

LinkConstants LinkConstantsFrom(const PortalSettings& s) {
    return {s.Host, s.PayloadKey, s.PayloadIV, s.SignaturePrefix, s.SignatureSuffix};
}

} // namespace kolve
