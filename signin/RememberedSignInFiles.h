// The remembered sign-in's two places and the rule of which one is read, shared by the dialog
// and --diagnose.
#pragma once

#include <filesystem>

namespace kolve {

// Where the remembered sign-in lies. Every write goes to the user's own file; the dialog reads
// that file once it exists, and until then the one beside the program, which an administrator
// may have filled in advance (the customer code) where users cannot write. The two are one
// file when the user data folder is the program's.
struct RememberedSignInFiles {
    // "vqr.ini" in each of the two folders.
    RememberedSignInFiles(const std::filesystem::path& userDataFolder,
                          const std::filesystem::path& programFolder);
    // One file, read and written.
    explicit RememberedSignInFiles(const std::filesystem::path& file);

    std::filesystem::path Own;
    std::filesystem::path BesideProgram;
};

// The file the dialog reads: the user's own when there is one, else the one beside the
// program. A link in the own file's place counts as no file there, as it does for reading and
// writing; a file that is there but cannot be read is still the user's own.
std::filesystem::path RememberedSignInToRead(const RememberedSignInFiles& files);

} // namespace kolve
