// Reading values the way GetPrivateProfileStringW does: a table of file bytes and the value
// that comes back for one section and key.
#include <gtest/gtest.h>

#include "platform/ini/PrivateProfile.h"
#include "tests/platform/ini/IniBytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnusualFiles.h"

namespace kolve {
namespace {

using namespace std::string_literals;
using test::kUtf16Mark;
using test::Utf16LE;

// A default no file stores, so a case expecting it shows the key was not found, which an empty
// result cannot show.
constexpr char16_t kDefault[] = u"<default>";

struct ReadCase {
    const char* name;
    std::string bytes;
    std::u16string section;
    std::u16string key;
    std::u16string expected;
};

std::ostream& operator<<(std::ostream& out, const ReadCase& c) {
    return out << c.name;
}

// The rules these cases pin down: names match ignoring case, blanks around names and values are
// dropped, a single matching pair of outer quotes is removed, and ';' starts a comment only at the
// start of a line. Only the first block of a section is searched, and the first of duplicate keys
// wins. A UTF-16 text needs its mark, and a value is cut to 2047 units, so 2048 or 5000 units give
// 2047.
const ReadCase kReadCases[] = {
    {"Plain", "[vqr]\r\nUser=ali\r\n", u"vqr", u"User", u"ali"},
    {"NamesIgnoreCase", "[VqR]\r\nuSeR=ali\r\n", u"vqr", u"USER", u"ali"},
    {"BlanksAroundNamesAndValueDropped", "  [ \tvqr\t ]  \r\n \t User \t= \t ali veli \t\r\n",
     u"vqr", u"User", u"ali veli"},
    {"DoubleQuotesDropped", "[vqr]\r\nUser=\" ali \"\r\n", u"vqr", u"User", u" ali "},
    {"SingleQuotesDropped", "[vqr]\r\nUser='ali'\r\n", u"vqr", u"User", u"ali"},
    {"OnlyOnePairOfQuotesDropped", "[vqr]\r\nUser=\"\"ali\"\"\r\n", u"vqr", u"User", u"\"ali\""},
    {"MismatchedQuotesKept", "[vqr]\r\nUser=\"ali'\r\n", u"vqr", u"User", u"\"ali'"},
    {"LoneQuoteKept", "[vqr]\r\nUser=\"\r\n", u"vqr", u"User", u"\""},
    {"CommentLineSkipped", "[vqr]\r\n;User=x\r\n  ;User=y\r\nUser=z\r\n", u"vqr", u"User", u"z"},
    {"SemicolonAfterValueIsValue", "[vqr]\r\nUser=ali ; veli\r\n", u"vqr", u"User", u"ali ; veli"},
    {"HashIsNotAComment", "[vqr]\r\n#User=x\r\nUser=a#b\r\n", u"vqr", u"User", u"a#b"},
    {"HashStartsAKeyName", "[vqr]\r\n#User=x\r\n", u"vqr", u"#User", u"x"},
    {"FirstEqualsSplits", "[vqr]\r\nUser=a=b\r\n", u"vqr", u"User", u"a=b"},
    {"EmptyValueIsNotTheDefault", "[vqr]\r\nUser=\r\n", u"vqr", u"User", u""},
    {"LineWithoutEqualsIsNoKey", "[vqr]\r\nUser\r\n", u"vqr", u"User", kDefault},
    {"FirstOfDuplicateKeysWins", "[vqr]\r\nUser=a\r\nuser=b\r\n", u"vqr", u"User", u"a"},
    {"RepeatedSectionIsNotSearched", "[vqr]\r\nA=1\r\n[x]\r\n[VQR]\r\nUser=late\r\n", u"vqr",
     u"User", kDefault},
    {"FirstSectionBlockWins", "[vqr]\r\nUser=early\r\n[vqr]\r\nUser=late\r\n", u"vqr", u"User",
     u"early"},
    {"MissingSection", "[other]\r\nUser=ali\r\n", u"vqr", u"User", kDefault},
    {"MissingKey", "[vqr]\r\nCompany=k\r\n", u"vqr", u"User", kDefault},
    {"KeyBeforeAnySection", "User=ali\r\n[vqr]\r\n", u"vqr", u"User", kDefault},
    {"KeyOfTheNextSection", "[vqr]\r\n[next]\r\nUser=ali\r\n", u"vqr", u"User", kDefault},
    {"LfLineEnds", "[vqr]\nA=1\nUser=ali\n", u"vqr", u"User", u"ali"},
    {"CrLineEnds", "[vqr]\rA=1\rUser=ali\r", u"vqr", u"User", u"ali"},
    {"MixedLineEnds", "[x]\r\n[vqr]\rA=1\nUser=ali", u"vqr", u"User", u"ali"},
    {"AnsiCodePage1254", "[vqr]\r\nUser=\xDD\xFD\xFE\xF0\xFC\r\n", u"vqr", u"User", u"İışğü"},
    {"Utf16LEWithMark", kUtf16Mark + Utf16LE(u"[vqr]\r\nUser=Ayşe 😀\r\n"), u"vqr", u"User",
     u"Ayşe 😀"},
    {"Utf16LEWithoutMarkIsNotUtf16", Utf16LE(u"[vqr]\r\nUser=ali\r\n"), u"vqr", u"User", kDefault},
    {"Utf8MarkIsPartOfTheFirstLine", "\xEF\xBB\xBF[vqr]\r\nUser=ali\r\n", u"vqr", u"User",
     kDefault},
    {"Utf8MarkOnItsOwnLine", "\xEF\xBB\xBF\r\n[vqr]\r\nUser=ali\r\n", u"vqr", u"User", u"ali"},
    {"OnlyAMark", kUtf16Mark, u"vqr", u"User", kDefault},
    {"EmptyFile", "", u"vqr", u"User", kDefault},
    {"NulBytesInOtherLines", "[vqr]\r\nA\0B=1\r\n\0\0\r\nUser=ok\r\n"s, u"vqr", u"User", u"ok"},
    {"ValueOf2047UnitsWhole", "[vqr]\r\nUser=" + std::string(2047, 'x'), u"vqr", u"User",
     std::u16string(2047, u'x')},
    {"ValueOf2048UnitsCut", "[vqr]\r\nUser=" + std::string(2048, 'x') + "\r\n", u"vqr", u"User",
     std::u16string(2047, u'x')},
    {"ValueOf5000UnitsCut", "[vqr]\r\nUser=" + std::string(4999, 'x') + "y\r\n", u"vqr", u"User",
     std::u16string(2047, u'x')},
    {"Utf16ValueCutAtUnits", kUtf16Mark + Utf16LE(u"[vqr]\r\nUser=" + std::u16string(3000, u'ş')),
     u"vqr", u"User", std::u16string(2047, u'ş')},
};

// Each case gets its own temporary folder, so no file is left over from an earlier case.
class IniReadTest : public ::testing::TestWithParam<ReadCase> {
protected:
    test::TempDir dir_;
};

// The bytes go to disk as they are, and the lookup passes kDefault so that a missing key shows up
// as that text.
TEST_P(IniReadTest, FileBytesGiveValue) {
    const ReadCase& c = GetParam();
    const auto file = dir_ / "test.ini";
    test::WriteFile(file, c.bytes);
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, kDefault, file), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing file is not an error here: the default comes back.
TEST(IniReadFileTest, MissingFileGivesTheDefault) {
    test::TempDir dir;
    EXPECT_EQ(GetPrivateProfileString(u"vqr", u"User", u"d", dir / "absent.ini"), u"d");
}

// A folder in the file's place reads as no file, so the default comes back.
TEST(IniReadFileTest, DirectoryGivesTheDefault) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "vqr.ini");
    EXPECT_EQ(GetPrivateProfileString(u"vqr", u"User", u"d", dir / "vqr.ini"), u"d");
}

