// The Win32 backend of the user-interface seam: it supplies the backend to the seam's contract
// (tests/platform/ui/UiSeamContractTest.cpp) and holds what only Win32 has: message boxes owned
// by the active form, the forms' windows, owners, frames and placement, and OLE on the
// user-interface thread. Message boxes are read and closed from a thread timer, which their
// own modal loop runs.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/windows/Windows.h"

#include "platform/win32/Win32Application.h"
#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32MessageBox.h"
#include "tests/platform/ui/UiBackendUnderTest.h"

namespace kolve::test {
namespace {

// What a noted message box showed, with its owner window, which the contract's SeenMessageBox does
// not carry.
struct SeenBox {
    std::u16string caption;
    std::u16string text;
    HWND owner;
};

// The timer procedure takes no context argument, so it reaches the live backend's list through
// this pointer.
std::vector<SeenBox>* seenBoxes = nullptr;

// Reads a window's text through a zeroed 512-character buffer; longer texts come back cut.
std::u16string WindowText(HWND window) {
    wchar_t buffer[512] = {};
    GetWindowTextW(window, buffer, 512);
    return reinterpret_cast<const char16_t*>(buffer);
}

// Notes and closes every message box of this thread that is on screen.
BOOL CALLBACK CloseMessageBox(HWND window, LPARAM) {
    // Message boxes are dialogs of the predefined class #32770, whose name fits in 16 characters.
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) == L"#32770" && IsWindowVisible(window)) {
        // The text of a message box is the static control with id 0xFFFF.
        seenBoxes->push_back({WindowText(window), WindowText(GetDlgItem(window, 0xFFFF)),
                              GetWindow(window, GW_OWNER)});
        // Posting IDOK lets the box's own modal loop close it as if OK were pressed, and
        // ShowMessage then returns.
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    }
    // TRUE goes on with the enumeration, so every box of the thread is handled in one tick.
    return TRUE;
}

void CALLBACK CloseMessageBoxes(HWND, UINT, UINT_PTR, DWORD) {
    // EnumThreadWindows visits the thread's top-level windows, and message boxes are among them.
    EnumThreadWindows(GetCurrentThreadId(), CloseMessageBox, 0);
}

// The Win32 application, its message boxes noted and closed every 50 ms.
class Win32Backend : public UiBackendUnderTest {
public:
    Win32Backend() {
        // The pointer is set before the timer starts, so the first tick already has a list to
        // fill.
        seenBoxes = &boxes;
        boxCloser = SetTimer(nullptr, 0, 50, CloseMessageBoxes);
    }
    ~Win32Backend() override {
        // The timer is killed before the pointer is cleared, so no later tick reaches this
        // backend's list once it is gone.
        KillTimer(nullptr, boxCloser);
        seenBoxes = nullptr;
    }

    Application& App() override { return application; }
    void Run() override { application.Run(); }
    const Form* MainForm() const override { return application.MainForm(); }
    const std::vector<SeenMessageBox>& Boxes() const override {
        // The list is rebuilt on each call without owners, and the returned reference holds only
        // until the next call.
        seen.clear();
        for (const SeenBox& box : boxes)
            seen.push_back({box.caption, box.text});
        return seen;
    }
    // WM_CLOSE, as the window's close box sends it.
    void CloseAsUser(Form& form) override {
        // Posted, so the close takes place when the message loop next runs.
        PostMessageW(static_cast<Win32Form&>(form).Handle(), WM_CLOSE, 0, 0);
    }

    Win32Application application{u"Kolve B2B v3"};
    std::vector<SeenBox> boxes;
    UINT_PTR boxCloser = 0;

private:
    mutable std::vector<SeenMessageBox> seen; // the boxes as the contract sees them
};

// Runs the shared contract suite against this backend under the name Win32.
INSTANTIATE_TEST_SUITE_P(Win32, UiSeamContract,
                         ::testing::Values(BackendNamed<Win32Backend>("Win32")), BackendName);

class Win32Layer : public ::testing::Test {
protected:
    static FormSettings Settings(const std::u16string& caption) {
        FormSettings settings;
        settings.Caption = caption;
        settings.ClientWidth = 400;
        settings.ClientHeight = 300;
        return settings;
    }

    // Each test gets a fresh backend, and with it its own application, box list and timer.
    Win32Backend backend;
    Win32Application& application = backend.application;
    std::vector<SeenBox>& boxes = backend.boxes;
};

