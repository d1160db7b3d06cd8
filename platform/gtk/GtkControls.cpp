// Dialog controls on GTK 3: panels drawn with Cairo, entries, labels, a button and a check
// box styled with CSS, and a proportionally scaled PNG drawn at the screen's scale factor.
#include "platform/gtk/GtkControls.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "platform/gtk/GtkApplication.h"
#include "platform/gtk/GtkForm.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

std::string Face(const std::string& windowsFace) {
    static const std::map<std::string, std::string> faces = {
        {"Arial", "Liberation Sans"}, {"Tahoma", "DejaVu Sans"}, {"Segoe UI", "DejaVu Sans"}};
    const auto it = faces.find(windowsFace);
    return it == faces.end() ? windowsFace : it->second;
}

std::string Css(Rgb color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", color & 0xFFFFFF);
    return text;
}

std::string FontCss(const FontSpec& font) {
    return "font-family: \"" + Face(font.Face) + "\"; font-size: " + std::to_string(font.HeightPx) +
           "px; font-weight: " + (font.Bold ? "bold" : "normal") + "; color: " + Css(font.Color) +
           ";";
}

void Style(GtkWidget* widget, const std::string& css) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                   GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider); // the style context holds its own reference
}

void SetSourceRgb(cairo_t* cr, Rgb color) {
    cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         (color & 0xFF) / 255.0);
}

// `text` for a widget that reads underscores as mnemonic marks: its own underscores doubled
// (shown as they are), and a mark in front of the first character.
std::string MnemonicOnFirstLetter(const std::string& text) {
    std::string marked = "_";
    for (const char c : text)
        marked += c == '_' ? std::string("__") : std::string(1, c);
    return marked;
}

// Tab does not reach a check box outside the tab order, so its first letter becomes its
// mnemonic, as on the dialogs users know: Alt and that letter toggle it, and GTK underlines the
// letter while Alt is held. The mnemonic only toggles: the focus stays in the edit the user is
// typing in, so Enter there still does what it does (GTK would move the focus onto the box).
gboolean ToggleOnMnemonic(GtkWidget* box, gboolean severalShareTheLetter, gpointer) {
    if (severalShareTheLetter)
        return FALSE; // GTK's own cycling through them
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(box),
                                 !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(box)));
    return TRUE;
}

void LabelWithMnemonic(GtkWidget* box, const std::string& text) {
    gtk_button_set_label(GTK_BUTTON(box), MnemonicOnFirstLetter(text).c_str());
    gtk_button_set_use_underline(GTK_BUTTON(box), TRUE);
    g_signal_connect(box, "mnemonic-activate", G_CALLBACK(ToggleOnMnemonic), nullptr);
}

std::u16string TextOf(const gchar* text) {
    return text ? Utf8ToUtf16(text) : std::u16string();
}

// A control's widget, referenced for as long as the control lives: a control used after its
// window is gone finds a destroyed widget, not freed memory.
template <typename Base> class GtkControl : public Base {
public:
    explicit GtkControl(GtkWidget* widget) : widget_(TakeObject(widget)) {}
    ~GtkControl() override { g_signal_handlers_disconnect_by_data(Widget(), this); }
    GtkControl(const GtkControl&) = delete;
    GtkControl& operator=(const GtkControl&) = delete;
    GtkWidget* Widget() const { return widget_.get(); }
    void SetFocus() override { gtk_widget_grab_focus(Widget()); }
    bool Focused() const override { return gtk_widget_has_focus(Widget()); }
    bool Enabled() const override { return gtk_widget_get_sensitive(Widget()); }
    void SetEnabled(bool enabled) override { gtk_widget_set_sensitive(Widget(), enabled); }

private:
    const GObjectPtr<GtkWidget> widget_;
};

class LabelControl final : public GtkControl<Label> {
public:
    LabelControl() : GtkControl(gtk_label_new(nullptr)) {}
    void SetFocus() override {}
    bool Focused() const override { return false; }
    std::u16string Text() const override { return TextOf(gtk_label_get_text(Gtk())); }
    void SetText(const std::u16string& text) override {
        gtk_label_set_text(Gtk(), Utf16ToUtf8(text).c_str());
    }
    GtkLabel* Gtk() const { return GTK_LABEL(Widget()); }
};

