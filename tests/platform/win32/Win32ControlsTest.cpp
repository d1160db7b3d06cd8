// The dialog controls on Win32: where they land, their fonts, texts and keys, the button's
// clicks, the check box's mnemonic, the tab order, the banner picture and the rescaling after a
// DPI change. Keys go through the application's message loop and so the dialog manager.
#include "platform/windows/Windows.h"

#include "platform/win32/Win32Controls.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

#include "platform/win32/Win32Application.h"
#include "platform/win32/Win32Form.h"

namespace kolve::test {
namespace {

// The fonts the fixture's label, edits and button are made with, kept here so the font test
// compares each control's logical font against the very spec it was given; the height is in 96 DPI
// pixels.
const FontSpec kLabelFont{"Tahoma", 11, true, 0xFFFFFF};
const FontSpec kEditFont{"Arial", 13, true, 0x000000};
const FontSpec kButtonFont{"Tahoma", 13, true, 0xFFFFFF};

// The client area matches the gradient panel laid over all of it, 400 × 300.
FormSettings Settings() {
    FormSettings settings;
    settings.Caption = u"Kolve controls";
    settings.ClientWidth = 400;
    settings.ClientHeight = 300;
    settings.MinimizeButton = false;
    settings.MaximizeButton = false;
    settings.Position = FormPosition::CenterOnScreen;
    return settings;
}

// Only the caption font differs from a default style.
CaptionPanelStyle LoginStyle() {
    CaptionPanelStyle style;
    style.CaptionFont = {"Tahoma", 16, false, 0x000000};
    return style;
}

// GetWindowTextW fills a zeroed 256-character buffer and cuts longer texts to 255 characters; the
// cast to char16_t holds because wchar_t is 16 bits on Windows.
std::u16string WindowText(HWND window) {
    wchar_t buffer[256] = {};
    GetWindowTextW(window, buffer, 256);
    return reinterpret_cast<const char16_t*>(buffer);
}

// GetWindowRect answers in screen coordinates; mapping the RECT's two corners as two POINTs gives
// the place relative to the parent's client area, the space the factory's rectangles use.
RECT PlaceInParent(HWND window) {
    RECT place;
    GetWindowRect(window, &place);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Writes `<stem>.bmp` (`width` × `height`) and `<stem>@2x.bmp` (twice the size), 32-bit BMPs
// whose left half is opaque red and right half transparent, as the image control reads them.
void WriteBmps(const std::filesystem::path& stem, int width, int height) {
    // Each row has the same red and transparent halves, so it does not matter that the positive
    // biHeight stores the rows bottom-up.
    for (const int scale : {1, 2}) {
        const int w = width * scale, h = height * scale;
        BITMAPFILEHEADER file{};
        BITMAPINFOHEADER info{};
        file.bfType = 0x4D42; // "BM"
        // Pixels follow the two headers at once: with compression left at 0 (BI_RGB) a 32-bit BMP
        // has no colour table.
        file.bfOffBits = sizeof file + sizeof info;
        // Four bytes a pixel: an 8 × 4 picture at scale 1 gives 14 + 40 + 128 = 182 bytes.
        file.bfSize = file.bfOffBits + DWORD(w * h * 4);
        info.biSize = sizeof info;
        info.biWidth = w;
        info.biHeight = h;
        info.biPlanes = 1;
        info.biBitCount = 32;
        // Zero is transparent black, alpha 0 in the top byte, so the right half needs no writing.
        std::vector<DWORD> pixels(std::size_t(w * h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x)
                pixels[std::size_t(y * w + x)] = 0xFFFF0000; // opaque red, 0xAARRGGBB
        std::filesystem::path path = stem;
        path += scale == 1 ? L".bmp" : L"@2x.bmp";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof file);
        out.write(reinterpret_cast<const char*>(&info), sizeof info);
        out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size() * 4));
        // ASSERT in a void helper returns only from the helper, so a failed write is reported and
        // the calling test still goes on.
        ASSERT_TRUE(out.good());
    }
}

void RemoveBmps(const std::filesystem::path& stem) {
    for (const wchar_t* suffix : {L".bmp", L"@2x.bmp"}) {
        std::filesystem::path path = stem;
        std::filesystem::remove(path += suffix);
    }
}

// What a window paints, as 0xRRGGBB per pixel, through WM_PRINTCLIENT.
class Snapshot {
public:
    // Paints the window's client area into a memory DC rather than onto the screen and keeps a
    // copy of the pixels, so a test can read what any part of the window would show.
    explicit Snapshot(HWND window) {
        RECT client;
        GetClientRect(window, &client);
        width_ = client.right;
        height_ = client.bottom;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        // A negative height puts row 0 at the top, so At(x, y) reads index y × width + x directly.
        info.bmiHeader.biHeight = -height_; // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        // The screen DC is needed only to make a compatible memory DC, and it is released at the
        // end.
        const HDC screen = GetDC(nullptr);
        const HDC dc = CreateCompatibleDC(screen);
        const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // Drawing into `dc` lands in `bits` only while the section is selected; the old object
        // goes back before DeleteObject, since GDI does not delete a bitmap still selected into a
        // DC.
        const HGDIOBJ previous = SelectObject(dc, bitmap);
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        // GDI may batch drawing calls, so it is flushed before its memory is read directly.
        GdiFlush();
        const auto* words = static_cast<const DWORD*>(bits);
        // The pixels are copied out because the section's memory is freed a few lines below.
        pixels_.assign(words, words + width_ * height_);
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    // A BI_RGB 32-bit pixel is 0x00RRGGBB as a DWORD; the top byte is masked off, leaving the same
    // 0xRRGGBB order as the BMP writer's colours.
    Rgb At(int x, int y) const { return pixels_[size_t(y * width_ + x)] & 0xFFFFFF; }

private:
    int width_ = 0, height_ = 0;
    std::vector<DWORD> pixels_;
};

// The sign-in panel's controls on a form of their own.
class Win32Controls : public ::testing::Test {
protected:
    // Runs once, before any fixture of the suite is built, so every form of these tests is created
    // already per-monitor aware.
    static void SetUpTestSuite() {
        // As the program's manifest makes it: positions and fonts follow the monitor's DPI.
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    }

