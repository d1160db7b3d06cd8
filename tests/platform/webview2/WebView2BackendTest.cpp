// The WebView2 backend under Wine against the fake WebView2Loader.dll (fake/), which records
// every call in a log beside itself and reports on the message loop as the runtime does. Each
// test gets a folder of its own, standing for the executable's folder, with the fake library
// and its settings in it. Message boxes are noted in that log and closed from a thread timer,
// which their own modal loop runs; the debug output is read from the exception the system
// raises for each line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows/Windows.h"

#include "platform/text/Utf.h"
#include "platform/webview2/RuntimeLocation.h"
#include "platform/webview2/WebView2Loader.h"
#include "platform/webview2/WebView2Lockdown.h"
#include "platform/webview2/WebView2WindowParent.h"
#include "platform/win32/Win32Application.h"
#include "platform/win32/Win32Form.h"
#include "tests/platform/webview2/FakeRuntimeInstall.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificate.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

// The running test program's own full path, from the module handle nullptr; its folder locates the
// fake libraries, and its file name keys the per-program policy value.
fs::path ProgramFile() {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return program;
}
fs::path ProgramFolder() {
    return ProgramFile().parent_path();
}

// The fake libraries, built beside the test programs' folder.
fs::path FakeLoaderLibrary() {
    // One folder up from the program's folder, then into tests/fake-webview2, so the test programs
    // and the fake loader build must share a parent folder.
    return ProgramFolder().parent_path() / "tests" / "fake-webview2" / "WebView2Loader.dll";
}
// The fake runtime's client library. Lay copies it into a runtime folder when a test needs the
// runtime found without WebView2Loader.dll beside the program.
fs::path FakeRuntimeLibrary() {
    return ProgramFolder().parent_path() / "tests" / "fake-webview2-runtime" /
           "EmbeddedBrowserWebView.dll";
}

// How often `part` occurs in `text`.
size_t Occurrences(const std::string& text, const std::string& part) {
    // Counts overlapping matches, because the search resumes one character after each hit: "aa"
    // occurs three times in "aaaa", at 0, 1 and 2.
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The portal origin the loader is set up with, and the certificate pinned for it.
constexpr char16_t kPortalHost[] = u"portal.example.com:8443";
// The same host and port as kPortalHost. A certificate reported for this address is checked
// against the pinned host, unless a case names another address.
const std::string kPortalLink = "https://portal.example.com:8443/Login/ClientNew?q=1";

// The log that message boxes are noted in, while a BoxCloser exists.
fs::path* boxLog = nullptr;

// Notes and closes every message box of this thread that is on screen.
BOOL CALLBACK CloseMessageBox(HWND window, LPARAM) {
    // Sixteen characters hold "#32770" with room to spare. A longer class name comes back cut
    // short, but it still cannot equal that name.
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    // "#32770" is the system's dialog class, which message boxes use. The visibility test skips a
    // box that EndDialog already hid on an earlier tick but that has not yet been destroyed.
    if (std::wstring(className) == L"#32770" && IsWindowVisible(window)) {
        // The text of a message box is the static control with id 0xFFFF.
        wchar_t text[1024] = {};
        // Text beyond 1023 characters is cut off. That is enough for the single-line box texts the
        // tests look for.
        GetWindowTextW(GetDlgItem(window, 0xFFFF), text, 1024);
        // Each note reopens the fake's own log for appending, so "box" lines fall in order between
        // the fake's lines. Binary mode keeps the bare "\n" that Logged and the box search expect.
        std::ofstream(*boxLog, std::ios::app | std::ios::binary)
            << "box " << Utf16ToUtf8(reinterpret_cast<const char16_t*>(text)) << "\n";
        EndDialog(window, IDOK); // hidden at once: noted once
    }
    // TRUE keeps the enumeration going, so every box on screen is handled in one tick.
    return TRUE;
}

// The timer has no window. Any message loop of this thread that dispatches WM_TIMER calls it,
// including a message box's own modal loop, so a box opened inside ShowMessage is still closed.
void CALLBACK CloseMessageBoxes(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), CloseMessageBox, 0);
}

// Only one BoxCloser may live at a time, because it publishes its log through the single global
// pointer. Its 50 ms timer belongs to the creating thread.
struct BoxCloser {
    explicit BoxCloser(fs::path log) : log_(std::move(log)) {
        // The pointer is set before the timer starts, so the first tick already has a log to write
        // to.
        boxLog = &log_;
        // With a null window, SetTimer picks the id itself and returns it. KillTimer needs that id
        // later.
        timer_ = SetTimer(nullptr, 0, 50, CloseMessageBoxes);
    }
    ~BoxCloser() {
        // The timer goes before the pointer is cleared, so no tick can run against a null log.
        KillTimer(nullptr, timer_);
        boxLog = nullptr;
    }
    fs::path log_;
    UINT_PTR timer_ = 0;
};

// Each line written to the debug output while a DebugOutput exists.
std::vector<std::string>* debugLines = nullptr;

// OutputDebugStringA raises DBG_PRINTEXCEPTION_C. Its second parameter is the address of the ANSI
// text, which still ends in the newline the writer gave it, so the stored lines keep their "\n".
LONG CALLBACK NoteDebugOutput(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    if (debugLines && record.ExceptionCode == DBG_PRINTEXCEPTION_C && record.NumberParameters >= 2)
        debugLines->push_back(reinterpret_cast<const char*>(record.ExceptionInformation[1]));
    // The search continues, so the system's own handling of the debug-output exception goes on as
    // usual.
    return EXCEPTION_CONTINUE_SEARCH;
}

struct DebugOutput {
    // The first argument of 1 puts the handler at the front of the vectored list. The handler is
    // added before debugLines is set, and it ignores everything until then.
    DebugOutput() : handler_(AddVectoredExceptionHandler(1, NoteDebugOutput)) {
        debugLines = &lines;
    }
    ~DebugOutput() {
        // The pointer is cleared before the handler is removed, so a line raised in between is
        // ignored rather than written to a vector that is being destroyed.
        debugLines = nullptr;
        RemoveVectoredExceptionHandler(handler_);
    }
    std::vector<std::string> lines;
    void* handler_;
};

