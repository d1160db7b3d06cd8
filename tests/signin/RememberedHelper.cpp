// remembered-helper: the remembered sign-in as a program sees it, beside its executable and
// with the key from the portal.ini beside it.
//   remembered-helper remember TICKED CUSTOMER USER   (password: first line of stdin)
//   remembered-helper load                            (prints the five fields, one a line)
// Exit 0 when done, 1 when RememberMe raised an error, 4 when it reported the file not written
// as asked, 2 for wrong arguments. Faults can be
// injected as TestFaults.h describes.
#include <cstring>
#include <iostream>
#include <string>

#include "platform/settings/PortalSettings.h"
#include "platform/text/Utf.h"
#include "rijndael/RijndaelClient.h"
#include "tests/platform/ini/TestFaults.h"
#include "tests/signin/RememberedBesideProgram.h"

namespace {

int Remember(char** argv) {
    std::string password;
    std::getline(std::cin, password);
    try {
        if (!kolve::test::RememberBesideProgram(
                std::strcmp(argv[2], "1") == 0, kolve::Utf8ToUtf16(argv[3]),
                kolve::Utf8ToUtf16(argv[4]), kolve::Utf8ToUtf16(password)))
            return 4;
    } catch (const std::runtime_error& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}

int Load() {
    const kolve::RememberedSignIn signIn = kolve::test::LoadRememberedBesideProgram();
    std::cout << signIn.Remembered << '\n'
              << kolve::Utf16ToUtf8(signIn.Company) << '\n'
              << kolve::Utf16ToUtf8(signIn.User) << '\n'
              << kolve::Utf16ToUtf8(signIn.Password) << '\n'
              << signIn.PasswordLoaded << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    kolve::test::ApplyTestFaults();
    if (argc == 5 && std::strcmp(argv[1], "remember") == 0)
        return Remember(argv);
    if (argc == 2 && std::strcmp(argv[1], "load") == 0)
        return Load();
    std::cerr << "usage: remembered-helper remember TICKED CUSTOMER USER | load\n";
    return 2;
}
