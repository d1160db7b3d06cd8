// Failed runtime calls, one line each in the debug output and the support log.
#include "platform/webview2/FailureLog.h"

#include <cstdio>

namespace kolve {

void LogFailedCall(const SupportLog& log, const char* call, HRESULT result) {
    char line[160];
    std::snprintf(line, sizeof line, "WebView2 %s failed (0x%08lX)\n", call,
                  static_cast<unsigned long>(result));
    OutputDebugStringA(line);
    std::snprintf(line, sizeof line, "%s (0x%08lX)", call, static_cast<unsigned long>(result));
    log.Note("WebView2 çağrısı başarısız", line);
}

} // namespace kolve
