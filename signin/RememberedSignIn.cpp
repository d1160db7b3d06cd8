// Reading and writing the remembered sign-in file.
#include "signin/RememberedSignIn.h"

#include "platform/ini/PrivateProfile.h"
#include "platform/text/Trim.h"
#include "rijndael/RijndaelClient.h"

namespace kolve {
namespace {

constexpr std::u16string_view kSection = u"vqr";

// Whether the file is known to hold no sign-in and no password: there is none, or what it
// holds was read and has neither. A file that cannot be read now (held open by another
// program, no permission, too large) may well still hold them and give them back once it can
// be read again, so it is not known to be empty.
bool RemembersNothing(const std::filesystem::path& file) {
    try {
        const IniDocument doc = ReadPrivateProfileOrFail(file);
        return doc.Get(kSection, u"RememberMe", u"") != u"1" &&
               doc.Get(kSection, u"Company", u"").empty() &&
               doc.Get(kSection, u"User", u"").empty() &&
               doc.Get(kSection, u"Password", u"").empty();
    } catch (const FileReadError&) {
        return false;
    }
}

} // namespace

RememberedSignIn LoadRememberedSignIn(const RememberedSignInFiles& files,
                                      std::u16string_view passwordKey) {
    // One read of the file, so that all values come from the same state of it.
    const IniDocument doc = ReadPrivateProfile(RememberedSignInToRead(files));
    RememberedSignIn result;
    if (doc.Get(kSection, u"RememberMe", u"") != u"1")
        return result;
    result.Remembered = true;
    result.Company = doc.Get(kSection, u"Company", u"");
    result.User = doc.Get(kSection, u"User", u"");
    try {
        result.Password = Decrypt(doc.Get(kSection, u"Password", u""), passwordKey);
        result.PasswordLoaded = true;
    } catch (const RijndaelError&) {
        // A password that does not decrypt is simply not remembered; the codes still are.
    }
    return result;
}

bool RememberMe(const RememberedSignInFiles& files, std::u16string_view passwordKey, bool ticked,
                std::u16string_view customerCode, std::u16string_view userCode,
                std::u16string_view password) {
    const std::u16string encrypted = ticked ? Encrypt(Trim(password), passwordKey) : u"";
    const IniEntry entries[] = {
        {u"RememberMe", ticked ? u"1" : u"0"},
        {u"Company", ticked ? customerCode : u""},
        {u"User", ticked ? userCode : u""},
        {u"Password", encrypted},
        {u"Brw", u""},
    };
    try {
        WritePrivateProfileValues(kSection, entries, files.Own);
        return true;
    } catch (const IniWriteError&) {
        // The file is as it was. For an untick that is only a failure when the file the dialog
        // reads next still holds a sign-in or a password: a file that remembers nothing needs
        // no forgetting.
        return !ticked && RemembersNothing(RememberedSignInToRead(files));
    }
}

} // namespace kolve
