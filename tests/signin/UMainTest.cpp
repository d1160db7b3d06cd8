// The sign-in dialog's logic against fake controls, a fake application and scripted
// services: layout, init, validation, keys, the password decision and the hand-over.
#include <gtest/gtest.h>

#include <stdexcept>

#include "signin/UMain.h"
#include "tests/fakes/FakeApplication.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/FakeControls.h"
#include "tests/fakes/FakeForm.h"

namespace kolve {
namespace {

using namespace kolve::test;

// One recorded call to the scripted StoreRemembered: the box state and the three texts exactly as
// the dialog passed them, so tests can see untrimmed codes and check that the remembered password
// is never sent back.
struct RememberMeCall {
    bool ticked;
    std::u16string customer, user, password;
};

// One recorded call to the scripted MakeSignInLink. It is pushed before the scripted failure is
// thrown, so a failed link still leaves its arguments here.
struct LinkCall {
    std::u16string customer, user, password;
};

// Fixture that wires a TfrmMain to fake controls, a fake application and window, and scripted
// services whose calls and outcomes the tests control through the member flags below.
class SignInDialog : public ::testing::Test {
protected:
    // Points the application fake at the same focus record the fake controls use, so the
    // validation test can read which control had focus while a message box was open.
    SignInDialog() { application.focus = &controls.focus; }

    // Creates the dialog and shows it, as start-up does.
    void Open(RememberedSignIn remembered = {}) {
        // Kept in a member because LoadRemembered captures this and reads it when the dialog asks
        // for it, not when Open runs.
        remembered_ = remembered;
        SignInServices services;
        services.LoadRemembered = [this] { return remembered_; };
        // With encryptFails set this throws before recording, so an encryption error leaves
        // rememberCalls empty. Otherwise it returns `unwritable`, which the dialog reports as a
        // file it could not write.
        services.StoreRemembered = [this](bool t, const std::u16string& c, const std::u16string& u,
                                          const std::u16string& p) {
            if (encryptFails)
                throw std::runtime_error("Encrypt failed");
            rememberCalls.push_back({t, c, u, p});
            return unwritable;
        };
        services.MakeSignInLink = [this](const std::u16string& c, const std::u16string& u,
                                         const std::u16string& p) {
            linkCalls.push_back({c, u, p});
            if (linkFails)
                throw std::runtime_error("CPUID: execution level not supported");
            return u"https://portal/link?" + c;
        };
        services.FileVersion = u"3.0.0.1";
        // Loop tests call Open once per case, and each call replaces the previous dialog. The
        // recorded calls and boxes are fixture members, so those tests clear them themselves.
        dialog = std::make_unique<TfrmMain>(application, window, controls, services, "banner");
        // The first callback keeps the link and the second counts portal shows; tests read both to
        // tell whether the hand-over happened.
        dialog->ConnectPortal(PortalHandOver{
            [this](const std::u16string& link) { portalUrl = link; }, [this] { ++portalShows; }});
        // The version label and the remembered sign-in are in place only after the window is
        // shown, which is what the show tests check.
        window.Show();
    }

    FakeEdit& AsFake(kolve::Edit* e) { return static_cast<FakeEdit&>(*e); }
    FakeEdit& Customer() { return AsFake(dialog->edtMusteriKOD); }
    FakeEdit& User() { return AsFake(dialog->edtKullaniciKOD); }
    FakeEdit& Password() { return AsFake(dialog->edtSifre); }
    FakeButton& Giris() { return static_cast<FakeButton&>(*dialog->btnGiris); }
    FakeCheckBox& Remember() { return static_cast<FakeCheckBox&>(*dialog->chkBeniHatirla); }

    // Sets the edit texts directly, with no key events, so no handler runs until a test clicks or
    // presses a key.
    void Fill(const std::u16string& c, const std::u16string& u, const std::u16string& p) {
        Customer().text = c;
        User().text = u;
        Password().text = p;
    }

