// The setup tests' fixture: one display and one Wine prefix for the whole program.
#include "tests/e2e/WindowsSetupFixture.h"

#include <algorithm>
#include <regex>
#include <sstream>

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

// Making a prefix takes several seconds: the program's tests share one.
struct Machine {
    // Members are built in this order and destroyed in reverse, so the display and the prefix,
    // made under the folder, are made after it and torn down before it.
    TempDir folder;
    TestDisplay display{folder / "display"};
    WinePrefix prefix{folder.Path()};
};
// A function-local static, made by the first test that asks and then kept until the program exits.
Machine& TheMachine() {
    static Machine machine;
    return machine;
}

} // namespace

// A missing name gives an empty string, so tests compare without checking presence, though an
// empty value and an absent one look the same.
std::string ValueOf(const std::map<std::string, std::string>& values, const std::string& name) {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

// GTEST_SKIP returns from SetUp when either package file is missing; otherwise Forget clears
// whatever an earlier test installed before this one runs.
void WindowsSetup::SetUp() {
    if (!fs::exists(kSetup) || !fs::exists(kZip))
        GTEST_SKIP() << "no " << kSetup.filename() << " and " << kZip.filename() << " in "
                     << kPackage << ": run scripts/package-windows";
    Forget();
}

// A skipped test installed nothing, so there is nothing to forget.
void WindowsSetup::TearDown() {
    if (!IsSkipped())
        Forget();
}

const WinePrefix& WindowsSetup::prefix() {
    return TheMachine().prefix;
}

const TestDisplay& WindowsSetup::display() {
    return TheMachine().display;
}

// Takes the first folder under users that is not Public and has AppData; on none it records a
// failure and returns an empty path.
fs::path WindowsSetup::UserFolder() {
    for (const auto& entry : fs::directory_iterator(TheMachine().folder / "prefix/drive_c/users"))
        if (entry.path().filename() != "Public" && fs::is_directory(entry.path() / "AppData"))
            return entry.path();
    ADD_FAILURE() << "no user folder in the prefix";
    return {};
}

fs::path WindowsSetup::DefaultFolder() {
    return UserFolder() / "AppData/Local/Programs/Kolve B2B";
}

fs::path WindowsSetup::StartMenuLink() {
    return UserFolder() / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kolve B2B v3.lnk";
}

fs::path WindowsSetup::DesktopLink() {
    return UserFolder() / "Desktop/Kolve B2B v3.lnk";
}

fs::path WindowsSetup::MachineFolder() {
    return DriveC() / "Program Files/Kolve B2B";
}

fs::path WindowsSetup::MachineStartMenuLink() {
    return DriveC() / "ProgramData/Microsoft/Windows/Start Menu/Programs/Kolve B2B v3.lnk";
}

fs::path WindowsSetup::PublicDesktopLink() {
    return DriveC() / "users/Public/Desktop/Kolve B2B v3.lnk";
}

fs::path WindowsSetup::OwnDataFolder() {
    return UserFolder() / "AppData/Local/Kolve B2B";
}

fs::path WindowsSetup::DriveC() {
    return TheMachine().folder / "prefix/drive_c";
}

fs::path WindowsSetup::ElsewhereFolder() {
    return DriveC() / "Kolve Elsewhere/B2B";
}

// The folder must lie under DriveC(), whose length is cut off: <temp>/prefix/drive_c/Program
// Files/Kolve B2B gives C:\Program Files\Kolve B2B.
std::string WindowsSetup::WindowsPath(const fs::path& folder) {
    std::string path = "C:" + folder.string().substr(DriveC().string().size());
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Removes both the per-user and the per-machine install places, their links and the user's own
// data, then both uninstall keys.
void WindowsSetup::Forget() {
    fs::remove_all(DefaultFolder());
    fs::remove_all(DriveC() / "Kolve Elsewhere");
    fs::remove(StartMenuLink());
    fs::remove(DesktopLink());
    fs::remove_all(MachineFolder());
    fs::remove(MachineStartMenuLink());
    fs::remove(PublicDesktopLink());
    fs::remove_all(OwnDataFolder());
    // A wineserver kept running makes each Windows program start in a fraction of a second;
    // it may have been ended, with every program of the prefix, by the test before.
    ChildProcess server("wineserver", {"-p"}, prefix().Env(), logDir / "server");
    server.WaitExit(kWineTimeout);
    // reg delete fails when the key is absent; its code is ignored, so Forget also works on a
    // machine with nothing installed.
    Wine({"reg", "delete", kUninstallKey, "/f"}, "forget");
    Wine({"reg", "delete", kMachineUninstallKey, "/f"}, "forget");
}

// Later assignments win: locale sets LC_ALL, then every extraEnv entry overrides what came before,
// LC_ALL included.
std::map<std::string, std::string> WindowsSetup::Env() {
    auto env = prefix().EnvOn(display());
    if (!locale.empty())
        env["LC_ALL"] = locale;
    for (const auto& [name, value] : extraEnv)
        env[name] = value;
    return env;
}

std::unique_ptr<ChildProcess> WindowsSetup::Start(const std::vector<std::string>& args,
                                                  const std::string& logName) {
    return std::make_unique<ChildProcess>("wine", args, Env(), logDir / logName);
}

// A run that does not exit within kWineTimeout gives -1; the output is read only when a string is
// passed.
int WindowsSetup::Wine(const std::vector<std::string>& args, const std::string& logName,
                       std::string* output) {
    const auto run = Start(args, logName);
    const auto code = run->WaitExit(kWineTimeout);
    if (output)
        *output = run->Output();
    return code.value_or(-1);
}

// Splits option plus folder at whitespace, so "/D=" with C:\Program Files\Kolve B2B gives the
// words /D=C:\Program, Files\Kolve and B2B as separate arguments.
std::vector<std::string> WindowsSetup::FolderOption(const std::string& option,
                                                    const std::string& folder) {
    std::vector<std::string> words;
    std::istringstream split(option + folder);
    for (std::string word; split >> word;)
        words.push_back(word);
    return words;
}

// /S runs setup silently; the folder's words are added after every option, and only when a folder
// is given.
int WindowsSetup::Install(const fs::path& folder, const fs::path& setupProgram,
                          const std::vector<std::string>& options) {
    std::vector<std::string> args = {setupProgram.string(), "/S"};
    args.insert(args.end(), options.begin(), options.end());
    if (!folder.empty())
        for (auto& word : FolderOption("/D=", WindowsPath(folder)))
            args.push_back(word);
    return Wine(args, "setup");
}

// Runs a copy kept in logDir, with _?= naming the folder, so the uninstall.exe inside the folder
// is not the running program; overwriting lets each test reuse the copy's path.
int WindowsSetup::Uninstall(const fs::path& folder, const std::vector<std::string>& options) {
    const fs::path copy = logDir / "uninstall-copy.exe";
    fs::copy_file(folder / "uninstall.exe", copy, fs::copy_options::overwrite_existing);
    std::vector<std::string> args = {copy.string(), "/S"};
    args.insert(args.end(), options.begin(), options.end());
    for (auto& word : FolderOption("_?=", WindowsPath(folder)))
        args.push_back(word);
    return Wine(args, "uninstall");
}

// A failing query, as for an absent key, gives an empty map; each value line such as "
// DisplayName    REG_SZ    Kolve B2B v3" yields DisplayName=Kolve B2B v3, with a trailing CR
// dropped and names holding spaces skipped.
std::map<std::string, std::string> WindowsSetup::UninstallEntry(const std::string& key) {
    std::string output;
    std::map<std::string, std::string> values;
    if (Wine({"reg", "query", key}, "query", &output) != 0)
        return values;
    static const std::regex kValue(R"(^\s+(\S+)\s+(REG_\w+)\s+(.*?)\r?$)");
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, kValue))
            values[match[1]] = match[3];
    }
    return values;
}

// Settings are written first so the link has something to read; its output must be exactly two
// lines, each one word without spaces.
void WindowsSetup::ExpectKolveLinkRuns(const fs::path& folder) {
    WriteFile(folder / "portal.ini", kSettings);
    std::string output;
    EXPECT_EQ(Wine({(folder / "kolve-link.exe").string(), "--machine"}, "link", &output), 0)
        << ReadFile(logDir / "link.err");
    EXPECT_TRUE(std::regex_search(output, std::regex(R"(^\S+\r?\n\S+\r?\n$)"))) << output;
}

// Also checks that the package ships no portal.ini of its own.
void WindowsSetup::ExpectProgramFiles(const fs::path& folder) {
    for (const auto& file : kProgramFiles)
        EXPECT_TRUE(fs::is_regular_file(folder / file)) << folder / file;
    EXPECT_FALSE(fs::exists(folder / "portal.ini")) << "a package without settings";
}

} // namespace kolve::test
