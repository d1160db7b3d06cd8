// WebKitGTK never enabled its developer tools; the lockdown keeps them off unless told.
#include "platform/browser/BrowserLockdown.h"

namespace kolve {

const bool BrowserLockdown::kDeveloperToolsByDefault = false;

} // namespace kolve