class EditControl final : public GtkControl<Edit> {
public:
    explicit EditControl(GtkApplication& application)
        : GtkControl(gtk_entry_new()), application(application) {}
    std::u16string Text() const override { return TextOf(gtk_entry_get_text(Gtk())); }
    void SetText(const std::u16string& text) override {
        gtk_entry_set_text(Gtk(), Utf16ToUtf8(text).c_str());
    }
    GtkEntry* Gtk() const { return GTK_ENTRY(Widget()); }

    // Only Enter matters to the dialog; other keys are reported as Other. Never consumes the key.
    static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
        auto* edit = static_cast<EditControl*>(self);
        const bool enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter;
        edit->application.Invoke([edit, enter] {
            if (edit->OnKeyDown)
                edit->OnKeyDown(enter ? Key::Enter : Key::Other);
        });
        return FALSE;
    }

    GtkApplication& application;
};

class ButtonControl final : public GtkControl<Button> {
public:
    explicit ButtonControl(GtkApplication& application)
        : GtkControl(gtk_button_new()), application(application) {}

    static void OnClicked(GtkButton*, gpointer self) {
        auto* button = static_cast<ButtonControl*>(self);
        button->application.Invoke([button] {
            if (button->OnClick)
                button->OnClick();
        });
    }

    GtkApplication& application;
};

class CheckBoxControl final : public GtkControl<CheckBox> {
public:
    CheckBoxControl() : GtkControl(gtk_check_button_new()) {}
    bool Checked() const override { return gtk_toggle_button_get_active(Gtk()); }
    void SetChecked(bool checked) override { gtk_toggle_button_set_active(Gtk(), checked); }
    GtkToggleButton* Gtk() const { return GTK_TOGGLE_BUTTON(Widget()); }
};

} // namespace

// A fixed-position container that paints its own background: a vertical gradient, or a
// body colour under a caption band.
class GtkControlFactory::PanelWidget final : public Panel {
public:
    using Paint = std::function<void(cairo_t*, int, int)>;
    explicit PanelWidget(Paint paint)
        : fixed(TakeObject(gtk_fixed_new())), paint_(std::move(paint)) {
        g_signal_connect(fixed.get(), "draw", G_CALLBACK(OnDraw), this);
    }
    ~PanelWidget() override {
        g_signal_handlers_disconnect_by_data(fixed.get(), this);
        g_list_free(focusChain);
    }
    PanelWidget(const PanelWidget&) = delete;
    PanelWidget& operator=(const PanelWidget&) = delete;

    const GObjectPtr<GtkWidget> fixed;
    GList* focusChain = nullptr; // the widgets, not referenced: the container holds them

private:
    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self) {
        static_cast<PanelWidget*>(self)->paint_(cr, gtk_widget_get_allocated_width(widget),
                                                gtk_widget_get_allocated_height(widget));
        return FALSE; // the children are drawn after the background
    }

    Paint paint_;
};

GtkControlFactory::GtkControlFactory(GtkApplication& application, GtkForm& form)
    : application_(application), client_(TakeObject(gtk_fixed_new())) {
    gtk_widget_set_size_request(client_.get(), -1, -1);
    gtk_container_add(GTK_CONTAINER(form.Window()), client_.get());
    gtk_widget_show(client_.get());
}

GtkControlFactory::~GtkControlFactory() {
    if (GtkWidget* parent = gtk_widget_get_parent(client_.get()))
        gtk_container_remove(GTK_CONTAINER(parent), client_.get());
    // Every control goes with the container; the references held here are dropped after.
    gtk_widget_destroy(client_.get());
}

GtkFixed* GtkControlFactory::ContainerOf(Panel* parent) {
    return GTK_FIXED(parent ? static_cast<PanelWidget*>(parent)->fixed.get() : client_.get());
}

