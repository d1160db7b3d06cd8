// WebViewLoader: the process-wide browser loader as the portal window uses it. It is started
// once at process start, with one BrowserStart; its outcome arrives later through the main
// loop.
//
// The rules every backend shares live here: a loader starts once, keeps what it was started
// with, and gathers its errors one line each. A backend only builds its environment
// (StartEnvironment) and says whether it exists (Initialized). Every error line and the runtime
// found go to the support log the loader was started with.
#pragma once

#include <string>

#include "platform/browser/BrowserStart.h"
#include "platform/supportlog/SupportLog.h"

namespace kolve {

class WebViewLoader {
public:
    virtual ~WebViewLoader() = default;

    // Starts the loader with everything it needs, once: a later call does nothing. Returns at
    // once: Initialized or InitializationError becomes true later, from the main loop, never
    // inside this call.
    void Start(const BrowserStart& start);
    // What the loader was started with; empty before the start.
    const BrowserStart& StartedWith() const { return start_; }

    // The shared browser environment exists.
    virtual bool Initialized() const = 0;
    // The start failed; no environment will come.
    virtual bool InitializationError() const { return failed_; }
    // The accumulated error text, one line per error, lines separated by "\n".
    virtual std::u16string ErrorMessage() const { return errorMessage_; }
    // Which browser runtime the loader found: one line for support; empty until known.
    virtual std::u16string RuntimeDescription() const = 0;
    // The support log of StartedWith(), for the loader and its browsers.
    SupportLog Log() const { return SupportLog(start_.SupportLogFile); }

protected:
    // Begins building the environment for StartedWith(); its outcome comes from the main loop.
    virtual void StartEnvironment() = 0;
    // The start failed, for the reason in `line`.
    void AddError(const std::u16string& line);
    // The environment exists: notes the runtime found (RuntimeDescription) in the support log.
    void NoteRuntimeReady() const;
    // Forgets the errors, before the environment is built anew.
    void ClearErrors();

private:
    bool started_ = false;
    BrowserStart start_;
    bool failed_ = false;
    std::u16string errorMessage_;
};

} // namespace kolve
