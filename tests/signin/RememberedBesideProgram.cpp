// The remembered sign-in beside the running program, with the key from its portal.ini.
#include "tests/signin/RememberedBesideProgram.h"

#include "platform/process/ExecutablePath.h"
#include "platform/settings/PortalSettings.h"

namespace kolve::test {
namespace {

RememberedSignInFiles BesideProgram() {
    return RememberedSignInFiles(ExecutableDirectory() / "vqr.ini");
}

std::u16string PasswordKeyBesideProgram() {
    return LoadPortalSettings(DefaultSettingsPath()).PasswordKey;
}

} // namespace

RememberedSignIn LoadRememberedBesideProgram() {
    std::u16string key;
    try {
        key = PasswordKeyBesideProgram();
    } catch (const SettingsError&) {
        // Left empty, the key makes Decrypt fail: the codes are remembered, the password not.
    }
    return LoadRememberedSignIn(BesideProgram(), key);
}

bool RememberBesideProgram(bool ticked, std::u16string_view customerCode,
                           std::u16string_view userCode, std::u16string_view password) {
    const std::u16string key = ticked ? PasswordKeyBesideProgram() : u"";
    return RememberMe(BesideProgram(), key, ticked, customerCode, userCode, password);
}

} // namespace kolve::test