// Each test starts from a new folder of its own, standing for the executable's folder. application
// is declared first, so it is destroyed last, after loader and then dir.
class WebView2Backend : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }

    // A new executable's folder with the fake library in it, and no loader yet.
    void Fresh() {
        // The previous loader is dropped before its folder is replaced, so a loader never outlives
        // the folder it was made for.
        loader.reset();
        dir = std::make_unique<TempDir>();
        // copy_file fails if the target exists. The TempDir is new, so the target cannot exist
        // yet.
        fs::copy_file(FakeLoaderLibrary(), Dir() / "WebView2Loader.dll");
        // With no settings, the ini file holds only its section header.
        Configure("");
    }
    const fs::path& Dir() const { return dir->Path(); }

    void Configure(const std::string& settings) {
        // Each call replaces the whole file, so any earlier setting not repeated in `settings` is
        // dropped.
        WriteFile(Dir() / "fake-webview2.ini", "[fake]\r\n" + settings);
    }
    // Read anew on each call, so polling predicates see lines the fake adds while the message loop
    // runs.
    std::string Log() const { return ReadFile(Dir() / "fake-webview2.log"); }
    bool Logged(const std::string& line) const {
        // Newlines on both sides make only a whole line match. "put_Bounds 0 0 640 480" matches
        // that exact line, not "put_Bounds 0 0 640 4800". The leading "\n" lets the first line
        // match too.
        return ("\n" + Log()).find("\n" + line + "\n") != std::string::npos;
    }
    // Unlike Logged, this counts substrings, overlapping ones included, anywhere in the log.
    // Callers add spaces or newlines to the part when they need a sharper match.
    size_t Count(const std::string& part) const {
        const std::string log = Log();
        size_t count = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1))
            ++count;
        return count;
    }

    // Runs the message loop until `done` holds; false when it never does (a generous wait,
    // not a time limit on the code under test).
    bool RunUntil(const std::function<bool()>& done) {
        // The deadline is checked only between polls. A `done` that becomes true just before the
        // deadline still counts.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // All loader and browser callbacks in these tests arrive through this pump. Sleep(5)
            // keeps the poll from spinning.
            application.ProcessMessages();
            Sleep(5);
        }
        return true;
    }
    // Lets the message loop run for a while, for things that must not happen.
    void RunFor(int ms) {
        // No early exit: this always pumps for the full time, so anything that should not happen
        // gets its chance to show up.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            application.ProcessMessages();
            Sleep(5);
        }
    }

    // Every start shares the same profile folder, portal origin, sign-in page and pinned host.
    // Only the certificate file, lockdown and network settings vary per test.
    void StartLoader(const fs::path& certificate = {}, const BrowserLockdown& lockdown = {},
                     const NetworkSettings& network = {}) {
        // The loader gets the test's folder as the executable's folder, so it looks for
        // WebView2Loader.dll there and not beside the test program.
        loader = std::make_unique<WebView2Loader>(application, Dir());
        BrowserStart start;
        start.ProfileFolder = Dir() / "CustomCache";
        start.PortalOrigin = u"https://" + std::u16string(kPortalHost);
        start.SignInPage = start.PortalOrigin + u"/Login/ClientNew";
        start.PinnedCertificate = certificate;
        start.PinnedHost = kPortalHost;
        start.Lockdown = lockdown;
        start.Network = network;
        // Start only begins initialization. Success or failure arrives later through the message
        // loop, which is why callers poll with RunUntil.
        loader->Start(start);
    }
    std::u16string LoaderError() {
        // EXPECT and not ASSERT, because gtest's ASSERT cannot be used in a function that returns
        // a value. The message is returned even if the wait failed.
        EXPECT_TRUE(RunUntil([&] { return loader->InitializationError(); })) << Log();
        EXPECT_FALSE(loader->Initialized());
        return loader->ErrorMessage();
    }

    // A shown form with the window parent and a browser, handled as the portal window does.
    struct Window {
        // The form, parent and browser are separate objects. The browser's handlers reach the
        // parent and read its own title through the raw Window pointer.
        std::unique_ptr<Form> form;
        std::unique_ptr<WebViewWindowParent> parent;
        std::unique_ptr<WebViewBrowser> browser;
        // Counts OnAfterCreated calls. Tests check that it stays 1, including after the browser is
        // replaced behind the scenes.
        int created = 0;
        std::vector<std::u16string> errors; // failed creations
        std::vector<std::u16string> ended;  // ends for good of a browser that existed
        std::vector<std::u16string> titles;
        // The form comes from Win32Application::CreateForm, which is why the cast to Win32Form is
        // made without a check.
        HWND Handle() const { return static_cast<Win32Form&>(*form).Handle(); }
    };
    std::unique_ptr<Window> OpenWindow() {
        auto window = std::make_unique<Window>();
        FormSettings settings;
        settings.Caption = u"Kolve Q7RN";
        settings.ClientWidth = 640;
        settings.ClientHeight = 480;
        window->form = application.CreateForm(settings);
        // The parent and browser are only made here. The browser is not created until
        // CreateBrowser is called with this parent.
        window->parent = loader->CreateWindowParent(*window->form);
        window->browser = loader->CreateBrowser();
        window->browser->DefaultURL = u"about:blank";
        // The handlers capture the raw Window address. The object sits on the heap under the
        // unique_ptr, so the address stays valid after the pointer is returned. The handlers live
        // inside the Window, so they never outlive it.
        Window* w = window.get();
        window->browser->OnAfterCreated = [w] {
            ++w->created;
            // As the portal window does: once created, the browser is sized to the parent and
            // given focus. Test 420 looks for the resulting put_Bounds and MoveFocus lines.
            w->parent->UpdateSize();
            w->parent->SetFocus();
        };
        window->browser->OnDocumentTitleChanged = [w] {
            // The title is read at the moment of the event, so titles records each title in the
            // order it arrived.
            w->titles.push_back(w->browser->DocumentTitle());
        };
        window->browser->OnInitializationError = [w](int64_t, const std::u16string& message) {
            w->errors.push_back(message);
        };
        window->browser->OnBrowserEnded = [w](int64_t, const std::u16string& message) {
            w->ended.push_back(message);
        };
        // Shown before any creation. Test 420 checks that the browser's bounds equal the visible
        // form's client area.
        window->form->Show();
        return window;
    }
    std::unique_ptr<Window> BrowserReady(const fs::path& certificate = {},
                                         const BrowserLockdown& lockdown = {}) {
        // The certificate and lockdown pass through. The network settings are always the default.
        StartLoader(certificate, lockdown);
        EXPECT_TRUE(RunUntil([&] { return loader->Initialized(); })) << Log();
        auto window = OpenWindow();
        // The result is checked but the code goes on. If creation failed, the wait below fails too
        // and prints the log.
        EXPECT_TRUE(window->browser->CreateBrowser(*window->parent));
        EXPECT_TRUE(RunUntil([&] { return window->created == 1; })) << Log();
        return window;
    }

    // The title passed here is what application.Title() returns. Test 657 uses it as the caption
    // of its message boxes.
    Win32Application application{u"Kolve B2B v3"};
    std::unique_ptr<TempDir> dir;
    std::unique_ptr<WebView2Loader> loader;
};

TEST_F(WebView2Backend, TheEnvironmentGetsCustomCacheAndArrivesThroughTheMessageLoop) {
    // Neither state may be set synchronously: the environment must arrive through the message
    // loop.
    StartLoader();
    EXPECT_FALSE(loader->Initialized()) << "never inside the start";
    EXPECT_FALSE(loader->InitializationError());
    ASSERT_TRUE(RunUntil([&] { return loader->Initialized(); })) << Log();
    EXPECT_FALSE(loader->InitializationError());
    const std::string userData = Utf16ToUtf8((Dir() / "CustomCache").u16string());
    // browserFolder=(none) because the loader library beside the program picks the runtime itself.
    // options=(none) because no network settings were given.
    EXPECT_TRUE(Logged("CreateCoreWebView2EnvironmentWithOptions browserFolder=(none) "
                       "userDataFolder=" +
                       userData + " options=(none)"))
        << Log();
    // The profile folder exists once initialization succeeded, even though Fresh never made it.
    EXPECT_TRUE(fs::is_directory(Dir() / "CustomCache"));
    // The fake logs "WRONG THREAD" for a call made off the thread it expects. None may appear.
    EXPECT_EQ(Count("WRONG THREAD"), 0u) << Log();
}

TEST_F(WebView2Backend, AForcedProxyReachesTheRuntimeAsSwitchesInTheEnvironmentsOptions) {
    // Three forced proxies: a server with a bypass list, a SOCKS server without one, and a PAC
    // address with a query string, which must reach the switch unchanged.
    NetworkSettings server;
    server.ProxyServer = u"http://proxy.corp.example:3128";
    server.ProxyBypassList = {u"intranet.example.com", u"*.corp.example", u"10.0.0.0/8"};
    NetworkSettings socks;
    socks.ProxyServer = u"socks5://127.0.0.1:1080";
    NetworkSettings pac;
    pac.ProxyPacUrl = u"http://wpad.corp.example/proxy.pac?site=ist&x=1";
    const struct {
        const char* name;
        NetworkSettings network;
        const char* arguments; // nullptr: no options object at all
    } cases[] = {
        {"the system's", {}, nullptr},
        {"a server and its bypass list", server,
         "--proxy-server=http://proxy.corp.example:3128 "
         "--proxy-bypass-list=intranet.example.com;*.corp.example;10.0.0.0/8"},
        {"a SOCKS server without a bypass list", socks, "--proxy-server=socks5://127.0.0.1:1080"},
        {"a PAC file", pac, "--proxy-pac-url=http://wpad.corp.example/proxy.pac?site=ist&x=1"},
    };
    // Each case runs twice: once through the loader library beside the program, once through the
    // runtime's client library found by the override variable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Through WebView2Loader.dll beside the program, then through the runtime's own client
        // library, which the program finds itself.
        for (const bool loaderLibrary : {true, false}) {
            // Fresh starts each pass in a new folder, so one pass's log cannot satisfy the next
            // pass's search.
            Fresh();
            // Made inside the pass, so the override variable set below is gone again before the
            // next pass starts.
            FakeRuntimeInstall install;
            fs::path logFolder = Dir();
            if (!loaderLibrary) {
                fs::remove(Dir() / "WebView2Loader.dll");
                // Lay returns the folder the client library lies in, and the fake writes its log
                // beside itself, so the log is read from there on this pass.
                logFolder = FakeRuntimeInstall::Lay(Dir() / "Fixed", FakeRuntimeLibrary());
                // The variable names the runtime folder "Fixed", not the library folder Lay
                // returned.
                install.Variable((Dir() / "Fixed").wstring());
            }
            StartLoader({}, {}, c.network);
            ASSERT_TRUE(RunUntil([&] { return loader->Initialized(); }))
                << ReadFile(logFolder / "fake-webview2.log");
            const std::string log = ReadFile(logFolder / "fake-webview2.log");
            if (!c.arguments) {
                // With no proxy, no options object is made. There must be no options line at all:
                // "options " with its trailing space cannot match " options=(none)".
                EXPECT_NE(log.find(" options=(none)\n"), std::string::npos) << log;
                EXPECT_EQ(log.find("options "), std::string::npos) << log;
                continue;
            }
            EXPECT_NE(log.find(" options=given\n"), std::string::npos) << log;
            EXPECT_NE(log.find("\noptions AdditionalBrowserArguments=" + std::string(c.arguments) +
                               " Language= TargetCompatibleBrowserVersion=101.0.1210.39 "
                               "AllowSingleSignOnUsingOSPrimaryAccount=0\n"),
                      std::string::npos)
                << log;
            // The loader goes at the end of each pass. On the no-proxy pass the continue skips
            // this, and the next Fresh releases it instead.
            loader.reset();
        }
    }
}