TEST_F(Win32Layer, OleIsInitialisedAsASingleThreadedApartment) {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    ASSERT_EQ(CoGetApartmentType(&type, &qualifier), S_OK);
    // Main STA means OLE was set up as a single-threaded apartment on this, the user-interface
    // thread.
    EXPECT_EQ(type, APTTYPE_MAINSTA);
}

TEST_F(Win32Layer, MessageBoxesShowTheirCaptionAndTextModalToTheActiveForm) {
    auto form = application.CreateForm(Settings(u"Kolve B2B v3"));
    // No form is on screen yet; the timer closes the box from within its modal loop, or this call
    // would not return.
    application.ShowMessage(u"Müşteri kodu boş", u"Uyarı", MessageIcon::Warning);
    form->Show();
    application.ProcessMessages();
    // The form must be active for the second box to be owned by it.
    ASSERT_EQ(GetActiveWindow(), static_cast<Win32Form&>(*form).Handle());
    application.ShowMessage(u"Şifre boş", u"Uyarı", MessageIcon::Warning);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, u"Uyarı");
    EXPECT_EQ(boxes[0].text, u"Müşteri kodu boş");
    EXPECT_EQ(boxes[0].owner, nullptr) << "no form on screen yet";
    EXPECT_EQ(boxes[1].text, u"Şifre boş");
    EXPECT_EQ(boxes[1].owner, static_cast<Win32Form&>(*form).Handle());
}

TEST(Win32MessageBoxStyle, EachIconHasItsSystemIconAndOneOkButton) {
    const struct {
        MessageIcon icon;
        UINT style;
    } cases[] = {{MessageIcon::None, MB_OK},
                 {MessageIcon::Information, MB_OK | MB_ICONINFORMATION},
                 {MessageIcon::Warning, MB_OK | MB_ICONWARNING},
                 {MessageIcon::Error, MB_OK | MB_ICONERROR}};
    for (const auto& c : cases)
        EXPECT_EQ(MessageBoxStyle(c.icon), c.style) << static_cast<int>(c.icon);
}

