// The portal window's test program installed and started for one test.
#include "tests/e2e/harness/PortalWindowFixture.h"

#include "tests/e2e/harness/ProgramUnderTest.h"

namespace kolve::test {

std::filesystem::path InstallPortalWindow(const std::filesystem::path& folder,
                                          const std::string& ini) {
    return InstallProgram(std::filesystem::path(KOLVE_TEST_BIN_DIR) / "kolve-portal-window", folder,
                          ini);
}

std::unique_ptr<ChildProcess> PortalWindowFixture::StartPortalWindow(const std::string& address,
                                                                     const std::string& logName) {
    return std::make_unique<ProgramUnderTest>(program, std::vector<std::string>{address},
                                              display.Env(), dir / logName);
}

} // namespace kolve::test
