// LoadRememberedSignIn and RememberMe on a given file and key: what is remembered from the
// stored values, the exact bytes each write leaves, the failures that stay silent and those
// that are reported, and what lies in the file's place instead of a file.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <set>
#ifdef _WIN32
#include "platform/windows/Windows.h"
#else
#include <sys/stat.h>
#endif

#include "platform/ini/PrivateProfile.h"
#include "rijndael/RijndaelClient.h"
#include "signin/RememberedSignIn.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnusualFiles.h"

namespace kolve {

void PrintTo(const RememberedSignIn& s, std::ostream* out) {
    *out << "{Remembered " << s.Remembered << ", Company " << s.Company.size() << " units, User "
         << s.User.size() << " units, Password " << s.Password.size() << " units, PasswordLoaded "
         << s.PasswordLoaded << "}";
}

namespace {

using namespace std::string_literals;

const std::u16string kKey = u"Kolve-test-1";
const RememberedSignIn kNotRemembered{};

void ExpectSignIn(const RememberedSignIn& actual, const RememberedSignIn& expected) {
    EXPECT_EQ(actual.Remembered, expected.Remembered);
    EXPECT_EQ(actual.Company, expected.Company);
    EXPECT_EQ(actual.User, expected.User);
    EXPECT_EQ(actual.Password, expected.Password);
    EXPECT_EQ(actual.PasswordLoaded, expected.PasswordLoaded);
}

std::string Ascii(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// The lines of a file, split at CR LF.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != bytes.npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "the file does not end with CR LF";
    return lines;
}

class RememberedSignInTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir_ / "vqr.ini"; }
    // The one file, read and written, as when the user data folder is the program's.
    RememberedSignInFiles Files() const { return RememberedSignInFiles(File()); }
    void Store(const std::string& bytes) const { test::WriteFile(File(), bytes); }
    RememberedSignIn Load() const { return LoadRememberedSignIn(Files(), kKey); }
    std::string Bytes() const { return test::ReadFile(File()); }

    test::TempDir dir_;
};

TEST_F(RememberedSignInTest, NoFileIsNotRemembered) {
    ExpectSignIn(Load(), kNotRemembered);
}

TEST_F(RememberedSignInTest, DirectoryInsteadOfTheFileIsNotRemembered) {
    std::filesystem::create_directory(File());
    ExpectSignIn(Load(), kNotRemembered);
}

struct StoredFlagCase {
    const char* name;
    std::string line;
    bool remembered;
};

std::ostream& operator<<(std::ostream& out, const StoredFlagCase& c) {
    return out << c.name;
}

const StoredFlagCase kStoredFlags[] = {
    {"One", "RememberMe=1", true},
    {"Zero", "RememberMe=0", false},
    {"Empty", "RememberMe=", false},
    {"Missing", "Other=1", false},
    {"True", "RememberMe=true", false},
    {"Yes", "RememberMe=yes", false},
    {"Eleven", "RememberMe=11", false},
    {"LeadingZero", "RememberMe=01", false},
    {"WithComment", "RememberMe=1 ;x", false},
    {"FullWidthOne", "RememberMe=\xEF\xBC\x91", false},
    // The INI rules drop blanks around a value and one pair of quotes before the comparison.
    {"BlanksAround", "RememberMe= \t1 ", true},
    {"Quoted", "RememberMe=\"1\"", true},
    {"KeyNameIgnoresCase", "REMEMBERME=1", true},
};

class StoredFlagTest : public RememberedSignInTest,
                       public ::testing::WithParamInterface<StoredFlagCase> {};

TEST_P(StoredFlagTest, OnlyExactlyOneIsRemembered) {
    const StoredFlagCase& c = GetParam();
    Store("[vqr]\r\n" + c.line + "\r\nCompany=ACME\r\nUser=ali\r\nPassword=" +
          Ascii(Encrypt(u"pw", kKey)) + "\r\nBrw=\r\n");
    ExpectSignIn(Load(), c.remembered ? RememberedSignIn{true, u"ACME", u"ali", u"pw", true}
                                      : kNotRemembered);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredFlagTest, ::testing::ValuesIn(kStoredFlags),
                         [](const auto& info) { return std::string(info.param.name); });

struct StoredPasswordCase {
    const char* name;
    std::string value; // the stored "Password"
};

std::ostream& operator<<(std::ostream& out, const StoredPasswordCase& c) {
    return out << c.name;
}