    // Running the waiting messages lets activation, focus and first painting happen before a test
    // looks at them.
    void SetUp() override {
        form.Show();
        application.ProcessMessages();
    }

    // Posts a key as the keyboard would and runs the message loop over it.
    void Press(UINT message, WPARAM key) {
        // The repeat count is 1; for WM_SYSCHAR bit 29 of lParam, the context code, marks Alt as
        // held, so the letter reads as an Alt mnemonic.
        PostMessageW(GetFocus(), message, key, message == WM_SYSCHAR ? 1 << 29 : 1);
        application.ProcessMessages();
    }

    HWND Window(const Control& control) const { return Win32ControlFactory::WindowOf(control); }

    // At 192 DPI, for instance, {117, 38, 172, 24} is expected at left 234, top 76, 344 wide and
    // 48 high.
    void ExpectAt(HWND window, Rect rect) {
        const RECT place = PlaceInParent(window);
        EXPECT_EQ(place.left, form.Scale(rect.Left));
        EXPECT_EQ(place.top, form.Scale(rect.Top));
        EXPECT_EQ(place.right - place.left, form.Scale(rect.Width));
        EXPECT_EQ(place.bottom - place.top, form.Scale(rect.Height));
    }

    // Members are built in declaration order, and each needs those above it: the form the
    // application, the factory both, each control the factory and its parent panel.
    Win32Application application{u"Kolve B2B"};
    // `form` below is the same object seen as its Win32 type, for Handle, Scale and Dpi.
    std::unique_ptr<Form> window = application.CreateForm(Settings());
    Win32Form& form = static_cast<Win32Form&>(*window);
    Win32ControlFactory factory{application, form};
    // The gradient panel covers the whole client area and holds the login panel, which holds every
    // other control.
    Panel& back = factory.AddGradientPanel(nullptr, {0, 0, 400, 300}, {});
    Panel& login = factory.AddCaptionPanel(&back, {2, 88, 321, 174}, u"  Giriş", LoginStyle());
    Label& label =
        factory.AddLabel(&login, {21, 42, 90, 17}, u"Müşteri Kodu :", kLabelFont, TextAlign::Left);
    // The last argument is the edit's name, and the boolean before it makes a password edit, as
    // `password` shows.
    Edit& company = factory.AddEdit(&login, {117, 38, 172, 24}, kEditFont, false, u"Müşteri Kodu");
    Edit& user = factory.AddEdit(&login, {117, 65, 172, 24}, kEditFont, false, u"Kullanıcı Adı");
    Edit& password = factory.AddEdit(&login, {117, 92, 172, 24}, kEditFont, true, u"Şifre");
    Button& button =
        factory.AddButton(&login, {213, 126, 76, 27}, u"Giriş", kButtonFont, ButtonStyle{});
    CheckBox& box = factory.AddCheckBox(&login, {21, 135, 94, 18}, u"Beni Hatırla",
                                        {"Arial", 13, true, 0xFFFFFF}, false);
};

TEST_F(Win32Controls, ControlsLandAtTheirRectanglesScaledByTheFormsDpi) {
    RECT client;
    GetClientRect(form.Handle(), &client);
    // The factory's container must fill the form's client area; only its right and bottom edges
    // are compared.
    const RECT container = PlaceInParent(factory.Client());
    EXPECT_EQ(container.right, client.right);
    EXPECT_EQ(container.bottom, client.bottom);
    const struct {
        HWND window;
        Rect rect;
    } placed[] = {
        {Win32ControlFactory::WindowOf(back), {0, 0, 400, 300}},
        {Win32ControlFactory::WindowOf(login), {2, 88, 321, 174}},
        {Window(label), {21, 42, 90, 17}},
        {Window(company), {117, 38, 172, 24}},
        {Window(password), {117, 92, 172, 24}},
        {Window(button), {213, 126, 76, 27}},
        {Window(box), {21, 135, 94, 18}},
    };
    for (const auto& [control, rect] : placed)
        ExpectAt(control, rect);
    // A control is a child of the panel it was added to, not of the form.
    EXPECT_EQ(GetParent(Window(company)), Win32ControlFactory::WindowOf(login));
}

TEST_F(Win32Controls, FontsHaveTheAskedCharacterHeightAtTheFormsDpi) {
    const struct {
        HWND window;
        FontSpec font;
    } fonts[] = {{Window(label), kLabelFont},
                 {Window(company), kEditFont},
                 {Window(box), {"Arial", 13, true, 0xFFFFFF}}};
    for (const auto& [control, font] : fonts) {
        const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        LOGFONTW logical{};
        ASSERT_TRUE(GetObjectW(handle, sizeof logical, &logical));
        // A negative lfHeight asks the font mapper for the character height rather than the cell
        // height.
        EXPECT_EQ(logical.lfHeight, -form.Scale(font.HeightPx));
        EXPECT_EQ(logical.lfWeight, font.Bold ? FW_BOLD : FW_NORMAL);
        EXPECT_EQ(std::wstring(logical.lfFaceName),
                  std::wstring(font.Face.begin(), font.Face.end()));
        EXPECT_EQ(logical.lfQuality, CLEARTYPE_QUALITY);
        // What the font mapper made of it: the character height, without internal leading.
        const HDC dc = GetDC(control);
        const HGDIOBJ previous = SelectObject(dc, handle);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        ReleaseDC(control, dc);
        // Character height is tmHeight less the internal leading; a tolerance of 1 allows for the
        // mapper's rounding.
        EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, form.Scale(font.HeightPx), 1);
    }
}

TEST_F(Win32Controls, TextsRoundTripWithTurkishLetters) {
    // Leading and trailing spaces and both dotted and dotless i show the text is neither trimmed
    // nor case-mapped on its way in or out.
    const std::u16string text = u"  Şişli Ağaç İĞÜŞÖÇ ığüşöç ";
    company.SetText(text);
    EXPECT_EQ(company.Text(), text);
    EXPECT_EQ(WindowText(Window(company)), text);
    label.SetText(text);
    EXPECT_EQ(label.Text(), text);
    EXPECT_EQ(WindowText(Window(label)), text);
}

TEST_F(Win32Controls, PasswordEditShowsStarsAndKeepsItsText) {
    password.SetText(u"Şifre 123");
    EXPECT_EQ(password.Text(), u"Şifre 123");
    // EM_GETPASSWORDCHAR gives 0 for an edit without a password character.
    EXPECT_EQ(SendMessageW(Window(password), EM_GETPASSWORDCHAR, 0, 0), L'*');
    EXPECT_EQ(SendMessageW(Window(company), EM_GETPASSWORDCHAR, 0, 0), 0);
}

TEST_F(Win32Controls, EditsAreNamedByAHiddenLabelJustBeforeThem) {
    const struct {
        const Edit& edit;
        std::u16string name;
    } edits[] = {{company, u"Müşteri Kodu"}, {user, u"Kullanıcı Adı"}, {password, u"Şifre"}};
    for (const auto& [edit, name] : edits) {
        // GW_HWNDPREV is the sibling just above in z-order, here the window made just before the
        // edit.
        const HWND previous = GetWindow(Window(edit), GW_HWNDPREV);
        wchar_t className[16] = {};
        GetClassNameW(previous, className, 16);
        // The class name is compared without regard to case.
        EXPECT_EQ(_wcsicmp(className, L"Static"), 0);
        EXPECT_EQ(WindowText(previous), name);
        EXPECT_FALSE(IsWindowVisible(previous));
    }
}

TEST_F(Win32Controls, EnterInAnEditReachesItsKeyDownAndStaysInTheEdit) {
    std::vector<Key> keys;
    user.OnKeyDown = [&](Key key) { keys.push_back(key); };
    user.SetFocus();
    Press(WM_KEYDOWN, VK_RETURN);
    // The character that follows Enter must not land in the text, which stays empty.
    Press(WM_CHAR, L'\r');
    EXPECT_EQ(keys, std::vector<Key>{Key::Enter});
    EXPECT_TRUE(user.Focused());
    EXPECT_EQ(user.Text(), u"");
    // TranslateMessage in the loop makes the character; with Shift not held it is a lowercase x,
    // and OnKeyDown sees the key as Key::Other.
    Press(WM_KEYDOWN, 'X'); // the key goes on into the edit as its character
    EXPECT_EQ(keys, (std::vector<Key>{Key::Enter, Key::Other}));
    EXPECT_EQ(user.Text(), u"x");
}

TEST_F(Win32Controls, ButtonClicksWhileEnabledOnly) {
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    SendMessageW(Window(button), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    button.SetFocus();
    // A single Enter keydown on the focused button clicks it.
    Press(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(clicks, 2);
    // A push button clicks when Space is released, so both the press and the release are posted.
    Press(WM_KEYDOWN, VK_SPACE);
    Press(WM_KEYUP, VK_SPACE);
    EXPECT_EQ(clicks, 3);

    button.SetEnabled(false);
    EXPECT_FALSE(button.Enabled());
    SendMessageW(Window(button), BM_CLICK, 0, 0);
    SendMessageW(Window(button), WM_KEYDOWN, VK_RETURN, 0);
    // Any posted follow-up of the two messages is run before the clicks are counted.
    application.ProcessMessages();
    EXPECT_EQ(clicks, 3);
}

TEST_F(Win32Controls, TheFirstEditHasTheFocusWhenTheFormOpensAndGetsItBackOnReturn) {
    // SetUp's Show and message run have left the focus on the first edit.
    EXPECT_TRUE(company.Focused()) << "typing at once goes into the first edit";
    password.SetFocus();
    // Another window takes the activation and gives it back: the focus returns where it was.
    FormSettings settings;
    settings.Caption = u"Başka";
    const auto other = application.CreateForm(settings);
    other->Show();
    application.ProcessMessages();
    // The new form took the activation, and the focus with it.
    EXPECT_FALSE(password.Focused());
    form.Show();
    application.ProcessMessages();
    // The focus comes back to the password edit, not to the first edit.
    EXPECT_TRUE(password.Focused());
}

// Four Tabs from the first edit pass through the other two edits and the button and wrap round;
// the check box, created last, is never visited.
TEST_F(Win32Controls, TabFollowsCreationAndSkipsTheCheckBox) {
    company.SetFocus();
    std::vector<HWND> visited{GetFocus()};
    for (int i = 0; i < 4; ++i) {
        Press(WM_KEYDOWN, VK_TAB);
        visited.push_back(GetFocus());
    }
    EXPECT_EQ(visited, (std::vector<HWND>{Window(company), Window(user), Window(password),
                                          Window(button), Window(company)}));
}

TEST_F(Win32Controls, CheckBoxTogglesByItsMnemonicAndLeavesTheFocusInTheEdit) {
    EXPECT_FALSE(box.Checked());
    box.SetChecked(true);
    EXPECT_TRUE(box.Checked());
    box.SetChecked(false);

    password.SetFocus();
    // Lower and upper case both toggle the box, and after each the focus is still in the password
    // edit.
    Press(WM_SYSCHAR, L'b');
    EXPECT_TRUE(box.Checked());
    EXPECT_TRUE(password.Focused());
    Press(WM_SYSCHAR, L'B');
    EXPECT_FALSE(box.Checked());
    EXPECT_TRUE(password.Focused());
}

TEST_F(Win32Controls, ImageIsThePictureScaledToFitAndCentredOverThePanel) {
    const auto stem = std::filesystem::temp_directory_path() / "kolve-controls-test";
    WriteBmps(stem, 8, 4);
    // 8 × 4 fits 40 × 40 as 40 × 20, centred: rows 10 to 29.
    factory.AddImage(&back, {10, 10, 40, 40}, stem);
    // The files are gone before any painting, so whatever the snapshots show was read while
    // AddImage ran.
    RemoveBmps(stem);
    const HWND image =
        FindWindowExW(Win32ControlFactory::WindowOf(back), nullptr, L"KolveImage", nullptr);
    ASSERT_TRUE(image);
    ExpectAt(image, {10, 10, 40, 40});
    // What is placed later on the same panel lies over the picture's margins.
    const Panel& over = factory.AddGradientPanel(&back, {0, 45, 60, 10}, {});
    // No sibling lies below the image, and the panel added after it lies just above, so later
    // controls draw over it.
    EXPECT_EQ(GetWindow(image, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(image, GW_HWNDPREV), Win32ControlFactory::WindowOf(over));
    const Snapshot shot(image);
    const Snapshot panel(Win32ControlFactory::WindowOf(back));
    // Both helpers turn 96 DPI points of the image into snapshot pixels; the image's origin sits
    // at (10, 10) on the panel.
    const auto at = [&](int x, int y) { return shot.At(form.Scale(x), form.Scale(y)); };
    // The same point of the panel, seen through the image's transparent parts.
    const auto behind = [&](int x, int y) {
        return panel.At(form.Scale(10 + x), form.Scale(10 + y));
    };
    // Columns 0 to 19 of the 40-wide picture are its red half, so (30, 20) falls in the
    // transparent half.
    EXPECT_EQ(at(10, 20), 0xFF0000u); // the opaque half
    EXPECT_EQ(at(30, 20), behind(30, 20));
    EXPECT_EQ(at(10, 5), behind(10, 5));   // above the picture
    EXPECT_EQ(at(10, 35), behind(10, 35)); // below it
}

TEST_F(Win32Controls, BrokenPictureLeavesTheImageShowingThePanel) {
    const auto stem = std::filesystem::temp_directory_path() / "kolve-controls-broken";
    for (const wchar_t* suffix : {L".bmp", L"@2x.bmp"}) {
        std::filesystem::path path = stem;
        // Each file starts with the BMP magic and then holds text, so reading fails only after the
        // header check.
        std::ofstream(path += suffix, std::ios::binary) << "BM not a picture";
    }
    factory.AddImage(&back, {10, 10, 40, 40}, stem);
    RemoveBmps(stem);
    const HWND image =
        FindWindowExW(Win32ControlFactory::WindowOf(back), nullptr, L"KolveImage", nullptr);
    ASSERT_TRUE(image);
    const Snapshot shot(image);
    const Snapshot panel(Win32ControlFactory::WindowOf(back));
    // Image point (20, 20) is panel point (30, 30), so the image shows only what lies behind it.
    EXPECT_EQ(shot.At(form.Scale(20), form.Scale(20)), panel.At(form.Scale(30), form.Scale(30)));
}

// The ink of a label's text: the first and last columns and rows its text changes, found by
// painting it again without text.
RECT InkOf(Label& label, HWND window) {
    RECT client;
    GetClientRect(window, &client);
    const std::u16string text = label.Text();
    const Snapshot drawn(window);
    // Painting once more with no text gives the background to compare against; the text is put
    // back at once.
    label.SetText(u"");
    const Snapshot empty(window);
    label.SetText(text);
    // Starts inverted, so a label whose painting changes no pixel comes back with right at -1,
    // which the test reads as nothing drawn.
    RECT ink{client.right, client.bottom, -1, -1};
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (drawn.At(x, y) != empty.At(x, y)) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.right = std::max<LONG>(ink.right, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.bottom = std::max<LONG>(ink.bottom, y);
            }
    return ink;
}

// The version label on the caption band: bold Tahoma, right-aligned in a rectangle with room to
// spare. Its text fits the rectangle in its font, and every character of it is drawn: its ink is
// as wide as that of the same label in a rectangle far wider, and lies at the right edge,
// centred vertically.
TEST_F(Win32Controls, RightAlignedLabelDrawsAllOfItsTextInsideItsRectangle) {
    const FontSpec font{"Tahoma", 12, true, 0xFFFFFF};
    Label& version =
        factory.AddLabel(&login, {164, 3, 125, 18}, u"v 3.0.0.1", font, TextAlign::Right);
    Label& wide = factory.AddLabel(&login, {0, 3, 321, 18}, u"v 3.0.0.1", font, TextAlign::Right);
    const HWND window = Window(version);
    RECT client;
    GetClientRect(window, &client);

    const HDC dc = GetDC(window);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE extent{};
    // The extent is measured in the label's own font, so once it fits, any cut text is the label's
    // own drawing.
    GetTextExtentPoint32W(dc, L"v 3.0.0.1", 9, &extent);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    ASSERT_LE(extent.cx, client.right);

    const RECT ink = InkOf(version, window);
    const RECT full = InkOf(wide, Window(wide));
    ASSERT_GE(ink.right, 0) << "no text drawn";
    // The same ink width as the far wider label shows no character was clipped or dropped.
    EXPECT_EQ(ink.right - ink.left, full.right - full.left);
    // The ink starts no further left than the text's width from the right edge, and ends within 6
    // points of it.
    EXPECT_GE(ink.left, client.right - extent.cx);
    EXPECT_GE(ink.right, client.right - form.Scale(6));
    // The ink touches neither the top row nor the last two rows, so it is centred rather than cut.
    EXPECT_GT(ink.top, 0);
    EXPECT_LT(ink.bottom, client.bottom - 1);
}

TEST_F(Win32Controls, DpiChangeLaysTheControlsOutAgainWithNewFonts) {
    const HWND edit = Window(company);
    const auto before = SendMessageW(edit, WM_GETFONT, 0, 0);
    // Shrinking the edit to 5 × 5 makes the relayout visible.
    SetWindowPos(edit, nullptr, 0, 0, 5, 5, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT frame;
    GetWindowRect(form.Handle(), &frame);
    const UINT dpi = form.Dpi();
    // The same DPI in both words and the current frame as the suggested rectangle, so only the
    // response to the message changes anything.
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&frame));
    ExpectAt(edit, {117, 38, 172, 24});
    const auto after = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    // A new font handle is made even though the DPI did not change.
    EXPECT_NE(reinterpret_cast<LRESULT>(after), before);
    LOGFONTW logical{};
    ASSERT_TRUE(GetObjectW(after, sizeof logical, &logical));
    EXPECT_EQ(logical.lfHeight, -form.Scale(13));
}

} // namespace
} // namespace kolve::test
