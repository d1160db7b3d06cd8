// PortalWindowFixture: the fixture of the tests of the portal window on its own: a display and
// a demo portal of the test's own, and the portal window's test program (kolve-portal-window)
// installed in a folder beside a portal.ini for that portal.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/harness/DemoPortalServer.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/support/TempDir.h"

namespace kolve::test {

// Copies kolve-portal-window into `folder` beside a portal.ini with `ini`; returns the copy.
std::filesystem::path InstallPortalWindow(const std::filesystem::path& folder,
                                          const std::string& ini);

class PortalWindowFixture : public ::testing::Test {
protected:
    // Starts the portal window on `address`, held to GLib's rules, its output logged under
    // `logName`.
    std::unique_ptr<ChildProcess> StartPortalWindow(const std::string& address,
                                                    const std::string& logName);

    TempDir dir;
    TestDisplay display{dir / "display"};
    DemoPortalServer portal{dir / "portal"};
    std::filesystem::path app = dir / "app";
    std::filesystem::path program = InstallPortalWindow(app, portal.PortalIni());
};

} // namespace kolve::test
