// The real sign-in dialog (TfrmMain on the GTK controls) in this process on a private display:
// what a screen reader reads from its accessibility objects, and the dialog driven by the
// keyboard alone, with key presses through the X server (xdotool, beside the running loop).
#include <atk/atk.h>
#include <future>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gtk/GLibHandles.h"
#include "platform/gtk/GtkApplication.h"
#include "platform/gtk/GtkControls.h"
#include "platform/gtk/GtkForm.h"
#include "signin/UMain.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

struct Accessible {
    AtkRole role;
    std::string name;
    std::string keyBinding; // of the first action, when there is one
    bool operator==(const Accessible&) const = default;
};

void PrintTo(const Accessible& a, std::ostream* out) {
    *out << atk_role_get_name(a.role) << " \"" << a.name << "\" " << a.keyBinding;
}

// Every accessibility object under `object`, depth first.
void Collect(AtkObject* object, std::vector<Accessible>& found) {
    const char* name = atk_object_get_name(object);
    const char* key = ATK_IS_ACTION(object) && atk_action_get_n_actions(ATK_ACTION(object)) > 0
                          ? atk_action_get_keybinding(ATK_ACTION(object), 0)
                          : nullptr;
    found.push_back({atk_object_get_role(object), name ? name : "", key ? key : ""});
    for (int i = 0; i < atk_object_get_n_accessible_children(object); ++i) {
        AtkObject* child = atk_object_ref_accessible_child(object, i);
        Collect(child, found);
        g_object_unref(child);
    }
}

class SignInDialogOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        display.UseInThisProcess();
        application = std::make_unique<GtkApplication>();
        window = application->CreateForm(TfrmMain::WindowSettings());
        controls =
            std::make_unique<GtkControlFactory>(*application, static_cast<GtkForm&>(*window));
        SignInServices services;
        services.LoadRemembered = [] { return RememberedSignIn{}; };
        services.StoreRemembered =
            [this](bool ticked, const std::u16string&, const std::u16string&,
                   const std::u16string&) -> std::optional<std::filesystem::path> {
            rememberedTicked = ticked;
            return std::nullopt;
        };
        services.MakeSignInLink = [this](const std::u16string&, const std::u16string&,
                                         const std::u16string&) {
            ++links;
            return std::u16string(u"https://portal.example.com/");
        };
        services.FileVersion = u"3.0.0.1";
        dialog = std::make_unique<TfrmMain>(*application, *window, *controls, services,
                                            std::filesystem::path(KOLVE_BIN_DIR) / "banner");
        dialog->ConnectPortal(PortalHandOver{[](const std::u16string&) {}, [] {}});
    }

    // Runs the dialog and does one step every 300 ms once it is on screen and has the
    // keyboard; a step waits for the keys of the one before to be sent. Ends after the last.
    void RunSteps(std::vector<std::function<void()>> steps) {
        size_t next = 0;
        MainLoopSource stepper, ender;
        stepper.Timeout(300, [&] {
            if (next == 0 && !gtk_window_is_active(Toplevel()))
                return true; // not yet shown and focused
            if (keys.valid() && keys.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return true;
            if (next == steps.size()) {
                application->Terminate();
                return false;
            }
            steps[next++]();
            return true;
        });
        ender.Timeout(60000, [this] {
            application->Terminate();
            return false;
        });
        application->Run();
        EXPECT_EQ(next, steps.size()) << "the dialog did not get the keyboard focus";
    }

    GtkWindow* Toplevel() { return static_cast<GtkForm&>(*window).Window(); }

    // Keys as a keyboard gives them to the focused window ("Tab", "alt+b"), or text typed.
    // xdotool runs beside the main loop, which has to go on to receive them.
    void Press(const std::string& keysym) {
        keys = std::async(std::launch::async, [this, keysym] { display.Key(keysym); });
    }
    void Type(const std::string& text) {
        keys = std::async(std::launch::async, [this, text] { display.Type(text); });
    }

    // The control that has the keyboard focus, by its name on the dialog.
    std::string FocusedControl() const {
        const std::vector<std::pair<const char*, Control*>> named = {
            {"edtMusteriKOD", dialog->edtMusteriKOD},
            {"edtKullaniciKOD", dialog->edtKullaniciKOD},
            {"edtSifre", dialog->edtSifre},
            {"btnGiris", dialog->btnGiris},
            {"chkBeniHatirla", dialog->chkBeniHatirla}};
        for (const auto& [name, control] : named)
            if (control->Focused())
                return name;
        return "none";
    }

    TempDir dir;
    TestDisplay display{dir.Path()};
    std::unique_ptr<GtkApplication> application;
    std::unique_ptr<Form> window;
    std::unique_ptr<GtkControlFactory> controls;
    std::unique_ptr<TfrmMain> dialog;
    std::future<void> keys;
    std::optional<bool> rememberedTicked;
    int links = 0;
};

