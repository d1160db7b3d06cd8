// Writes that cannot be done leave the file exactly as it was: a directory where the file
// should be, a missing or read-only folder, a read-only file, a full disk, a failing flush.
// The faults are injected into ini-write-helper (see TestFaults.h); the kills between the steps
// of a commit are InterruptedCommitTest's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "platform/ini/PrivateProfile.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kolve {
namespace {

const std::string kHelper = INI_WRITE_HELPER;
const std::string kBefore = "; kept\r\n[vqr]\r\nRememberMe=0\r\nCompany=\r\n";

class IniWriteFailureTest : public ::testing::Test {
protected:
    IniWriteFailureTest() : folder_(dir_ / "app"), file_(folder_ / "vqr.ini") {
        // Others may pass through, so that a helper running as "nobody" reaches the folder.
        std::filesystem::permissions(dir_.Path(), std::filesystem::perms(0755));
        std::filesystem::create_directory(folder_);
        std::filesystem::permissions(folder_, std::filesystem::perms(0755));
        test::WriteFile(file_, kBefore);
        std::filesystem::permissions(file_, std::filesystem::perms(0644));
    }

    test::ProcessResult Write(const std::map<std::string, std::string>& faults) {
        return test::RunProcess(
            kHelper, {file_.string(), "vqr", "RememberMe", "1", "Company", "ACME"}, "", faults);
    }

    void ExpectUnchanged() {
        EXPECT_EQ(test::ReadFile(file_), kBefore);
        EXPECT_EQ(test::FileNames(folder_), std::set<std::string>{"vqr.ini"})
            << "a temporary file is left";
    }

    test::TempDir dir_;
    std::filesystem::path folder_;
    std::filesystem::path file_;
};

TEST_F(IniWriteFailureTest, HelperWritesWithoutFaults) {
    const auto result = Write({});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(test::ReadFile(file_), "; kept\r\n[vqr]\r\nRememberMe=1\r\nCompany=ACME\r\n");
    EXPECT_EQ(test::FileNames(folder_), std::set<std::string>{"vqr.ini"});
}

TEST_F(IniWriteFailureTest, ReadOnlyFolder) {
    std::filesystem::permissions(folder_, std::filesystem::perms(0555));
    const auto result = Write({{"KOLVE_TEST_UNPRIVILEGED", "1"}});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    ExpectUnchanged();
}

TEST_F(IniWriteFailureTest, ReadOnlyFileInWritableFolder) {
    std::filesystem::permissions(folder_, std::filesystem::perms(0777));
    std::filesystem::permissions(file_, std::filesystem::perms(0444));
    const auto result = Write({{"KOLVE_TEST_UNPRIVILEGED", "1"}});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    ExpectUnchanged();
}

TEST_F(IniWriteFailureTest, FullDisk) {
    const auto result = Write({{"KOLVE_TEST_FILE_SIZE_LIMIT", "10"}});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    ExpectUnchanged();
}

TEST_F(IniWriteFailureTest, FailingFlush) {
    const auto result = Write({{"KOLVE_TEST_FAULT", "fail-fsync"}});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    ExpectUnchanged();
}

TEST_F(IniWriteFailureTest, FileRemovedBetweenReadAndWrite) {
    const auto result = Write({{"KOLVE_TEST_FAULT", "remove-before-rename"}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The last writer wins, with what it had read.
    EXPECT_EQ(test::ReadFile(file_), "; kept\r\n[vqr]\r\nRememberMe=1\r\nCompany=ACME\r\n");
    EXPECT_EQ(test::FileNames(folder_), std::set<std::string>{"vqr.ini"});
}

TEST(IniWriteFolderTest, DirectoryWhereTheFileShouldBe) {
    test::TempDir dir;
    const auto file = dir / "vqr.ini";
    std::filesystem::create_directory(file);
    test::WriteFile(file / "inside", "x");
    EXPECT_THROW(WritePrivateProfileString(u"vqr", u"A", u"1", file), IniWriteError);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(test::FileNames(file), std::set<std::string>{"inside"});
    EXPECT_EQ(test::FileNames(dir.Path()), std::set<std::string>{"vqr.ini"});
}

TEST(IniWriteFolderTest, MissingFolderIsNotCreated) {
    test::TempDir dir;
    EXPECT_THROW(WritePrivateProfileString(u"vqr", u"A", u"1", dir / "absent" / "vqr.ini"),
                 IniWriteError);
    EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
}

} // namespace
} // namespace kolve
