// The GTK backend of the user-interface seam on a real display: it supplies the backend to the
// seam's contract (tests/platform/ui/UiSeamContractTest.cpp) and holds what only GTK shows, the
// exception of no known kind and the message boxes' kinds, signs and button. Each test runs in
// its own process with its own Xvfb and openbox; the test reads open message boxes from inside
// the nested loop that shows them.
#include <cstdlib>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gtk/GLibHandles.h"
#include "platform/gtk/GtkApplication.h"
#include "platform/gtk/GtkForm.h"
#include "platform/text/Utf.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/platform/ui/UiBackendUnderTest.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

struct SeenBox {
    std::string title;
    std::string text;
    GtkMessageType type = GTK_MESSAGE_OTHER;
    std::string button;      // the label of the box's one button
    std::string iconName;    // the accessible name of its icon; empty without one
    int yellow = 0, red = 0; // pixels of the box in a warning sign's and an error sign's colour
};

// The accessible name of the first widget under `widget` that assistive technologies see as
// an icon; empty when there is none.
std::string IconName(GtkWidget* widget) {
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    if (atk_object_get_role(accessible) == ATK_ROLE_ICON) {
        const gchar* name = atk_object_get_name(accessible);
        return name ? name : "";
    }
    std::string found;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child && found.empty(); child = child->next)
            found = IconName(GTK_WIDGET(child->data));
        g_list_free(children);
    }
    return found;
}

// Draws the box as it is on screen and counts its strongly yellow and strongly red pixels.
void CountSignColours(GtkWidget* box, SeenBox& seen) {
    const int width = gtk_widget_get_allocated_width(box);
    const int height = gtk_widget_get_allocated_height(box);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(box, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const int r = (row[x] >> 16) & 0xFF, g = (row[x] >> 8) & 0xFF, b = row[x] & 0xFF;
            seen.yellow += r > 220 && g > 160 && b < 60;
            seen.red += r > 180 && g < 60 && b < 60;
        }
    }
    cairo_surface_destroy(surface);
}

// Notes what an open message box shows.
SeenBox Read(GtkMessageDialog* box) {
    SeenBox seen;
    seen.title = gtk_window_get_title(GTK_WINDOW(box));
    gchar* text = nullptr;
    g_object_get(box, "text", &text, "message-type", &seen.type, nullptr);
    seen.text = text ? text : "";
    g_free(text);
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    if (button && GTK_IS_BUTTON(button))
        seen.button = gtk_button_get_label(GTK_BUTTON(button));
    seen.iconName = IconName(GTK_WIDGET(box));
    CountSignColours(GTK_WIDGET(box), seen);
    return seen;
}

// The GTK application on a display of its own, its message boxes noted and closed every 50 ms.
class GtkBackend : public UiBackendUnderTest {
public:
    GtkBackend() {
        display.UseInThisProcess();
        application = std::make_unique<GtkApplication>();
        application->SetTitle(u"Kolve B2B v3");
        closer.Timeout(50, [this] {
            GList* windows = gtk_window_list_toplevels();
            for (GList* window = windows; window; window = window->next)
                if (GTK_IS_MESSAGE_DIALOG(window->data) &&
                    gtk_widget_get_mapped(GTK_WIDGET(window->data))) {
                    boxes.push_back(Read(GTK_MESSAGE_DIALOG(window->data)));
                    seen.push_back(
                        {Utf8ToUtf16(boxes.back().title), Utf8ToUtf16(boxes.back().text)});
                    gtk_dialog_response(GTK_DIALOG(window->data), GTK_RESPONSE_OK);
                }
            g_list_free(windows);
            return true;
        });
    }

    Application& App() override { return *application; }
    void Run() override { application->Run(); }
    const Form* MainForm() const override { return application->MainForm(); }
    const std::vector<SeenMessageBox>& Boxes() const override { return seen; }
    // alt+F4 to the window, which the window manager has on the screen by now.
    void CloseAsUser(Form& form) override {
        const auto id =
            display.WaitForWindow("^" + RegexQuote(Utf16ToUtf8(form.Caption())) + "$", 30000);
        EXPECT_TRUE(id.has_value());
        if (id)
            display.SendKey(*id, "alt+F4");
    }

