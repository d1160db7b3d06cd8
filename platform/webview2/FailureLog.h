// FailureLog: the record of a call into the WebView2 runtime that failed but leaves the
// program running (a navigation refused, bounds or focus not taken). It goes to the support log
// the user can send, and to the system's debug output, the channel a Windows program without a
// console has for such notes, which a debugger or a debug-output viewer shows.
#pragma once

#include "platform/windows/Windows.h"

#include "platform/supportlog/SupportLog.h"

namespace kolve {

// Writes "WebView2 <call> failed (0x8007xxxx)" as one line of debug output, and notes the
// failed call in `log`.
void LogFailedCall(const SupportLog& log, const char* call, HRESULT result);

} // namespace kolve
