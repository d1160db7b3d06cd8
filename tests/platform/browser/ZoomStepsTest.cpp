// The zoom ladder of Ctrl+plus and Ctrl+minus.
#include <gtest/gtest.h>

#include "platform/browser/ZoomSteps.h"

namespace kolve::test {
namespace {

TEST(ZoomSteps, StepsAlongTheLadder) {
    const std::tuple<double, int, double> cases[] = {
        {1.0, +1, 1.1},  {1.1, +1, 1.25}, {1.0, -1, 0.9},     {0.9, -1, 0.8},
        {4.0, +1, 5.0},  {5.0, +1, 5.0},  {0.25, -1, 0.25},   {0.33, +1, 0.5},
        {1.05, +1, 1.1}, {1.05, -1, 1.0}, {1.0999, +1, 1.25},
    };
    for (const auto& [from, direction, to] : cases)
        EXPECT_DOUBLE_EQ(NextZoomLevel(from, direction), to) << from << " " << direction;
}

TEST(ZoomSteps, InAndOutAgainComesBackToTheStart) {
    double level = 1.0;
    for (int step = 0; step < 5; ++step)
        level = NextZoomLevel(level, +1);
    for (int step = 0; step < 5; ++step)
        level = NextZoomLevel(level, -1);
    EXPECT_DOUBLE_EQ(level, 1.0);
}

} // namespace
} // namespace kolve::test
