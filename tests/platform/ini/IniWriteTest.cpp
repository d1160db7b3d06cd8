// Writing values the way WritePrivateProfileStringW does: tables of file bytes before a write
// and the exact bytes after it, the all-or-nothing write of several keys, names and values
// that cannot be written, and (on Linux) the permissions of the file and symbolic links. The
// Windows access list is tested in FileReplacementWindowsTest.cpp.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "platform/ini/PrivateProfile.h"
#include "tests/platform/ini/IniBytes.h"
#include "tests/support/TempDir.h"

namespace kolve {
namespace {

using namespace std::string_literals;
using test::kUtf16Mark;
using test::Utf16LE;

struct WriteCase {
    const char* name;
    std::optional<std::string> before; // nothing: no file yet
    std::u16string key;
    std::u16string value;
    std::string after;
};

std::ostream& operator<<(std::ostream& out, const WriteCase& c) {
    return out << c.name;
}

// Every case writes into section "vqr".
const WriteCase kWriteCases[] = {
    {"NewFile", std::nullopt, u"RememberMe", u"1", "[vqr]\r\nRememberMe=1\r\n"},
    {"EmptyFile", "", u"RememberMe", u"1", "[vqr]\r\nRememberMe=1\r\n"},
    {"EmptyValue", std::nullopt, u"Brw", u"", "[vqr]\r\nBrw=\r\n"},
    {"ExistingKeyRewrittenInPlace", "; note\n[vqr]\nA=1\nUser=old\n\nB=2\n", u"User", u"new",
     "; note\n[vqr]\nA=1\nUser=new\n\nB=2\n"},
    {"StoredNameAndLineEndKept", "[vqr]\r\n  uSER = old  \r\n[x]\n", u"User", u"new",
     "[vqr]\r\nuSER=new\r\n[x]\n"},
    {"RewrittenLastLineGetsCrLf", "[vqr]\r\nUser=old", u"User", u"new", "[vqr]\r\nUser=new\r\n"},
    {"RewrittenLastLineAfterLfGetsCrLf", "[vqr]\nUser=old", u"User", u"new", "[vqr]\nUser=new\r\n"},
    {"NewKeyAfterTheLastKey", "[vqr]\r\nA=1\r\n\r\n; note\r\n[other]\r\nB=2\r\n", u"User", u"x",
     "[vqr]\r\nA=1\r\nUser=x\r\n\r\n; note\r\n[other]\r\nB=2\r\n"},
    {"NewKeyInSectionWithoutKeys", "[vqr]\n; only a note\n[other]\n", u"User", u"x",
     "[vqr]\nUser=x\r\n; only a note\n[other]\n"},
    {"NewKeyAfterLastLineWithoutLineEnd", "[vqr]\r\nA=1", u"User", u"x",
     "[vqr]\r\nA=1\r\nUser=x\r\n"},
    {"NewKeyAfterLoneCr", "[vqr]\rA=1\r", u"User", u"x", "[vqr]\rA=1\rUser=x\r\n"},
    {"NewSectionAtTheEnd", "[other]\r\nB=2\r\n", u"User", u"x",
     "[other]\r\nB=2\r\n[vqr]\r\nUser=x\r\n"},
    {"NewSectionAfterLastLineWithoutLineEnd", "[other]\r\nB=2", u"User", u"x",
     "[other]\r\nB=2\r\n[vqr]\r\nUser=x\r\n"},
    {"SectionNameIgnoresCase", "[VQR]\r\nA=1\r\n", u"User", u"x", "[VQR]\r\nA=1\r\nUser=x\r\n"},
    {"RepeatedSectionUntouched", "[vqr]\r\nA=1\r\n[x]\r\n[vqr]\r\nUser=late\r\n", u"User", u"new",
     "[vqr]\r\nA=1\r\nUser=new\r\n[x]\r\n[vqr]\r\nUser=late\r\n"},
    {"SecondOfDuplicateKeysUntouched", "[vqr]\r\nUser=a\r\nUser=b\r\n", u"User", u"new",
     "[vqr]\r\nUser=new\r\nUser=b\r\n"},
    {"CommentedKeyIsNotTheKey", "[vqr]\r\n;User=a\r\n", u"User", u"new",
     "[vqr]\r\nUser=new\r\n;User=a\r\n"},
    {"AnsiCodePage1254", std::nullopt, u"User", u"Ayşe Iğdır",
     "[vqr]\r\nUser=Ay\xFE"
     "e I\xF0"
     "d\xFDr\r\n"},
    {"CharacterOutsideTheCodePage", std::nullopt, u"User", u"日", "[vqr]\r\nUser=?\r\n"},
    {"UntouchedBytesKept", "\x81\0junk \xFF\r\n[vqr]\r\nA=1\r\n"s, u"User", u"x",
     "\x81\0junk \xFF\r\n[vqr]\r\nA=1\r\nUser=x\r\n"s},
    {"Utf16LEStaysUtf16LE", kUtf16Mark + Utf16LE(u"[vqr]\r\nA=1\r\n"), u"User", u"Ayşe 😀",
     kUtf16Mark + Utf16LE(u"[vqr]\r\nA=1\r\nUser=Ayşe 😀\r\n")},
    {"Utf16LEKeyRewritten", kUtf16Mark + Utf16LE(u"[vqr]\nUser=old\n"), u"User", u"new",
     kUtf16Mark + Utf16LE(u"[vqr]\nUser=new\n")},
    {"OnlyAUtf16Mark", kUtf16Mark, u"User", u"x", kUtf16Mark + Utf16LE(u"[vqr]\r\nUser=x\r\n")},
    {"Utf16OddLastByteStaysLast", kUtf16Mark + Utf16LE(u"[vqr]\r\n") + "A", u"User", u"x",
     kUtf16Mark + Utf16LE(u"[vqr]\r\nUser=x\r\n") + "A"},
    {"Utf8MarkIsNotSpecial", "\xEF\xBB\xBF[vqr]\r\nA=1\r\n", u"User", u"x",
     "\xEF\xBB\xBF[vqr]\r\nA=1\r\n[vqr]\r\nUser=x\r\n"},
};

class IniWriteTest : public ::testing::TestWithParam<WriteCase> {
protected:
    test::TempDir dir_;
};

TEST_P(IniWriteTest, BytesAfterTheWrite) {
    const WriteCase& c = GetParam();
    const auto file = dir_ / "vqr.ini";
    if (c.before)
        test::WriteFile(file, *c.before);
    WritePrivateProfileString(u"vqr", c.key, c.value, file);
    EXPECT_EQ(test::ReadFile(file), c.after);
}

TEST_P(IniWriteTest, ValueReadsBack) {
    const WriteCase& c = GetParam();
    const auto file = dir_ / "vqr.ini";
    test::WriteFile(file, c.after);
    // What the code page cannot hold comes back as what it became.
    const std::u16string expected = c.value == u"日" ? u"?" : c.value;
    EXPECT_EQ(GetPrivateProfileString(u"vqr", c.key, u"<default>", file), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniWriteTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

class IniWriteValuesTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir_ / "vqr.ini"; }
    test::TempDir dir_;
};

TEST_F(IniWriteValuesTest, KeysGoInOrderBesideExistingOnes) {
    test::WriteFile(File(), "[x]\r\nA=1\r\n[vqr]\r\nUser=old\r\n");
    const IniEntry entries[] = {{u"RememberMe", u"1"},
                                {u"Company", u"c"},
                                {u"User", u"u"},
                                {u"Password", u"p"},
                                {u"Brw", u""}};
    WritePrivateProfileValues(u"vqr", entries, File());
    EXPECT_EQ(test::ReadFile(File()), "[x]\r\nA=1\r\n[vqr]\r\nUser=u\r\nRememberMe=1\r\n"
                                      "Company=c\r\nPassword=p\r\nBrw=\r\n");
}

// What a write leaves is made from what it read: a file too large to be read whole is not
// replaced (that would drop everything it holds but the written keys), and stays as it was.
TEST_F(IniWriteValuesTest, AFileOverTheReadLimitIsRefusedAndKept) {
    std::string bytes = "[x]\r\nA=1\r\n;";
    bytes.resize(kIniFileLimit + 1, 'x');
    test::WriteFile(File(), bytes);
    EXPECT_THROW(WritePrivateProfileString(u"vqr", u"A", u"1", File()), IniWriteError);
    EXPECT_EQ(test::ReadFile(File()), bytes);
    EXPECT_EQ(test::FileNames(dir_.Path()), std::set<std::string>{"vqr.ini"});
}

#ifdef _WIN32
// Windows' ANSI code page may take several bytes a character: a double-byte code page (whose
// second bytes include "\\", 0x5C) or UTF-8. An edit still changes its own line only, and what
// is read decodes whole characters.
TEST(IniMultiByteTest, EditsInDoubleByteAndUtf8TextKeepEveryOtherLine) {
    struct Case {
        int codePage;
        std::string before;
        std::u16string key, value;
        std::string after;
        std::u16string company; // [vqr] Company as read after the edit
    };
    const Case cases[] = {
        {932, "[vqr]\r\nCompany=\x93\x8C\x8B\x9E\r\nUser=old\r\n\x83\x5C=x\r\n", u"User", u"京都",
         "[vqr]\r\nCompany=\x93\x8C\x8B\x9E\r\nUser=\x8B\x9E\x93\x73\r\n\x83\x5C=x\r\n", u"東京"},
        {932, "[vqr]\r\nCompany=\x83\x5C\r\n", u"Password", u"ソ",
         "[vqr]\r\nCompany=\x83\x5C\r\nPassword=\x83\x5C\r\n", u"ソ"},
        {936, "[vqr]\nCompany=\xD6\xD0\nUser=a", u"User", u"文",
         "[vqr]\nCompany=\xD6\xD0\nUser=\xCE\xC4\r\n", u"中"},
        {65001, "[vqr]\r\nCompany=\xC5\x9F\r\nUser=old", u"User", u"ğ😀",
         "[vqr]\r\nCompany=\xC5\x9F\r\nUser=\xC4\x9F\xF0\x9F\x98\x80\r\n", u"ş"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        const AnsiCodePage codePage(c.codePage);
        IniDocument doc = IniDocument::Parse(c.before, codePage);
        doc.Set(u"vqr", c.key, c.value, codePage);
        EXPECT_EQ(doc.Bytes(), c.after);
        EXPECT_EQ(doc.Get(u"vqr", c.key, u""), c.value);
        EXPECT_EQ(doc.Get(u"vqr", u"Company", u""), c.company);
    }
}
#endif

struct InvalidCase {
    const char* name;
    std::u16string section;
    std::u16string key;
    std::u16string value;
};

std::ostream& operator<<(std::ostream& out, const InvalidCase& c) {
    return out << c.name;
}

const InvalidCase kInvalidCases[] = {
    {"ValueWithCrLf", u"vqr", u"User", u"a\r\nRememberMe=1"},
    {"ValueWithLf", u"vqr", u"User", u"a\nb"},
    {"ValueWithCr", u"vqr", u"User", u"a\rb"},
    {"ValueWithNul", u"vqr", u"User", std::u16string(u"a\0b", 3)},
    {"EmptyKey", u"vqr", u"", u"x"},
    {"BlankKey", u"vqr", u" \t", u"x"},
    {"KeyWithEquals", u"vqr", u"a=b", u"x"},
    {"KeyLikeASection", u"vqr", u"[vqr]", u"x"},
    {"KeyLikeAComment", u"vqr", u" ;User", u"x"},
    {"KeyWithLineBreak", u"vqr", u"A\nB", u"x"},
    {"SectionWithBracket", u"v]qr", u"User", u"x"},
    {"SectionWithLineBreak", u"vqr\r\n[x", u"User", u"x"},
};

class IniInvalidWriteTest : public ::testing::TestWithParam<InvalidCase> {
protected:
    test::TempDir dir_;
};

TEST_P(IniInvalidWriteTest, RefusedAndNothingWritten) {
    const InvalidCase& c = GetParam();
    const auto file = dir_ / "vqr.ini";
    const std::string before = "[vqr]\r\nUser=old\r\n";
    test::WriteFile(file, before);
    // The bad entry comes last: the good ones before it must not be written either.
    const IniEntry entries[] = {{u"RememberMe", u"1"}, {c.key, c.value}};
    EXPECT_THROW(WritePrivateProfileValues(c.section, entries, file), IniWriteError);
    EXPECT_EQ(test::ReadFile(file), before);
    EXPECT_THROW(WritePrivateProfileString(c.section, c.key, c.value, dir_ / "new.ini"),
                 IniWriteError);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "new.ini"));
}

INSTANTIATE_TEST_SUITE_P(Cases, IniInvalidWriteTest, ::testing::ValuesIn(kInvalidCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unix permission bits and symbolic links: the Linux file replacement's concerns.
#ifndef _WIN32
mode_t ModeOf(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(stat(file.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// Sets the process umask for one test and puts the old one back.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(umask(mask)) {}
    ~ScopedUmask() { umask(previous_); }

private:
    mode_t previous_;
};

TEST_F(IniWriteValuesTest, NewFileIsForItsOwnerOnlyWhateverTheUmask) {
    for (const mode_t mask : {0000, 0022, 0077}) {
        ScopedUmask scoped(mask);
        std::filesystem::remove(File());
        WritePrivateProfileString(u"vqr", u"A", u"1", File());
        EXPECT_EQ(ModeOf(File()), 0600) << "umask " << mask;
    }
}

TEST_F(IniWriteValuesTest, ExistingFileKeepsItsPermissions) {
    for (const mode_t mode : {0644, 0640, 0604}) {
        test::WriteFile(File(), "[vqr]\r\n");
        chmod(File().c_str(), mode);
        WritePrivateProfileString(u"vqr", u"A", u"1", File());
        EXPECT_EQ(ModeOf(File()), mode);
        EXPECT_EQ(test::ReadFile(File()), "[vqr]\r\nA=1\r\n");
    }
}

// A link planted in the file's place would carry the encrypted password wherever it points,
// with that file's permissions: the link is replaced, its target neither read nor written.
TEST_F(IniWriteValuesTest, LinkInTheFilesPlaceIsReplacedByAnOwnerOnlyFile) {
    struct LinkCase {
        const char* name;
        bool targetExists;
        bool chain; // a link to a link to the target
    };
    for (const LinkCase c : {LinkCase{"ToAFile", true, false}, LinkCase{"ToALink", true, true},
                             LinkCase{"Dangling", false, false}}) {
        SCOPED_TRACE(c.name);
        test::TempDir outside;
        const auto target = outside / "elsewhere.ini";
        if (c.targetExists) {
            test::WriteFile(target, "[vqr]\r\nOther=kept\r\n");
            chmod(target.c_str(), 0644);
        }
        std::filesystem::remove(File());
        std::filesystem::remove(dir_ / "middle.ini");
        if (c.chain) {
            std::filesystem::create_symlink(target, dir_ / "middle.ini");
            std::filesystem::create_symlink(dir_ / "middle.ini", File());
        } else {
            std::filesystem::create_symlink(target, File());
        }
        WritePrivateProfileString(u"vqr", u"A", u"1", File());
        EXPECT_FALSE(std::filesystem::is_symlink(File()));
        EXPECT_EQ(test::ReadFile(File()), "[vqr]\r\nA=1\r\n");
        EXPECT_EQ(ModeOf(File()), 0600);
        if (c.targetExists) {
            EXPECT_EQ(test::ReadFile(target), "[vqr]\r\nOther=kept\r\n");
            EXPECT_EQ(ModeOf(target), 0644);
        } else {
            EXPECT_FALSE(std::filesystem::exists(target));
        }
    }
}
#endif

} // namespace
} // namespace kolve
