// TfrmMain: the sign-in dialog, the application's main form. It fills itself from the
// remembered sign-in when shown, checks the three fields on submit, rewrites the remembered
// sign-in when the password was typed or "Beni Hatırla" was unticked, builds the sign-in
// link, hands it to the portal window, shows that window and hides itself for the rest of
// the run.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "signin/RememberedSignIn.h"

namespace kolve {

// Six lower-case ASCII letters that the password edit shows (masked) in place of a
// remembered password.
inline constexpr char16_t PasswordPlaceholder[] = u"kqzvxw";

// What the dialog uses from the rest of the system. Each reaches the routine named beside it
// and adds what the dialog does not hold: the remembered sign-in file with the password key of
// portal.ini, the link's constants.
struct SignInServices {
    // LoadRememberedSignIn.
    std::function<RememberedSignIn()> LoadRemembered;
    // RememberMe. Nothing when the remembered sign-in is as the submit asked; otherwise the
    // file that could not be written, for the warning.
    std::function<std::optional<std::filesystem::path>(
        bool ticked, const std::u16string& customerCode, const std::u16string& userCode,
        const std::u16string& password)>
        StoreRemembered;
    // BuildSignInLink.
    std::function<std::u16string(const std::u16string& customerCode, const std::u16string& userCode,
                                 const std::u16string& password)>
        MakeSignInLink;
    std::u16string FileVersion; // the program's four-part version, e.g. 3.0.0.1
};

// The portal window as the dialog hands over to it: its `url` field and showing it.
struct PortalHandOver {
    std::function<void(const std::u16string& link)> SetUrl;
    std::function<void()> Show;
};

class TfrmMain {
public:
    // Places the controls on `window` through `controls`; the banner picture is `banner`.
    TfrmMain(Application& application, Form& window, ControlFactory& controls,
             SignInServices services, const std::filesystem::path& banner);
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    static FormSettings WindowSettings();

    // The portal window the link is handed over to. It is made after the dialog, the main
    // form, and connected once made, before the dialog is shown.
    void ConnectPortal(PortalHandOver portal);

    void FormShow();
    void init();
    void btnGirisClick();
    void edtMusteriKODKeyDown(Key key);
    void edtKullaniciKODKeyDown(Key key);
    void edtSifreKeyDown(Key key);
    void Login();

    bool passFromIni = false;
    std::u16string pass;

    Label* lblVersiyon = nullptr;
    Edit* edtMusteriKOD = nullptr;
    Edit* edtKullaniciKOD = nullptr;
    Edit* edtSifre = nullptr;
    Button* btnGiris = nullptr;
    CheckBox* chkBeniHatirla = nullptr;

private:
    void PlaceControls(ControlFactory& controls, const std::filesystem::path& banner);
    bool Check(Edit& edit, const char16_t* message);
    void Remember(bool ticked, const std::u16string& password);

    Application& application_;
    Form& window_;
    SignInServices services_;
    PortalHandOver portal_;
};

} // namespace kolve
