// The file replacement through the Windows calls: a new file gets an access list for its
// user only, an existing file's bytes are replaced with no temporary file left, and a target
// that cannot be replaced (a directory, a read-only file, a file another program holds open)
// fails with IniWriteError and stays as it was.
#include <gtest/gtest.h>

#include "platform/windows/Windows.h"

#include <aclapi.h>
#include <set>

#include "platform/ini/FileReplacement.h"
#include "platform/ini/IniWriteError.h"
#include "platform/ini/OwnerOnlySecurity.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnusualFiles.h"

namespace kolve {
namespace {

// The SID of the user the test runs as, found by name rather than from the process token
// that the code under test reads.
std::vector<BYTE> CurrentUserSid() {
    wchar_t name[257]; // the longest user name and its terminating zero
    DWORD nameSize = 257;
    EXPECT_TRUE(GetUserNameW(name, &nameSize));
    std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
    DWORD sidSize = static_cast<DWORD>(sid.size());
    wchar_t domain[256];
    DWORD domainSize = 256;
    SID_NAME_USE use{};
    EXPECT_TRUE(LookupAccountNameW(nullptr, name, sid.data(), &sidSize, domain, &domainSize, &use))
        << GetLastError();
    return sid;
}

struct AccessEntry {
    BYTE type;
    ACCESS_MASK mask;
    PSID sid;
};

std::vector<AccessEntry> ListEntries(const ACL* acl) {
    ACL_SIZE_INFORMATION size{};
    EXPECT_TRUE(GetAclInformation(const_cast<ACL*>(acl), &size, sizeof size, AclSizeInformation));
    std::vector<AccessEntry> entries;
    for (DWORD i = 0; i < size.AceCount; ++i) {
        void* ace = nullptr;
        EXPECT_TRUE(GetAce(const_cast<ACL*>(acl), i, &ace));
        // Allowed and denied entries share one layout.
        const auto* entry = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
        entries.push_back(
            {entry->Header.AceType, entry->Mask, const_cast<DWORD*>(&entry->SidStart)});
    }
    return entries;
}

// The access list of a file on disk.
class FileAccessList {
public:
    explicit FileAccessList(const std::filesystem::path& file) {
        EXPECT_EQ(GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                        nullptr, nullptr, &acl_, nullptr, &descriptor_),
                  static_cast<DWORD>(ERROR_SUCCESS));
    }
    ~FileAccessList() { LocalFree(descriptor_); }
    FileAccessList(const FileAccessList&) = delete;
    FileAccessList& operator=(const FileAccessList&) = delete;
    std::vector<AccessEntry> Entries() const {
        return acl_ ? ListEntries(acl_) : std::vector<AccessEntry>{};
    }
    bool Present() const { return acl_ != nullptr; }

private:
    PACL acl_ = nullptr;
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

bool IsLocalSystem(PSID sid) {
    return IsWellKnownSid(sid, WinLocalSystemSid);
}

// Whether only the current user (and the system itself) may open a file with this list.
bool OnlyTheUserGetsIn(const FileAccessList& list, PSID user) {
    if (!list.Present())
        return false; // no list at all lets everyone in
    for (const AccessEntry& entry : list.Entries())
        if (entry.type == ACCESS_ALLOWED_ACE_TYPE && !EqualSid(entry.sid, user) &&
            !IsLocalSystem(entry.sid))
            return false;
    return true;
}

ACCESS_MASK UserAccess(const FileAccessList& list, PSID user) {
    ACCESS_MASK mask = 0;
    for (const AccessEntry& entry : list.Entries())
        if (entry.type == ACCESS_ALLOWED_ACE_TYPE && EqualSid(entry.sid, user))
            mask |= entry.mask;
    return mask;
}

TEST(OwnerOnlySecurityTest, OneProtectedEntryGrantsTheUserFullControl) {
    std::vector<BYTE> user = CurrentUserSid();
    OwnerOnlySecurity security;
    const PSECURITY_DESCRIPTOR descriptor = security.Attributes()->lpSecurityDescriptor;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
    EXPECT_NE(control & SE_DACL_PROTECTED, 0) << "entries of the folder would be inherited";
    BOOL present = FALSE, defaulted = FALSE;
    PACL acl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted));
    ASSERT_TRUE(present && acl != nullptr) << "no access list lets everyone in";
    const auto entries = ListEntries(acl);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_EQ(entries[0].mask, static_cast<ACCESS_MASK>(FILE_ALL_ACCESS));
    EXPECT_TRUE(EqualSid(entries[0].sid, user.data()));
    EXPECT_FALSE(security.Attributes()->bInheritHandle);
}