TEST_F(WebView2Backend, EachFailureOfTheStartIsAnInitializationErrorSayingWhatToDo) {
    // A library of the build that does not export the loader's function.
    const fs::path otherLibrary = ProgramFolder() / "Rijndael.dll";
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char16_t* says;
        // Only the last case gives a certificate path to StartLoader.
        bool pinsCertificate = false; // portal.ini names a TrustedCertificate
    } cases[] = {
        {"no loader library and no runtime installed",
         [&] { fs::remove(Dir() / "WebView2Loader.dll"); },
         u"Bu bilgisayarda Microsoft Edge WebView2 çalışma zamanı bulunamadı. Microsoft Edge "
         u"WebView2 Runtime'ı (Evergreen) Microsoft'un sitesinden "
         u"(https://developer.microsoft.com/microsoft-edge/webview2/) indirip kurun."},
        {"another library of that name",
         [&] {
             // overwrite_existing is needed, because Fresh already put the fake loader at that
             // name.
             fs::copy_file(otherLibrary, Dir() / "WebView2Loader.dll",
                           fs::copy_options::overwrite_existing);
         },
         u"WebView2Loader.dll bir WebView2 yükleyicisi değil"},
        {"no runtime", [&] { Configure("Runtime=missing\r\n"); },
         u"Microsoft Edge WebView2 çalışma zamanı bulunamadı. Microsoft Edge WebView2 "
         u"Runtime'ı (Evergreen)"},
        {"environment failed", [&] { Configure("Environment=fail\r\n"); },
         u"tarayıcı ortamı oluşturulamadı (hata 0x80004005)"},
        {"profile folder unusable", [&] { WriteFile(Dir() / "CustomCache", "in the way"); },
         u"oluşturulamıyor ya da yazılamıyor"},
        {"pinned certificate unreadable",
         [&] { WriteFile(Dir() / "pinned.pem", "not a certificate"); },
         u"TrustedCertificate dosyası", true},
    };
    // Lives for the whole loop and leaves no runtime recorded. Without it, the first case might
    // find a runtime installed in the prefix and not fail.
    const FakeRuntimeInstall noRuntime;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Arranged after Fresh and before the start, so each failure meets a folder that is
        // otherwise set up normally.
        c.arrange();
        StartLoader(c.pinsCertificate ? Dir() / "pinned.pem" : fs::path());
        // The error, like success, may only come through the message loop.
        EXPECT_FALSE(loader->InitializationError()) << "never inside the start";
        const std::u16string error = LoaderError();
        EXPECT_NE(error.find(c.says), std::u16string::npos) << Utf16ToUtf8(error);
        auto window = OpenWindow();
        // After a failed start, a browser can never be created, and no controller is ever asked of
        // the runtime, even after 200 ms of messages.
        EXPECT_FALSE(window->browser->CreateBrowser(*window->parent));
        RunFor(200);
        EXPECT_EQ(Count("CreateCoreWebView2Controller"), 0u) << Log();
    }
}

TEST_F(WebView2Backend, TheBrowserIsCreatedOnceVisibleFillingTheWindowFocusedAndConnectsAhead) {
    StartLoader();
    auto early = OpenWindow();
    // A browser requested before the environment exists is refused at once, not queued.
    EXPECT_FALSE(early->browser->CreateBrowser(*early->parent)) << "the loader is not ready";
    ASSERT_TRUE(RunUntil([&] { return loader->Initialized(); })) << Log();

    auto window = OpenWindow();
    // Before creation, Navigate refuses, the title is empty, and the position notice has nothing
    // to reach. The counts below confirm that this notice was never passed on later.
    EXPECT_FALSE(window->browser->Navigate(u"https://portal.example.com/")) << "no browser yet";
    EXPECT_EQ(window->browser->DocumentTitle(), u"");
    window->browser->NotifyParentWindowPositionChanged(); // nothing to pass it to yet
    EXPECT_TRUE(window->browser->CreateBrowser(*window->parent));
    // A second call while the first creation is pending is refused as well.
    EXPECT_FALSE(window->browser->CreateBrowser(*window->parent)) << "a second creation";
    EXPECT_EQ(window->created, 0) << "never inside CreateBrowser";
    ASSERT_TRUE(RunUntil([&] { return window->created == 1; })) << Log();
    // After creation, further calls are still refused. The 300 ms wait below confirms that no
    // second controller call follows.
    EXPECT_FALSE(window->browser->CreateBrowser(*window->parent)) << "the browser exists";
    RunFor(300);
    EXPECT_EQ(window->created, 1);
    EXPECT_EQ(Count("CreateCoreWebView2Controller"), 1u) << Log();
    EXPECT_EQ(Count("NotifyParentWindowPositionChanged"), 0u) << Log();

    RECT client;
    GetClientRect(window->Handle(), &client);
    EXPECT_TRUE(Logged("put_IsVisible 1")) << Log();
    // The browser fills the client area from the origin: a 640x480 client area gives "put_Bounds 0
    // 0 640 480".
    EXPECT_TRUE(Logged("put_Bounds 0 0 " + std::to_string(client.right) + " " +
                       std::to_string(client.bottom)))
        << Log();
    EXPECT_TRUE(Logged("MoveFocus 0")) << Log();
    // The blank start page, with the hint to connect to the portal.
    EXPECT_TRUE(Logged("NavigateToString <link rel=\"preconnect\" "
                       "href=\"https://portal.example.com:8443/\">"))
        << Log();

    // The window grows: the browser follows.
    ShowWindow(window->Handle(), SW_MAXIMIZE);
    // The client rect is read again after maximizing. Resizing reaches the browser only through
    // messages, hence the wait.
    GetClientRect(window->Handle(), &client);
    EXPECT_TRUE(RunUntil([&] {
        return Logged("put_Bounds 0 0 " + std::to_string(client.right) + " " +
                      std::to_string(client.bottom));
    })) << Log();

    // Now that a controller exists, the same call is passed on.
    window->browser->NotifyParentWindowPositionChanged();
    EXPECT_TRUE(Logged("NotifyParentWindowPositionChanged")) << Log();

    EXPECT_TRUE(window->browser->Navigate(u"https://portal.example.com/Login/ClientNew?q=a%2Bb"));
    // The first title comes from the blank start page, so this navigation's title is the second.
    // The fake reports the URL as the title when no Title setting is given.
    ASSERT_TRUE(RunUntil([&] { return window->titles.size() == 2; })) << Log();
    EXPECT_EQ(window->titles[1], u"https://portal.example.com/Login/ClientNew?q=a%2Bb");
    EXPECT_EQ(Count("WRONG THREAD"), 0u) << Log();

    // Destroying the Window closes the controller.
    window.reset();
    EXPECT_TRUE(Logged("Close")) << Log();
}

TEST_F(WebView2Backend, AFailedCreationIsReportedInTurkishAndNotRetried) {
    // The fake fails the controller creation. The environment itself still succeeds.
    Configure("Controller=fail\r\n");
    StartLoader();
    ASSERT_TRUE(RunUntil([&] { return loader->Initialized(); })) << Log();
    auto window = OpenWindow();
    EXPECT_TRUE(window->browser->CreateBrowser(*window->parent));
    // The failure is reported through OnInitializationError, and only after CreateBrowser has
    // returned true.
    ASSERT_TRUE(RunUntil([&] { return !window->errors.empty(); })) << Log();
    EXPECT_NE(
        window->errors[0].find(u"WebView2 tarayıcısı bu pencerede açılamadı (hata 0x80070005)"),
        std::u16string::npos)
        << Utf16ToUtf8(window->errors[0]);
    // After a failed creation, both creation and navigation refuse. The counts after 300 ms show
    // that no retry happened.
    EXPECT_FALSE(window->browser->CreateBrowser(*window->parent));
    EXPECT_FALSE(window->browser->Navigate(u"about:blank"));
    RunFor(300);
    EXPECT_EQ(window->created, 0);
    EXPECT_EQ(window->errors.size(), 1u);
    EXPECT_EQ(Count("CreateCoreWebView2Controller"), 1u) << Log();
}

TEST_F(WebView2Backend, ACrashedPageShowsTheRecoveryPageAndIsLoadedAgain) {
    // The fake setting this test uses for a page that crashes. Title gives the fake's page title,
    // which the recovery page's title is built from.
    Configure("FailAfterNavigate=1\r\nTitle=Portal\r\n");
    auto window = BrowserReady();
    const std::string link = "https://portal.example.com/Login/ClientNew?q=1";
    window->browser->Navigate(Utf8ToUtf16(link));
    // The recovery page's title carries a suffix that marks it as one that reloads the page.
    ASSERT_TRUE(RunUntil([&] {
        return !window->titles.empty() &&
               window->titles.back() == u"Portal durdu - yeniden yükleniyor";
    })) << Log();
    // The recovery page names the page that stopped.
    const std::string log = Log();
    // The recovery page is sent with NavigateToString. Only its own line, up to the next newline,
    // is searched for the link.
    const size_t page = log.find("NavigateToString <!DOCTYPE html>");
    ASSERT_NE(page, std::string::npos) << log;
    EXPECT_NE(log.substr(page, log.find('\n', page) - page).find(link), std::string::npos) << log;
    // A few seconds later the page that stopped is loaded again.
    ASSERT_TRUE(RunUntil([&] { return Count("Navigate " + link + " ") == 2; })) << Log();
}

