// The portal window's test program installed and started for one test.
#include "tests/e2e/harness/PortalWindowFixture.h"

#include "tests/e2e/harness/ProgramUnderTest.h"

namespace kolve::test {

std::filesystem::path InstallPortalWindow(const std::filesystem::path& folder,
                                          const std::string& ini) {
    const std::filesystem::path program = InstallProgram(
        std::filesystem::path(KOLVE_TEST_BIN_DIR) / "kolve-portal-window", folder, ini);
    // The browser is built into this program, so its web-process extension goes beside it, as
    // beside the launcher's browser module.
    std::filesystem::copy(std::filesystem::path(KOLVE_BIN_DIR) / "web-extension",
                          folder / "web-extension",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    return program;
}

std::unique_ptr<ChildProcess> PortalWindowFixture::StartPortalWindow(const std::string& address,
                                                                     const std::string& logName) {
    return std::make_unique<ProgramUnderTest>(program, std::vector<std::string>{address},
                                              display.Env(), dir / logName);
}

} // namespace kolve::test
