// Dialog controls on GTK 3: panels drawn with Cairo, entries, labels, a button and a check
// box styled with CSS, and a proportionally scaled PNG drawn at the screen's scale factor.
#include "platform/gtk/GtkControls.h"

#include <gdk/gdk.h>
#include <gdkmm/pixbuf.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <map>
#include <sstream>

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

void Style(Gtk::Widget& widget, const std::string& css) {
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(css);
    widget.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void SetSourceRgb(const Cairo::RefPtr<Cairo::Context>& cr, Rgb color) {
    cr->set_source_rgb(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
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
void LabelWithMnemonic(Gtk::CheckButton& box, const std::string& text) {
    box.set_label(MnemonicOnFirstLetter(text));
    box.set_use_underline(true);
    box.signal_mnemonic_activate().connect(
        [&box](bool severalShareTheLetter) {
            if (severalShareTheLetter)
                return false; // GTK's own cycling through them
            box.set_active(!box.get_active());
            return true;
        },
        false);
}

class GtkLabel final : public Label {
public:
    Gtk::Label widget;
    void SetFocus() override {}
    bool Focused() const override { return false; }
    bool Enabled() const override { return widget.get_sensitive(); }
    void SetEnabled(bool enabled) override { widget.set_sensitive(enabled); }
    std::u16string Text() const override { return Utf8ToUtf16(widget.get_text().raw()); }
    void SetText(const std::u16string& text) override { widget.set_text(Utf16ToUtf8(text)); }
};

class GtkEdit final : public Edit {
public:
    Gtk::Entry widget;
    void SetFocus() override { widget.grab_focus(); }
    bool Focused() const override { return widget.has_focus(); }
    bool Enabled() const override { return widget.get_sensitive(); }
    void SetEnabled(bool enabled) override { widget.set_sensitive(enabled); }
    std::u16string Text() const override { return Utf8ToUtf16(widget.get_text().raw()); }
    void SetText(const std::u16string& text) override { widget.set_text(Utf16ToUtf8(text)); }
};

class GtkButton final : public Button {
public:
    Gtk::Button widget;
    void SetFocus() override { widget.grab_focus(); }
    bool Focused() const override { return widget.has_focus(); }
    bool Enabled() const override { return widget.get_sensitive(); }
    void SetEnabled(bool enabled) override { widget.set_sensitive(enabled); }
};

class GtkCheckBox final : public CheckBox {
public:
    Gtk::CheckButton widget;
    void SetFocus() override { widget.grab_focus(); }
    bool Focused() const override { return widget.has_focus(); }
    bool Enabled() const override { return widget.get_sensitive(); }
    void SetEnabled(bool enabled) override { widget.set_sensitive(enabled); }
    bool Checked() const override { return widget.get_active(); }
    void SetChecked(bool checked) override { widget.set_active(checked); }
};

} // namespace

// A fixed-position container that paints its own background: a vertical gradient, or a
// body colour under a caption band.
class GtkControlFactory::PanelWidget final : public Panel {
public:
    explicit PanelWidget(std::function<void(const Cairo::RefPtr<Cairo::Context>&, int, int)> paint)
        : paint_(std::move(paint)) {
        fixed.signal_draw().connect(
            [this](const Cairo::RefPtr<Cairo::Context>& cr) {
                paint_(cr, fixed.get_allocated_width(), fixed.get_allocated_height());
                return false; // the children are drawn after the background
            },
            false);
    }
    Gtk::Fixed fixed;
    std::vector<Gtk::Widget*> focusChain;

private:
    std::function<void(const Cairo::RefPtr<Cairo::Context>&, int, int)> paint_;
};

GtkControlFactory::GtkControlFactory(GtkApplication& application, GtkForm& form)
    : application_(application) {
    client_.set_size_request(-1, -1);
    form.Window().add(client_);
    client_.show();
}

GtkControlFactory::~GtkControlFactory() {
    if (auto* parent = client_.get_parent())
        static_cast<Gtk::Container*>(parent)->remove(client_);
}

Gtk::Fixed& GtkControlFactory::ContainerOf(Panel* parent) {
    return parent ? static_cast<PanelWidget*>(parent)->fixed : client_;
}

void GtkControlFactory::Place(Panel* parent, Gtk::Widget& widget, Rect rect, bool tabStop) {
    widget.set_size_request(rect.Width, rect.Height);
    ContainerOf(parent).put(widget, rect.Left, rect.Top);
    if (parent && tabStop && widget.get_can_focus()) {
        auto* panel = static_cast<PanelWidget*>(parent);
        panel->focusChain.push_back(&widget);
        panel->fixed.set_focus_chain(panel->focusChain);
    }
}

Panel& GtkControlFactory::AddGradientPanel(Panel* parent, Rect rect,
                                           const GradientPanelStyle& style) {
    auto panel = std::make_unique<PanelWidget>(
        [style](const Cairo::RefPtr<Cairo::Context>& cr, int width, int height) {
            auto gradient = Cairo::LinearGradient::create(0, 0, 0, height);
            const auto stop = [&](double at, Rgb c) {
                gradient->add_color_stop_rgb(at, ((c >> 16) & 0xFF) / 255.0,
                                             ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
            };
            stop(0.0, style.Top);
            stop(0.5, style.Middle);
            stop(1.0, style.Bottom);
            cr->set_source(gradient);
            cr->rectangle(0, 0, width, height);
            cr->fill();
        });
    Place(parent, panel->fixed, rect, false);
    panels_.push_back(std::move(panel));
    return *panels_.back();
}

Panel& GtkControlFactory::AddCaptionPanel(Panel* parent, Rect rect, const std::u16string& caption,
                                          const CaptionPanelStyle& style) {
    auto panel = std::make_unique<PanelWidget>(
        [style](const Cairo::RefPtr<Cairo::Context>& cr, int width, int height) {
            SetSourceRgb(cr, style.Body);
            cr->rectangle(0, 0, width, height);
            cr->fill();
            SetSourceRgb(cr, style.CaptionBand);
            cr->rectangle(0, 0, width, style.CaptionHeight);
            cr->fill();
            SetSourceRgb(cr, style.CaptionLine);
            cr->rectangle(0, style.CaptionHeight - 1, width, 1);
            cr->fill();
        });
    auto title = std::make_unique<Gtk::Label>(Utf16ToUtf8(caption));
    title->set_xalign(0);
    Style(*title, "label { " + FontCss(style.CaptionFont) + " }");
    title->set_size_request(rect.Width, style.CaptionHeight - 1);
    panel->fixed.put(*title, 0, 0);
    decorations_.push_back(std::move(title));
    Place(parent, panel->fixed, rect, false);
    panels_.push_back(std::move(panel));
    return *panels_.back();
}

namespace {

// Shows the picture for the widget's scale factor in `image`, fitted into `width` × `height`
// logical pixels: `<picture>@2x.png` from a factor of 2 on, `<picture>.png` below, so that a
// high-resolution screen (GDK_SCALE=2) gets a sharp picture rather than a blown-up small one.
// The files are rendered at the size they are drawn, so usually nothing is scaled; a file of
// another size is scaled proportionally. Only the surface shown is kept.
void ShowPicture(Gtk::Image& image, const std::filesystem::path& picture, int width, int height) {
    const int factor = image.get_scale_factor();
    std::filesystem::path file = picture;
    file += factor >= 2 ? "@2x.png" : ".png";
    try {
        auto pixels = Gdk::Pixbuf::create_from_file(file.string());
        const double scale = std::min(static_cast<double>(width) / pixels->get_width(),
                                      static_cast<double>(height) / pixels->get_height()) *
                             factor;
        const int fittedWidth = std::max(1, int(pixels->get_width() * scale + 0.5));
        const int fittedHeight = std::max(1, int(pixels->get_height() * scale + 0.5));
        if (fittedWidth != pixels->get_width() || fittedHeight != pixels->get_height())
            pixels = pixels->scale_simple(fittedWidth, fittedHeight, Gdk::INTERP_HYPER);
        cairo_surface_t* surface =
            gdk_cairo_surface_create_from_pixbuf(pixels->gobj(), factor, nullptr);
        gtk_image_set_from_surface(image.gobj(), surface);
        cairo_surface_destroy(surface);
    } catch (const Glib::Error&) {
        // A missing or broken banner leaves the image empty; the dialog works without it.
        image.clear();
    }
}

} // namespace

void GtkControlFactory::AddImage(Panel* parent, Rect rect, const std::filesystem::path& picture) {
    auto image = std::make_unique<Gtk::Image>();
    Gtk::Image& shown = *image;
    ShowPicture(shown, picture, rect.Width, rect.Height);
    // The factor is known for sure once the window is on a screen, and changes when the
    // window moves to a screen with another one: render again then.
    shown.property_scale_factor().signal_changed().connect(
        [&shown, picture, rect] { ShowPicture(shown, picture, rect.Width, rect.Height); });
    Place(parent, shown, rect, false); // Gtk::Image centres its picture in its allocation
    decorations_.push_back(std::move(image));
}

Label& GtkControlFactory::AddLabel(Panel* parent, Rect rect, const std::u16string& text,
                                   const FontSpec& font, TextAlign align) {
    auto label = std::make_unique<GtkLabel>();
    label->SetText(text);
    label->widget.set_xalign(align == TextAlign::Right ? 1.0f : 0.0f);
    label->widget.set_yalign(0.5f);
    Style(label->widget, "label { " + FontCss(font) + " }");
    Place(parent, label->widget, rect, false);
    Label& result = *label;
    controls_.push_back(std::move(label));
    return result;
}

Edit& GtkControlFactory::AddEdit(Panel* parent, Rect rect, const FontSpec& font, bool password,
                                 const std::u16string& accessibleName) {
    auto edit = std::make_unique<GtkEdit>();
    Edit& result = *edit;
    Gtk::Entry& entry = edit->widget;
    if (password) {
        entry.set_visibility(false);
        entry.set_invisible_char('*');
        entry.set_input_purpose(Gtk::INPUT_PURPOSE_PASSWORD);
    }
    entry.set_width_chars(1); // the size comes from the rectangle, not from a character count
    Style(entry, "entry { " + FontCss(font) +
                     " min-height: 0; padding: 0 3px; border: 1px solid #A0A0A0;"
                     " border-radius: 0; background: #FFFFFF; box-shadow: none; }");
    entry.get_accessible()->set_name(Utf16ToUtf8(accessibleName));
    entry.signal_key_press_event().connect(
        [this, &result](GdkEventKey* event) {
            const bool enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter;
            // Only Enter matters to the dialog; other keys are reported as 0.
            application_.Invoke([&] {
                if (result.OnKeyDown)
                    result.OnKeyDown(enter ? VK_RETURN : 0);
            });
            return false; // never consumed
        },
        false);
    Place(parent, entry, rect, true);
    controls_.push_back(std::move(edit));
    return result;
}

Button& GtkControlFactory::AddButton(Panel* parent, Rect rect, const std::u16string& text,
                                     const FontSpec& font, const ButtonStyle& style) {
    auto button = std::make_unique<GtkButton>();
    Button& result = *button;
    button->widget.set_label(Utf16ToUtf8(text));
    Style(button->widget, "button { " + FontCss(font) +
                              " min-height: 0; padding: 0; border-radius: 3px;"
                              " border: 1px solid " +
                              Css(style.InnerBorder) + "; box-shadow: 0 0 0 1px " +
                              Css(style.OuterBorder) + "; background: linear-gradient(to bottom, " +
                              Css(style.Shine) + " 0%, " + Css(style.Back) + " 50%, " +
                              Css(style.Back) +
                              " 100%); text-shadow: none; }"
                              " button:hover { background: linear-gradient(to bottom, " +
                              Css(style.Shine) + " 0%, " + Css(style.Glow) + " 100%); }");
    button->widget.signal_clicked().connect([this, &result] {
        application_.Invoke([&] {
            if (result.OnClick)
                result.OnClick();
        });
    });
    Place(parent, button->widget, rect, true);
    controls_.push_back(std::move(button));
    return result;
}

CheckBox& GtkControlFactory::AddCheckBox(Panel* parent, Rect rect, const std::u16string& text,
                                         const FontSpec& font, bool tabStop) {
    auto box = std::make_unique<GtkCheckBox>();
    CheckBox& result = *box;
    if (tabStop)
        box->widget.set_label(Utf16ToUtf8(text));
    else
        LabelWithMnemonic(box->widget, Utf16ToUtf8(text));
    // A provider styles only its own widget's node: the label inherits font and colour.
    Style(box->widget,
          "checkbutton { " + FontCss(font) + " background: transparent; padding: 0; }");
    Place(parent, box->widget, rect, tabStop);
    controls_.push_back(std::move(box));
    return result;
}

} // namespace kolve
