// A Wine prefix for the Windows programs' end-to-end tests.
#include "tests/e2e/harness/WinePrefix.h"

#include <stdexcept>

#include "platform/text/Utf.h"
#include "tests/e2e/harness/ChildProcess.h"

namespace kolve::test {
namespace {

// Each wine or wineserver run started here is waited on for at most two minutes.
constexpr auto kWineTimeout = std::chrono::minutes(2);
// The Tahoma faces are copied from this folder when a prefix is made, and
// std::filesystem::copy_file throws if a face is not there.
const std::filesystem::path kWineFonts = "/usr/share/wine/fonts";

} // namespace

WinePrefix::WinePrefix(const std::filesystem::path& folder) : folder_(folder) {
    std::filesystem::create_directories(folder / "home");
    env_ = {{"WINEPREFIX", (folder / "prefix").string()},
            {"HOME", (folder / "home").string()},
            {"LC_ALL", "tr_TR.UTF-8"},
            {"WINEDEBUG", "-all,+msgbox"},
            // No .NET or HTML engine downloads, no menu entries.
            {"WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d"}};
    // A system.reg file means an earlier run already made the prefix, so creation is skipped; env_
    // is filled in before this check so that EnvOn, Reg and EndPrograms work either way.
    if (std::filesystem::exists(folder / "prefix" / "system.reg"))
        return;
    // Running cmd.exe with an immediate exit 0 makes Wine build the prefix, and it gives RunWine a
    // zero exit code to check.
    RunWine({"cmd.exe", "/c", "exit", "0"});
    const auto fonts = folder / "prefix" / "drive_c" / "windows" / "Fonts";
    std::filesystem::create_directories(fonts);
    // With overwrite_existing, fonts left by a half-made prefix that has no system.reg are
    // replaced instead of making copy_file throw.
    for (const char* face : {"tahoma.ttf", "tahomabd.ttf"})
        std::filesystem::copy_file(kWineFonts / face, fonts / face,
                                   std::filesystem::copy_options::overwrite_existing);
    // Ends the wineserver that creation left running, so the test's own programs start against a
    // fresh server.
    EndPrograms();
}

std::map<std::string, std::string> WinePrefix::EnvOn(const TestDisplay& display) const {
    std::map<std::string, std::string> env = env_;
    // The map is a copy, so the prefix's own Env stays without DISPLAY; .at throws
    // std::out_of_range if the display's environment has no DISPLAY.
    env["DISPLAY"] = display.Env().at("DISPLAY");
    return env;
}

WinePrefix::~WinePrefix() {
    EndPrograms();
}

void WinePrefix::RunWine(const std::vector<std::string>& args) const {
    ChildProcess wine("wine", args, env_, folder_ / "wine");
    // Any nonzero exit code throws, with the first argument and the process's error output in the
    // message.
    const auto code = wine.WaitExit(kWineTimeout);
    if (code != 0)
        throw std::runtime_error("wine " + args.front() + " failed: " + wine.Errors());
}

void WinePrefix::SetDpi(int dpi) const {
    RunWine({"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
             "/d", std::to_string(dpi), "/f"});
    // The setting is read when the prefix's programs start anew.
    EndPrograms();
}

void WinePrefix::Reg(std::vector<std::string> args) const {
    // Callers pass only the tool's arguments: {"add", "HKLM\\...", "/v", "X"} runs as wine reg add
    // HKLM\\... /v X.
    args.insert(args.begin(), "reg");
    RunWine(args);
}

void WinePrefix::EndPrograms() const {
    ChildProcess server("wineserver", {"-k"}, env_, folder_ / "wineserver");
    // The exit code of wineserver -k is ignored, so EndPrograms never throws because of it, and
    // the destructor relies on that.
    server.WaitExit(kWineTimeout);
}

std::vector<std::string> TracedMessageBoxTexts(const std::string& errors) {
    // Each box is traced as: trace:msgbox:MSGBOX_OnInit L"text", with \xxxx for each character
    // beyond ASCII and C escapes for quotes, backslashes and line breaks.
    static const std::string kMarker = "MSGBOX_OnInit L\"";
    std::vector<std::string> texts;
    // The next search starts where decoding stopped, at the closing quote or at the end of the
    // text.
    for (size_t at = errors.find(kMarker); at != std::string::npos; at = errors.find(kMarker, at)) {
        at += kMarker.size();
        std::u16string text;
        // An escaped quote is consumed together with its backslash below, so only an unescaped
        // quote ends the text.
        while (at < errors.size() && errors[at] != '"') {
            if (errors[at] != '\\') {
                // A plain byte becomes one UTF-16 unit; the unsigned char cast keeps bytes above
                // 0x7F from sign-extending.
                text += static_cast<char16_t>(static_cast<unsigned char>(errors[at++]));
                continue;
            }
            const char kind = errors[at + 1];
            if (kind == 'n' || kind == 'r' || kind == 't' || kind == '"' || kind == '\\') {
                text += kind == 'n' ? u'\n' : kind == 'r' ? u'\r' : kind == 't' ? u'\t' : kind;
                at += 2;
            } else {
                // Any other escape is read as four hex digits: \0130 gives the unit 0x0130 and
                // moves past five characters; std::stoul throws if they are not hex.
                text += static_cast<char16_t>(std::stoul(errors.substr(at + 1, 4), nullptr, 16));
                at += 5;
            }
        }
        // A trace cut off before its closing quote still adds what was decoded.
        texts.push_back(Utf16ToUtf8(text));
    }
    return texts;
}

} // namespace kolve::test
