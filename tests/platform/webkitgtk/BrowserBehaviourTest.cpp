// The portal window's everyday browser behaviour for real: GTK and WebKitGTK under a private
// Xvfb display with openbox, each behaviour driven from its kolve-demo-portal page by the keys
// a user presses, and read back through window titles, files and the portal's request log; and
// the same behaviours locked down, through portal.ini's [browser] section and the policy file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <regex>

#include "tests/e2e/harness/PortalWindowFixture.h"
#include "tests/e2e/harness/ProcessTree.h"
#include "tests/e2e/harness/ProgramUnderTest.h"
#include "tests/e2e/harness/ProgramWindows.h"

namespace kolve::test {
namespace {

constexpr auto kEffectTimeout = std::chrono::seconds(30);
constexpr char kCaptionPrefix[] = "Kolve Q7RN - ";

// What the demo download holds: every byte value, four times.
std::string DemoDownloadBytes() {
    std::string bytes;
    for (int round = 0; round < 4; ++round) {
        for (int value = 0; value < 256; ++value)
            bytes += static_cast<char>(value);
    }
    return bytes;
}

class BrowserBehaviour : public PortalWindowFixture {
protected:
    std::unique_ptr<ChildProcess> window;
    std::string id; // the portal window

    // Opens the portal window on `address` and waits for the page title `title` (a regular
    // expression) in its caption; for any caption of the portal window when `title` is empty.
    void Open(const std::string& address, const std::string& title) {
        window = StartPortalWindow(address, "window");
        const std::string caption =
            title.empty() ? "^Kolve Q7RN( - .*)?$" : "^" + RegexQuote(kCaptionPrefix) + title + "$";
        const auto found = display.WaitForWindow(caption, kWindowTimeoutMs);
        ASSERT_TRUE(found.has_value()) << "no portal window titled " << title << "\n"
                                       << window->Errors();
        id = *found;
    }

    std::string PortalPage(const std::string& path) const {
        return "https://" + portal.Host() + path;
    }

    std::string PageTitle() const {
        const std::string caption = display.WindowTitle(id);
        return caption.rfind(kCaptionPrefix, 0) == 0 ? caption.substr(sizeof kCaptionPrefix - 1)
                                                     : caption;
    }

    // Waits until the portal window's page title matches `title`; returns the last one seen.
    std::string WaitForPageTitle(const std::string& title) {
        std::string seen;
        const std::regex pattern(title);
        const bool matched = WaitUntil(
            [&] { return std::regex_match(seen = PageTitle(), pattern); }, kEffectTimeout);
        EXPECT_TRUE(matched) << "page title \"" << seen << "\" never matched \"" << title << "\"\n"
                             << window->Errors();
        return seen;
    }

    // Presses `keys` in `target` until `done` (a key pressed just as a window comes to the
    // front can go astray, so it is pressed again, up to three times, while nothing happened).
    template <typename F>
    bool PressUntil(const std::string& target, const std::string& keys, F done) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            display.SendKey(target, keys);
            if (WaitUntil(done, std::chrono::seconds(5)))
                return true;
        }
        return false;
    }

    std::optional<std::string> WaitForDialog(const std::string& title) {
        return display.WaitForWindow("^" + title + "$", kWindowTimeoutMs);
    }

    void CloseAndExpectCleanExit() { CloseAndExpectExitZero(display, id, *window); }

    // Ends the portal window's page processes the way a crash would.
    void KillPageProcesses() {
        const std::vector<pid_t> pages = ChildProcesses(window->Pid(), "WebKitWebProces");
        ASSERT_FALSE(pages.empty()) << "no page process under " << window->Pid();
        for (const pid_t page : pages)
            kill(page, SIGKILL);
    }

    size_t Requests(const std::string& line) const {
        const std::string log = portal.Log();
        size_t count = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++count;
        return count;
    }
};

