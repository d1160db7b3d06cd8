// RunProcess, which the tests of programs rely on: arguments arrive in the child exactly as
// given (on Windows through the command-line quoting rules), standard input and both outputs
// flow at once without the two sides waiting on each other, extra environment variables join
// the inherited ones, and the exit code comes back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/Process.h"

namespace kolve::test {
namespace {

const std::string kHelper = PROCESS_ECHO_HELPER;
const std::string kNoise(100'000, 'e');

struct ArgumentCase {
    const char* name;
    std::string argument;
};

std::ostream& operator<<(std::ostream& out, const ArgumentCase& c) {
    return out << c.name;
}

const ArgumentCase kArgumentCases[] = {
    {"Plain", "plain"},
    {"Empty", ""},
    {"Blank", " "},
    {"Words", "two words"},
    {"Tab", "a\tb"},
    {"Quote", "say \"hi\""},
    {"QuoteOnly", "\""},
    {"Backslashes", "C:\\Program Files\\Kolve B2B\\"},
    {"BackslashesWithoutBlank", "C:\\work\\"},
    {"BackslashBeforeQuote", "a\\\"b"},
    {"TwoBackslashesBeforeQuote", "a\\\\\"b c"},
    {"TrailingBackslashes", "end\\\\"},
    {"OptionWithValue", "--settings=C:\\a b\\portal.ini"},
};

class ProcessArgumentTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ProcessArgumentTest, ArrivesAsGiven) {
    const std::string& argument = GetParam().argument;
    const ProcessResult r =
        RunProcess(kHelper, {"KOLVE_PROCESS_TEST_UNSET", "first", argument, "last"});
    ASSERT_EQ(r.exitCode, 7) << r.err;
    EXPECT_EQ(r.out, "<first>\n<" + argument + ">\n<last>\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, ProcessArgumentTest, ::testing::ValuesIn(kArgumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessTest, InputAndBothOutputsFlowTogether) {
    // More than any pipe holds, in both directions at once.
    std::string input;
    for (int i = 0; input.size() < 1'000'000; ++i)
        input += std::to_string(i) + (i % 7 == 0 ? "\r\n" : "\n");
    input += std::string("\0\x1A\xFF", 3);
    const ProcessResult r = RunProcess(kHelper, {"KOLVE_PROCESS_TEST_UNSET"}, input);
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_EQ(r.out, input);
    EXPECT_EQ(r.err, kNoise + "(unset)");
}

TEST(ProcessTest, ChildWithNoInputSeesItsEnd) {
    const ProcessResult r = RunProcess(kHelper, {"KOLVE_PROCESS_TEST_UNSET", "x"});
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_EQ(r.out, "<x>\n");
}

TEST(ProcessTest, ExtraVariablesJoinTheInheritedOnes) {
    const char* path = std::getenv("PATH");
    ASSERT_NE(path, nullptr);
    const std::map<std::string, std::string> extra = {{"KOLVE_PROCESS_TEST", "a value = 1"}};
    EXPECT_EQ(RunProcess(kHelper, {"KOLVE_PROCESS_TEST"}, "", extra).err, kNoise + "a value = 1");
    EXPECT_EQ(RunProcess(kHelper, {"PATH"}, "", extra).err, kNoise + path);
    EXPECT_EQ(RunProcess(kHelper, {"KOLVE_PROCESS_TEST"}).err, kNoise + "(unset)");
}

#ifdef _WIN32
TEST(ProcessTest, ExtraVariableReplacesOneWhoseNameDiffersInCase) {
    // Windows names ignore case: "path" is PATH, and the block must not hold both.
    const ProcessResult r = RunProcess(kHelper, {"PATH"}, "", {{"path", "C:\\only"}});
    EXPECT_EQ(r.err, kNoise + "C:\\only");
}
#endif

} // namespace
} // namespace kolve::test