TEST_F(SignInDialogOnScreen, AScreenReaderReadsEachControlByItsLabelAndKnowsThePasswordField) {
    std::vector<Accessible> found;
    RunSteps({[&] { Collect(gtk_widget_get_accessible(GTK_WIDGET(Toplevel())), found); }});

    const std::vector<Accessible> expected = {
        {ATK_ROLE_TEXT, "Müşteri Kodu", ""},
        {ATK_ROLE_TEXT, "Kullanıcı Adı", ""},
        {ATK_ROLE_PASSWORD_TEXT, "Şifre", ""},
        {ATK_ROLE_PUSH_BUTTON, "Giriş", ""},
        {ATK_ROLE_CHECK_BOX, "Beni Hatırla", "<Alt>b"},
    };
    std::vector<Accessible> controlsFound;
    for (const auto& a : found)
        if (a.role == ATK_ROLE_TEXT || a.role == ATK_ROLE_PASSWORD_TEXT ||
            a.role == ATK_ROLE_PUSH_BUTTON || a.role == ATK_ROLE_CHECK_BOX)
            controlsFound.push_back(a);
    EXPECT_EQ(controlsFound, expected);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().role, ATK_ROLE_FRAME);
    EXPECT_EQ(found.front().name, "Kolve Otomotiv - Q7RN");
}

TEST_F(SignInDialogOnScreen, TabGoesThroughTheEditsAndTheButtonAndAltBTicksTheCheckBox) {
    std::vector<std::string> focus;
    std::vector<bool> ticked;
    const auto note = [&] {
        focus.push_back(FocusedControl());
        ticked.push_back(dialog->chkBeniHatirla->Checked());
    };
    RunSteps({note, [&] { Press("Tab"); }, note, [&] { Press("Tab"); }, note, [&] { Press("Tab"); },
              note, [&] { Press("Tab"); }, note, [&] { Press("Tab"); }, note,
              [&] { Press("alt+b"); }, note, [&] { Press("alt+b"); }, note});

    EXPECT_EQ(focus, (std::vector<std::string>{"edtMusteriKOD", "edtKullaniciKOD", "edtSifre",
                                               "btnGiris", "edtMusteriKOD", "edtKullaniciKOD",
                                               "edtKullaniciKOD", "edtKullaniciKOD"}))
        << "the check box is outside the tab order, and its mnemonic leaves the focus alone";
    EXPECT_EQ(ticked, (std::vector<bool>{false, false, false, false, false, false, true, false}));
}

TEST_F(SignInDialogOnScreen, TheKeyboardAloneFillsTicksAndSubmits) {
    RunSteps({[&] { Type("ACME"); }, [&] { Press("Tab"); }, [&] { Type("ali"); },
              [&] { Press("Tab"); }, [&] { Type("pw"); }, [&] { Press("alt+b"); },
              [&] { Press("Return"); }, [] {}});

    EXPECT_EQ(dialog->edtMusteriKOD->Text(), u"ACME");
    EXPECT_EQ(dialog->edtKullaniciKOD->Text(), u"ali");
    EXPECT_EQ(dialog->edtSifre->Text(), u"pw");
    EXPECT_EQ(rememberedTicked, std::optional<bool>(true));
    EXPECT_EQ(links, 1);
    EXPECT_FALSE(window->Visible()) << "the dialog hands over and hides";
}

} // namespace
} // namespace kolve::test