void GtkControlFactory::Place(Panel* parent, GtkWidget* widget, Rect rect, bool tabStop) {
    gtk_widget_set_size_request(widget, rect.Width, rect.Height);
    gtk_fixed_put(ContainerOf(parent), widget, rect.Left, rect.Top);
    if (parent && tabStop && gtk_widget_get_can_focus(widget)) {
        auto* panel = static_cast<PanelWidget*>(parent);
        panel->focusChain = g_list_append(panel->focusChain, widget);
        // The order the controls were added in, which GTK 3 only offers deprecated.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_container_set_focus_chain(GTK_CONTAINER(panel->fixed.get()), panel->focusChain);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
}

Panel& GtkControlFactory::AddGradientPanel(Panel* parent, Rect rect,
                                           const GradientPanelStyle& style) {
    auto panel = std::make_unique<PanelWidget>([style](cairo_t* cr, int width, int height) {
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, height);
        const auto stop = [&](double at, Rgb c) {
            cairo_pattern_add_color_stop_rgb(gradient, at, ((c >> 16) & 0xFF) / 255.0,
                                             ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
        };
        stop(0.0, style.Top);
        stop(0.5, style.Middle);
        stop(1.0, style.Bottom);
        cairo_set_source(cr, gradient);
        cairo_pattern_destroy(gradient);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_fill(cr);
    });
    Place(parent, panel->fixed.get(), rect, false);
    panels_.push_back(std::move(panel));
    return *panels_.back();
}

Panel& GtkControlFactory::AddCaptionPanel(Panel* parent, Rect rect, const std::u16string& caption,
                                          const CaptionPanelStyle& style) {
    auto panel = std::make_unique<PanelWidget>([style](cairo_t* cr, int width, int height) {
        SetSourceRgb(cr, style.Body);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_fill(cr);
        SetSourceRgb(cr, style.CaptionBand);
        cairo_rectangle(cr, 0, 0, width, style.CaptionHeight);
        cairo_fill(cr);
        SetSourceRgb(cr, style.CaptionLine);
        cairo_rectangle(cr, 0, style.CaptionHeight - 1, width, 1);
        cairo_fill(cr);
    });
    // The panel's container owns the title.
    GtkWidget* title = gtk_label_new(Utf16ToUtf8(caption).c_str());
    gtk_label_set_xalign(GTK_LABEL(title), 0);
    Style(title, "label { " + FontCss(style.CaptionFont) + " }");
    gtk_widget_set_size_request(title, rect.Width, style.CaptionHeight - 1);
    gtk_fixed_put(GTK_FIXED(panel->fixed.get()), title, 0, 0);
    Place(parent, panel->fixed.get(), rect, false);
    panels_.push_back(std::move(panel));
    return *panels_.back();
}

namespace {

// Where a picture comes from and the box it is fitted into.
struct Picture {
    std::filesystem::path file;
    int width, height;
};

// Shows the picture for the widget's scale factor in `image`, fitted into `width` × `height`
// logical pixels: `<picture>@2x.png` from a factor of 2 on, `<picture>.png` below, so that a
// high-resolution screen (GDK_SCALE=2) gets a sharp picture rather than a blown-up small one.
// The files are rendered at the size they are drawn, so usually nothing is scaled; a file of
// another size is scaled proportionally. Only the surface shown is kept.
void ShowPicture(GtkImage* image, const Picture& picture) {
    const int factor = gtk_widget_get_scale_factor(GTK_WIDGET(image));
    std::filesystem::path file = picture.file;
    file += factor >= 2 ? "@2x.png" : ".png";
    GdkPixbuf* pixels = gdk_pixbuf_new_from_file(file.c_str(), nullptr);
    if (!pixels) {
        // A missing or broken banner leaves the image empty; the dialog works without it.
        gtk_image_clear(image);
        return;
    }
    const int width = gdk_pixbuf_get_width(pixels), height = gdk_pixbuf_get_height(pixels);
    const double scale = std::min(static_cast<double>(picture.width) / width,
                                  static_cast<double>(picture.height) / height) *
                         factor;
    const int fittedWidth = std::max(1, int(width * scale + 0.5));
    const int fittedHeight = std::max(1, int(height * scale + 0.5));
    if (fittedWidth != width || fittedHeight != height) {
        GdkPixbuf* scaled =
            gdk_pixbuf_scale_simple(pixels, fittedWidth, fittedHeight, GDK_INTERP_HYPER);
        g_object_unref(pixels);
        pixels = scaled;
    }
    cairo_surface_t* surface = gdk_cairo_surface_create_from_pixbuf(pixels, factor, nullptr);
    g_object_unref(pixels);
    gtk_image_set_from_surface(image, surface);
    cairo_surface_destroy(surface);
}

void OnScaleFactor(GtkWidget* image, GParamSpec*, gpointer picture) {
    ShowPicture(GTK_IMAGE(image), *static_cast<const Picture*>(picture));
}

} // namespace

void GtkControlFactory::AddImage(Panel* parent, Rect rect, const std::filesystem::path& picture) {
    GtkWidget* image = gtk_image_new(); // owned by its container
    auto* shown = new Picture{picture, rect.Width, rect.Height};
    ShowPicture(GTK_IMAGE(image), *shown);
    // The factor is known for sure once the window is on a screen, and changes when the
    // window moves to a screen with another one: render again then. The handler keeps the
    // picture's description for as long as the image lives.
    g_signal_connect_data(
        image, "notify::scale-factor", G_CALLBACK(OnScaleFactor), shown,
        [](gpointer data, GClosure*) { delete static_cast<Picture*>(data); }, G_CONNECT_AFTER);
    Place(parent, image, rect, false); // GtkImage centres its picture in its allocation
}

Label& GtkControlFactory::AddLabel(Panel* parent, Rect rect, const std::u16string& text,
                                   const FontSpec& font, TextAlign align) {
    auto label = std::make_unique<LabelControl>();
    label->SetText(text);
    gtk_label_set_xalign(label->Gtk(), align == TextAlign::Right ? 1.0f : 0.0f);
    gtk_label_set_yalign(label->Gtk(), 0.5f);
    Style(label->Widget(), "label { " + FontCss(font) + " }");
    Place(parent, label->Widget(), rect, false);
    Label& result = *label;
    controls_.push_back(std::move(label));
    return result;
}

Edit& GtkControlFactory::AddEdit(Panel* parent, Rect rect, const FontSpec& font, bool password,
                                 const std::u16string& accessibleName) {
    auto edit = std::make_unique<EditControl>(application_);
    GtkEntry* entry = edit->Gtk();
    if (password) {
        gtk_entry_set_visibility(entry, FALSE);
        gtk_entry_set_invisible_char(entry, '*');
        gtk_entry_set_input_purpose(entry, GTK_INPUT_PURPOSE_PASSWORD);
    }
    // The size comes from the rectangle, not from a character count.
    gtk_entry_set_width_chars(entry, 1);
    Style(edit->Widget(), "entry { " + FontCss(font) +
                              " min-height: 0; padding: 0 3px; border: 1px solid #A0A0A0;"
                              " border-radius: 0; background: #FFFFFF; box-shadow: none; }");
    atk_object_set_name(gtk_widget_get_accessible(edit->Widget()),
                        Utf16ToUtf8(accessibleName).c_str());
    g_signal_connect(entry, "key-press-event", G_CALLBACK(EditControl::OnKeyPress), edit.get());
    Place(parent, edit->Widget(), rect, true);
    Edit& result = *edit;
    controls_.push_back(std::move(edit));
    return result;
}

Button& GtkControlFactory::AddButton(Panel* parent, Rect rect, const std::u16string& text,
                                     const FontSpec& font, const ButtonStyle& style) {
    auto button = std::make_unique<ButtonControl>(application_);
    gtk_button_set_label(GTK_BUTTON(button->Widget()), Utf16ToUtf8(text).c_str());
    Style(button->Widget(), "button { " + FontCss(font) +
                                " min-height: 0; padding: 0; border-radius: 3px;"
                                " border: 1px solid " +
                                Css(style.InnerBorder) + "; box-shadow: 0 0 0 1px " +
                                Css(style.OuterBorder) +
                                "; background: linear-gradient(to bottom, " + Css(style.Shine) +
                                " 0%, " + Css(style.Back) + " 50%, " + Css(style.Back) +
                                " 100%); text-shadow: none; }"
                                " button:hover { background: linear-gradient(to bottom, " +
                                Css(style.Shine) + " 0%, " + Css(style.Glow) + " 100%); }");
    g_signal_connect_after(button->Widget(), "clicked", G_CALLBACK(ButtonControl::OnClicked),
                           button.get());
    Place(parent, button->Widget(), rect, true);
    Button& result = *button;
    controls_.push_back(std::move(button));
    return result;
}

CheckBox& GtkControlFactory::AddCheckBox(Panel* parent, Rect rect, const std::u16string& text,
                                         const FontSpec& font, bool tabStop) {
    auto box = std::make_unique<CheckBoxControl>();
    if (tabStop)
        gtk_button_set_label(GTK_BUTTON(box->Widget()), Utf16ToUtf8(text).c_str());
    else
        LabelWithMnemonic(box->Widget(), Utf16ToUtf8(text));
    // A provider styles only its own widget's node: the label inherits font and colour.
    Style(box->Widget(),
          "checkbutton { " + FontCss(font) + " background: transparent; padding: 0; }");
    Place(parent, box->Widget(), rect, tabStop);
    CheckBox& result = *box;
    controls_.push_back(std::move(box));
    return result;
}

} // namespace kolve