TEST_F(BrowserBehaviour, PopUpsOpenAsSizedWindowsWithTheirTitleAndTheOpenersCookie) {
    Open(PortalPage("/demo/popups"), "Kolve Portal - pop-ups [0-9a-f]{8}");
    const std::string token = PageTitle().substr(PageTitle().rfind(' ') + 1);
    const std::string popupTitle = "Kolve Portal - pop-up " + token;

    struct Case {
        std::string key;      // on the opener page
        std::string geometry; // what the pop-up window gets
        std::string closeKey; // in the pop-up: alt+F4 (the user) or c (window.close())
    };
    const Case cases[] = {{"l", "1024x768", "alt+F4"}, {"w", "480x360", "c"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + c.key);
        std::optional<std::string> popup;
        ASSERT_TRUE(PressUntil(id, c.key, [&] {
            return (popup = display.FindWindow("^" + RegexQuote(popupTitle) + "$")).has_value();
        })) << window->Errors();
        EXPECT_EQ(display.WindowSize(*popup), c.geometry);
        ASSERT_TRUE(PressUntil(*popup, c.closeKey, [&] {
            return !display.FindWindow("^" + RegexQuote(popupTitle) + "$");
        }));
        // Closing a pop-up leaves the program and its portal window alone.
        EXPECT_FALSE(window->WaitExit(std::chrono::milliseconds(0)).has_value());
        EXPECT_EQ(PageTitle(), "Kolve Portal - pop-ups " + token);
    }
    EXPECT_EQ(Requests("GET /demo/popup 200"), 2u) << portal.Log();
    CloseAndExpectCleanExit();
}

TEST_F(BrowserBehaviour, DownloadsLandWithTheirBytesAndNeverOverwrite) {
    const std::filesystem::path home = display.Env().at("HOME");
    const std::filesystem::path downloads = dir / "downloads";
    std::filesystem::create_directories(home / ".config");
    WriteFile(home / ".config" / "user-dirs.dirs",
              "XDG_DOWNLOAD_DIR=\"" + downloads.string() + "\"\n");
    Open(PortalPage("/demo/downloads"), "Kolve Portal - downloads");

    const std::string expected = DemoDownloadBytes();
    const std::filesystem::path names[] = {downloads / "kolve-report.bin",
                                           downloads / "kolve-report (1).bin"};
    for (const auto& file : names) {
        SCOPED_TRACE(file.filename().string());
        ASSERT_TRUE(PressUntil(id, "d", [&] { return ReadFile(file) == expected; }))
            << window->Errors();
        const auto notice = WaitForDialog("İndirme tamamlandı");
        ASSERT_TRUE(notice.has_value());
        display.SendKey(*notice, "Escape");
        ASSERT_TRUE(
            WaitUntil([&] { return !display.FindWindow("^İndirme tamamlandı$"); }, kEffectTimeout));
    }
    EXPECT_EQ(ReadFile(names[0]), expected) << "the first download stays as it was";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(downloads), {}), 2);
    CloseAndExpectCleanExit();
}

TEST_F(BrowserBehaviour, APageTheBrowserCannotShowIsDownloadedInstead) {
    const std::filesystem::path home = display.Env().at("HOME");
    std::filesystem::create_directories(home / "Downloads");
    WriteFile(home / "Downloads" / "raw", "a file of the user's");
    Open(PortalPage("/demo/download/raw"), "");
    EXPECT_TRUE(
        WaitUntil([&] { return ReadFile(home / "Downloads" / "raw (1)") == DemoDownloadBytes(); },
                  kEffectTimeout))
        << window->Errors();
    EXPECT_EQ(ReadFile(home / "Downloads" / "raw"), "a file of the user's");
    EXPECT_TRUE(WaitForDialog("İndirme tamamlandı").has_value());
}

TEST_F(BrowserBehaviour, PageDialogsAreModalWindowsAndTheirAnswerResumesThePage) {
    Open(PortalPage("/demo/dialogs"), "Kolve Portal - dialogs");
    struct Case {
        std::string key;    // on the page: a alert, c confirm, p prompt
        std::string answer; // keys typed into the dialog
        std::string title;  // the page's title afterwards
    };
    const Case cases[] = {
        {"a", "Return", "Kolve Portal - dialogs alert done"},
        {"c", "Return", "Kolve Portal - dialogs confirm true"},
        {"c", "Escape", "Kolve Portal - dialogs confirm false"},
        {"p", "ctrl+a BackSpace M e h m e t Return", "Kolve Portal - dialogs prompt Mehmet"},
        {"p", "Escape", "Kolve Portal - dialogs prompt null"},
    };
    const std::string dialogTitle = "127\\.0\\.0\\.1 sitesinden ileti";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " then " + c.answer);
        std::optional<std::string> dialog;
        ASSERT_TRUE(PressUntil(id, c.key, [&] {
            return (dialog = display.FindWindow("^" + dialogTitle + "$")).has_value();
        })) << window->Errors();
        // Modal over the portal window, which it belongs to.
        EXPECT_NE(display.Run("xprop", {"-id", *dialog, "WM_TRANSIENT_FOR"}).find("window id"),
                  std::string::npos);
        EXPECT_NE(display.Run("xprop", {"-id", *dialog, "_NET_WM_STATE"}).find("MODAL"),
                  std::string::npos);
        display.SendKey(*dialog, c.answer);
        WaitForPageTitle(RegexQuote(c.title));
    }
    CloseAndExpectCleanExit();
}