std::vector<StoredPasswordCase> UnreadablePasswords() {
    std::string tampered = Ascii(Encrypt(u"pw", kKey));
    tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
    return {
        {"Empty", ""},
        {"Tampered", tampered},
        {"Cut", Ascii(Encrypt(u"pw", kKey)).substr(0, 30)},
        {"OtherKey", Ascii(Encrypt(u"pw", u"Another-key!"))},
        {"PlainText", "pw"},
        {"Garbage", "\x01\x02 not base64 ==="},
    };
}

class UnreadablePasswordTest : public RememberedSignInTest,
                               public ::testing::WithParamInterface<StoredPasswordCase> {};

TEST_P(UnreadablePasswordTest, CodesRememberedPasswordNot) {
    Store("[vqr]\r\nRememberMe=1\r\nCompany=ACME\r\nUser=ali\r\nPassword=" + GetParam().value +
          "\r\n");
    ExpectSignIn(Load(), {true, u"ACME", u"ali", u"", false});
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadablePasswordTest, ::testing::ValuesIn(UnreadablePasswords()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RememberedSignInTest, ZeroIgnoresTheOtherValues) {
    Store("[vqr]\r\nRememberMe=0\r\nCompany=ACME\r\nUser=ali\r\nPassword=" +
          Ascii(Encrypt(u"pw", kKey)) + "\r\n");
    ExpectSignIn(Load(), kNotRemembered);
}

TEST_F(RememberedSignInTest, DecryptedPasswordIsNotTrimmed) {
    Store("[vqr]\r\nRememberMe=1\r\nPassword=" + Ascii(Encrypt(u"  p w\t ", kKey)) + "\r\n");
    ExpectSignIn(Load(), {true, u"", u"", u"  p w\t ", true});
}

TEST_F(RememberedSignInTest, BrwHasNoEffect) {
    const std::string rest = "Company=ACME\r\nUser=ali\r\nPassword=" + Ascii(Encrypt(u"pw", kKey));
    for (const std::string brw : {"", "Brw=", "Brw=1", "Brw=garbage"}) {
        Store("[vqr]\r\n" + brw + "\r\nRememberMe=1\r\n" + rest + "\r\n");
        ExpectSignIn(Load(), {true, u"ACME", u"ali", u"pw", true});
    }
}

TEST_F(RememberedSignInTest, LongCodesAreCutTo2047Units) {
    Store("[vqr]\r\nRememberMe=1\r\nCompany=" + std::string(3000, 'c') +
          "\r\nUser=" + std::string(2048, 'u') + "\r\n");
    ExpectSignIn(Load(),
                 {true, std::u16string(2047, u'c'), std::u16string(2047, u'u'), u"", false});
}

TEST_F(RememberedSignInTest, UntickedWriteOfANewFile) {
    RememberMe(Files(), kKey, false, u"ACME", u"ali", u"pw");
    EXPECT_EQ(Bytes(), "[vqr]\r\nRememberMe=0\r\nCompany=\r\nUser=\r\nPassword=\r\nBrw=\r\n");
    ExpectSignIn(Load(), kNotRemembered);
}

TEST_F(RememberedSignInTest, UntickedWriteNeedsNoKey) {
    RememberMe(Files(), u"", false, u"ACME", u"ali", u"pw");
    EXPECT_EQ(Bytes(), "[vqr]\r\nRememberMe=0\r\nCompany=\r\nUser=\r\nPassword=\r\nBrw=\r\n");
}

TEST_F(RememberedSignInTest, TickedWriteKeepsCodesAsTypedAndTrimsThePassword) {
    RememberMe(Files(), kKey, true, u"  ACME ", u" ali\t", u" \t p@ss word \r\n");
    const std::vector<std::string> lines = Lines(Bytes());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "[vqr]");
    EXPECT_EQ(lines[1], "RememberMe=1");
    EXPECT_EQ(lines[2], "Company=  ACME ");
    EXPECT_EQ(lines[3], "User= ali\t");
    ASSERT_TRUE(lines[4].starts_with("Password="));
    const std::string stored = lines[4].substr(9);
    EXPECT_EQ(Decrypt(std::u16string(stored.begin(), stored.end()), kKey), u"p@ss word");
    EXPECT_EQ(lines[5], "Brw=");
    // Reading drops the blanks around the stored codes, as the INI rules say.
    ExpectSignIn(Load(), {true, u"ACME", u"ali", u"p@ss word", true});
}

