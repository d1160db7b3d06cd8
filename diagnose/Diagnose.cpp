// The order of --diagnose: the window-free checks, the road to the portal, the live browser
// check, the report.
#include "diagnose/Diagnose.h"

#include <chrono>
#include <exception>

#include "diagnose/DiagnosisReport.h"
#include "diagnose/LiveBrowserCheck.h"
#include "diagnose/RoadChecks.h"
#include "diagnose/SetupChecks.h"
#include "platform/Platform.h"
#include "platform/network/ManagedNetwork.h"
#include "platform/process/CommandLineAnswer.h"
#include "platform/process/ExecutablePath.h"
#include "platform/userdata/UserDataFolder.h"
#include "platform/version/FileVersion.h"
#include "portal/BrowserLoaderStart.h"

namespace kolve {
namespace {

// The live check in a window of its own, on the platform's message loop, with the browser
// found from `folder` (the program's) and its profile in `userDataFolder`. Without a user
// interface (no display, for example) it fails with the reason.
std::vector<DiagnosisLine> CheckBrowserLive(const std::u16string& title,
                                            const std::filesystem::path& folder,
                                            const std::filesystem::path& userDataFolder) {
    std::unique_ptr<Platform> platform;
    try {
        platform = CreatePlatform(title);
    } catch (const std::exception& e) {
        return {Failed("Tarayıcı denetimi", std::string("pencere açılamadı: ") + e.what())};
    }
    const std::unique_ptr<BrowserRuntime> runtime = platform->CreateBrowserRuntime(folder);
    const auto started = std::chrono::steady_clock::now();
    const auto elapsedMs = [started] {
        const auto elapsed = std::chrono::steady_clock::now() - started;
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    };
    LiveBrowserCheck check(platform->App(), *runtime, *runtime,
                           BrowserProfileFolder(userDataFolder), elapsedMs);
    check.Start();
    try {
        platform->Run();
    } catch (const std::exception& e) {
        // The run shows the window first; a window that cannot be made ends up here, before
        // the loop. The check goes on without it, for the loader's answer.
        check.WindowFailed(e.what());
        if (!check.Finished())
            platform->Run();
    }
    return check.Lines();
}

// The road to the portal that portal.ini names, through the proxy in force (the policy's over
// portal.ini's); nothing when portal.ini is not valid (its own lines say why).
std::vector<DiagnosisLine> CheckRoad(const std::filesystem::path& folder) {
    PortalSettings settings;
    try {
        settings = LoadPortalSettings(folder / "portal.ini");
    } catch (const SettingsError&) {
        return {};
    }
    try {
        settings.Network =
            ManagedNetworkSettings(ManagedSettings::ForProgram(folder / "portal.ini").Places());
    } catch (const SettingsError& e) {
        return {Failed("Vekil sunucu ayarı", e.what())};
    }
    const auto started = std::chrono::steady_clock::now();
    const auto elapsedMs = [started] {
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - started)
                                     .count());
    };
    const auto today = [] {
        return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    };
    const std::unique_ptr<PortalRoad> road = SystemPortalRoad();
    return RoadChecks(*road, elapsedMs, today).Check(settings);
}

} // namespace

int Diagnose(const std::u16string& applicationTitle) {
    const std::filesystem::path folder = ExecutableDirectory();
    const UserDataFolder userData = ChooseUserDataFolder(folder);
    std::vector<DiagnosisLine> lines = CheckSetup(folder, userData, ExecutableFileVersion());
    for (DiagnosisLine& line : CheckRoad(folder))
        lines.push_back(std::move(line));
    for (DiagnosisLine& line : CheckBrowserLive(applicationTitle, folder, userData.Path))
        lines.push_back(std::move(line));
    GiveCommandLineAnswer(FormatReport(lines), applicationTitle);
    return DiagnosisExitCode(lines);
}

} // namespace kolve