TEST_F(BrowserBehaviour, HttpAuthenticationAsksForUserAndPassword) {
    Open(PortalPage("/demo/auth"), "");
    const auto dialog = WaitForDialog("Oturum açın");
    ASSERT_TRUE(dialog.has_value()) << window->Errors();
    display.Activate(*dialog);
    display.Type("demo");
    display.Key("Tab");
    display.Type("demo");
    display.Key("Return");
    WaitForPageTitle("Kolve Portal - authenticated demo");
    EXPECT_NE(portal.Log().find("GET /demo/auth 401"), std::string::npos) << portal.Log();
    CloseAndExpectCleanExit();
}

TEST_F(BrowserBehaviour, AKilledPageProcessShowsTheRecoveryPageAndTheReloadBringsThePortalBack) {
    Open(PortalPage("/demo/stop"), "Kolve Portal - stop 1");
    // The first three crashes within a minute reload by themselves.
    for (int load = 2; load <= 4; ++load) {
        SCOPED_TRACE("crash before load " + std::to_string(load));
        KillPageProcesses();
        WaitForPageTitle("Portal durdu - yeniden yükleniyor");
        WaitForPageTitle("Kolve Portal - stop " + std::to_string(load));
    }
    // The fourth stays on the recovery page until the user presses its reload button (it has
    // the keyboard focus).
    KillPageProcesses();
    WaitForPageTitle("Portal durdu");
    display.SendKey(id, "Return");
    WaitForPageTitle("Kolve Portal - stop 5");
    EXPECT_EQ(Requests("GET /demo/stop 200"), 5u) << portal.Log();
    CloseAndExpectCleanExit();
}

TEST_F(BrowserBehaviour, AHungPageProcessIsEndedAndTheRecoveryPageOffersTheReload) {
    Open(PortalPage("/demo/stop"), "Kolve Portal - stop 1");
    display.SendKey(id, "h"); // the page loops for ever
    // A hang is not reloaded by itself: the page would most likely hang again.
    WaitForPageTitle("Portal durdu");
    display.SendKey(id, "Return");
    WaitForPageTitle("Kolve Portal - stop 2");
    CloseAndExpectCleanExit();
}

TEST_F(BrowserBehaviour, KeysReloadZoomAndGoBackAndForward) {
    Open(PortalPage("/demo/keys"), "Kolve Portal - keys 1 load 1 width [0-9]+ dpr [0-9.]+");
    const auto width = [this] {
        const std::string title = PageTitle();
        const size_t at = title.find(" width ") + 7;
        return std::stoi(title.substr(at, title.find(' ', at) - at));
    };
    const int normal = width();

    struct Case {
        std::string keys;
        std::string title; // regular expression
    };
    const Case reloads[] = {
        {"F5", "Kolve Portal - keys 1 load 2 .*"},
        {"ctrl+r", "Kolve Portal - keys 1 load 3 .*"},
        {"n", "Kolve Portal - keys 2 load 4 .*"},
        {"alt+Left", "Kolve Portal - keys 1 load 5 .*"},
        {"alt+Right", "Kolve Portal - keys 2 load 6 .*"},
    };
    for (const Case& c : reloads) {
        SCOPED_TRACE(c.keys);
        const std::regex expected(c.title);
        EXPECT_TRUE(PressUntil(id, c.keys, [&] { return std::regex_match(PageTitle(), expected); }))
            << PageTitle();
    }
    // Zooming in shows fewer CSS pixels across the same window, zooming out more.
    EXPECT_TRUE(PressUntil(id, "ctrl+plus", [&] { return width() < normal; })) << PageTitle();
    EXPECT_TRUE(PressUntil(id, "ctrl+0", [&] { return width() == normal; })) << PageTitle();
    EXPECT_TRUE(PressUntil(id, "ctrl+minus", [&] { return width() > normal; })) << PageTitle();

    // Ctrl+F opens the find bar; the match it finds becomes the page's selection. Escape
    // closes the bar and gives the keys back to the page.
    display.SendKey(id, "ctrl+f");
    display.Type("NeeDle", {50, 50});
    display.Key("Return");
    WaitForPageTitle("Kolve Portal - keys 2 load 6 .* found needle");
    display.Key("Escape");
    EXPECT_TRUE(PressUntil(id, "F5", [&] {
        return std::regex_match(PageTitle(), std::regex("Kolve Portal - keys 2 load 7 .*"));
    })) << PageTitle();

    std::optional<std::string> print;
    ASSERT_TRUE(PressUntil(id, "ctrl+p",
                           [&] { return (print = display.FindWindow("^Print$")).has_value(); }));
    display.SendKey(*print, "Escape");
    EXPECT_TRUE(WaitUntil([&] { return !display.FindWindow("^Print$"); }, kEffectTimeout));
    CloseAndExpectCleanExit();
}

