// A check box with its text in its own colour over the panel behind it, which its mnemonic
// toggles without taking the focus.
#include "platform/win32/Win32ControlParts.h"

#include <uxtheme.h>

namespace kolve {

using namespace win32controls;

namespace {

// A check box with its text in its own colour over the panel behind it. Outside the tab order
// its first letter is its mnemonic: Alt and that letter toggle it and leave the focus where it
// is, in the edit the user is typing in, so that Enter there still does what it does.
class Win32CheckBox final : public Win32Control<CheckBox> {
public:
    Win32CheckBox(Rgb color, bool mnemonic) : color_(color), mnemonic_(mnemonic) {}

    bool Checked() const override { return SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void SetChecked(bool checked) override {
        SendMessageW(window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    std::optional<Rgb> TextColor() const override { return color_; }

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The dialog manager clicks a control for its mnemonic with BM_CLICK, which would press
        // it with the mouse messages and so take the focus.
        if (message == BM_CLICK && mnemonic_) {
            SetChecked(!Checked());
            return 0;
        }
        return Element::Message(message, wParam, lParam);
    }

private:
    Rgb color_;
    bool mnemonic_;
};

// Doubles every "&", which Windows would read as a mnemonic mark, and marks the first letter.
std::u16string MnemonicOnFirstLetter(const std::u16string& text) {
    std::u16string marked = u"&";
    for (const char16_t c : text)
        marked += c == u'&' ? std::u16string(u"&&") : std::u16string(1, c);
    return marked;
}

} // namespace

CheckBox& Win32ControlFactory::AddCheckBox(Panel* parent, Rect rect, const std::u16string& text,
                                           const FontSpec& font, bool tabStop) {
    auto box = std::make_unique<Win32CheckBox>(font.Color, !tabStop);
    box->font = &MakeFont(font);
    Create(*box, parent, rect, L"BUTTON", Wide(tabStop ? text : MnemonicOnFirstLetter(text)),
           WS_VISIBLE | BS_AUTOCHECKBOX | BS_VCENTER | (tabStop ? WS_TABSTOP : 0));
    // A themed check box draws its text in the theme's colour; the classic one asks its
    // parent, which answers with the box's colour over the panel's background.
    SetWindowTheme(box->window, L"", L"");
    box->Subclass();
    CheckBox& result = *box;
    elements_.push_back(std::move(box));
    return result;
}

} // namespace kolve