TEST_F(RememberedSignInTest, PasswordTrimmingRemovesControlCharactersAtBothEndsOnly) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"\x01\x1F x \x7F", u"x \x7F"}, {u"\r\n\tx\ty\t", u"x\ty"}, {u"Şifre", u"Şifre"}};
    for (const auto& [typed, stored] : cases) {
        RememberMe(Files(), kKey, true, u"c", u"u", typed);
        EXPECT_EQ(Load().Password, stored);
    }
}

TEST_F(RememberedSignInTest, TickedTurkishCodesInTheCodePage) {
    RememberMe(Files(), kKey, true, u"Işık", u"Ağa", u"pw");
    const std::vector<std::string> lines = Lines(Bytes());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], "Company=I\xFE\xFDk");
    EXPECT_EQ(lines[3], "User=A\xF0"
                        "a");
    ExpectSignIn(Load(), {true, u"Işık", u"Ağa", u"pw", true});
}

TEST_F(RememberedSignInTest, UntickingEmptiesTheValuesAndKeepsEverythingElse) {
    Store("; settings\r\n[other]\r\nX=1\r\n[vqr]\r\nCompany=old\r\nExtra=keep\r\n");
    RememberMe(Files(), kKey, true, u"ACME", u"ali", u"pw");
    ASSERT_TRUE(Load().PasswordLoaded);
    RememberMe(Files(), kKey, false, u"ACME", u"ali", u"pw");
    EXPECT_EQ(Bytes(), "; settings\r\n[other]\r\nX=1\r\n[vqr]\r\nCompany=\r\nExtra=keep\r\n"
                       "RememberMe=0\r\nUser=\r\nPassword=\r\nBrw=\r\n");
}

TEST_F(RememberedSignInTest, BrwIsWrittenEmpty) {
    Store("[vqr]\r\nBrw=something\r\n");
    RememberMe(Files(), kKey, true, u"ACME", u"ali", u"pw");
    EXPECT_EQ(Lines(Bytes())[1], "Brw=");
}

TEST_F(RememberedSignInTest, Utf16FileStaysUtf16) {
    const std::u16string before = u"\uFEFF[vqr]\r\nRememberMe=1\r\n";
    const std::u16string after =
        u"\uFEFF[vqr]\r\nRememberMe=0\r\nCompany=\r\nUser=\r\nPassword=\r\nBrw=\r\n";
    const auto utf16le = [](const std::u16string& text) {
        std::string bytes;
        for (const char16_t unit : text)
            bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        return bytes;
    };
    Store(utf16le(before));
    RememberMe(Files(), kKey, false, u"", u"", u"");
    EXPECT_EQ(Bytes(), utf16le(after));
}

TEST_F(RememberedSignInTest, EncryptFailureReachesTheCallerBeforeTheFileIsTouched) {
    EXPECT_THROW(RememberMe(Files(), u"", true, u"ACME", u"ali", u"pw"), RijndaelError);
    EXPECT_FALSE(std::filesystem::exists(File()));
    Store("[vqr]\r\nRememberMe=0\r\n");
    EXPECT_THROW(RememberMe(Files(), u"", true, u"ACME", u"ali", u"pw"), RijndaelError);
    EXPECT_EQ(Bytes(), "[vqr]\r\nRememberMe=0\r\n");
}

TEST_F(RememberedSignInTest, DirectoryInsteadOfTheFileIsReportedAndUntouched) {
    std::filesystem::create_directory(File());
    EXPECT_FALSE(RememberMe(Files(), kKey, true, u"ACME", u"ali", u"pw"));
    EXPECT_TRUE(std::filesystem::is_empty(File()));
}

// A link planted in the file's place is not followed: a sign-in kept outside the program's
// folder never fills the dialog, and the next write replaces the link with a file of its own.
TEST_F(RememberedSignInTest, ALinkInTheFilesPlaceRemembersNothing) {
    test::TempDir outside;
    const auto planted = outside / "elsewhere.ini";
    const std::string plantedBytes = "[vqr]\r\nRememberMe=1\r\nCompany=planted\r\nUser=x\r\n"
                                     "Password=" +
                                     Ascii(Encrypt(u"pw", kKey)) + "\r\n";
    test::WriteFile(planted, plantedBytes);
    if (!test::MakeFileLink(File(), planted))
        GTEST_SKIP() << test::kNoFileLinks;
    ExpectSignIn(Load(), kNotRemembered);
    EXPECT_TRUE(RememberMe(Files(), kKey, false, u"", u"", u"")) << "nothing was remembered";
    EXPECT_EQ(test::ReadFile(planted), plantedBytes);
    ExpectSignIn(Load(), kNotRemembered);
}

