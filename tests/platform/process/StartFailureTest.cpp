// A failed start's reason reaches a redirected standard error whole, in UTF-8, and nothing
// goes to standard output; on Windows the program is a GUI program that has no console.
#include <gtest/gtest.h>

#include "tests/support/Process.h"

namespace kolve::test {
namespace {

TEST(StartFailure, TheReasonGoesToARedirectedStandardErrorInUtf8) {
    const ProcessResult result = RunProcess(START_FAILURE_HELPER, {});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "kolve-b2b: pencere açılamıyor (Şifre, ğüşıöç)\n");
    EXPECT_EQ(result.out, "");
}

} // namespace
} // namespace kolve::test