// The default is subject to the same 2047-unit cut as a stored value, so 3000 'd' characters come
// back as 2047.
TEST(IniReadFileTest, LongDefaultIsCutToo) {
    test::TempDir dir;
    EXPECT_EQ(GetPrivateProfileString(u"vqr", u"User", std::u16string(3000, u'd'), dir / "no"),
              std::u16string(2047, u'd'));
}

// Only trailing spaces leave the default: "  d e  " gives "  d e", a trailing tab stays, and a
// default of only spaces becomes empty.
TEST(IniReadFileTest, DefaultLosesItsTrailingSpacesOnly) {
    test::TempDir dir;
    test::WriteFile(dir / "a.ini", "[vqr]\r\nUser=ali  \r\nCompany=\"k  \"\r\n");
    const std::filesystem::path file = dir / "a.ini";
    EXPECT_EQ(GetPrivateProfileString(u"vqr", u"Missing", u"  d e  ", file), u"  d e");
    EXPECT_EQ(GetPrivateProfileString(u"vqr", u"Missing", u"d\t", file), u"d\t");
    EXPECT_EQ(GetPrivateProfileString(u"vqr", u"Missing", u"   ", file), u"");
    // A stored value is not the default: its quoted blanks stay.
    EXPECT_EQ(GetPrivateProfileString(u"vqr", u"Company", u"x ", file), u"k  ");
}