    TempDir dir;
    TestDisplay display{dir.Path()};
    std::unique_ptr<GtkApplication> application;
    std::vector<SeenBox> boxes; // with what only GTK's boxes show
    std::vector<SeenMessageBox> seen;
    MainLoopSource closer;
};

INSTANTIATE_TEST_SUITE_P(Gtk, UiSeamContract, ::testing::Values(BackendNamed<GtkBackend>("Gtk")),
                         BackendName);

class GtkLayer : public ::testing::Test {
protected:
    // Ends the run after `ms` even when the test goes wrong.
    void EndRunAfter(unsigned ms) {
        ender.Timeout(ms, [this] {
            application->Terminate();
            return false;
        });
    }

    GtkBackend backend;
    std::unique_ptr<GtkApplication>& application = backend.application;
    std::vector<SeenBox>& boxes = backend.boxes;
    MainLoopSource ender;
};

TEST_F(GtkLayer, AnExceptionOfNoKnownKindIsShownWithATurkishText) {
    auto thrower = application->CreateTimer(20);
    thrower->OnTimer = [&] {
        thrower->SetEnabled(false);
        application->Terminate();
        throw 42; // not a std::exception: no text of its own
    };
    thrower->SetEnabled(true);
    EndRunAfter(30000);
    application->Run();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Bilinmeyen bir hata oluştu.");
    EXPECT_EQ(boxes[0].type, GTK_MESSAGE_ERROR);
}

TEST_F(GtkLayer, MessageBoxesCarryTheirCaptionTextAndIcon) {
    struct Case {
        MessageIcon icon;
        GtkMessageType type;
    };
    for (const Case& c : {Case{MessageIcon::None, GTK_MESSAGE_OTHER},
                          Case{MessageIcon::Warning, GTK_MESSAGE_WARNING},
                          Case{MessageIcon::Error, GTK_MESSAGE_ERROR}})
        application->ShowMessage(u"Müşteri kodu <boş>", u"Uyarı", c.icon);
    ASSERT_EQ(boxes.size(), 3u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].title, "Uyarı");
        EXPECT_EQ(boxes[i].text, "Müşteri kodu <boş>") << "shown as text, not markup";
    }
    EXPECT_EQ(boxes[0].type, GTK_MESSAGE_OTHER);
    EXPECT_EQ(boxes[1].type, GTK_MESSAGE_WARNING);
    EXPECT_EQ(boxes[2].type, GTK_MESSAGE_ERROR);
}

TEST_F(GtkLayer, MessageBoxesShowTheirSignInColourAndATamamButtonInAnyLanguage) {
    // An English desktop with no icon theme to speak of: the box is still Turkish and the
    // signs still drawn.
    setenv("LANGUAGE", "en_US", 1);
    g_object_set(gtk_settings_get_default(), "gtk-icon-theme-name", "no-such-theme", nullptr);
    struct Case {
        MessageIcon icon;
        std::string iconName;
        bool yellow, red;
    };
    const Case cases[] = {
        {MessageIcon::None, "", false, false},
        {MessageIcon::Warning, "Uyarı", true, false},
        {MessageIcon::Error, "Hata", false, true},
        {MessageIcon::Information, "Bilgi", false, false},
    };
    for (const Case& c : cases)
        application->ShowMessage(u"Şifre Girilmemiş!", u"Uyarı", c.icon);
    ASSERT_EQ(boxes.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(boxes[i].button, "Tamam") << i;
        EXPECT_EQ(boxes[i].iconName, cases[i].iconName) << i;
        // A sign of 32 × 32 pixels covers a few hundred of them in its colour.
        EXPECT_EQ(boxes[i].yellow > 150, cases[i].yellow) << i << ": " << boxes[i].yellow;
        EXPECT_EQ(boxes[i].red > 150, cases[i].red) << i << ": " << boxes[i].red;
    }
}

} // namespace
} // namespace kolve::test