TEST_F(WebView2Backend, AHungPageShowsTheRecoveryPageWithoutReloadingItself) {
    // The setting this test uses for a hung page. Its recovery title has no reload suffix.
    Configure("FailAfterNavigate=2\r\nTitle=Portal\r\n");
    auto window = BrowserReady();
    const std::string link = "https://portal.example.com/rapor";
    window->browser->Navigate(Utf8ToUtf16(link));
    ASSERT_TRUE(RunUntil([&] {
        return !window->titles.empty() && window->titles.back() == u"Portal durdu";
    })) << Log();
    // 4.5 s is longer than the 3.5 s that test 625 calls longer than the recovery page's wait
    // before reloading. A single navigation means there was no reload.
    RunFor(4500);
    EXPECT_EQ(Count("Navigate " + link + " "), 1u) << Log();
}

TEST_F(WebView2Backend, OnlyThePinnedCertificateWhileValidOnThePortalsHostAndPortIsAccepted) {
    using std::chrono::days;
    // Variants of one current certificate. The expired one starts 400 days earlier and ends where
    // the current one begins. The not-yet-valid one starts two days later. otherBytes keeps every
    // field but the serial.
    const auto right = CurrentCertificateFor("portal.example.com");
    auto expired = right;
    expired.notBefore -= days(400);
    expired.notAfter = right.notBefore;
    auto notYetValid = right;
    notYetValid.notBefore += days(2);
    auto namesAnother = CurrentCertificateFor("other.example.com");
    auto otherBytes = right;
    otherBytes.serial = 2;
    const struct {
        const char* name;
        TestCertificate pinned;
        TestCertificate presented;
        // An empty address makes the fake report the certificate for the navigated portal address.
        std::string reportedFor; // the request's address; the navigated one when empty
        bool accepted;
    } cases[] = {
        {"the right one", right, right, "", true},
        {"expired", expired, expired, "", false},
        {"not yet valid", notYetValid, notYetValid, "", false},
        {"issued for another host name", namesAnother, namesAnother, "", false},
        {"on another port of the portal host", right, right, "https://portal.example.com:9443/",
         false},
        {"on another host", right, right, "https://evil.example.net:8443/", false},
        {"other bytes", right, otherBytes, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The pinned file goes to the loader and the presented file to the fake. They differ only
        // in the last case.
        WriteFile(Dir() / "pinned.pem", TestCertificatePem(c.pinned));
        WriteFile(Dir() / "presented.pem", TestCertificatePem(c.presented));
        // Both settings are written each time. An empty CertificateUri leaves the report on the
        // navigated address.
        Configure("Certificate=presented.pem\r\nCertificateUri=" + c.reportedFor + "\r\n");
        auto window = BrowserReady(Dir() / "pinned.pem");
        window->browser->Navigate(Utf8ToUtf16(kPortalLink));
        // Waits for either verdict, then compares. The fake logs "put_Action 0" exactly when the
        // certificate was accepted.
        ASSERT_TRUE(RunUntil([&] {
            return Logged("certificate accepted") || Logged("certificate refused");
        })) << Log();
        EXPECT_EQ(Logged("certificate accepted"), c.accepted) << Log();
        EXPECT_EQ(Logged("put_Action 0"), c.accepted) << Log();
    }
}

TEST_F(WebView2Backend, AnAcceptanceIsNotKeptForAnotherPortOfThePortalHost) {
    // The runtime would let the same certificate through on every port of the host once it
    // was allowed; the browser has it forget that, so the other port is asked about again.
    WriteFile(Dir() / "pinned.pem",
              TestCertificatePem(CurrentCertificateFor("portal.example.com")));
    // The same bytes as the pinned file, so the portal's own port is accepted.
    fs::copy_file(Dir() / "pinned.pem", Dir() / "presented.pem");
    Configure("Certificate=presented.pem\r\nTitle=Portal\r\n");
    auto window = BrowserReady(Dir() / "pinned.pem");
    window->browser->Navigate(Utf8ToUtf16(kPortalLink));
    // Waits until the fake logs that clearing the runtime's remembered certificate decisions has
    // completed. Only then is the other port tried.
    ASSERT_TRUE(RunUntil([&] { return Logged("cleared handler returned"); })) << Log();
    EXPECT_TRUE(Logged("certificate accepted")) << Log();

    window->browser->Navigate(u"https://portal.example.com:9443/");
    ASSERT_TRUE(RunUntil([&] { return Logged("certificate refused"); })) << Log();
    // The other port must be asked about again, not let through on the strength of the earlier
    // acceptance.
    EXPECT_EQ(Count("certificate let through as allowed before"), 0u) << Log();
    // A refused certificate leaves the runtime's own error page on screen, with the fake's title
    // for it.
    EXPECT_EQ(window->titles.back(), u"Güvenli bağlantı kurulamadı (çalışma zamanının sayfası)");
    // The portal's own port is accepted again when asked again.
    window->browser->Navigate(Utf8ToUtf16(kPortalLink));
    // A second acceptance proves the portal's port is checked afresh too, and the page loads with
    // the fake's title.
    ASSERT_TRUE(RunUntil([&] { return Count("certificate accepted") == 2; })) << Log();
    EXPECT_EQ(window->titles.back(), u"Portal");
    EXPECT_EQ(Count("WRONG THREAD"), 0u) << Log();
}

TEST_F(WebView2Backend, WhenTheBrowserProcessEndsANewBrowserInTheSameWindowShowsTheRecoveryPage) {
    // The fake setting this test uses for the browser process ending. It applies to every browser
    // the fake makes, including the replacement.
    Configure("FailAfterNavigate=0\r\nTitle=Portal\r\n");
    auto window = BrowserReady();
    // The form's first child window is the window parent. It is formatted with %p as the fake logs
    // it, and 32 bytes hold any pointer text.
    char parent[32];
    std::snprintf(parent, sizeof parent, "%p",
                  static_cast<void*>(GetWindow(window->Handle(), GW_CHILD)));
    const std::string link = "https://portal.example.com/Login/ClientNew?q=1";
    EXPECT_TRUE(window->browser->Navigate(Utf8ToUtf16(link)));
    ASSERT_TRUE(RunUntil([&] {
        return !window->titles.empty() &&
               window->titles.back() == u"Portal durdu - yeniden yükleniyor";
    })) << Log();
    // The closed browser is let go of; a new environment makes a new one on the same window.
    const std::string log = Log();
    const size_t exited = log.find("ProcessFailed 0");
    ASSERT_NE(exited, std::string::npos) << log;
    // After the fake reports the process failure, the old controller is closed before anything
    // else happens to it.
    EXPECT_NE(log.find("\nClose\n", exited), std::string::npos) << log;
    // Two environments and two controllers on the same parent window: the ended browser is
    // replaced in place.
    EXPECT_EQ(Count("CreateCoreWebView2EnvironmentWithOptions"), 2u) << log;
    EXPECT_EQ(Count(std::string("CreateCoreWebView2Controller shown=1 parent=") + parent + "\n"),
              2u)
        << log;
    // The ending stays internal: the log must not hold this line of the browser's end.
    EXPECT_EQ(Count("the environment has ended"), 0u) << log;
    RECT client;
    GetClientRect(window->Handle(), &client);
    // Each browser, the first and the replacement, was sized to the full client area once.
    EXPECT_EQ(Count("put_Bounds 0 0 " + std::to_string(client.right) + " " +
                    std::to_string(client.bottom) + "\n"),
              2u)
        << log;
    // The recovery page of the new browser names the page that was open.
    const size_t page = log.find("NavigateToString <!DOCTYPE html>", exited);
    ASSERT_NE(page, std::string::npos) << log;
    EXPECT_NE(log.substr(page, log.find('\n', page) - page).find(link), std::string::npos) << log;
    // The replacement does not call OnAfterCreated again, and it raises neither an error nor an
    // end.
    EXPECT_EQ(window->created, 1) << "the window's own start is not repeated";
    EXPECT_TRUE(window->errors.empty());
    EXPECT_TRUE(window->ended.empty());
    EXPECT_EQ(Count("WRONG THREAD"), 0u) << log;
}

// Two ways recovery runs out: the process keeps ending, or no new environment can be made. The
// last field is the total number of environment requests the fake sees.
TEST_F(WebView2Backend, ABrowserProcessThatCannotBeStartedAgainIsReportedAsTheBrowsersEnd) {
    const struct {
        const char* name;
        const char* afterStart; // the fake's settings once the first browser exists
        const char16_t* says;
        size_t environments; // asked for in all
    } cases[] = {
        {"it keeps ending", "FailAfterNavigate=0\r\n",
         u"tarayıcı işlemi kısa sürede birkaç kez kapandı", 4},
        {"no new environment", "FailAfterNavigate=0\r\nEnvironment=fail\r\n",
         u"tarayıcı ortamı oluşturulamadı (hata 0x80004005)", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The first browser is made under the default settings. The failing settings below only
        // apply after it exists.
        auto window = BrowserReady();
        Configure(c.afterStart);
        window->browser->Navigate(u"https://portal.example.com/rapor");
        // The end arrives once, as OnBrowserEnded, with a message saying why. The wait of 3.5 s
        // shows that no second report follows.
        ASSERT_TRUE(RunUntil([&] { return !window->ended.empty(); })) << Log();
        EXPECT_NE(window->ended[0].find(c.says), std::u16string::npos)
            << Utf16ToUtf8(window->ended[0]);
        RunFor(3500); // longer than the recovery page waits before it reloads
        EXPECT_EQ(window->ended.size(), 1u);
        EXPECT_TRUE(window->errors.empty()) << "not a failed creation";
        EXPECT_FALSE(window->browser->Navigate(u"https://portal.example.com/"))
            << "an ended browser loads nothing more";
        // The first case makes four environments in all and the second makes two. Recovery stops
        // asking after that.
        EXPECT_EQ(Count("CreateCoreWebView2EnvironmentWithOptions"), c.environments) << Log();
        // With no browser left, the title reads empty again.
        EXPECT_EQ(window->browser->DocumentTitle(), u"") << "no browser is left";
        EXPECT_EQ(Count("WRONG THREAD"), 0u) << Log();
    }
}

TEST_F(WebView2Backend, AnErrorInsideARuntimeCallbackIsShownOnlyAfterTheCallbackReturned) {
    const struct {
        const char* name;
        const char* settings;
        bool titleThrows; // the window's title handler throws once, after the browser exists
        const char* box;
        // In the last case creation fails, so the code never waits for creation or navigates.
        bool created = true; // the browser comes into being
    } cases[] = {
        {"an exception escaping the window's handler", "", true, "box Başlık okunamadı"},
        {"an exception inside the certificate check",
         "Certificate=presented.pem\r\nCertificateThrows=1\r\n", false, "box Sertifika okunamadı"},
        {"a controller creation failing late", "Controller=fail\r\n", false,
         "box Microsoft Edge WebView2 tarayıcısı bu pencerede açılamadı (hata 0x80070005)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The presented file differs from the pinned one only in its serial.
        auto pinned = CurrentCertificateFor("portal.example.com");
        WriteFile(Dir() / "pinned.pem", TestCertificatePem(pinned));
        pinned.serial = 2;
        WriteFile(Dir() / "presented.pem", TestCertificatePem(pinned));
        Configure(c.settings);
        // Box lines go into the fake's own log, so their order against the fake's "calling" and
        // "returned" lines can be checked.
        const BoxCloser boxes(Dir() / "fake-webview2.log");
        StartLoader(Dir() / "pinned.pem");
        ASSERT_TRUE(RunUntil([&] { return loader->Initialized(); })) << Log();
        auto window = OpenWindow();
        // As the portal window shows a failed creation.
        window->browser->OnInitializationError = [&](int64_t, const std::u16string& message) {
            application.ShowMessage(message, application.Title(), MessageIcon::None);
        };
        bool throwing = false;
        window->browser->OnDocumentTitleChanged = [&] {
            // std::exchange reads the flag and clears it together, so each arming throws at most
            // once.
            if (std::exchange(throwing, false))
                throw std::runtime_error("Başlık okunamadı");
        };
        ASSERT_TRUE(window->browser->CreateBrowser(*window->parent));
        // The thrower is armed only after the browser exists, and the title change from the
        // navigation fires it.
        if (c.created) {
            ASSERT_TRUE(RunUntil([&] { return window->created == 1; })) << Log();
            throwing = c.titleThrows;
            window->browser->Navigate(u"https://portal.example.com/Login/ClientNew?q=1");
        }
        ASSERT_TRUE(RunUntil([&] { return Log().find(c.box) != std::string::npos; })) << Log();
        // Every handler the runtime called had returned before the box opened.
        const std::string log = Log();
        // Everything up to the box line, keeping the newline that ends the line before it, so the
        // last " returned\n" before the box still counts.
        const std::string before = log.substr(0, log.find("\n" + std::string(c.box)) + 1);
        size_t calls = 0, returns = 0;
        // "calling " lines are the fake entering one of our handlers, and " returned\n" lines are
        // it coming back. Equal counts mean no handler was still running when the box opened.
        for (size_t at = before.find("calling "); at != std::string::npos;
             at = before.find("calling ", at + 1))
            ++calls;
        for (size_t at = before.find(" returned\n"); at != std::string::npos;
             at = before.find(" returned\n", at + 1))
            ++returns;
        EXPECT_GT(calls, 0u) << Log();
        EXPECT_EQ(calls, returns) << Log();
        // One box only: the error is shown once, not per callback or per timer tick.
        EXPECT_EQ(Count("box "), 1u) << Log();
    }
}

TEST_F(WebView2Backend, ARefusedCallIsLoggedAndARefusedNavigationIsReported) {
    const struct {
        const char* settings;
        const char16_t* url;
        // Each expected line keeps the "\n" that debug output lines carry.
        const char* logged; // nothing when no call is refused
    } cases[] = {
        {"", u"https://portal.example.com/", nullptr},
        {"Navigate=fail", u"https://portal.example.com/",
         "WebView2 Navigate failed (0x80004005)\n"},
        {"NavigateToString=fail", u"about:blank",
         "WebView2 NavigateToString failed (0x80004005)\n"},
        {"IsVisible=fail", u"https://portal.example.com/",
         "WebView2 put_IsVisible failed (0x80004005)\n"},
        {"Bounds=fail", u"https://portal.example.com/",
         "WebView2 put_Bounds failed (0x80004005)\n"},
        {"MoveFocus=fail", u"https://portal.example.com/",
         "WebView2 MoveFocus failed (0x80004005)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        Fresh();
        // Settings lines end in CRLF, as Configure's header does.
        Configure(std::string(c.settings) + "\r\n");
        // Made before BrowserReady, so failures during creation, such as put_Bounds or MoveFocus,
        // are captured too.
        const DebugOutput output;
        auto window = BrowserReady();
        // rfind at position 0 tests whether the settings start with "Navigate". Both the Navigate
        // and NavigateToString cases match, so Navigate is expected to return false in both.
        const bool refusesNavigation = std::string(c.settings).rfind("Navigate", 0) == 0;
        EXPECT_EQ(window->browser->Navigate(c.url), !refusesNavigation);
        // Only lines starting with "WebView2 " count. The set folds repeats, so the check is on
        // which failures were reported, not how often.
        std::set<std::string> failures;
        for (const auto& line : output.lines)
            if (line.rfind("WebView2 ", 0) == 0)
                failures.insert(line);
        EXPECT_EQ(failures, c.logged ? std::set<std::string>{c.logged} : std::set<std::string>{});
    }
}

TEST_F(WebView2Backend, AWindowWithoutItsBrowserShowsTheFormsColour) {
    // No loader library and no runtime recorded, so the start fails and the parent never gets a
    // browser.
    fs::remove(Dir() / "WebView2Loader.dll");
    const FakeRuntimeInstall noRuntime;
    StartLoader();
    LoaderError();
    auto window = OpenWindow();
    // The concrete parent type is needed to get at its window handle.
    const HWND parent = static_cast<WebView2WindowParent&>(*window->parent).Handle();
    // If the two colours matched, the check below could not tell the form's colour from the
    // default window background.
    ASSERT_NE(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOW));
    // The background it paints, into a bitmap of its own.
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(GetPixel(dc, 4, 4), GetSysColor(COLOR_BTNFACE));
    // The previous bitmap is selected back before the new one is deleted, and the DC is deleted
    // before the screen DC is released.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// Without WebView2Loader.dll beside the program, the runtime is found as Microsoft's loader finds
// it: the override variable, else the policy, else each channel's recorded version folder (stable
// first; per machine, then per user), the first that is usable.
// An update installs the new version beside the one in use and removes the old folder later:
// the runtime is found again and the browser made in the same window, without a box.
TEST_F(WebView2Backend, AfterAnUpdateTheRuntimeIsFoundAgainAndTheBrowserMadeInTheSameWindow) {
    const struct {
        const char* name;
        const char* oldAtStart; // the old version's fake settings from the start
        const char* oldAfter;   // ... once the update is there
        // When true, the update happens while the browser exists, and a navigation triggers the
        // failure. Otherwise the first creation happens after the update.
        bool browserFirst;      // the browser exists before the update
    } cases[] = {
        {"the browser process ended", "", "FailAfterNavigate=0\r\n", true},
        {"a creation in the old environment failed with its folder gone", "",
         "Controller=missing\r\n", false},
        {"a creation failed after the runtime told of a new version", "NewVersion=1\r\n",
         "Controller=fail\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        fs::remove(Dir() / "WebView2Loader.dll");
        FakeRuntimeInstall install;
        // make_preferred turns "/" into "\", so the recorded path has the separator form that
        // RuntimeDescription reports.
        const fs::path oldVersion = (Dir() / "Machine/120.0.2210.91").make_preferred();
        const fs::path newVersion = (Dir() / "Machine/121.0.2277.83").make_preferred();
        install.Install(FakeRuntimeInstall::Machine, oldVersion);
        const fs::path oldLibrary = FakeRuntimeInstall::Lay(oldVersion, FakeRuntimeLibrary());
        // The old version's settings from the start. Only the NewVersion case sets anything here.
        WriteFile(oldLibrary / "fake-webview2.ini", std::string("[fake]\r\n") + c.oldAtStart);
        // The lambdas reread the logs on every call, for polling and for failure messages.
        const auto oldLog = [&] { return ReadFile(oldLibrary / "fake-webview2.log"); };
        StartLoader();
        ASSERT_TRUE(RunUntil([&] { return loader->Initialized(); })) << oldLog();
        auto window = OpenWindow();
        if (c.browserFirst) {
            ASSERT_TRUE(window->browser->CreateBrowser(*window->parent));
            ASSERT_TRUE(RunUntil([&] { return window->created == 1; })) << oldLog();
        }
        // The runtime's new-version notice must have been handled in full before the update is
        // laid.
        if (std::string(c.oldAtStart).find("NewVersion") != std::string::npos) {
            ASSERT_TRUE(RunUntil([&] {
                return oldLog().find("new version handler returned") != std::string::npos;
            })) << oldLog();
        }

        // The update: the new version recorded and laid, the old one failing as when gone.
        install.Install(FakeRuntimeInstall::Machine, newVersion);
        const fs::path newLibrary = FakeRuntimeInstall::Lay(newVersion, FakeRuntimeLibrary());
        WriteFile(newLibrary / "fake-webview2.ini", "[fake]\r\nTitle=Portal\r\n");
        // The old version now behaves as if its folder were gone, by ending, by a missing
        // controller, or by a failing one.
        WriteFile(oldLibrary / "fake-webview2.ini", std::string("[fake]\r\n") + c.oldAfter);
        const auto newLog = [&] { return ReadFile(newLibrary / "fake-webview2.log"); };
        if (c.browserFirst)
            window->browser->Navigate(u"https://portal.example.com/rapor");
        else
            ASSERT_TRUE(window->browser->CreateBrowser(*window->parent));

        char parent[32];
        std::snprintf(parent, sizeof parent, "%p",
                      static_cast<void*>(GetWindow(window->Handle(), GW_CHILD)));
        // The new version's library creates the controller on the same parent window.
        ASSERT_TRUE(RunUntil([&] {
            return newLog().find(std::string("CreateCoreWebView2Controller shown=1 parent=") +
                                 parent + "\n") != std::string::npos;
        })) << oldLog()
            << "--- new version:\n"
            << newLog();
        ASSERT_TRUE(RunUntil([&] { return window->created == 1; })) << newLog();
        RunFor(300);
        // No error reached the window: the update was handled without a box.
        EXPECT_TRUE(window->errors.empty()) << Utf16ToUtf8(window->errors.front());
        EXPECT_EQ(window->created, 1);
        // The new environment comes through the runtime's own client library, found by the search.
        EXPECT_NE(
            newLog().find("CreateWebViewEnvironmentWithOptionsInternal checkRunningInstance=1 "
                          "runtimeKind=0"),
            std::string::npos)
            << newLog();
        // The loader now describes the runtime as the new version.
        EXPECT_NE(Utf16ToUtf8(loader->RuntimeDescription()).find("WebView2 121.0.2277.83: "),
                  std::string::npos)
            << Utf16ToUtf8(loader->RuntimeDescription());
        EXPECT_EQ(oldLog().find("WRONG THREAD"), std::string::npos) << oldLog();
        EXPECT_EQ(newLog().find("WRONG THREAD"), std::string::npos) << newLog();
    }
}

TEST_F(WebView2Backend, WithoutTheLoaderLibraryTheRuntimeIsFoundAsMicrosoftsLoaderFindsIt) {
    using I = FakeRuntimeInstall;
    // A version folder, named "<Place>/<version>" under the test's folder, or a channel's.
    struct Recorded {
        I::Place place;
        const char* folder;
        I::Channel channel = I::Stable;
        // When false, the recorded version folder stays empty.
        bool laid = true;              // the version folder holds a client library
        bool library = true;           // ... the fake one; else a library without its function
        const char* fakeSettings = ""; // the fake's settings beside it
        bool clientsOnly = false;      // only the Clients key's "pv" and "location"
    };
    const struct {
        const char* name;
        std::vector<Recorded> recorded;
        const char* variable = nullptr; // names a runtime folder, relative to the program's
        const char* policy = nullptr;   // ... by policy, per user
        bool loaderLibrary = false;     // WebView2Loader.dll lies beside the program
        const char* uses = nullptr;     // the runtime folder the environment comes from
        int kind = 0;                   // as the client library is told
        const char16_t* says = nullptr; // or the error
        int calls = 1;                  // of the client library's function
    } cases[] = {
        {"none recorded",
         {},
         nullptr,
         nullptr,
         false,
         nullptr,
         0,
         u"Bu bilgisayarda Microsoft Edge WebView2 çalışma zamanı bulunamadı. Microsoft Edge "
         u"WebView2 Runtime'ı (Evergreen) Microsoft'un sitesinden "
         u"(https://developer.microsoft.com/microsoft-edge/webview2/) indirip kurun."},
        {"per user only",
         {{I::User, "User/120.0.2210.91"}},
         nullptr,
         nullptr,
         false,
         "User/120.0.2210.91"},
        {"per machine only",
         {{I::Machine, "Machine/120.0.2210.91"}},
         nullptr,
         nullptr,
         false,
         "Machine/120.0.2210.91"},
        // The machine's comes first, newer or not, as with Microsoft's loader.
        {"both, the user's newer",
         {{I::Machine, "Machine/119.0.2151.58"}, {I::User, "User/121.0.2277.83"}},
         nullptr,
         nullptr,
         false,
         "Machine/119.0.2151.58"},
        {"the machine's version folder missing",
         {{I::Machine, "Machine/122.0.1.0", I::Stable, false}, {I::User, "User/120.0.2210.91"}},
         nullptr,
         nullptr,
         false,
         "User/120.0.2210.91"},
        {"the only version folder missing",
         {{I::User, "User/122.0.1.0", I::Stable, false}},
         nullptr,
         nullptr,
         false,
         nullptr,
         0,
         u"Microsoft Edge WebView2 çalışma zamanı 122.0.1.0 (HKCU ClientState, kararlı kanal) "
         u"kayıtlı, ama sürüm klasöründe tarayıcı kitaplığı yok"},
        {"the Clients key only",
         {{I::User, "User/120.0.2210.91", I::Stable, true, true, "", true}},
         nullptr,
         nullptr,
         false,
         nullptr,
         0,
         u"Bu bilgisayarda Microsoft Edge WebView2 çalışma zamanı bulunamadı",
         0},
        {"older than the minimum",
         {{I::Machine, "Machine/86.0.615.0"}},
         nullptr,
         nullptr,
         false,
         nullptr,
         0,
         u"Microsoft Edge WebView2 çalışma zamanı 86.0.615.0 (HKLM (32 bit) ClientState, kararlı "
         u"kanal) çok eski; en az 86.0.616.0 gerekir",
         0},
        {"the minimum",
         {{I::Machine, "Machine/86.0.616.0"}},
         nullptr,
         nullptr,
         false,
         "Machine/86.0.616.0"},
        {"the Edge browser's folder",
         {{I::Machine, "Edge/Application/120.0.2210.91"}},
         nullptr,
         nullptr,
         false,
         nullptr,
         0,
         u"Microsoft Edge tarayıcısının kendi klasörü",
         0},
        {"a preview channel only",
         {{I::User, "Canary/123.0.1.0", I::Canary}},
         nullptr,
         nullptr,
         false,
         "Canary/123.0.1.0"},
        {"stable and preview, the preview per machine",
         {{I::Machine, "Beta/123.0.1.0", I::Beta}, {I::User, "User/120.0.2210.91"}},
         nullptr,
         nullptr,
         false,
         "User/120.0.2210.91"},
        {"the override variable, relative to the program's folder",
         {{I::User, "User/121.0.2277.83"}},
         "Fixed",
         nullptr,
         false,
         "Fixed",
         1},
        {"the policy", {{I::User, "User/121.0.2277.83"}}, nullptr, "Policy", false, "Policy", 1},
        // The variable comes first, as with Microsoft's loader.
        {"the variable before the policy",
         {{I::User, "User/121.0.2277.83"}},
         "Fixed",
         "Policy",
         false,
         "Fixed",
         1},
        {"an override folder without the library",
         {{I::User, "User/121.0.2277.83"}},
         "Empty",
         nullptr,
         false,
         nullptr,
         0,
         u"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER ile verilen WebView2 çalışma zamanı klasöründe "
         u"tarayıcı kitaplığı yok",
         0},
        {"a client library without the function",
         {{I::User, "User/120.0.2210.91", I::Stable, true, false}},
         nullptr,
         nullptr,
         false,
         nullptr,
         0,
         u"ortam oluşturma işlevini sunmuyor",
         0},
        // Made once more before the failure counts, as with Microsoft's loader.
        {"the runtime's environment failing",
         {{I::User, "User/120.0.2210.91", I::Stable, true, true, "Environment=fail\r\n"}},
         nullptr,
         nullptr,
         false,
         nullptr,
         0,
         u"tarayıcı ortamı oluşturulamadı (hata 0x80004005)",
         2},
        {"a loader library beside the program wins",
         {{I::User, "User/120.0.2210.91"}},
         nullptr,
         nullptr,
         true,
         "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Removed for every case except the last, where the loader library beside the program has
        // to win.
        if (!c.loaderLibrary)
            fs::remove(Dir() / "WebView2Loader.dll");
        // One per case. Records left by the previous case are gone before this one starts.
        FakeRuntimeInstall install;
        // The folder each runtime's fake logs into: the test's folder itself for the loader
        // library ("."), otherwise the runtime folder's EBWebView\x64.
        auto libraryFolder = [&](const std::string& runtime) {
            return runtime == "." ? Dir() : Dir() / runtime / "EBWebView" / "x64";
        };
        // Every runtime that could answer: the three always present plus each recorded one. It is
        // used below to prove only the chosen one was asked.
        std::vector<std::string> runtimes = {".", "Fixed", "Policy"};
        for (const Recorded& r : c.recorded) {
            const fs::path folder = (Dir() / r.folder).make_preferred();
            runtimes.push_back(r.folder);
            if (r.clientsOnly)
                install.RecordClient(r.place, folder.filename().wstring(), folder.parent_path());
            else
                install.Install(r.place, folder, r.channel);
            if (!r.laid)
                continue;
            // Either the fake client library, or a build library that lacks the environment
            // function.
            const fs::path laid = FakeRuntimeInstall::Lay(
                folder, r.library ? FakeRuntimeLibrary() : ProgramFolder() / "Rijndael.dll");
            WriteFile(laid / "fake-webview2.ini", std::string("[fake]\r\n") + r.fakeSettings);
        }
        // Fixed and Policy always hold a usable runtime, and Empty always exists but holds none. A
        // case finds them only by naming them.
        for (const char* folder : {"Fixed", "Policy"})
            FakeRuntimeInstall::Lay(Dir() / folder, FakeRuntimeLibrary());
        fs::create_directories(Dir() / "Empty");
        if (c.variable)
            install.Variable(Utf8ToWide(c.variable));
        if (c.policy)
            install.Policy(HKEY_CURRENT_USER, ProgramFile().filename().wstring(),
                           (Dir() / c.policy).wstring());

        StartLoader();
        // Error cases end here: the message is checked, and so is how often the first recorded
        // runtime's function was called.
        if (!c.uses) {
            const std::u16string error = LoaderError();
            EXPECT_NE(error.find(c.says), std::u16string::npos) << Utf16ToUtf8(error);
            // A runtime is named only once its library is loaded and offers the function: of
            // these, only the one whose environment then failed.
            const bool functionFound =
                std::u16string_view(c.says).find(u"ortamı oluşturulamadı") != std::u16string::npos;
            // An empty description is expected exactly when the message is not the environment
            // failure.
            EXPECT_EQ(loader->RuntimeDescription().empty(), !functionFound)
                << Utf16ToUtf8(loader->RuntimeDescription());
            // Only checked when the first recorded folder holds a library. "the runtime's
            // environment failing" expects two calls, because the environment is tried once more.
            if (!c.recorded.empty() && c.recorded[0].laid) {
                EXPECT_EQ(
                    Occurrences(ReadFile(libraryFolder(c.recorded[0].folder) / "fake-webview2.log"),
                                "CreateWebViewEnvironmentWithOptionsInternal "),
                    size_t(c.calls));
            }
            continue;
        }
        const fs::path used = libraryFolder(c.uses);
        const auto log = [&] { return ReadFile(used / "fake-webview2.log"); };
        ASSERT_TRUE(RunUntil([&] { return loader->Initialized(); }))
            << Utf16ToUtf8(loader->ErrorMessage()) << log();
        const std::string userData = Utf16ToUtf8((Dir() / "CustomCache").u16string());
        // Through the loader library the public function is logged. Through a found runtime the
        // internal one is logged, with the case's kind: 1 for the variable and policy cases, 0 for
        // the rest.
        const std::string call =
            c.loaderLibrary
                ? "CreateCoreWebView2EnvironmentWithOptions browserFolder=(none) userDataFolder=" +
                      userData + " options=(none)"
                : "CreateWebViewEnvironmentWithOptionsInternal checkRunningInstance=1 "
                  "runtimeKind=" +
                      std::to_string(c.kind) + " userDataFolder=" + userData + " options=(none)";
        EXPECT_NE(("\n" + log()).find("\n" + call + "\n"), std::string::npos) << log();
        // Exactly c.calls such lines. A successful search asks the runtime once.
        EXPECT_EQ(Occurrences(log(), call), size_t(c.calls)) << log();
        // Support is told which runtime it is, where it was found and through which library.
        const std::string uses = c.uses;
        // Keyed by the first part of the runtime folder, such as "User" from "User/120.0.2210.91".
        // "." stands for the loader library beside the program.
        const std::map<std::string, std::string> foundBy = {
            {"User", "HKCU ClientState, kararlı kanal; programın kendi yükleyicisi"},
            {"Machine", "HKLM (32 bit) ClientState, kararlı kanal; programın kendi yükleyicisi"},
            {"Canary", "HKCU ClientState, Canary kanalı; programın kendi yükleyicisi"},
            {"Fixed", "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER; programın kendi yükleyicisi"},
            {"Policy", "HKCU BrowserExecutableFolder ilkesi; programın kendi yükleyicisi"},
            {".", "WebView2Loader.dll"}};
        const std::string version = uses.find('/') == std::string::npos
                                        ? (uses == "." ? "1.0.0.0" : uses)
                                        : uses.substr(uses.find('/') + 1);
        fs::path folder = uses == "." ? Dir() / "WebView2Loader.dll" : Dir() / uses;
        // For example, "WebView2 120.0.2210.91: <test folder>\User\120.0.2210.91 (HKCU
        // ClientState, ...)". For the loader library, the folder is the path of WebView2Loader.dll
        // itself.
        EXPECT_EQ(Utf16ToUtf8(loader->RuntimeDescription()),
                  "WebView2 " + version + ": " + Utf16ToUtf8(folder.make_preferred().u16string()) +
                      " (" + foundBy.at(uses.substr(0, uses.find('/'))) + ")");
        // Exactly one runtime was asked.
        for (const std::string& runtime : runtimes)
            EXPECT_EQ(fs::exists(libraryFolder(runtime) / "fake-webview2.log"), runtime == uses)
                << runtime;

        // The browser comes from that runtime's environment and shows a page.
        auto window = OpenWindow();
        ASSERT_TRUE(window->browser->CreateBrowser(*window->parent));
        ASSERT_TRUE(RunUntil([&] { return window->created == 1; })) << log();
        window->browser->Navigate(u"https://portal.example.com/");
        ASSERT_TRUE(RunUntil([&] {
            return !window->titles.empty() &&
                   window->titles.back() == u"https://portal.example.com/";
        })) << log();
        EXPECT_EQ(log().find("WRONG THREAD"), std::string::npos) << log();
        // The window goes before the loader, and both go before the install object at the end of
        // the pass.
        window.reset();
        loader.reset();
    }
}

// The override folder as the search takes it: a full path of any form as it is, any other from
// the program's folder.
TEST(WebView2RuntimeLocation, AnOverrideFolderIsTakenAsItIsOrFromTheProgramsFolder) {
    // The program's folder that relative names are joined to.
    const fs::path program = L"C:\\Program Files\\Kolve B2B";
    const struct {
        const wchar_t* named;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\WebView2\\120", L"C:\\WebView2\\120"},
        {L"d:/WebView2", L"d:/WebView2"},
        {L"\\\\server\\share\\WebView2", L"\\\\server\\share\\WebView2"},
        {L"\\\\?\\C:\\WebView2", L"\\\\?\\C:\\WebView2"},
        {L"\\\\?\\UNC\\server\\share", L"\\\\?\\UNC\\server\\share"},
        {L"runtime", L"C:\\Program Files\\Kolve B2B\\runtime"},
        {L"runtime\\120", L"C:\\Program Files\\Kolve B2B\\runtime\\120"},
    };
    // Drive paths with either slash, UNC paths and "\\?\" paths come back unchanged. A relative
    // name is joined to the program's folder: "runtime\120" becomes "C:\Program Files\Kolve
    // B2B\runtime\120".
    for (const auto& c : cases)
        EXPECT_EQ(webview2::OverrideFolder(c.named, program).wstring(), std::wstring(c.folder))
            << fs::path(c.named).string();
}

// The runtime may add and release references to our objects from threads of its own.
TEST(WebView2Com, ReferencesAddedAndReleasedFromManyThreadsAreCountedExactly) {
    int invoked = 0;
    // A completion handler whose Invoke only counts calls. The `handler` object holds the one
    // reference the test starts with.
    auto handler = webview2::ComHandler<
        webview2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
        webview2::IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT,
        webview2::ICoreWebView2Environment*>::Make([&](HRESULT,
                                                       webview2::ICoreWebView2Environment*) {
        ++invoked;
        return S_OK;
    });
    auto* object = handler.Get();
    // Four threads each add 200000 references and then release them. A lost or doubled update
    // would leave the count off by at least one.
    constexpr int kRounds = 200000;
    // A lambda without captures converts to a thread start routine. kRounds is a constant
    // expression, so it is usable inside without capture.
    const auto churn = [](LPVOID parameter) -> DWORD {
        auto* unknown = static_cast<IUnknown*>(parameter);
        for (int i = 0; i < kRounds; ++i)
            unknown->AddRef();
        for (int i = 0; i < kRounds; ++i)
            unknown->Release();
        return 0;
    };
    HANDLE threads[4];
    for (HANDLE& thread : threads)
        thread = CreateThread(nullptr, 0, churn, object, 0, nullptr);
    // TRUE waits for all four threads, so every AddRef and Release has finished before the count
    // is checked.
    WaitForMultipleObjects(4, threads, TRUE, INFINITE);
    for (HANDLE thread : threads)
        CloseHandle(thread);
    // One reference is left, the test's own: one more and one less count from it.
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    // The object still works after the churn, and Invoke reaches the lambda once.
    object->Invoke(S_OK, nullptr);
    EXPECT_EQ(invoked, 1);
}

} // namespace
} // namespace kolve::test

namespace kolve::test {
namespace {

// What a user does on a page through the fake: presses the keys the lockdown concerns and one
// it does not (F5), opens the context menu and starts a download.
constexpr char kUserActions[] = "Keys=F12 ctrl+shift+I ctrl+S ctrl+P ctrl+shift+P F5\r\n"
                                "ContextMenu=1\r\nDownload=kolve-report.bin\r\n";

TEST_F(WebView2Backend, TheDefaultLockdownLeavesTheRuntimesOwnBehaviour) {
    // The fake performs the key presses, context menu and download from kUserActions on the page.
    Configure(kUserActions);
    // Under the default lockdown, the download is expected to be saved in this folder.
    fs::create_directories(Dir() / "Downloads");
    auto window = BrowserReady();
    window->browser->Navigate(Utf8ToUtf16(kPortalLink));
    // The download is the last action, so once it is logged the keys and the menu have been logged
    // too.
    ASSERT_TRUE(RunUntil([&] { return Count("download ") > 0; })) << Log();
    for (const char* key : {"F12", "ctrl+shift+I", "ctrl+S", "ctrl+P", "ctrl+shift+P", "F5"})
        EXPECT_TRUE(Logged(std::string("key ") + key + " passed")) << Log();
    // The full context menu, inspectElement included, because nothing is removed.
    EXPECT_TRUE(Logged("context menu back reload saveAs print saveImageAs saveLinkAs "
                       "inspectElement"))
        << Log();
    EXPECT_TRUE(Logged("download saved " + Utf16ToUtf8((Dir() / "Downloads").u16string()) +
                       "\\kolve-report.bin"))
        << Log();
    // Nothing of the lockdown is asked of the runtime.
    for (const char* call : {"put_AreDevToolsEnabled", "put_AreDefaultContextMenusEnabled",
                             "add_AcceleratorKeyPressed", "AddScriptToExecuteOnDocumentCreated",
                             "add_DownloadStarting", "add_ContextMenuRequested"})
        EXPECT_EQ(Count(call), 0u) << call << "\n" << Log();
}

TEST_F(WebView2Backend, EachLockdownValueTakesEffect) {
    const TempDir chosenParent;
    // A folder outside the test's folder whose name has a non-ASCII letter, so the path must reach
    // the runtime intact.
    const fs::path chosen = chosenParent.Path() / u"İndirilenler";
    struct Case {
        const char* name;
        std::function<void(BrowserLockdown&)> set;
        std::vector<std::string> logged;  // lines the fake logs
        std::vector<std::string> handled; // the keys kept from the browser; the others pass
    };
    // Each case turns off one value and lists both the lines expected and the keys kept from the
    // browser. Every other key must be logged as passed.
    const Case cases[] = {
        {"developer tools off",
         [](BrowserLockdown& l) { l.DeveloperTools = false; },
         {"put_AreDevToolsEnabled 0",
          "context menu back reload saveAs print saveImageAs saveLinkAs"},
         {"F12", "ctrl+shift+I"}},
        {"context menu off",
         [](BrowserLockdown& l) { l.ContextMenu = false; },
         {"put_AreDefaultContextMenusEnabled 0", "context menu none"},
         {}},
        {"save as off",
         [](BrowserLockdown& l) { l.SaveAs = false; },
         {"context menu back reload print inspectElement"},
         {"ctrl+S"}},
        {"print off",
         [](BrowserLockdown& l) { l.Print = false; },
         {"context menu back reload saveAs saveImageAs saveLinkAs inspectElement",
          "AddScriptToExecuteOnDocumentCreated Object.defineProperty(window, 'print', {value: "
          "function () {}, writable: false, configurable: false});"},
         {"ctrl+P", "ctrl+shift+P"}},
        {"downloads off",
         [](BrowserLockdown& l) { l.Downloads = false; },
         {"download cancelled", "context menu back reload saveAs print inspectElement",
          "box kolve-report.bin indirilemedi.\nBu bilgisayarda dosya indirmek yönetici "
          "ayarıyla kapatılmış."},
         {}},
        {"a download folder",
         [&](BrowserLockdown& l) { l.DownloadFolder = chosen; },
         {"download saved " + Utf16ToUtf8((chosen / "kolve-report (1).bin").u16string())},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Configure(kUserActions);
        fs::create_directories(Dir() / "Downloads");
        // Made anew for each case, with a user's file of the download's name already in it. The
        // chosen-folder case must then save as "kolve-report (1).bin".
        fs::remove_all(chosen);
        fs::create_directories(chosen);
        WriteFile(chosen / "kolve-report.bin", "a file of the user's");
        BrowserLockdown lockdown;
        c.set(lockdown);
        // Catches the box that refuses a download when downloads are off.
        const BoxCloser boxes(Dir() / "fake-webview2.log");
        auto window = BrowserReady({}, lockdown);
        window->browser->Navigate(Utf8ToUtf16(kPortalLink));
        ASSERT_TRUE(RunUntil([&] { return Count("download ") > 0; })) << Log();
        // When downloads are off, the box comes after the cancelled download, so the code waits
        // for it too.
        if (!lockdown.Downloads) {
            ASSERT_TRUE(RunUntil([&] { return Count("box ") > 0; })) << Log();
        }
        for (const std::string& line : c.logged)
            EXPECT_TRUE(Logged(line)) << line << "\n" << Log();
        for (const char* key : {"F12", "ctrl+shift+I", "ctrl+S", "ctrl+P", "ctrl+shift+P", "F5"}) {
            // Keys listed in the case are "handled", kept from the browser. All others, F5 always
            // among them, are "passed".
            const bool handled =
                std::find(c.handled.begin(), c.handled.end(), key) != c.handled.end();
            EXPECT_TRUE(Logged(std::string("key ") + key + (handled ? " handled" : " passed")))
                << key << "\n"
                << Log();
        }
        // No case may overwrite the file already in the chosen folder.
        EXPECT_EQ(ReadFile(chosen / "kolve-report.bin"), "a file of the user's");
        // The window goes while the BoxCloser still runs. The BoxCloser was declared earlier, so
        // it is destroyed later.
        window.reset();
    }
}

TEST(WebView2LockdownRules, KeysAndMenuItemsFollowTheirValues) {
    BrowserLockdown open;
    BrowserLockdown closed;
    // Developer tools, save-as and printing are turned off. Downloads and the context menu stay
    // on.
    closed.DeveloperTools = closed.SaveAs = closed.Print = false;
    struct Key {
        UINT key;
        bool control, shift, alt;
        bool refusedWhenClosed;
    };
    // The shortcuts of the three closed features are refused. Near misses must pass: ctrl+C, plain
    // P, F5, alt+F12 and ctrl+shift+S. With everything open, no key is refused.
    for (const Key& k :
         {Key{VK_F12, false, false, false, true}, Key{'I', true, true, false, true},
          Key{'J', true, true, false, true}, Key{'C', true, true, false, true},
          Key{'P', true, false, false, true}, Key{'P', true, true, false, true},
          Key{'S', true, false, false, true}, Key{'C', true, false, false, false},
          Key{'P', false, false, false, false}, Key{VK_F5, false, false, false, false},
          Key{VK_F12, false, false, true, false}, Key{'S', true, true, false, false}}) {
        SCOPED_TRACE(std::to_string(k.key) + (k.control ? " ctrl" : "") +
                     (k.shift ? " shift" : "") + (k.alt ? " alt" : ""));
        EXPECT_FALSE(LockdownRefusesKey(open, k.key, k.control, k.shift, k.alt));
        EXPECT_EQ(LockdownRefusesKey(closed, k.key, k.control, k.shift, k.alt),
                  k.refusedWhenClosed);
    }
    BrowserLockdown noDownloads;
    noDownloads.Downloads = false;
    // Turning downloads off removes the menu items that save an image, link or media, and the open
    // lockdown removes none of them.
    for (const char16_t* item : {u"saveImageAs", u"saveLinkAs", u"saveMediaAs"}) {
        EXPECT_FALSE(LockdownRemovesMenuItem(open, item));
        EXPECT_TRUE(LockdownRemovesMenuItem(noDownloads, item));
    }
    // Print is not tied to downloads, and copy is not tied to any closed value.
    EXPECT_FALSE(LockdownRemovesMenuItem(noDownloads, u"print"));
    EXPECT_FALSE(LockdownRemovesMenuItem(closed, u"copy"));
}

} // namespace
} // namespace kolve::test
