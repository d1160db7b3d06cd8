// Permission answers kept for the session, per site and kind.
#include <gtest/gtest.h>

#include <set>

#include "platform/browser/PermissionMemory.h"

namespace kolve::test {
namespace {

constexpr char kPortal[] = "https://portal.example.com";

TEST(PermissionMemory, KnowsNothingUntilTold) {
    const PermissionMemory memory;
    EXPECT_EQ(memory.Answer(kPortal, PermissionKind::Notifications), std::nullopt);
}

TEST(PermissionMemory, KeepsEachAnswerForItsSiteAndKindOnly) {
    PermissionMemory memory;
    memory.Remember(kPortal, PermissionKind::Notifications, true);
    memory.Remember(kPortal, PermissionKind::Camera, false);
    EXPECT_EQ(memory.Answer(kPortal, PermissionKind::Notifications), true);
    EXPECT_EQ(memory.Answer(kPortal, PermissionKind::Camera), false);
    EXPECT_EQ(memory.Answer(kPortal, PermissionKind::Location), std::nullopt);
    EXPECT_EQ(memory.Answer("https://other.example.com", PermissionKind::Notifications),
              std::nullopt);
    EXPECT_EQ(memory.Answer("https://portal.example.com:8443", PermissionKind::Notifications),
              std::nullopt);
}

TEST(PermissionMemory, ALaterAnswerReplacesTheEarlierOne) {
    PermissionMemory memory;
    memory.Remember(kPortal, PermissionKind::Microphone, true);
    memory.Remember(kPortal, PermissionKind::Microphone, false);
    EXPECT_EQ(memory.Answer(kPortal, PermissionKind::Microphone), false);
}

TEST(PermissionMemory, EveryKindHasItsOwnQuestion) {
    const PermissionKind kinds[] = {PermissionKind::Notifications, PermissionKind::Location,
                                    PermissionKind::Camera, PermissionKind::Microphone,
                                    PermissionKind::CameraAndMicrophone};
    std::set<std::string> wishes;
    for (const PermissionKind kind : kinds)
        wishes.insert(PermissionWish(kind));
    EXPECT_EQ(wishes.size(), std::size(kinds));
}

} // namespace
} // namespace kolve::test
