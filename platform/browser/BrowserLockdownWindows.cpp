// WebView2 offers its developer tools unless told otherwise; the lockdown keeps the runtime's
// default unless told.
#include "platform/browser/BrowserLockdown.h"

namespace kolve {

const bool BrowserLockdown::kDeveloperToolsByDefault = true;

} // namespace kolve
