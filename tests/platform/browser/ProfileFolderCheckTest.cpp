// The check of the browser profile folder: made when missing, refused when it cannot be
// created or written, with the cause in Turkish (the refusal reaches the portal window's box).
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/browser/ProfileFolderCheck.h"
#include "platform/text/SystemErrorText.h"
#include "tests/support/EnglishWords.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

// The cause at the end of a refusal, "(...)", holds no English.
void ExpectTurkishCause(const std::string& error) {
    const size_t cause = error.rfind(" (");
    ASSERT_NE(cause, std::string::npos) << error;
    EXPECT_EQ(EnglishWordsIn(error.substr(cause)), std::vector<std::string>{}) << error;
}

TEST(ProfileFolderCheck, CreatesAMissingFolderWithItsParentsAndLeavesNoProbe) {
    TempDir dir;
    const auto folder = dir / "a" / "CustomCache";
    EXPECT_EQ(CheckProfileFolder(folder), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(ProfileFolderCheck, RefusesAFolderThatCannotBeCreated) {
    TempDir dir;
    WriteFile(dir / "CustomCache", "a file in the way");
    WriteFile(dir / "file", "x");
    for (const auto& folder : {dir / "CustomCache", dir / "file" / "CustomCache"}) {
        const auto error = CheckProfileFolder(folder);
        ASSERT_TRUE(error.has_value()) << folder;
        EXPECT_EQ(
            error->rfind("Tarayıcının profil klasörü oluşturulamadı: " + folder.string() + " (", 0),
            0u)
            << *error;
        ExpectTurkishCause(*error);
    }
}

TEST(ProfileFolderCheck, RefusesAFolderWhoseProbeCannotBeWritten) {
    TempDir dir;
    const auto folder = dir / "CustomCache";
    std::filesystem::create_directories(folder / ".write-check");
    const auto error = CheckProfileFolder(folder);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(
        error->rfind("Tarayıcının profil klasörüne yazılamıyor: " + folder.string() + " (", 0), 0u)
        << *error;
    // The cause is the failed open's, not a later call's success.
    EXPECT_EQ(error->find("(" + ErrnoText(0) + ")"), std::string::npos) << *error;
    ExpectTurkishCause(*error);
    EXPECT_TRUE(std::filesystem::is_directory(folder / ".write-check"));
}

// Unix permission bits make the folder unwritable here.
#ifndef _WIN32
TEST(ProfileFolderCheck, RefusesAFolderThatCannotBeWritten) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    TempDir dir;
    const auto folder = dir / "CustomCache";
    std::filesystem::create_directory(folder);
    chmod(folder.c_str(), 0500);
    const auto error = CheckProfileFolder(folder);
    chmod(folder.c_str(), 0700);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->rfind("Tarayıcının profil klasörüne yazılamıyor: ", 0), 0u) << *error;
    ExpectTurkishCause(*error);
}
#endif

} // namespace
} // namespace kolve::test