TEST_F(Win32Layer, AnotherFormIsClosedAndHiddenWithoutEndingTheRun) {
    auto mainForm = application.CreateForm(Settings(u"Ana"));
    auto other = application.CreateForm(Settings(u"Diğer"));
    other->Show();
    EXPECT_TRUE(other->Visible());
    int closes = 0;
    other->OnClose = [&] { ++closes; };
    // Sent, not posted, so OnClose has run by the next line.
    SendMessageW(static_cast<Win32Form&>(*other).Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(other->Visible());
    other->Show();
    other->Hide();
    EXPECT_FALSE(other->Visible());
    // The run would have ended at once had the close asked for it.
    int ticks = 0;
    // Only this 100 ms timer ends the run; one tick shows Run went on after the close.
    auto end = application.CreateTimer(100);
    end->OnTimer = [&] {
        ++ticks;
        application.Terminate();
    };
    end->SetEnabled(true);
    application.Run();
    EXPECT_EQ(ticks, 1);
}

TEST_F(Win32Layer, OtherFormsAreOwnedByTheMainFormUnlessTheyHaveATaskbarEntryOfTheirOwn) {
    auto mainForm = application.CreateForm(Settings(u"Giriş"));
    auto owned = application.CreateForm(Settings(u"Sahipli"));
    FormSettings own = Settings(u"Portal");
    own.OwnTaskbarEntry = true;
    auto independent = application.CreateForm(own);
    const HWND mainWindow = static_cast<Win32Form&>(*mainForm).Handle();
    const HWND ownedWindow = static_cast<Win32Form&>(*owned).Handle();
    const HWND independentWindow = static_cast<Win32Form&>(*independent).Handle();
    EXPECT_EQ(GetWindow(mainWindow, GW_OWNER), nullptr);
    EXPECT_EQ(GetWindow(ownedWindow, GW_OWNER), mainWindow);
    EXPECT_EQ(GetWindow(independentWindow, GW_OWNER), nullptr);
    // Without WS_EX_APPWINDOW an owned window gets no taskbar button of its own.
    EXPECT_EQ(GetWindowLongPtrW(ownedWindow, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    EXPECT_NE(GetWindowLongPtrW(independentWindow, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
}

TEST_F(Win32Layer, AFormsWindowIsMadeWhenItIsFirstShownAndKeepsWhatWasAskedBefore) {
    auto mainForm = application.CreateForm(Settings(u"Giriş"));
    FormSettings portal = Settings(u"Yükleniyor");
    portal.OwnTaskbarEntry = true;
    portal.MaximizeButton = true;
    auto form = application.CreateForm(portal);
    auto& win32Form = static_cast<Win32Form&>(*form);
    int made = 0;
    win32Form.OnHandleCreated = [&] {
        ++made;
        EXPECT_NE(win32Form.Handle(), nullptr);
    };
    // Created and hidden, it has no window, and asking it what it is makes none.
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->Caption(), u"Yükleniyor");
    form->SetCaption(u"Kolve Q7RN");
    EXPECT_EQ(form->Caption(), u"Kolve Q7RN");
    form->Maximize();
    form->Hide();
    // Asked before any window exists, the form answers 96 DPI.
    EXPECT_EQ(win32Form.Dpi(), 96u);
    EXPECT_FALSE(win32Form.HandleAllocated());
    EXPECT_EQ(made, 0);

    form->Show();
    ASSERT_TRUE(win32Form.HandleAllocated());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(WindowText(win32Form.Handle()), u"Kolve Q7RN");
    EXPECT_TRUE(IsWindowVisible(win32Form.Handle()));
    EXPECT_TRUE(IsZoomed(win32Form.Handle())) << "the maximise asked while hidden";
    form->Hide();
    form->Show();
    EXPECT_EQ(made, 1) << "one window for the form's whole life";
}

TEST_F(Win32Layer, TheFrameFollowsTheSettingsAndTheClientAreaIsSizedAt96Dpi) {
    const struct {
        bool resizable, minimize, maximize;
    } cases[] = {{false, false, false}, {true, true, true}, {false, true, false}};
    for (const auto& c : cases) {
        FormSettings settings = Settings(u"Çerçeve");
        settings.ClientWidth = 300;
        settings.ClientHeight = 200;
        settings.Resizable = c.resizable;
        settings.MinimizeButton = c.minimize;
        settings.MaximizeButton = c.maximize;
        auto form = application.CreateForm(settings);
        auto& win32Form = static_cast<Win32Form&>(*form);
        const LONG_PTR style = GetWindowLongPtrW(win32Form.Handle(), GWL_STYLE);
        EXPECT_EQ((style & WS_THICKFRAME) != 0, c.resizable);
        EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, c.minimize);
        EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, c.maximize);
        EXPECT_NE(style & WS_SYSMENU, 0) << "the close box is always there";
        // WS_EX_CONTROLPARENT lets the dialog manager's Tab and mnemonic handling reach the
        // controls inside the form.
        EXPECT_NE(GetWindowLongPtrW(win32Form.Handle(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT, 0);
        RECT client;
        GetClientRect(win32Form.Handle(), &client);
        EXPECT_EQ(client.right, win32Form.Scale(300));
        EXPECT_EQ(client.bottom, win32Form.Scale(200));
        // Scale(96) equal to the DPI shows Scale multiplies by DPI / 96: at 120 DPI a 300-point
        // width becomes 375 pixels.
        EXPECT_EQ(win32Form.Scale(96), static_cast<int>(win32Form.Dpi()));
    }
}

TEST_F(Win32Layer, AFormOverTheMainFormIsCentredOnIt) {
    auto mainForm = application.CreateForm(Settings(u"Ana"));
    FormSettings small = Settings(u"Küçük");
    small.ClientWidth = 200;
    small.ClientHeight = 100;
    auto other = application.CreateForm(small);
    mainForm->Show();
    other->Show();
    RECT mainRect, otherRect;
    GetWindowRect(static_cast<Win32Form&>(*mainForm).Handle(), &mainRect);
    GetWindowRect(static_cast<Win32Form&>(*other).Handle(), &otherRect);
    // Centres are compared within a pixel, to allow for integer halving.
    EXPECT_NEAR((mainRect.left + mainRect.right) / 2, (otherRect.left + otherRect.right) / 2, 1);
    EXPECT_NEAR((mainRect.top + mainRect.bottom) / 2, (otherRect.top + otherRect.bottom) / 2, 1);
}

TEST_F(Win32Layer, ProcessMessagesHandlesWhatIsWaitingAndLeavesTheTerminateRequestToRun) {
    auto form = application.CreateForm(Settings(u"Ana"));
    int moves = 0;
    form->OnMoved = [&] { ++moves; };
    const HWND window = static_cast<Win32Form&>(*form).Handle();
    PostMessageW(window, WM_MOVE, 0, 0);
    // The terminate request is made before the waiting messages run.
    application.Terminate();
    application.ProcessMessages();
    EXPECT_EQ(moves, 1);
    MSG quit;
    // ProcessMessages ran the WM_MOVE but left WM_QUIT in the queue.
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    // Run finds the waiting WM_QUIT and returns.
    application.Run(); // returns at once with the request
}

} // namespace
} // namespace kolve::test
