// user-data-helper: the user data folder as a program in FOLDER would choose it, under the
// environment it is given (XDG_DATA_HOME and HOME, or LOCALAPPDATA).
//   user-data-helper FOLDER   prints the folder, whether it is the program's (1 or 0), whether it
//                             can be written (1 or 0) and why, one a line
// Exit 0 when it chose, 2 for wrong arguments. KOLVE_TEST_UNPRIVILEGED=1 makes a root process
// go on as "nobody" first (TestFaults.h), so that permissions apply to it.
#include <iostream>

#include "platform/text/Utf.h"
#include "platform/userdata/UserDataFolder.h"
#include "tests/platform/ini/TestFaults.h"

int main(int argc, char** argv) {
    kolve::test::ApplyTestFaults();
    if (argc != 2) {
        std::cerr << "usage: user-data-helper FOLDER\n";
        return 2;
    }
    const kolve::UserDataFolder chosen =
        kolve::ChooseUserDataFolder(std::filesystem::path(kolve::Utf8ToUtf16(argv[1])));
    std::cout << kolve::Utf16ToUtf8(chosen.Path.u16string()) << '\n'
              << chosen.ProgramFolder << '\n'
              << chosen.Writable << '\n'
              << chosen.Why << '\n';
    return 0;
}
