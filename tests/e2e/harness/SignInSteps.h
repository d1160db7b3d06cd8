// SignInSteps: kolve-b2b's sign-in dialog as the end-to-end tests drive it, on Linux (GTK) and
// under Wine (Win32) alike: its title, the points a user clicks at, taken from the form's
// own layout (signin/UMainLayout.h), and the steps of signing in with the mouse and the keyboard.
#pragma once

#include <string>

#include "tests/e2e/harness/TestDisplay.h"

namespace kolve::test {

inline const std::string kDialogTitle = "^Kolve Otomotiv - Q7RN$";

class SignInSteps {
public:
    // Steps on the dialog `dialog` of `display`, typed at `pace`.
    SignInSteps(const TestDisplay& display, std::string dialog, TypingPace pace);

    void Activate() const;
    // Ticks or clears "Beni Hatırla": a click on its box, left of its text.
    void ClickRememberBox() const;
    // Places the caret in the customer code edit.
    void ClickCustomerCode() const;
    // Fills the three fields from the customer code edit on, Enter after each; Enter in the
    // password edit submits.
    void TypeFields(const std::string& customer, const std::string& user,
                    const std::string& password) const;
    // Activates the dialog, ticks "Beni Hatırla", clicks into the customer code edit and fills
    // the three fields.
    void SignIn(const std::string& customer, const std::string& user,
                const std::string& password) const;
    // Activates the dialog, clicks "Beni Hatırla" when `toggleRemember`, then from the customer
    // code edit Tab twice reaches the password edit, where Enter submits what the dialog holds.
    void SubmitAsFilled(bool toggleRemember = false) const;
    // Tab twice from the customer code edit: the password edit.
    void TabToPassword() const;

    void Type(const std::string& text) const;
    void Key(const std::string& keys) const;

private:
    const TestDisplay& display_;
    std::string dialog_;
    TypingPace pace_;
};

} // namespace kolve::test