TEST_F(BrowserBehaviour, LinksForOtherProgramsGoToTheDesktopsHandlerOnlyWhenTheUserAgrees) {
    // A stand-in mail and telephone program, registered the XDG way in the test's home.
    const std::filesystem::path home = display.Env().at("HOME");
    const std::filesystem::path opened = dir / "opened.txt";
    const std::filesystem::path handler = dir / "record-link";
    WriteFile(handler, "#!/bin/sh\necho \"$1\" >> '" + opened.string() + "'\n");
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(home / ".local/share/applications");
    WriteFile(home / ".local/share/applications/kolve-test-links.desktop",
              "[Desktop Entry]\nType=Application\nName=Kolve test links\nExec=" + handler.string() +
                  " %u\nMimeType=x-scheme-handler/mailto;x-scheme-handler/tel;\nNoDisplay=true\n");
    std::filesystem::create_directories(home / ".config");
    WriteFile(home / ".config/mimeapps.list",
              "[Default Applications]\nx-scheme-handler/mailto=kolve-test-links.desktop\n"
              "x-scheme-handler/tel=kolve-test-links.desktop\n");
    Open(PortalPage("/demo/links"), "Kolve Portal - links");

    const std::string mail = "mailto:destek@example.com?subject=Kolve";
    struct Case {
        std::string key;    // m: the mail link, t: the telephone link
        std::string answer; // alt+a agrees (Aç), Escape refuses
        std::string opened; // everything handed over so far
    };
    const Case cases[] = {
        {"m", "alt+a", mail + "\n"},
        {"t", "Escape", mail + "\n"},
        {"m", "alt+a", mail + "\n" + mail + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " then " + c.answer);
        std::optional<std::string> question;
        ASSERT_TRUE(PressUntil(id, c.key, [&] {
            return (question = display.FindWindow("^Başka bir uygulamada açılsın mı\\?$"))
                .has_value();
        })) << window->Errors();
        display.SendKey(*question, c.answer);
        ASSERT_TRUE(WaitUntil([&] { return !display.FindWindow("^Başka bir uygulamada"); },
                              kEffectTimeout));
    }
    // The refused telephone link would have been written before the second mail link.
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(opened) == cases[2].opened; }, kEffectTimeout))
        << ReadFile(opened);
    EXPECT_EQ(PageTitle(), "Kolve Portal - links") << "the page itself stays";
    CloseAndExpectCleanExit();
}

