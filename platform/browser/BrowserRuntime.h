// BrowserRuntime: the process-wide browser loader together with the factory of the browser
// components that live in its shared environment. The platform makes one per process.
#pragma once

#include "platform/browser/WebViewComponents.h"
#include "platform/browser/WebViewLoader.h"

namespace kolve {

class BrowserRuntime : public WebViewLoader, public WebViewComponents {};

} // namespace kolve
