// The ANSI code page: one byte per character, best fit, "?" otherwise. The same table holds
// for the Linux stand-in (iconv) and for Windows' own conversion.
#include <gtest/gtest.h>

#include "platform/codepage/AnsiCodePage.h"

namespace kolve {
namespace {

TEST(AnsiCodePage, Windows1254HoldsTheTurkishLetters) {
    const AnsiCodePage cp(1254);
    EXPECT_EQ(cp.ToAnsi(u"şŞğĞıİüÜçÇöÖ€"), "\xFE\xDE\xF0\xD0\xFD\xDD\xFC\xDC\xE7\xC7\xF6\xD6\x80");
    EXPECT_EQ(cp.FromAnsi("\xFE\xDE\xF0\xD0\xFD\xDD\x80"), u"şŞğĞıİ€");
}

TEST(AnsiCodePage, MissingCharactersGetABestFitOrAQuestionMark) {
    const AnsiCodePage cp(1254);
    struct Case {
        std::u16string in;
        std::string out;
    };
    for (const Case& c : {Case{u"ā", "a"}, Case{u"ō", "o"}, Case{u"漢", "?"},
                          Case{u"⅓", "?"},  // a transliteration of several bytes
                          Case{u"😀", "??"}, // each half of a surrogate pair
                          Case{std::u16string(1, u'\xDC00'), "?"}, Case{u"ab", "ab"}})
        EXPECT_EQ(cp.ToAnsi(c.in), c.out);
}

TEST(AnsiCodePage, UndefinedBytesDecodeAsTheSystemDecodesThem) {
#ifdef _WIN32
    // Windows' own table maps the bytes that 1254 leaves unassigned to the control characters
    // of the same number.
    EXPECT_EQ(AnsiCodePage(1254).FromAnsi("\x81"), u"\u0081");
#else
    EXPECT_EQ(AnsiCodePage(1254).FromAnsi("\x81"), u"\uFFFD");
#endif
}

TEST(AnsiCodePage, RejectsUnknownAndMultiByteCodePages) {
    EXPECT_THROW(AnsiCodePage(99999), CodePageError);
    EXPECT_THROW(AnsiCodePage(932), CodePageError);
    EXPECT_NO_THROW(AnsiCodePage(1252));
}

TEST(AnsiCodePage, ActiveCodePageDefaultsTo1254AndCanBeSet) {
    EXPECT_EQ(ActiveCodePage().Number(), 1254);
    SetActiveCodePage(1250);
    EXPECT_EQ(ActiveCodePage().Number(), 1250);
    EXPECT_EQ(ActiveCodePage().ToAnsi(u"ş"), "\xBA");
    SetActiveCodePage(1254);
}

TEST(AnsiCodePage, TheSettingStandsInForTheSystemCodePageOnLinuxOnly) {
    SetActiveCodePage(1252);
    UseCodePageSetting(1250);
#ifdef _WIN32
    EXPECT_EQ(ActiveCodePage().Number(), 1252);
#else
    EXPECT_EQ(ActiveCodePage().Number(), 1250);
#endif
    SetActiveCodePage(1254);
}

} // namespace
} // namespace kolve
