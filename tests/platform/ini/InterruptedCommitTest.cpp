// A commit stopped after any of its steps, in a helper process ended as by a kill, leaves the
// file whole, old or new; what it left beside the file is removed by the next commit. Files of
// other names, and the temporary file of a commit still running elsewhere, stay.
#include <gtest/gtest.h>

#include <set>

#ifdef _WIN32

#include "platform/windows/Windows.h"

#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "platform/ini/PrivateProfile.h"
#include "tests/platform/ini/TestFaults.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kolve {
namespace {

const std::string kBefore = "; kept\r\n[vqr]\r\nRememberMe=0\r\nCompany=\r\n";
const std::string kAfter = "; kept\r\n[vqr]\r\nRememberMe=1\r\nCompany=ACME\r\n";
// Only Company differs from kAfter, so the bytes read back show whether the killed commit or the
// next one wrote them.
const std::string kNext = "; kept\r\n[vqr]\r\nRememberMe=1\r\nCompany=NEXT\r\n";

// Runs the helper in a process of its own, with the faults passed as its environment; the result
// carries its exit code and stderr.
test::ProcessResult Write(const std::filesystem::path& file, const std::string& company,
                          const std::map<std::string, std::string>& faults = {}) {
    return test::RunProcess(INI_WRITE_HELPER,
                            {file.string(), "vqr", "RememberMe", "1", "Company", company}, "",
                            faults);
}

struct KillCase {
    const char* step;
    // Only the last step is after the rename. Before it, the new bytes exist only in the temporary
    // file, so the file still holds kBefore.
    bool replaced; // the new bytes were in the file's place when the process died
};

std::ostream& operator<<(std::ostream& out, const KillCase& c) {
    return out << c.step;
}

const KillCase kKillCases[] = {
    {"created", false},
    {"written", false},
    {"flushed", false},
    {"replaced", true},
};

class InterruptedCommitTest : public ::testing::TestWithParam<KillCase> {
protected:
    test::TempDir dir_;
};

TEST_P(InterruptedCommitTest, FileIsWholeAndTheNextCommitClearsWhatWasLeft) {
    const auto file = dir_ / "vqr.ini";
    test::WriteFile(file, kBefore);
    // The helper ends itself with kKilledExitCode once the named step is done, so any other exit
    // code means it never reached that step.
    const auto killed = Write(file, "ACME", {{"KOLVE_TEST_KILL_AFTER", GetParam().step}});
    ASSERT_EQ(killed.exitCode, test::kKilledExitCode) << killed.err;
    EXPECT_EQ(test::ReadFile(file), GetParam().replaced ? kAfter : kBefore);
    EXPECT_EQ(ReadPrivateProfile(file).Get(u"vqr", u"RememberMe", u""),
              GetParam().replaced ? u"1" : u"0");
    // Before the rename, the dead commit's temporary file lies beside vqr.ini, giving two names.
    // The next commit must remove it.
    if (!GetParam().replaced) {
        EXPECT_EQ(test::FileNames(dir_.Path()).size(), 2u) << "the dead commit's temporary file";
    }

    // The follow-up commit runs without faults. It must succeed despite the leftover and end with
    // only vqr.ini in the folder.
    const auto next = Write(file, "NEXT");
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(test::ReadFile(file), kNext);
    EXPECT_EQ(test::FileNames(dir_.Path()), std::set<std::string>{"vqr.ini"});
}

// No file exists beforehand. A kill before the rename must leave no vqr.ini at all, not an empty
// or partial one.
TEST_P(InterruptedCommitTest, NewFileIsAbsentOrWhole) {
    const auto file = dir_ / "vqr.ini";
    const auto killed = Write(file, "ACME", {{"KOLVE_TEST_KILL_AFTER", GetParam().step}});
    ASSERT_EQ(killed.exitCode, test::kKilledExitCode) << killed.err;
    if (GetParam().replaced)
        EXPECT_EQ(test::ReadFile(file), "[vqr]\r\nRememberMe=1\r\nCompany=ACME\r\n");
    else
        EXPECT_FALSE(std::filesystem::exists(file));
    const auto next = Write(file, "NEXT");
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(test::ReadFile(file), "[vqr]\r\nRememberMe=1\r\nCompany=NEXT\r\n");
    EXPECT_EQ(test::FileNames(dir_.Path()), std::set<std::string>{"vqr.ini"});
}

INSTANTIATE_TEST_SUITE_P(Steps, InterruptedCommitTest, ::testing::ValuesIn(kKillCases),
                         [](const auto& info) { return std::string(info.param.step); });

// The temporary names of this system's commits, and a file held as a running commit holds its
// temporary file until the rename.
#ifdef _WIN32
const char* const kLeftovers[] = {".vqr.ini.1234567", ".vqr.ini.42", ".vqr.ini.1234567.old"};
const char kHeldName[] = ".vqr.ini.777";

class HeldTemporary {
public:
    // Share mode 0 keeps other opens out while the handle lives, and CREATE_NEW fails if the name
    // already exists. This is how a running commit holds its temporary file.
    explicit HeldTemporary(const std::filesystem::path& file)
        : handle_(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << GetLastError();
    }
    ~HeldTemporary() { CloseHandle(handle_); }

private:
    HANDLE handle_;
};
#else
const char* const kLeftovers[] = {".vqr.ini.a1B2c3", ".vqr.ini.XXXXXX", ".vqr.ini.000000"};
const char kHeldName[] = ".vqr.ini.HeLd01";

class HeldTemporary {
public:
    // O_EXCL makes creation fail if the name exists, and the exclusive flock marks the file as
    // held by a live commit until close.
    explicit HeldTemporary(const std::filesystem::path& file)
        : fd_(open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(flock(fd_, LOCK_EX), 0);
    }
    ~HeldTemporary() { close(fd_); }

private:
    int fd_;
};
#endif

TEST(LeftoverTest, OnlyTheLeftoversOfThisFileAreRemoved) {
    test::TempDir dir;
    const auto file = dir / "vqr.ini";
    test::WriteFile(file, kBefore);
    for (const char* name : kLeftovers)
        test::WriteFile(dir / name, "[vqr]\r\nPassword=old secret\r\n");
    // Each of these differs from the leftover names by base name, a missing leading dot, or the
    // form or length of the suffix. The commit must leave them and their contents alone.
    const std::set<std::string> others = {
        ".vqr.ini.bak",  ".vqr.ini.x",        "vqr.ini.a1B2c3", ".vqr.ini.a1B2c3d4e",
        ".vqr.ini.12ab", ".other.ini.a1B2c3", ".other.ini.42",  "portal.ini"};
    for (const std::string& name : others)
        test::WriteFile(dir / name, "mine");
    // Kept open through the commit below, so the commit meets a temporary file that is still held.
    const HeldTemporary held(dir / kHeldName);

    const IniEntry entry{u"Company", u"ACME"};
    WritePrivateProfileValues(u"vqr", std::span(&entry, 1), file);

    std::set<std::string> expected = others;
    // Every name in kLeftovers is expected to be gone; the held file and all the others stay.
    expected.insert({"vqr.ini", kHeldName});
    EXPECT_EQ(test::FileNames(dir.Path()), expected);
    for (const std::string& name : others)
        EXPECT_EQ(test::ReadFile(dir / name), "mine") << name;
    EXPECT_EQ(ReadPrivateProfile(file).Get(u"vqr", u"Company", u""), u"ACME");
}

} // namespace
} // namespace kolve
