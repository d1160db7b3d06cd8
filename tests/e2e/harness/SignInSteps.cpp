// The steps of a user signing in from kolve-b2b's dialog.
#include "tests/e2e/harness/SignInSteps.h"

#include <utility>

#include "signin/UMainLayout.h"

namespace kolve::test {

using namespace umain_layout;

SignInSteps::SignInSteps(const TestDisplay& display, std::string dialog, TypingPace pace)
    : display_(display), dialog_(std::move(dialog)), pace_(pace) {}

void SignInSteps::Activate() const {
    display_.Activate(dialog_);
}

void SignInSteps::ClickRememberBox() const {
    // The layout gives the box's position inside pnlLogin, so the panel's offsets are added. Going
    // 8 px in from the box's left edge hits the box rather than its caption: with the panel at
    // Left 10 and the box at Left 20, x is 38.
    display_.Click(dialog_, pnlLogin.Left + chkBeniHatirla.Left + 8,
                   pnlLogin.Top + chkBeniHatirla.Top + chkBeniHatirla.Height / 2);
}

void SignInSteps::ClickCustomerCode() const {
    // 40 px into the edit at half its height, so the click lands inside the text area whatever the
    // edit's width.
    display_.Click(dialog_, pnlLogin.Left + edtMusteriKOD.Left + 40,
                   pnlLogin.Top + edtMusteriKOD.Top + edtMusteriKOD.Height / 2);
}

void SignInSteps::TypeFields(const std::string& customer, const std::string& user,
                             const std::string& password) const {
    // The order customer, user, password follows the dialog's focus order: Enter moves on after
    // the first two and submits after the password.
    for (const std::string* field : {&customer, &user, &password}) {
        Type(*field);
        Key("Return");
    }
}

void SignInSteps::SignIn(const std::string& customer, const std::string& user,
                         const std::string& password) const {
    Activate();
    // A click toggles the box, so this ticks "Beni Hatırla" only when the dialog starts with it
    // clear.
    ClickRememberBox();
    ClickCustomerCode();
    TypeFields(customer, user, password);
}

void SignInSteps::SubmitAsFilled(bool toggleRemember) const {
    Activate();
    if (toggleRemember)
        ClickRememberBox();
    ClickCustomerCode();
    // This depends on the previous click having put the caret in the customer code edit.
    TabToPassword();
    Key("Return");
}

void SignInSteps::TabToPassword() const {
    Key("Tab");
    Key("Tab");
}

void SignInSteps::Type(const std::string& text) const {
    // The pace is fixed per SignInSteps, so every step of one sign-in types at the same speed.
    display_.Type(text, pace_);
}

void SignInSteps::Key(const std::string& keys) const {
    display_.Key(keys, pace_);
}

} // namespace kolve::test