TEST(FileReplacementWindowsTest, NewFileIsForItsUserOnly) {
    test::TempDir dir;
    std::vector<BYTE> user = CurrentUserSid();
    // A file made without an access list of its own gets the folder's, which lets others in;
    // the check below tells the two apart.
    test::WriteFile(dir / "plain.ini", "x");
    ASSERT_FALSE(OnlyTheUserGetsIn(FileAccessList(dir / "plain.ini"), user.data()));

    const auto file = dir / "vqr.ini";
    const FileReplacement replacement(file);
    EXPECT_EQ(replacement.Current(), std::nullopt);
    replacement.Commit("[vqr]\r\nA=1\r\n");
    EXPECT_EQ(test::ReadFile(file), "[vqr]\r\nA=1\r\n");
    // Windows keeps the one entry as it was set. Wine stores no access lists: it reports one
    // made from the Unix permissions it set from ours, with an entry for the system itself.
    const FileAccessList list(file);
    EXPECT_TRUE(OnlyTheUserGetsIn(list, user.data()));
    EXPECT_EQ(UserAccess(list, user.data()) & FILE_GENERIC_READ,
              static_cast<ACCESS_MASK>(FILE_GENERIC_READ));
    EXPECT_EQ(UserAccess(list, user.data()) & FILE_GENERIC_WRITE,
              static_cast<ACCESS_MASK>(FILE_GENERIC_WRITE));
    EXPECT_EQ(test::FileNames(dir.Path()), (std::set<std::string>{"plain.ini", "vqr.ini"}));
}

TEST(FileReplacementWindowsTest, ExistingFileGetsTheNewBytesAndNoTemporaryFileIsLeft) {
    test::TempDir dir;
    const auto file = dir / "vqr.ini";
    test::WriteFile(file, "[vqr]\r\nA=1\r\n");
    const FileReplacement replacement(file);
    EXPECT_EQ(replacement.Current(), "[vqr]\r\nA=1\r\n");
    // Several megabytes: more than one write call's worth.
    std::string bytes;
    for (int i = 0; bytes.size() < 3'000'000; ++i)
        bytes += "Key" + std::to_string(i) + "=value\r\n";
    replacement.Commit(bytes);
    EXPECT_EQ(test::ReadFile(file), bytes);
    EXPECT_EQ(test::FileNames(dir.Path()), std::set<std::string>{"vqr.ini"});
}

