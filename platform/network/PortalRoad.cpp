// What both systems' PortalRoad share.
#include "platform/network/PortalRoad.h"

namespace kolve {

std::string WithoutUserInfo(const std::string& uri) {
    const size_t scheme = uri.find("://");
    const size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = uri.find_first_of("/?#", authority);
    const size_t at = uri.rfind('@', end == std::string::npos ? std::string::npos : end - 1);
    if (at == std::string::npos || at < authority)
        return uri;
    return uri.substr(0, authority) + uri.substr(at + 1);
}

} // namespace kolve