TEST_F(BrowserBehaviour, PermissionRequestsAreAskedOnceAndTheAnswerIsKeptForTheSession) {
    Open(PortalPage("/demo/permissions"), "Kolve Portal - permissions");
    struct Case {
        std::string key;    // n: notifications, g: location
        std::string answer; // alt+v allows (İzin ver), Escape refuses; empty: no question
        std::string title;  // the page's title afterwards
    };
    const Case cases[] = {
        {"n", "alt+v", "Kolve Portal - permissions 1 notifications granted"},
        {"n", "", "Kolve Portal - permissions 2 notifications granted"},
        {"g", "Escape", "Kolve Portal - permissions 3 location 1"},
        {"g", "", "Kolve Portal - permissions 4 location 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " then " + c.answer);
        if (c.answer.empty()) {
            EXPECT_TRUE(PressUntil(id, c.key, [&] { return PageTitle() == c.title; }))
                << PageTitle();
            EXPECT_FALSE(display.FindWindow("^İzin isteği$").has_value());
            continue;
        }
        std::optional<std::string> question;
        ASSERT_TRUE(PressUntil(id, c.key, [&] {
            return (question = display.FindWindow("^İzin isteği$")).has_value();
        })) << window->Errors();
        display.SendKey(*question, c.answer);
        WaitForPageTitle(RegexQuote(c.title));
    }
    CloseAndExpectCleanExit();
}

TEST_F(BrowserBehaviour, AFileInputOpensTheFileChooserAndUploadsTheChosenFile) {
    const std::filesystem::path file = dir / "fatura.txt";
    WriteFile(file, "invoice 42\n");
    Open(PortalPage("/demo/upload"), "Kolve Portal - upload");
    std::optional<std::string> chooser;
    ASSERT_TRUE(PressUntil(id, "f", [&] {
        return (chooser = display.FindWindow("^Select File$")).has_value();
    })) << window->Errors();
    display.Activate(*chooser);
    display.Key("ctrl+l");
    display.Type(file.string());
    // The first Return may only accept the location field's completion.
    EXPECT_TRUE(
        PressUntil(*chooser, "Return", [&] { return !display.FindWindow("^Select File$"); }));
    WaitForPageTitle("Kolve Portal - uploaded fatura\\.txt 11");
    CloseAndExpectCleanExit();
}

TEST_F(BrowserBehaviour, ACertificateOtherThanTheTrustedOneShowsTheErrorPageAndNoRequest) {
    // A second demo portal on the same address with a certificate of its own: only the
    // first one's certificate is trusted, and only for that certificate is an exception made.
    const DemoPortalServer other(dir / "other-portal");
    Open("https://" + other.Host() + "/demo", "Güvenli bağlantı kurulamadı");
    EXPECT_EQ(other.Log().find("GET"), std::string::npos) << other.Log();
    CloseAndExpectCleanExit();
}

} // namespace
} // namespace kolve::test

namespace kolve::test {
namespace {

// The portal window locked down through portal.ini's [browser] section (a vendor's locked
// build), or through the machine's policy file over it.
class LockedBrowser : public BrowserBehaviour {
protected:
    // Gives the portal window's portal.ini the [browser] section `values` ("Print=0\r\n...").
    void Lock(const std::string& values) {
        WriteFile(app / "portal.ini", portal.PortalIni() + "\r\n[browser]\r\n" + values);
    }

    // Where the user's own downloads go (XDG), made empty.
    std::filesystem::path UserDownloads() {
        const std::filesystem::path home = display.Env().at("HOME");
        const std::filesystem::path downloads = dir / "downloads";
        std::filesystem::create_directories(home / ".config");
        std::filesystem::create_directories(downloads);
        WriteFile(home / ".config" / "user-dirs.dirs",
                  "XDG_DOWNLOAD_DIR=\"" + downloads.string() + "\"\n");
        return downloads;
    }

