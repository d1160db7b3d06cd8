// Failed runtime calls, one line each in the debug output.
#include "platform/webview2/FailureLog.h"

#include <cstdio>

namespace kolve {

void LogFailedCall(const char* call, HRESULT result) {
    char line[160];
    std::snprintf(line, sizeof line, "WebView2 %s failed (0x%08lX)\n", call,
                  static_cast<unsigned long>(result));
    OutputDebugStringA(line);
}

} // namespace kolve