    // With loaded false this models a remembered password that could not be decrypted: the
    // password is empty and PasswordLoaded is false. The customer code has spaces around it to
    // show that the dialog fills it untrimmed.
    static RememberedSignIn Remembered(bool loaded) {
        RememberedSignIn r;
        r.Remembered = true;
        r.Company = u" C001 ";
        r.User = u"ali";
        r.Password = loaded ? u"stored pw" : u"";
        r.PasswordLoaded = loaded;
        return r;
    }

    FakeControlFactory controls;
    FakeClock clock;
    // Members are initialised in declaration order, so clock must stay above application, which is
    // built from it.
    FakeApplication application{clock};
    FakeForm window{TfrmMain::WindowSettings()};
    std::unique_ptr<TfrmMain> dialog;
    RememberedSignIn remembered_;
    std::vector<RememberMeCall> rememberCalls;
    std::vector<LinkCall> linkCalls;
    bool encryptFails = false, linkFails = false;
    std::optional<std::filesystem::path> unwritable; // what StoreRemembered reports as not written
    std::u16string portalUrl;
    int portalShows = 0;
};

// Controls are expected in creation order. `parent` is an index into that same list: -1 is none, 0
// the gradient panel and 1 the caption panel.
TEST_F(SignInDialog, PlacesEveryControlWithItsTextAndGeometry) {
    Open();
    struct Expected {
        std::string kind;
        int parent;
        Rect rect;
        std::u16string text;
    };
    const Expected expected[] = {
        {"gradient panel", -1, {0, 0, 994, 591}, u""},
        {"image", 0, {0, -7, 325, 107}, u""},
        {"caption panel", 0, {2, 88, 321, 174}, u"  Kolve Q7RN Giriş"},
        {"label", 1, {164, 3, 125, 18}, u""},
        {"label", 1, {21, 42, 90, 17}, u"Müşteri Kodu :"},
        {"label", 1, {21, 68, 90, 18}, u"Kullanıcı Adı :"},
        {"label", 1, {21, 97, 90, 16}, u"Şifre :"},
        {"edit", 1, {117, 38, 172, 24}, u""},
        {"edit", 1, {117, 65, 172, 24}, u""},
        {"password edit", 1, {117, 92, 172, 24}, u""},
        {"button", 1, {213, 126, 76, 27}, u"Giriş"},
        {"check box", 1, {21, 135, 94, 18}, u"Beni Hatırla"},
    };
    // Asserting the count first keeps the loop from indexing past the placed list.
    ASSERT_EQ(controls.placed.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const PlacedControl& p = controls.placed[i];
        EXPECT_EQ(p.kind, expected[i].kind) << i;
        EXPECT_EQ(p.parent, expected[i].parent) << i;
        EXPECT_EQ(p.rect.Left, expected[i].rect.Left) << i;
        EXPECT_EQ(p.rect.Top, expected[i].rect.Top) << i;
        EXPECT_EQ(p.rect.Width, expected[i].rect.Width) << i;
        EXPECT_EQ(p.rect.Height, expected[i].rect.Height) << i;
        EXPECT_EQ(p.text, expected[i].text) << i;
    }
    EXPECT_FALSE(Remember().tabStop);
    EXPECT_EQ(Customer().accessibleName, u"Müşteri Kodu");
    EXPECT_EQ(User().accessibleName, u"Kullanıcı Adı");
    EXPECT_EQ(Password().accessibleName, u"Şifre");

    const FormSettings s = TfrmMain::WindowSettings();
    EXPECT_EQ(s.Caption, u"Kolve Otomotiv - Q7RN");
    EXPECT_EQ(s.ClientWidth, 994);
    EXPECT_EQ(s.ClientHeight, 591);
    EXPECT_FALSE(s.Resizable || s.MinimizeButton || s.MaximizeButton);
    EXPECT_EQ(s.Position, FormPosition::CenterOnScreen);
}

TEST_F(SignInDialog, ShowPutsTheVersionInTheLabelAndStartsEmptyWithoutARememberedSignIn) {
    Open();
    EXPECT_EQ(static_cast<FakeLabel&>(*dialog->lblVersiyon).text, u"v 3.0.0.1");
    EXPECT_FALSE(Remember().checked);
    EXPECT_EQ(Customer().text + User().text + Password().text, u"");
    EXPECT_FALSE(dialog->passFromIni);
}

// The edit shows a six-letter lowercase placeholder instead of the stored password, while the real
// one is kept in dialog->pass and passFromIni records its origin.
TEST_F(SignInDialog, ShowFillsARememberedSignInWithThePlaceholder) {
    Open(Remembered(true));
    EXPECT_TRUE(Remember().checked);
    EXPECT_EQ(Customer().text, u" C001 ");
    EXPECT_EQ(User().text, u"ali");
    EXPECT_EQ(Password().text, PasswordPlaceholder);
    EXPECT_EQ(std::u16string(PasswordPlaceholder).size(), 6u);
    for (const char16_t c : std::u16string(PasswordPlaceholder))
        EXPECT_TRUE(c >= u'a' && c <= u'z');
    EXPECT_TRUE(dialog->passFromIni);
    EXPECT_EQ(dialog->pass, u"stored pw");
}

TEST_F(SignInDialog, AnUndecryptablePasswordLeavesThePasswordEditEmpty) {
    Open(Remembered(false));
    EXPECT_TRUE(Remember().checked);
    EXPECT_EQ(Customer().text, u" C001 ");
    EXPECT_EQ(Password().text, u"");
    EXPECT_FALSE(dialog->passFromIni);
    // Submitting now asks for the password instead of sending the placeholder.
    Giris().Click();
    ASSERT_EQ(application.boxes.size(), 1u);
    EXPECT_EQ(application.boxes[0].text, u"Şifre Girilmemiş!");
    EXPECT_TRUE(linkCalls.empty());
}

// Whitespace-only input counts as empty: " \t " fails the customer check and "   " fails the
// password check.
TEST_F(SignInDialog, ValidationStopsAtTheFirstEmptyFieldAndFocusesIt) {
    struct Case {
        std::u16string customer, user, password, message;
        int field; // 0, 1, 2
    };
    const Case cases[] = {
        {u"", u"", u"", u"Müşteri Kodu Girilmemiş!", 0},
        {u" \t ", u"u", u"p", u"Müşteri Kodu Girilmemiş!", 0},
        {u"c", u"", u"p", u"Kullanıcı Kodu Girilmemiş!", 1},
        {u"c", u"u", u"   ", u"Şifre Girilmemiş!", 2},
    };
    for (const Case& c : cases) {
        // A fresh dialog per case. The application fake persists, so its boxes are cleared at the
        // end of each iteration.
        Open();
        Fill(c.customer, c.user, c.password);
        // Clearing focus before the click lets focusedWhileOpen == nullptr prove that the field is
        // focused only after the box closes.
        controls.focus.focused = nullptr;
        Giris().Click();
        ASSERT_EQ(application.boxes.size(), 1u);
        EXPECT_EQ(application.boxes[0].text, c.message);
        EXPECT_EQ(application.boxes[0].caption, u"Uyarı");
        EXPECT_EQ(application.boxes[0].icon, MessageIcon::Warning);
        EXPECT_EQ(application.boxes[0].focusedWhileOpen, nullptr); // focus moves after the box
        Edit* fields[] = {dialog->edtMusteriKOD, dialog->edtKullaniciKOD, dialog->edtSifre};
        EXPECT_TRUE(fields[c.field]->Focused());
        EXPECT_EQ(Customer().text, c.customer); // the texts are never changed by the test
        EXPECT_TRUE(rememberCalls.empty());
        EXPECT_TRUE(linkCalls.empty());
        EXPECT_TRUE(window.visible);
        application.boxes.clear();
    }
}

TEST_F(SignInDialog, EnterMovesOnAndSubmitsFromThePasswordEdit) {
    Open();
    Customer().PressEnter();
    EXPECT_TRUE(User().Focused());
    User().PressEnter();
    EXPECT_TRUE(Password().Focused());
    // Enter in the password edit submits like the button, so with all fields empty the first check
    // fires.
    Password().PressEnter(); // all empty: the same warning as the button
    ASSERT_EQ(application.boxes.size(), 1u);
    EXPECT_EQ(application.boxes[0].text, u"Müşteri Kodu Girilmemiş!");
    Customer().OnKeyDown(Key::Other); // other keys do nothing
    EXPECT_TRUE(Customer().Focused());

    Fill(u"c", u"u", u"p");
    Password().PressEnter();
    EXPECT_EQ(linkCalls.size(), 1u);
}

// The store gets the texts untrimmed, e.g. "  new pw \t", while the link and dialog->pass get the
// trimmed "new pw".
TEST_F(SignInDialog, TypedPasswordRewritesTheRememberedSignInAndIsTrimmed) {
    Open();
    Fill(u"  C001 ", u" ali ", u"  new pw \t");
    Remember().checked = true;
    Giris().Click();
    ASSERT_EQ(rememberCalls.size(), 1u);
    EXPECT_TRUE(rememberCalls[0].ticked);
    EXPECT_EQ(rememberCalls[0].customer, u"  C001 ");
    EXPECT_EQ(rememberCalls[0].user, u" ali ");
    EXPECT_EQ(rememberCalls[0].password, u"  new pw \t");
    ASSERT_EQ(linkCalls.size(), 1u);
    EXPECT_EQ(linkCalls[0].customer, u"  C001 "); // the link builder trims
    EXPECT_EQ(linkCalls[0].password, u"new pw");
    EXPECT_EQ(dialog->pass, u"new pw");
}

// Editing the password to anything but the placeholder, e.g. " other ", stores it and links with
// "other". An untouched edit, or the placeholder typed back, keeps "stored pw" with no store call,
// unless unticking the box forces a call with ticked false to forget it.
TEST_F(SignInDialog, PasswordDecisionTable) {
    struct Case {
        const char* name;
        bool loaded;          // the remembered password decrypted
        std::u16string typed; // the password edit at submit; empty: left as shown
        bool untick;
        bool rememberCalled;
        std::u16string linkPassword;
    };
    const Case cases[] = {
        {"untouched", true, u"", false, false, u"stored pw"},
        {"untouched, box unticked: forgotten", true, u"", true, true, u"stored pw"},
        {"placeholder typed again", true, PasswordPlaceholder, false, false, u"stored pw"},
        {"placeholder typed again, box unticked", true, PasswordPlaceholder, true, true,
         u"stored pw"},
        {"retyped", true, u" other ", false, true, u"other"},
        {"retyped, box unticked", true, u"other", true, true, u"other"},
        {"not decryptable, typed", false, u"typed", false, true, u"typed"},
    };
    for (const Case& c : cases) {
        // Cleared per case because the recording vectors are fixture members that outlive each
        // Open.
        rememberCalls.clear();
        linkCalls.clear();
        Open(Remembered(c.loaded));
        if (!c.typed.empty())
            Password().text = c.typed;
        if (c.untick)
            Remember().checked = false;
        // The user code is edited in every case to show that the link takes the codes from the
        // edits, not from the remembered sign-in.
        User().text = u"edited";
        Giris().Click();
        EXPECT_EQ(rememberCalls.size(), c.rememberCalled ? 1u : 0u) << c.name;
        if (c.rememberCalled) {
            EXPECT_EQ(rememberCalls[0].ticked, !c.untick) << c.name;
            // The remembered password never goes back to be stored.
            EXPECT_NE(rememberCalls[0].password, u"stored pw") << c.name;
        }
        ASSERT_EQ(linkCalls.size(), 1u) << c.name;
        EXPECT_EQ(linkCalls[0].password, c.linkPassword) << c.name;
        EXPECT_EQ(linkCalls[0].user, u"edited") << c.name; // edited codes reach the link
    }
}

// A remembered sign-in that cannot be stored or forgotten is worth a word: the next start
// would offer a stale sign-in, none, or the one the user asked to forget. The sign-in goes on.
TEST_F(SignInDialog, AnUnwritableRememberedSignInIsToldAndTheSignInGoesOn) {
    struct Case {
        const char* name;
        bool remembered; // the dialog opened with a remembered sign-in
        bool tick;
        const char16_t* text;
    };
    const Case cases[] = {
        {"ticked submit", false, true,
         u"Giriş bilgileriniz hatırlanamadı: \"/app/vqr.ini\" dosyasına yazılamıyor."},
        {"unticked remembered sign-in", true, false,
         u"Hatırlanan giriş bilgileriniz silinemedi: \"/app/vqr.ini\" dosyasına yazılamıyor. "
         u"Program "
         u"bir sonraki açılışta onları yine dolduracak."},
        {"unticked typed password", false, false,
         u"Hatırlanan giriş bilgileriniz silinemedi: \"/app/vqr.ini\" dosyasına yazılamıyor. "
         u"Program "
         u"bir sonraki açılışta onları yine dolduracak."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        application.boxes.clear();
        portalShows = 0;
        // Every case reports this path as unwritable, and the expected message quotes it.
        unwritable = std::filesystem::path("/app/vqr.ini");
        // Without a remembered sign-in the fields are filled by hand, so the unticked case still
        // submits a typed password.
        Open(c.remembered ? Remembered(true) : RememberedSignIn{});
        if (!c.remembered)
            Fill(u"C001", u"ali", u"pw");
        Remember().checked = c.tick;
        Giris().Click();
        ASSERT_EQ(application.boxes.size(), 1u);
        EXPECT_EQ(application.boxes[0].text, c.text);
        EXPECT_EQ(application.boxes[0].caption, u"Uyarı");
        EXPECT_EQ(application.boxes[0].icon, MessageIcon::Warning);
        // The warning comes with the hand-over, not instead of it: the portal is shown once per
        // case.
        EXPECT_EQ(portalShows, 1);
    }
    // Stored as asked: no word.
    application.boxes.clear();
    // With no unwritable path the store succeeds, and a ticked submit shows no box at all.
    unwritable.reset();
    Open();
    Fill(u"C001", u"ali", u"pw");
    Remember().checked = true;
    Giris().Click();
    EXPECT_TRUE(application.boxes.empty());
}

TEST_F(SignInDialog, SubmitDisablesProcessesMessagesHandsOverAndHides) {
    Open();
    Fill(u"C001", u"ali", u"pw");
    bool disabledWhileProcessing = false;
    // Runs inside the dialog's ProcessMessages call and records that, at that moment, the button
    // is disabled and no link has been built yet, which fixes the order disable, process messages,
    // build link.
    application.duringProcessMessages = [&] {
        disabledWhileProcessing = !Giris().Enabled() && linkCalls.empty();
    };
    Giris().Click();
    EXPECT_EQ(application.processMessagesCalls, 1);
    EXPECT_TRUE(disabledWhileProcessing);
    EXPECT_EQ(portalUrl, u"https://portal/link?C001");
    EXPECT_EQ(portalShows, 1);
    EXPECT_FALSE(window.visible);
    // The button stays disabled after the hand-over while the window hides, and the application is
    // not asked to terminate.
    EXPECT_FALSE(Giris().Enabled());
    EXPECT_EQ(application.terminateRequests, 0);
}

TEST_F(SignInDialog, AFailedLinkLeavesTheDialogUsableAndPassesTheError) {
    Open();
    Fill(u"C001", u"ali", u"pw");
    linkFails = true;
    // The link error propagates out of the click handler; afterwards the button is enabled and the
    // window visible, so the second click below succeeds.
    EXPECT_THROW(dialog->btnGirisClick(), std::runtime_error);
    EXPECT_TRUE(Giris().Enabled());
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(portalShows, 0);
    EXPECT_TRUE(portalUrl.empty());
    linkFails = false;
    Giris().Click();
    EXPECT_EQ(portalShows, 1);
}

TEST_F(SignInDialog, AnEncryptionErrorStopsTheSubmitWithTheButtonEnabled) {
    Open();
    Fill(u"C001", u"ali", u"pw");
    Remember().checked = true;
    encryptFails = true;
    // The store call runs before the link is built, so its exception stops the submit with no link
    // call and no portal show, and the button is enabled again.
    EXPECT_THROW(dialog->btnGirisClick(), std::runtime_error);
    EXPECT_TRUE(Giris().Enabled());
    EXPECT_TRUE(linkCalls.empty());
    EXPECT_EQ(portalShows, 0);
}

} // namespace
} // namespace kolve