// Something in the file's place that cannot be read now may hold a sign-in that comes back once
// it can: neither storing nor forgetting is reported as done, and it is left as it was. At
// start it reads as no sign-in.
struct UnreadablePlace {
    const char* name;
    void (*make)(const std::filesystem::path& file, const std::string& remembered);
};

std::ostream& operator<<(std::ostream& out, const UnreadablePlace& c) {
    return out << c.name;
}

const UnreadablePlace kUnreadablePlaces[] = {
    {"Folder", [](const std::filesystem::path& file,
                  const std::string&) { std::filesystem::create_directory(file); }},
    // Larger than any real file, with a remembered sign-in at its start.
    {"TooLarge",
     [](const std::filesystem::path& file, const std::string& remembered) {
         std::string bytes = remembered + ";";
         bytes.resize(kIniFileLimit + 1, 'x');
         test::WriteFile(file, bytes);
     }},
#ifndef _WIN32
    {"Pipe", [](const std::filesystem::path& file,
                const std::string&) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
#endif
};

class UnreadablePlaceTest : public RememberedSignInTest,
                            public ::testing::WithParamInterface<UnreadablePlace> {
protected:
    // A snapshot of what is in the file's place, to see that nothing changed.
    std::string State() const {
        if (std::filesystem::is_regular_file(File()))
            return "file " + Bytes();
        return std::filesystem::exists(File()) ? "other" : "nothing";
    }
};

TEST_P(UnreadablePlaceTest, NeitherStoringNorForgettingIsReportedDone) {
    GetParam().make(File(), "[vqr]\r\nRememberMe=1\r\nCompany=ACME\r\nUser=ali\r\n");
    const std::string before = State();
    ExpectSignIn(Load(), kNotRemembered);
    EXPECT_FALSE(RememberMe(Files(), kKey, true, u"ACME", u"ali", u"pw"));
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(RememberMe(Files(), kKey, false, u"", u"", u""));
    EXPECT_EQ(State(), before);
    EXPECT_EQ(test::FileNames(dir_.Path()), std::set<std::string>{"vqr.ini"});
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadablePlaceTest, ::testing::ValuesIn(kUnreadablePlaces),
                         [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
// Another program (an editor, a backup or antivirus tool) may hold the file open without
// letting others read it. Forgetting then fails, and since the file cannot be read either, the
// sign-in it still holds is not known to be gone: the failure is reported. Once the file is
// let go, the sign-in is back.
TEST_F(RememberedSignInTest, AFileHeldWithoutReadSharingIsNotForgottenSilently) {
    ASSERT_TRUE(RememberMe(Files(), kKey, true, u"ACME", u"ali", u"pw"));
    const std::string before = Bytes();
    const HANDLE held =
        CreateFileW(File().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_FALSE(RememberMe(Files(), kKey, false, u"", u"", u""));
    ExpectSignIn(Load(), kNotRemembered);
    CloseHandle(held);
    EXPECT_EQ(Bytes(), before);
    ExpectSignIn(Load(), {true, u"ACME", u"ali", u"pw", true});
}
#endif

TEST_F(RememberedSignInTest, MissingFolderIsNotCreatedAndHasNothingToForget) {
    const auto file = dir_ / "absent" / "vqr.ini";
    EXPECT_TRUE(RememberMe(RememberedSignInFiles(file), kKey, false, u"", u"", u""));
    EXPECT_FALSE(RememberMe(RememberedSignInFiles(file), kKey, true, u"ACME", u"ali", u"pw"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "absent"));
}

TEST_F(RememberedSignInTest, CodeWithALineBreakIsNotRememberedAndInjectsNothing) {
    const std::string before = "[vqr]\r\nRememberMe=0\r\n";
    Store(before);
    EXPECT_FALSE(RememberMe(Files(), kKey, true, u"ACME\r\nPassword=x", u"ali", u"pw"));
    EXPECT_EQ(Bytes(), before);
}

// The user's own file in the user data folder, and the one beside a program folder that the
// user cannot write, which an administrator filled in advance with the customer code.
class RememberedInUserDataFolder : public ::testing::Test {
protected:
    RememberedInUserDataFolder() {
        std::filesystem::create_directory(dir_ / "user");
        std::filesystem::create_directory(dir_ / "program");
        test::WriteFile(Prefilled(), kPrefilled);
    }
    RememberedSignInFiles Files() const { return {dir_ / "user", dir_ / "program"}; }
    std::filesystem::path Own() const { return dir_ / "user" / "vqr.ini"; }
    std::filesystem::path Prefilled() const { return dir_ / "program" / "vqr.ini"; }
    RememberedSignIn Load() const { return LoadRememberedSignIn(Files(), kKey); }

    static constexpr char kPrefilled[] =
        "[vqr]\r\nRememberMe=1\r\nCompany=ACME-7\r\nUser=\r\nPassword=\r\nBrw=\r\n";
    test::TempDir dir_;
};

TEST_F(RememberedInUserDataFolder, ThePrefilledFileIsReadUntilTheUsersOwnExistsAndNeverWritten) {
    ExpectSignIn(Load(), {true, u"ACME-7", u"", u"", false});

    ASSERT_TRUE(RememberMe(Files(), kKey, true, u"ACME-7", u"ali", u"pw"));
    ExpectSignIn(Load(), {true, u"ACME-7", u"ali", u"pw", true});
    EXPECT_EQ(Lines(test::ReadFile(Own())).at(2), "Company=ACME-7");

    // Forgotten: the user's own file, which remembers nothing now, still wins.
    ASSERT_TRUE(RememberMe(Files(), kKey, false, u"", u"", u""));
    ExpectSignIn(Load(), kNotRemembered);

    EXPECT_EQ(test::ReadFile(Prefilled()), kPrefilled);
    EXPECT_EQ(test::FileNames(dir_ / "program"), std::set<std::string>{"vqr.ini"});
}

// What lies in the own file's place decides which file is read, as it decides reading and
// writing: no file and a link read the pre-filled one; anything else that is there is the
// user's own, even when it cannot be read.
TEST_F(RememberedInUserDataFolder, TheOwnFileWinsWhenAnythingButALinkIsThere) {
    struct Case {
        const char* what;
        std::function<bool()> make; // false when it cannot be made on this system
        bool ownRead;
    };
    const Case cases[] = {
        {"nothing", [] { return true; }, false},
        {"a file",
         [&] {
             test::WriteFile(Own(), "[vqr]\r\nRememberMe=0\r\n");
             return true;
         },
         true},
        {"a folder", [&] { return std::filesystem::create_directory(Own()); }, true},
        {"a link to the pre-filled file", [&] { return test::MakeFileLink(Own(), Prefilled()); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Own());
        if (!c.make()) {
            std::cout << c.what << ": " << test::kNoFileLinks << "\n";
            continue;
        }
        EXPECT_EQ(RememberedSignInToRead(Files()), c.ownRead ? Own() : Prefilled());
        ExpectSignIn(Load(), c.ownRead ? kNotRemembered
                                       : RememberedSignIn{true, u"ACME-7", u"", u"", false});
    }
}

// An untick that cannot be written is a failure while the pre-filled sign-in would fill the
// dialog again; that file is left as it was.
TEST_F(RememberedInUserDataFolder, AnUntickThatLeavesThePrefilledSignInShowingIsReported) {
    std::filesystem::remove(dir_ / "user"); // the own file cannot be written
    EXPECT_FALSE(RememberMe(Files(), kKey, false, u"", u"", u""));
    EXPECT_FALSE(RememberMe(Files(), kKey, true, u"ACME-7", u"ali", u"pw"));
    EXPECT_EQ(test::ReadFile(Prefilled()), kPrefilled);
    test::WriteFile(Prefilled(), "[vqr]\r\nRememberMe=0\r\n");
    EXPECT_TRUE(RememberMe(Files(), kKey, false, u"", u"", u"")) << "nothing to forget";
}

#ifndef _WIN32
// On Windows the access list of a new file is checked with the file replacement.
mode_t ModeOf(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(stat(file.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST_F(RememberedSignInTest, NewFileIsForItsOwnerOnlyAndAnExistingOneKeepsItsMode) {
    RememberMe(Files(), kKey, true, u"ACME", u"ali", u"pw");
    EXPECT_EQ(ModeOf(File()), 0600);
    chmod(File().c_str(), 0644);
    RememberMe(Files(), kKey, true, u"ACME", u"ali", u"pw");
    EXPECT_EQ(ModeOf(File()), 0644);
}
#endif

} // namespace
} // namespace kolve