// ReadPrivateProfile reads and parses the file once, and the document it returns answers each
// lookup. A missing file gives a document in which every lookup returns its default.
TEST(IniReadFileTest, OneDocumentAnswersSeveralKeys) {
    test::TempDir dir;
    test::WriteFile(dir / "a.ini", "[vqr]\r\nA=1\r\n[x]\r\nA=2\r\n");
    const IniDocument doc = ReadPrivateProfile(dir / "a.ini");
    EXPECT_EQ(doc.Get(u"vqr", u"A", u""), u"1");
    EXPECT_EQ(doc.Get(u"x", u"A", u""), u"2");
    EXPECT_EQ(doc.Get(u"y", u"A", u"none"), u"none");
    EXPECT_EQ(ReadPrivateProfile(dir / "missing.ini").Get(u"vqr", u"A", u"none"), u"none");
}

// A link planted in the file's place is not read through, as the write does not write through
// it: a file outside the folder never fills in the values. ReadPrivateProfileOrFail, too,
// takes it for no file rather than for a failure.
TEST(IniReadFileTest, ALinkInTheFilesPlaceReadsAsNoFile) {
    // The target lives in a folder other than the one the link is made in, so a value read through
    // the link would come from outside that folder.
    test::TempDir dir;
    test::TempDir outside;
    test::WriteFile(outside / "elsewhere.ini", "[vqr]\r\nUser=planted\r\n");
    if (!test::MakeFileLink(dir / "vqr.ini", outside / "elsewhere.ini"))
        GTEST_SKIP() << test::kNoFileLinks;
    // Both read paths must give the default here: the plain one and ReadPrivateProfileOrFail,
    // which does not throw for a link in the file's place.
    EXPECT_EQ(GetPrivateProfileString(u"vqr", u"User", u"d", dir / "vqr.ini"), u"d");
    EXPECT_EQ(ReadPrivateProfileOrFail(dir / "vqr.ini").Get(u"vqr", u"User", u"d"), u"d");
}

// A file larger than any real one reads as missing, and ReadPrivateProfileOrFail says why.
TEST(IniReadFileTest, AFileOverTheLimitReadsAsMissingOrFails) {
    // The trailing ';' turns the padding into a comment line, so once the string is filled with
    // 'x' up to the limit plus one byte, the text still holds only User=ali.
    test::TempDir dir;
    std::string bytes = "[vqr]\r\nUser=ali\r\n;";
    bytes.resize(kIniFileLimit + 1, 'x');
    test::WriteFile(dir / "vqr.ini", bytes);
    // One byte over kIniFileLimit makes the plain read act as if no file were there, while
    // ReadPrivateProfileOrFail reports the size with FileReadError.
    EXPECT_EQ(GetPrivateProfileString(u"vqr", u"User", u"d", dir / "vqr.ini"), u"d");
    EXPECT_THROW(ReadPrivateProfileOrFail(dir / "vqr.ini"), FileReadError);
    // Cut back to exactly the limit, the same file is read and the value is found.
    bytes.resize(kIniFileLimit);
    test::WriteFile(dir / "vqr.ini", bytes);
    EXPECT_EQ(GetPrivateProfileString(u"vqr", u"User", u"d", dir / "vqr.ini"), u"ali");
}

} // namespace
} // namespace kolve