TEST(FileReplacementWindowsTest, ExistingFileKeepsItsAttributes) {
    test::TempDir dir;
    const auto file = dir / "vqr.ini";
    test::WriteFile(file, "[vqr]\r\nA=1\r\n");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    const FileReplacement replacement(file);
    replacement.Commit("[vqr]\r\nA=2\r\n");
    EXPECT_EQ(test::ReadFile(file), "[vqr]\r\nA=2\r\n");
    EXPECT_NE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// A link planted in the file's place would carry the encrypted password wherever it points:
// the link itself is replaced by a new file for the user only, its target left alone.
TEST(FileReplacementWindowsTest, LinkInTheFilesPlaceIsReplacedNotWrittenThrough) {
    test::TempDir dir;
    test::TempDir outside;
    const auto target = outside / "elsewhere.ini";
    test::WriteFile(target, "[vqr]\r\nOther=kept\r\n");
    const auto file = dir / "vqr.ini";
    // Under Wine nothing is made (its CreateSymbolicLinkW succeeds doing nothing), and a check
    // of the attributes alone would pass on the missing file's INVALID_FILE_ATTRIBUTES.
    if (!test::MakeFileLink(file, target))
        GTEST_SKIP() << test::kNoFileLinks;

    const FileReplacement replacement(file);
    EXPECT_EQ(replacement.Current(), std::nullopt);
    replacement.Commit("[vqr]\r\nA=1\r\n");
    EXPECT_EQ(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_EQ(test::ReadFile(file), "[vqr]\r\nA=1\r\n");
    EXPECT_EQ(test::ReadFile(target), "[vqr]\r\nOther=kept\r\n");
    EXPECT_TRUE(OnlyTheUserGetsIn(FileAccessList(file), CurrentUserSid().data()));
}

// A target the constructor refuses: it is made in `file` and must stay as it was.
struct RefusedTarget {
    const char* name;
    void (*make)(const std::filesystem::path& file);
    bool (*unchanged)(const std::filesystem::path& file);
};

std::ostream& operator<<(std::ostream& out, const RefusedTarget& c) {
    return out << c.name;
}

const RefusedTarget kRefusedTargets[] = {
    {"Directory",
     [](const std::filesystem::path& file) {
         std::filesystem::create_directory(file);
         test::WriteFile(file / "inside", "x");
     },
     [](const std::filesystem::path& file) {
         return std::filesystem::is_directory(file) && test::ReadFile(file / "inside") == "x";
     }},
    {"ReadOnlyFile",
     [](const std::filesystem::path& file) {
         test::WriteFile(file, "[vqr]\r\nA=1\r\n");
         SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
     },
     [](const std::filesystem::path& file) {
         return test::ReadFile(file) == "[vqr]\r\nA=1\r\n" &&
                (GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
     }},
};

class FileReplacementRefusedTest : public ::testing::TestWithParam<RefusedTarget> {
protected:
    test::TempDir dir_;
};

TEST_P(FileReplacementRefusedTest, FailsAndLeavesTheTargetAsItWas) {
    const auto file = dir_ / "vqr.ini";
    GetParam().make(file);
    EXPECT_THROW(FileReplacement{file}, IniWriteError);
    EXPECT_TRUE(GetParam().unchanged(file));
    EXPECT_EQ(test::FileNames(dir_.Path()), std::set<std::string>{"vqr.ini"});
}

INSTANTIATE_TEST_SUITE_P(Cases, FileReplacementRefusedTest, ::testing::ValuesIn(kRefusedTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program opens the target without sharing it between the read and the commit:
// MoveFileExW cannot then replace it, whether it existed at the read or was made since.
struct HeldCase {
    const char* name;
    std::optional<std::string> before; // the target's bytes when the replacement starts
};

std::ostream& operator<<(std::ostream& out, const HeldCase& c) {
    return out << c.name;
}

const HeldCase kHeldCases[] = {
    {"ExistingFile", "[vqr]\r\nA=1\r\n"},
    {"NewFileCreatedMeanwhile", std::nullopt},
};

class FileReplacementHeldTest : public ::testing::TestWithParam<HeldCase> {
protected:
    test::TempDir dir_;
};

TEST_P(FileReplacementHeldTest, CommitFailsAndLeavesNoTemporaryFile) {
    const auto file = dir_ / "vqr.ini";
    if (GetParam().before)
        test::WriteFile(file, *GetParam().before);
    const FileReplacement replacement(file);
    EXPECT_EQ(replacement.Current(), GetParam().before);
    if (!GetParam().before)
        test::WriteFile(file, "written by another program");
    const std::string held = test::ReadFile(file);

    const HANDLE other = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_THROW(replacement.Commit("[vqr]\r\nA=2\r\n"), IniWriteError);
    CloseHandle(other);
    EXPECT_EQ(test::ReadFile(file), held);
    EXPECT_EQ(test::FileNames(dir_.Path()), std::set<std::string>{"vqr.ini"});
}

INSTANTIATE_TEST_SUITE_P(Cases, FileReplacementHeldTest, ::testing::ValuesIn(kHeldCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kolve
