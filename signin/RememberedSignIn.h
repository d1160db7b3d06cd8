// The remembered sign-in: "vqr.ini" in the user data folder (beside the executable when its
// user can write there), section "vqr", which keeps the codes and the encrypted password of the
// last sign-in for which "Beni Hatırla" was ticked. LoadRememberedSignIn reads it when the
// sign-in dialog is shown; RememberMe writes it when a typed password is submitted, or when the
// box is unticked to forget a remembered sign-in.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "signin/RememberedSignInFiles.h"

namespace kolve {

struct RememberedSignIn {
    bool Remembered = false;     // the stored "RememberMe" is exactly "1"
    std::u16string Company;      // the stored "Company"; empty unless Remembered
    std::u16string User;         // the stored "User"; empty unless Remembered
    std::u16string Password;     // the decrypted "Password", untrimmed; empty unless PasswordLoaded
    bool PasswordLoaded = false; // Remembered, and the stored password decrypted
};

// Reads the remembered sign-in from the file RememberedSignInToRead names, the password decrypted
// under `passwordKey` (the settings' [remember] PasswordKey). Never fails: every failure is folded
// into the result. A symbolic link in the file's place is not followed and a file larger than any
// real one is not read (ReadPrivateProfile): either remembers nothing.
RememberedSignIn LoadRememberedSignIn(const RememberedSignInFiles& files,
                                      std::u16string_view passwordKey);

// Stores the sign-in of a submit with a typed password in the user's own file: when `ticked`, "1",
// both codes as typed and the trimmed password encrypted under `passwordKey`; otherwise "0" and
// empty values. "Brw" is always written empty. The encryption comes first, and its
// RijndaelError reaches the caller before the file is touched. The five keys replace the file
// as one step: a failure of the file leaves it exactly as it was. A new file is readable and
// writable by its owner only. False when the file does not hold what was asked: a ticked
// sign-in that was not stored, or an untick that could not forget the sign-in or password the
// file the dialog reads next still holds, or may hold for all that can be read of it now (an
// untick that fails on a file read and found to remember nothing, or on no file, is no
// failure). The file beside the program is never written, unless it is the user's own.
bool RememberMe(const RememberedSignInFiles& files, std::u16string_view passwordKey, bool ticked,
                std::u16string_view customerCode, std::u16string_view userCode,
                std::u16string_view password);

} // namespace kolve
