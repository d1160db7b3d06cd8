// GtkApplication: the application object on GTK 3. It owns the main loop and the title, makes
// forms and timers, shows modal message boxes, and runs every event handler through its
// default exception handling: an exception that escapes a handler is shown in an error box
// captioned with the title, and the program goes on.
#pragma once

#include <functional>
#include <glib.h>

#include "platform/ui/Application.h"

namespace kolve {

class GtkForm;

class GtkApplication : public Application {
public:
    // Initialises GTK. Throws std::runtime_error when no display can be opened.
    GtkApplication();
    ~GtkApplication() override;
    GtkApplication(const GtkApplication&) = delete;
    GtkApplication& operator=(const GtkApplication&) = delete;

    void SetTitle(const std::u16string& title) { title_ = title; }
    std::u16string Title() const override { return title_; }
    void Terminate() override;
    void ProcessMessages() override;
    void ShowMessage(const std::u16string& text, const std::u16string& caption,
                     MessageIcon icon) override;
    std::unique_ptr<Form> CreateForm(const FormSettings& settings) override;
    std::unique_ptr<Timer> CreateTimer(int intervalMs) override;

    // Whether Run shows the main form (on by default).
    void SetShowMainForm(bool show) { showMainForm_ = show; }
    // Shows the main form (when there is one and ShowMainForm is on) and runs the main loop
    // until Terminate.
    void Run();
    // The first form created; null before that or once it is destroyed.
    GtkForm* MainForm() const { return mainForm_; }

private:
    friend class GtkForm;
    void FormDestroyed(GtkForm* form);

    std::u16string title_;
    GMainLoop* loop_;
    bool terminated_ = false;
    bool showMainForm_ = true;
    GtkForm* mainForm_ = nullptr;
};

} // namespace kolve
