// ReportingApplication: passes everything on to the real application object and reports each
// message box on the way, so that tests can read what a box said.
#pragma once

#include <functional>
#include <string>

#include "platform/text/Utf.h"
#include "platform/ui/Application.h"

namespace kolve::test {

class ReportingApplication : public Application {
public:
    ReportingApplication(Application& inner, std::function<void(const std::string&)> report)
        : inner_(inner), report_(std::move(report)) {}

    std::u16string Title() const override { return inner_.Title(); }
    void Terminate() override { inner_.Terminate(); }
    void ProcessMessages() override { inner_.ProcessMessages(); }
    void ShowMessage(const std::u16string& text, const std::u16string& caption,
                     MessageIcon icon) override {
        report_("message-box " + Utf16ToUtf8(caption) + ": " + Utf16ToUtf8(text));
        inner_.ShowMessage(text, caption, icon);
    }
    std::unique_ptr<Form> CreateForm(const FormSettings& settings) override {
        return inner_.CreateForm(settings);
    }
    std::unique_ptr<Timer> CreateTimer(int intervalMs) override {
        return inner_.CreateTimer(intervalMs);
    }

private:
    Application& inner_;
    std::function<void(const std::string&)> report_;
};

} // namespace kolve::test
