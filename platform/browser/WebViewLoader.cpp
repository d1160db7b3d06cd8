// The loader's shared rules: one start, its errors gathered line by line.
#include "platform/browser/WebViewLoader.h"

#include "platform/text/Utf.h"

namespace kolve {

void WebViewLoader::Start(const BrowserStart& start) {
    if (started_)
        return;
    started_ = true;
    start_ = start;
    StartEnvironment();
}

void WebViewLoader::AddError(const std::u16string& line) {
    failed_ = true;
    if (!errorMessage_.empty())
        errorMessage_ += u"\n";
    errorMessage_ += line;
    Log().Note("Tarayıcı başlatılamadı", Utf16ToUtf8(line));
}

void WebViewLoader::NoteRuntimeReady() const {
    Log().Note("Tarayıcı hazır", Utf16ToUtf8(RuntimeDescription()));
}

void WebViewLoader::ClearErrors() {
    failed_ = false;
    errorMessage_.clear();
}

} // namespace kolve
