// Controls: the dialog controls as the system's windows use them (edits, labels, a button, a
// check box, panels and an image), and ControlFactory, which places them on a form at fixed
// positions with the look each one is given. The toolkit behind them stays out of sight.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace kolve {

// The keys an edit reports: Enter (the main one or the keypad's), and every other key.
enum class Key { Other, Enter };

struct Rect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// RGB colour as 0xRRGGBB.
using Rgb = uint32_t;

struct FontSpec {
    std::string Face; // a Windows face name; the toolkit picks its metric-compatible stand-in
    int HeightPx = 11;
    bool Bold = false;
    Rgb Color = 0x000000;
};

enum class TextAlign { Left, Right };

class Control {
public:
    virtual ~Control() = default;
    virtual void SetFocus() = 0;
    virtual bool Focused() const = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

class Label : public Control {
public:
    virtual std::u16string Text() const = 0;
    virtual void SetText(const std::u16string& text) = 0;
};

class Edit : public Control {
public:
    virtual std::u16string Text() const = 0;
    virtual void SetText(const std::u16string& text) = 0;
    // A key went down in the edit; the key is never consumed.
    std::function<void(Key key)> OnKeyDown;
};

class Button : public Control {
public:
    std::function<void()> OnClick; // not raised while the button is disabled
};

class CheckBox : public Control {
public:
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool checked) = 0;
};

// A container the other controls are placed on, with positions relative to its client area.
class Panel {
public:
    virtual ~Panel() = default;
};

struct GradientPanelStyle {
    Rgb Top = 0xC0C0C0, Middle = 0xFFFFFF, Bottom = 0xC0C0C0; // vertical, white in the middle
    Rgb Border = 0xC6C6C6;
    int BorderWidth = 0;
};

struct CaptionPanelStyle {
    Rgb Body = 0x1F497D;
    Rgb CaptionBand = 0xA6A6A6;
    Rgb CaptionLine = 0x444444;
    int CaptionHeight = 24;
    FontSpec CaptionFont;
};

struct ButtonStyle {
    Rgb Back = 0xC0C0C0, Glow = 0x8DBDFF, InnerBorder = 0x000000, OuterBorder = 0xFFFFFF,
        Shine = 0xFFFFFF;
};

// Places controls on one form. `parent` null means the form's client area. Each control's
// tab position follows the order in which the focusable controls are added, unless it is
// created as no tab stop. The factory keeps ownership of what it creates.
class ControlFactory {
public:
    virtual ~ControlFactory() = default;
    virtual Panel& AddGradientPanel(Panel* parent, Rect rect, const GradientPanelStyle& style) = 0;
    virtual Panel& AddCaptionPanel(Panel* parent, Rect rect, const std::u16string& caption,
                                   const CaptionPanelStyle& style) = 0;
    // A picture scaled proportionally to fit the rectangle and centred in it. `picture` names
    // its files without their extension: `<picture>.<ext>` as drawn on a screen at the usual
    // scale and `<picture>@2x.<ext>` at twice it, in the backend's own picture format (PNG
    // for GTK, 32-bit BMP with alpha on Windows), so that the usual scales need no scaling.
    // A missing or broken file leaves the image empty.
    virtual void AddImage(Panel* parent, Rect rect, const std::filesystem::path& picture) = 0;
    virtual Label& AddLabel(Panel* parent, Rect rect, const std::u16string& text,
                            const FontSpec& font, TextAlign align) = 0;
    // `password`: every character is shown as "*".
    virtual Edit& AddEdit(Panel* parent, Rect rect, const FontSpec& font, bool password,
                          const std::u16string& accessibleName) = 0;
    virtual Button& AddButton(Panel* parent, Rect rect, const std::u16string& text,
                              const FontSpec& font, const ButtonStyle& style) = 0;
    virtual CheckBox& AddCheckBox(Panel* parent, Rect rect, const std::u16string& text,
                                  const FontSpec& font, bool tabStop) = 0;
};

} // namespace kolve
