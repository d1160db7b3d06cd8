// The remembered sign-in as a program beside its own portal.ini sees it, for the test programs
// that run as the launcher would: "vqr.ini" beside the executable, the key from the
// portal.ini beside it.
#pragma once

#include <string_view>

#include "signin/RememberedSignIn.h"

namespace kolve::test {

// The remembered sign-in beside the program. A settings file without a valid key leaves the
// password unread; the codes are still remembered.
RememberedSignIn LoadRememberedBesideProgram();

// RememberMe beside the program. Only a ticked submit needs the key: a missing or malformed
// one then throws SettingsError before the file is touched.
bool RememberBesideProgram(bool ticked, std::u16string_view customerCode,
                           std::u16string_view userCode, std::u16string_view password);

} // namespace kolve::test
