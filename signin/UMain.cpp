// The sign-in dialog: its controls, validation, key handling and submit.
#include "signin/UMain.h"

#include "platform/text/Trim.h"
#include "signin/UMainLayout.h"

namespace kolve {
namespace {

const FontSpec kLabelFont{"Tahoma", 11, true, 0xFFFFFF};
const FontSpec kEditFont{"Arial", 13, true, 0x000000};

} // namespace

FormSettings TfrmMain::WindowSettings() {
    FormSettings s;
    s.Caption = u"Kolve Otomotiv - Q7RN";
    s.ClientWidth = 994;
    s.ClientHeight = 591;
    s.Resizable = false;
    s.MinimizeButton = false;
    s.MaximizeButton = false;
    s.Position = FormPosition::CenterOnScreen;
    return s;
}

TfrmMain::TfrmMain(Application& application, Form& window, ControlFactory& controls,
                   SignInServices services, const std::filesystem::path& banner)
    : application_(application), window_(window), services_(std::move(services)) {
    PlaceControls(controls, banner);
    window_.OnShow = [this] { FormShow(); };
    edtMusteriKOD->OnKeyDown = [this](Key key) { edtMusteriKODKeyDown(key); };
    edtKullaniciKOD->OnKeyDown = [this](Key key) { edtKullaniciKODKeyDown(key); };
    edtSifre->OnKeyDown = [this](Key key) { edtSifreKeyDown(key); };
    btnGiris->OnClick = [this] { btnGirisClick(); };
}

void TfrmMain::ConnectPortal(PortalHandOver portal) {
    portal_ = std::move(portal);
}

void TfrmMain::PlaceControls(ControlFactory& controls, const std::filesystem::path& banner) {
    namespace at = umain_layout;
    // The order of creation is the tab order within each panel.
    Panel& pnlBack = controls.AddGradientPanel(nullptr, at::pnlBack, GradientPanelStyle{});
    controls.AddImage(&pnlBack, at::imgBanner, banner);
    CaptionPanelStyle loginStyle;
    loginStyle.CaptionFont = {"Tahoma", 16, false, 0x000000};
    Panel& pnlLogin =
        controls.AddCaptionPanel(&pnlBack, at::pnlLogin, u"  Kolve Q7RN Giriş", loginStyle);
    lblVersiyon = &controls.AddLabel(&pnlLogin, at::lblVersiyon, u"",
                                     {"Tahoma", 12, true, 0xFFFFFF}, TextAlign::Right);
    controls.AddLabel(&pnlLogin, at::lblMusteriKOD, u"Müşteri Kodu :", kLabelFont, TextAlign::Left);
    controls.AddLabel(&pnlLogin, at::lblKullaniciKOD, u"Kullanıcı Adı :", kLabelFont,
                      TextAlign::Left);
    controls.AddLabel(&pnlLogin, at::lblSifre, u"Şifre :", kLabelFont, TextAlign::Left);
    edtMusteriKOD =
        &controls.AddEdit(&pnlLogin, at::edtMusteriKOD, kEditFont, false, u"Müşteri Kodu");
    edtKullaniciKOD =
        &controls.AddEdit(&pnlLogin, at::edtKullaniciKOD, kEditFont, false, u"Kullanıcı Adı");
    edtSifre = &controls.AddEdit(&pnlLogin, at::edtSifre, kEditFont, true, u"Şifre");
    btnGiris = &controls.AddButton(&pnlLogin, at::btnGiris, u"Giriş",
                                   {"Tahoma", 13, true, 0xFFFFFF}, ButtonStyle{});
    chkBeniHatirla = &controls.AddCheckBox(&pnlLogin, at::chkBeniHatirla, u"Beni Hatırla",
                                           {"Arial", 13, true, 0xFFFFFF}, false);
}

void TfrmMain::FormShow() {
    init();
}

void TfrmMain::init() {
    lblVersiyon->SetText(u"v " + services_.FileVersion);
    const RememberedSignIn remembered = services_.LoadRemembered();
    if (!remembered.Remembered) {
        chkBeniHatirla->SetChecked(false);
        passFromIni = false;
        return;
    }
    chkBeniHatirla->SetChecked(true);
    edtMusteriKOD->SetText(remembered.Company);
    edtKullaniciKOD->SetText(remembered.User);
    if (remembered.PasswordLoaded) {
        edtSifre->SetText(PasswordPlaceholder);
        pass = remembered.Password;
        passFromIni = true;
    } else {
        // A remembered password that cannot be decrypted is not stood in for by the
        // placeholder: a submit would send the placeholder as the password and store it.
        // The edit stays empty, so the user types the password.
        passFromIni = false;
    }
}

bool TfrmMain::Check(Edit& edit, const char16_t* message) {
    if (!Trim(edit.Text()).empty())
        return true;
    application_.ShowMessage(message, u"Uyarı", MessageIcon::Warning);
    edit.SetFocus();
    return false;
}

void TfrmMain::btnGirisClick() {
    if (Check(*edtMusteriKOD, u"Müşteri Kodu Girilmemiş!") &&
        Check(*edtKullaniciKOD, u"Kullanıcı Kodu Girilmemiş!") &&
        Check(*edtSifre, u"Şifre Girilmemiş!"))
        Login();
}

void TfrmMain::edtMusteriKODKeyDown(Key key) {
    if (key == Key::Enter)
        edtKullaniciKOD->SetFocus();
}

void TfrmMain::edtKullaniciKODKeyDown(Key key) {
    if (key == Key::Enter)
        edtSifre->SetFocus();
}

void TfrmMain::edtSifreKeyDown(Key key) {
    if (key == Key::Enter)
        btnGirisClick();
}

void TfrmMain::Remember(bool ticked, const std::u16string& password) {
    const std::optional<std::filesystem::path> failed =
        services_.StoreRemembered(ticked, edtMusteriKOD->Text(), edtKullaniciKOD->Text(), password);
    if (!failed)
        return;
    // The sign-in goes on; the user learns that the next start will not offer what they
    // expect (a stale or no sign-in when ticked, the old one again when unticked).
    const std::u16string file = u"\"" + failed->u16string() + u"\"";
    application_.ShowMessage(
        ticked ? u"Giriş bilgileriniz hatırlanamadı: " + file + u" dosyasına yazılamıyor."
               : u"Hatırlanan giriş bilgileriniz silinemedi: " + file +
                     u" dosyasına yazılamıyor. Program bir sonraki açılışta onları yine "
                     u"dolduracak.",
        u"Uyarı", MessageIcon::Warning);
}

void TfrmMain::Login() {
    const std::u16string typed = edtSifre->Text();
    if (!(passFromIni && typed == PasswordPlaceholder)) {
        Remember(chkBeniHatirla->Checked(), typed);
        pass = Trim(typed);
    } else if (!chkBeniHatirla->Checked()) {
        // The remembered password still signs in this once, but unticking the box means
        // "forget me": the file is rewritten as by any unticked submit, the password dropped.
        Remember(false, u"");
    }
    btnGiris->SetEnabled(false);
    application_.ProcessMessages();
    std::u16string link;
    try {
        link = services_.MakeSignInLink(edtMusteriKOD->Text(), edtKullaniciKOD->Text(), pass);
    } catch (...) {
        // The error still goes to the default handler; the button comes back so that the
        // user can try again instead of facing a dialog that no longer submits.
        btnGiris->SetEnabled(true);
        throw;
    }
    portal_.SetUrl(link);
    portal_.Show();
    window_.Hide();
}

} // namespace kolve
