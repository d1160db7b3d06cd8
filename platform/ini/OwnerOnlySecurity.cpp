// The owner-only access list of new secret-holding files, built with the Windows security
// calls from the process token's user.
#include "platform/ini/OwnerOnlySecurity.h"

#include <system_error>

namespace kolve {
namespace {

[[noreturn]] void ThrowLastError(const char* call) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), call);
}

std::vector<BYTE> ProcessTokenUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        ThrowLastError("OpenProcessToken");
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size); // asks for the size only
    std::vector<BYTE> buffer(size);
    const BOOL ok = size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    const DWORD error = GetLastError();
    CloseHandle(token);
    if (!ok) {
        SetLastError(error);
        ThrowLastError("GetTokenInformation");
    }
    return buffer;
}

} // namespace

OwnerOnlySecurity::OwnerOnlySecurity() : tokenUser_(ProcessTokenUser()) {
    const PSID user = reinterpret_cast<const TOKEN_USER*>(tokenUser_.data())->User.Sid;
    // Room for the list and one ACCESS_ALLOWED_ACE, whose last member (SidStart) is the first
    // DWORD of the SID.
    const DWORD aclSize =
        sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(user);
    acl_.resize(aclSize);
    auto* acl = reinterpret_cast<ACL*>(acl_.data());
    if (!InitializeAcl(acl, aclSize, ACL_REVISION))
        ThrowLastError("InitializeAcl");
    if (!AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, user))
        ThrowLastError("AddAccessAllowedAce");
    if (!InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION))
        ThrowLastError("InitializeSecurityDescriptor");
    if (!SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE))
        ThrowLastError("SetSecurityDescriptorDacl");
    // Protected: the folder's inheritable entries (administrators, other users) stay out.
    if (!SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        ThrowLastError("SetSecurityDescriptorControl");
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
}

} // namespace kolve