    bool NoPrintDialog() const { return !display.FindWindow("^Print$"); }
    bool NoInspector() const { return !display.FindWindow("^Web Inspector"); }
};

TEST_F(LockedBrowser, LockedKeysDoNothingWhileTheOthersStillWork) {
    Lock("DeveloperTools=0\r\nPrint=0\r\nSaveAs=0\r\n");
    Open(PortalPage("/demo/keys"), "Kolve Portal - keys 1 load 1 width [0-9]+ dpr [0-9.]+");
    // Keys are handled in turn: once F5 has reloaded the page, the keys before it were handled,
    // and none of them opened anything.
    display.SendKey(id, "F12 ctrl+shift+i ctrl+s ctrl+p F5");
    WaitForPageTitle("Kolve Portal - keys 1 load 2 .*");
    EXPECT_TRUE(NoPrintDialog());
    EXPECT_TRUE(NoInspector());
    CloseAndExpectCleanExit();
}

TEST_F(LockedBrowser, AllowedDeveloperToolsOpenWithF12) {
    Lock("DeveloperTools=1\r\n");
    Open(PortalPage("/demo/keys"), "Kolve Portal - keys 1 load 1 width [0-9]+ dpr [0-9.]+");
    EXPECT_TRUE(PressUntil(id, "F12", [&] { return !NoInspector(); })) << window->Errors();
    CloseAndExpectCleanExit();
}

TEST_F(LockedBrowser, WindowPrintOpensTheDialogOnlyWherePrintingIsAllowed) {
    struct Case {
        std::string values;
        bool dialog;
    };
    for (const Case& c : {Case{"", true}, Case{"Print=0\r\n", false}}) {
        SCOPED_TRACE(c.values);
        Lock(c.values);
        Open(PortalPage("/demo/print"), "Kolve Portal - print");
        if (c.dialog) {
            std::optional<std::string> print;
            ASSERT_TRUE(PressUntil(id, "p", [&] {
                return (print = display.FindWindow("^Print$")).has_value();
            })) << window->Errors();
            display.SendKey(*print, "Escape");
        } else {
            ASSERT_TRUE(PressUntil(id, "p", [&] { return PageTitle() != "Kolve Portal - print"; }))
                << window->Errors();
        }
        // The call has returned: with the dialog once it closed, without one at once.
        WaitForPageTitle("Kolve Portal - print returned 1");
        EXPECT_TRUE(NoPrintDialog());
        CloseAndExpectCleanExit();
    }
}

TEST_F(LockedBrowser, WithoutTheContextMenuARightClickLeavesTheKeysToThePage) {
    Lock("ContextMenu=0\r\n");
    Open(PortalPage("/demo/keys"), "Kolve Portal - keys 1 load 1 width [0-9]+ dpr [0-9.]+");
    display.Click(id, 200, 200, 3);
    // A menu on screen would take the keyboard: F5 would not reach the page.
    EXPECT_TRUE(PressUntil(id, "F5", [&] {
        return std::regex_match(PageTitle(), std::regex("Kolve Portal - keys 1 load 2 .*"));
    })) << PageTitle();
    CloseAndExpectCleanExit();
}

TEST_F(LockedBrowser, ADownloadIsRefusedOrSavedInTheSetFolder) {
    const std::filesystem::path chosen = dir / "company downloads";
    const std::filesystem::path file = chosen / "kolve-report.bin";
    struct Case {
        std::string values;
        std::string notice; // the window that says what happened
    };
    for (const Case& c :
         {Case{"Downloads=0\r\n", "İndirme başarısız"},
          Case{"DownloadFolder=" + chosen.string() + "\r\n", "İndirme tamamlandı"}}) {
        SCOPED_TRACE(c.values);
        const std::filesystem::path downloads = UserDownloads();
        Lock(c.values);
        Open(PortalPage("/demo/downloads"), "Kolve Portal - downloads");
        std::optional<std::string> notice;
        ASSERT_TRUE(PressUntil(id, "d", [&] {
            return (notice = display.FindWindow("^" + c.notice + "$")).has_value();
        })) << window->Errors();
        EXPECT_TRUE(std::filesystem::is_empty(downloads)) << "nothing in the user's own folder";
        if (c.notice == "İndirme tamamlandı")
            EXPECT_EQ(ReadFile(file), DemoDownloadBytes());
        else
            EXPECT_FALSE(std::filesystem::exists(chosen));
        display.SendKey(*notice, "Escape");
        CloseAndExpectCleanExit();
    }
}

// The machine's policy file over portal.ini: /etc/kolve-b2b/policy.ini, which the program reads
// from nowhere else, is laid over /etc in a mount namespace of the portal window's own (an
// overlay whose upper layer is the test's folder), so that the test writes no file of the
// machine and nothing a user could set points the program elsewhere.
TEST_F(LockedBrowser, ThePolicyFileWinsOverPortalIni) {
    if (geteuid() != 0)
        GTEST_SKIP() << "laying a policy file over /etc needs a mount namespace (root)";
    const std::filesystem::path etc = dir / "etc";
    std::filesystem::create_directories(etc / "kolve-b2b");
    WriteFile(etc / "kolve-b2b" / "policy.ini", "[browser]\r\nPrint=0\r\n");
    Lock("Print=1\r\n");
    window = std::make_unique<ProgramUnderTest>(
        "/usr/bin/unshare",
        std::vector<std::string>{"--mount", "--propagation", "private", "/bin/sh", "-c",
                                 "mount -t overlay overlay -o \"lowerdir=$1:/etc\" /etc && "
                                 "shift && exec \"$@\"",
                                 "sh", etc.string(), program.string(), PortalPage("/demo/print")},
        display.Env(), dir / "window");
    const auto found =
        display.WaitForWindow("^Kolve Q7RN - Kolve Portal - print$", kWindowTimeoutMs);
    ASSERT_TRUE(found.has_value()) << window->Errors();
    id = *found;
    ASSERT_TRUE(PressUntil(id, "p", [&] { return PageTitle() != "Kolve Portal - print"; }))
        << window->Errors();
    WaitForPageTitle("Kolve Portal - print returned 1");
    EXPECT_TRUE(NoPrintDialog());
    CloseAndExpectCleanExit();
}

} // namespace
} // namespace kolve::test
