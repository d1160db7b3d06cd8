// The remembered sign-in of a program: a copy of remembered-helper in a folder of its own,
// beside the cipher library (librijndael.so, Rijndael.dll) and portal.ini, stores the sign-in
// in one run and reads it in the next. Also: no library, no start; the key comes from
// portal.ini; a file that cannot be written (a failing flush, an unwritable folder or a full
// disk on Linux, where faults can be injected into the helper; a read-only file on Windows) is
// left exactly as it was and reported when the submit's wish is not met.
#include <gtest/gtest.h>

#ifdef _WIN32

#include "platform/windows/Windows.h"

#endif

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kolve {
namespace {

namespace fs = std::filesystem;

const fs::path kLibrary = fs::path(RIJNDAEL_LIBRARY).filename();

std::string Settings(const std::string& passwordKey) {
    return "[portal]\r\nHost=portal.example.com\r\nPayloadKey=" + std::string(32, 'k') +
           "\r\nPayloadIV=" + std::string(16, 'v') +
           "\r\nSignaturePrefix=ab#de\r\nSignatureSuffix=zz\r\n[remember]\r\nPasswordKey=" +
           passwordKey + "\r\n";
}

class RememberedProcessTest : public ::testing::Test {
protected:
    RememberedProcessTest()
        : app_(dir_ / "app"), program_(app_ / fs::path(REMEMBERED_HELPER).filename()) {
        // Others may pass through, so that a helper running as "nobody" reaches the folder.
        fs::permissions(dir_.Path(), fs::perms(0755));
        fs::create_directory(app_);
        fs::permissions(app_, fs::perms(0755));
        fs::copy_file(REMEMBERED_HELPER, program_);
    }

    void Install(const std::string& passwordKey = "Kolve-test-1") {
        fs::copy_file(RIJNDAEL_LIBRARY, app_ / kLibrary, fs::copy_options::overwrite_existing);
        test::WriteFile(app_ / "portal.ini", Settings(passwordKey));
        fs::permissions(app_ / "portal.ini", fs::perms(0644));
    }

    test::ProcessResult Remember(const std::string& ticked, const std::string& password,
                                 const std::map<std::string, std::string>& faults = {}) {
        return test::RunProcess(program_.string(), {"remember", ticked, "ACME", "ali"},
                                password + "\n", faults);
    }

    test::ProcessResult Load() {
        test::ProcessResult result = test::RunProcess(program_.string(), {"load"});
        result.out = test::TextOutput(result.out);
        return result;
    }

    test::TempDir dir_;
    fs::path app_;
    fs::path program_;
};

TEST_F(RememberedProcessTest, StoredInOneRunReadInTheNext) {
    Install();
    const auto stored = Remember("1", " Şifre 1 ");
    ASSERT_EQ(stored.exitCode, 0) << stored.err;
    EXPECT_TRUE(fs::exists(app_ / "vqr.ini")) << "not beside the executable";
    const auto loaded = Load();
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_EQ(loaded.out, "1\nACME\nali\nŞifre 1\n1\n");
}

TEST_F(RememberedProcessTest, KeyComesFromPortalIni) {
    Install("Kolve-test-1");
    ASSERT_EQ(Remember("1", "pw").exitCode, 0);
    Install("Kolve-test-2");
    EXPECT_EQ(Load().out, "1\nACME\nali\n\n0\n");
}

TEST_F(RememberedProcessTest, WithoutPortalIniNoPasswordIsStoredOrRead) {
    Install();
    ASSERT_EQ(Remember("1", "pw").exitCode, 0);
    const std::string before = test::ReadFile(app_ / "vqr.ini");
    fs::remove(app_ / "portal.ini");
    const auto stored = Remember("1", "other");
    EXPECT_EQ(stored.exitCode, 1) << "the missing key must reach the caller";
    EXPECT_EQ(test::ReadFile(app_ / "vqr.ini"), before);
    EXPECT_EQ(Load().out, "1\nACME\nali\n\n0\n");
    // An unticked submit encrypts nothing, so it needs no key.
    EXPECT_EQ(Remember("0", "pw").exitCode, 0);
    EXPECT_EQ(Load().out, "0\n\n\n\n0\n");
}

TEST_F(RememberedProcessTest, NoLibraryNoStart) {
    const auto result = Load();
#ifdef _WIN32
    // The system loader refuses the program: STATUS_DLL_NOT_FOUND, and nothing of its own ran.
    EXPECT_EQ(static_cast<uint32_t>(result.exitCode), 0xC0000135u);
    EXPECT_EQ(result.out, "");
#else
    EXPECT_EQ(result.exitCode, 127);
    EXPECT_NE(result.err.find(kLibrary.string()), std::string::npos) << result.err;
#endif
    Install();
    EXPECT_EQ(Load().exitCode, 0);
}

// A file that cannot be written: on Linux through a failing flush, on Windows through the
// read-only attribute (which Wine honours even for root).
std::map<std::string, std::string> MakeUnwritable(const std::filesystem::path& file) {
#ifdef _WIN32
    EXPECT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    return {};
#else
    (void)file;
    return {{"KOLVE_TEST_FAULT", "fail-fsync"}};
#endif
}

// The remembered sign-in is reported as not written when the file does not hold what the
// submit asked for, and left exactly as it was; an untick on a file that remembers nothing
// has nothing to forget.
TEST_F(RememberedProcessTest, AnUnwritableFileIsReportedWhenItMatters) {
    struct Case {
        const char* name;
        const char* before; // the remember call that makes the file: ticked, and its password
        const char* tick;
        int exitCode;
        const char* loadedAfter;
    };
    const Case cases[] = {
        {"ticked over nothing remembered", "0", "1", 4, "0\n\n\n\n0\n"},
        {"ticked over a remembered sign-in", "1", "1", 4, "1\nACME\nali\nold\n1\n"},
        {"unticked over a remembered sign-in", "1", "0", 4, "1\nACME\nali\nold\n1\n"},
        {"unticked over nothing remembered", "0", "0", 0, "0\n\n\n\n0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install();
        ASSERT_EQ(Remember(c.before, "old").exitCode, 0);
        const std::string before = test::ReadFile(app_ / "vqr.ini");
        const auto faults = MakeUnwritable(app_ / "vqr.ini");
        const auto result = Remember(c.tick, "new", faults);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(test::ReadFile(app_ / "vqr.ini"), before);
        EXPECT_EQ(Load().out, c.loadedAfter);
#ifdef _WIN32
        SetFileAttributesW((app_ / "vqr.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
    }
}

#ifndef _WIN32
TEST_F(RememberedProcessTest, UnwritableFolderIsReportedAndChangesNothing) {
    Install();
    ASSERT_EQ(Remember("0", "").exitCode, 0);
    fs::permissions(app_ / "vqr.ini", fs::perms(0644));
    const std::string before = test::ReadFile(app_ / "vqr.ini");
    fs::permissions(app_, fs::perms(0555));
    const auto result = Remember("1", "pw", {{"KOLVE_TEST_UNPRIVILEGED", "1"}});
    EXPECT_EQ(result.exitCode, 4) << result.err;
    EXPECT_EQ(test::ReadFile(app_ / "vqr.ini"), before);
}

// A file the program's user may not read (made by another user, or its permissions taken
// away) cannot be forgotten, and since it cannot be read either, the sign-in it holds is not
// known to be gone: the untick is reported, and the sign-in is there for whoever can read it.
// The helper runs as "nobody" when the test runs as root, whom permissions do not stop.
TEST_F(RememberedProcessTest, AnUnreadableFileIsNotForgottenSilently) {
    Install();
    ASSERT_EQ(Remember("1", "old").exitCode, 0);
    const std::string before = test::ReadFile(app_ / "vqr.ini");
    fs::permissions(app_ / "vqr.ini", fs::perms::none);
    const auto result = Remember("0", "", {{"KOLVE_TEST_UNPRIVILEGED", "1"}});
    EXPECT_EQ(result.exitCode, 4) << result.err;
    fs::permissions(app_ / "vqr.ini", fs::perms(0600));
    EXPECT_EQ(test::ReadFile(app_ / "vqr.ini"), before);
    EXPECT_EQ(Load().out, "1\nACME\nali\nold\n1\n");
}

TEST_F(RememberedProcessTest, FullDiskLeavesNoHalfWrittenFile) {
    Install();
    ASSERT_EQ(Remember("0", "").exitCode, 0);
    const std::string before = test::ReadFile(app_ / "vqr.ini");
    const auto result = Remember("1", "pw", {{"KOLVE_TEST_FILE_SIZE_LIMIT", "40"}});
    EXPECT_EQ(result.exitCode, 4) << result.err;
    EXPECT_EQ(test::ReadFile(app_ / "vqr.ini"), before);
    EXPECT_EQ(Load().out, "0\n\n\n\n0\n");
}
#endif

} // namespace
} // namespace kolve
