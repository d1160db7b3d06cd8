// Windows only: the security attributes of a file that holds a secret, whose access list
// lets the user the process runs as, and no one else, open it.
#pragma once

#include <vector>

#include "platform/windows/Windows.h"

namespace kolve {

class OwnerOnlySecurity {
public:
    // Builds a protected access list (nothing is inherited from the folder) with one entry
    // granting the process's user full control. Throws std::system_error.
    OwnerOnlySecurity();
    OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
    OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;

    // For CreateFileW: the new file gets this access list.
    SECURITY_ATTRIBUTES* Attributes() { return &attributes_; }

private:
    std::vector<BYTE> tokenUser_; // TOKEN_USER with the user's SID behind it, which acl_ names
    std::vector<BYTE> acl_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
};

} // namespace kolve
