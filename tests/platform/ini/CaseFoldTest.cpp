// The case folding of section and key names: ASCII by itself, other letters by the system's
// table, surrogates untouched; and the name comparison built on it.
#include <gtest/gtest.h>

#include "platform/ini/CaseFold.h"
#include "platform/ini/IniDocument.h"

namespace kolve {
namespace {

struct FoldingCase {
    const char* name;
    char16_t unit;
    char16_t folded;
};

std::ostream& operator<<(std::ostream& out, const FoldingCase& c) {
    return out << c.name;
}

const FoldingCase kFoldCases[] = {
    {"AsciiCapital", u'Q', u'q'},
    {"FirstAsciiCapital", u'A', u'a'},
    {"LastAsciiCapital", u'Z', u'z'},
    {"AsciiSmall", u'q', u'q'},
    {"AtSignBeforeA", u'@', u'@'},
    {"BracketAfterZ", u'[', u'['},
    {"Digit", u'7', u'7'},
    {"CCedilla", u'Ç', u'ç'},
    {"GBreve", u'Ğ', u'ğ'},
    {"SCedilla", u'Ş', u'ş'},
    {"OUmlaut", u'Ö', u'ö'},
    {"DotlessSmallIStays", u'ı', u'ı'},
    {"GreekSigma", u'Σ', u'σ'},
    {"CyrillicZhe", u'Ж', u'ж'},
    {"FullwidthA", u'Ａ', u'ａ'},
    {"HanCharacterStays", u'中', u'中'},
    {"HighSurrogateStays", char16_t{0xD83D}, char16_t{0xD83D}},
    {"LowSurrogateStays", char16_t{0xDE00}, char16_t{0xDE00}},
#ifndef _WIN32
    // Where the C library's Unicode tables and the Windows ones part (Wine leaves both as
    // they are), the Linux folding is pinned as it has always been.
    {"CapitalIWithDot", u'İ', u'i'},
    {"KelvinSign", u'\u212A', u'k'},
#endif
};

class CaseFoldTest : public ::testing::TestWithParam<FoldingCase> {};

TEST_P(CaseFoldTest, FoldsToTheSmallLetter) {
    EXPECT_EQ(static_cast<int>(FoldCase(GetParam().unit)), static_cast<int>(GetParam().folded));
}

INSTANTIATE_TEST_SUITE_P(Cases, CaseFoldTest, ::testing::ValuesIn(kFoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NamesCase {
    const char* name;
    std::u16string a;
    std::u16string b;
    bool equal;
};

std::ostream& operator<<(std::ostream& out, const NamesCase& c) {
    return out << c.name;
}

const NamesCase kNamesCases[] = {
    {"AsciiIgnoringCase", u"RememberMe", u"rEMEMBERmE", true},
    {"TurkishIgnoringCase", u"ŞİFRE", u"şİfre", true},
    {"AsciiIAmongTurkishLetters", u"ŞIFRE", u"şifre", true},
    {"DotlessIIsNotI", u"ı", u"i", false},
    {"CapitalIIsNotDotlessI", u"I", u"ı", false},
    {"OtherLetter", u"User", u"Usem", false},
    {"Longer", u"User", u"Users", false},
    {"SurrogatePair", u"\U0001F600", u"\U0001F600", true},
    {"OtherSurrogatePair", u"\U0001F600", u"\U0001F601", false},
    {"Empty", u"", u"", true},
};

class IniNamesEqualTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(IniNamesEqualTest, ComparesIgnoringCase) {
    EXPECT_EQ(IniNamesEqual(GetParam().a, GetParam().b), GetParam().equal);
    EXPECT_EQ(IniNamesEqual(GetParam().b, GetParam().a), GetParam().equal);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniNamesEqualTest, ::testing::ValuesIn(kNamesCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kolve
