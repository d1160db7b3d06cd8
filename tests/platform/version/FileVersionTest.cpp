// The file version that the dialog shows, read back from the test program's own version
// resource, which the build generates from the project version.
#include <gtest/gtest.h>

#include "platform/version/FileVersion.h"

namespace kolve {
namespace {

TEST(FileVersion, IsTheProjectVersionFromTheExecutablesOwnResource) {
    EXPECT_EQ(ExecutableFileVersion(), u"" KOLVE_EXPECTED_VERSION);
}

} // namespace
} // namespace kolve
