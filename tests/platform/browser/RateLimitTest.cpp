// The rate limit on tries made on their own (reloads, restarts), on a made-up clock.
#include <gtest/gtest.h>

#include "platform/browser/RateLimit.h"

namespace kolve::test {
namespace {

using namespace std::chrono_literals;
const RateLimit::Clock::time_point kStart{1000s};

TEST(RateLimit, AllowsAFewReloadsPerWindowThenRefuses) {
    RateLimit limit(3, 60s);
    EXPECT_TRUE(limit.TryTake(kStart));
    EXPECT_TRUE(limit.TryTake(kStart + 1s));
    EXPECT_TRUE(limit.TryTake(kStart + 2s));
    EXPECT_FALSE(limit.TryTake(kStart + 3s));
    EXPECT_FALSE(limit.TryTake(kStart + 59s));
}

TEST(RateLimit, AReloadCountsForExactlyOneWindow) {
    RateLimit limit(3, 60s);
    ASSERT_TRUE(limit.TryTake(kStart));
    ASSERT_TRUE(limit.TryTake(kStart + 10s));
    ASSERT_TRUE(limit.TryTake(kStart + 20s));
    // The first reload leaves the window after 60 s: one more is allowed, then none again.
    EXPECT_FALSE(limit.TryTake(kStart + 59s));
    EXPECT_TRUE(limit.TryTake(kStart + 60s));
    EXPECT_FALSE(limit.TryTake(kStart + 61s));
    EXPECT_TRUE(limit.TryTake(kStart + 70s));
}

TEST(RateLimit, RefusedAttemptsDoNotCount) {
    RateLimit limit(1, 60s);
    ASSERT_TRUE(limit.TryTake(kStart));
    for (int second = 1; second < 60; ++second)
        ASSERT_FALSE(limit.TryTake(kStart + std::chrono::seconds(second)));
    EXPECT_TRUE(limit.TryTake(kStart + 60s));
}

} // namespace
} // namespace kolve::test
