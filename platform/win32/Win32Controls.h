// Win32ControlFactory: the dialog controls on Win32, placed at fixed positions on child windows
// of a form. Panels paint their own backgrounds (a gradient, or a body under a caption band),
// and the transparent controls on them show that background through. Positions are given at
// 96 DPI and scaled by the form's DPI, and scaled anew, fonts included, when it changes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/windows/Windows.h"

#include "platform/ui/Controls.h"

namespace kolve {

class Win32Application;
class Win32Form;

class Win32ControlFactory : public ControlFactory {
public:
    // Fills `form`'s client area with a container for the controls, through which the dialog
    // manager moves the focus with Tab.
    Win32ControlFactory(Win32Application& application, Win32Form& form);
    ~Win32ControlFactory() override;
    Win32ControlFactory(const Win32ControlFactory&) = delete;
    Win32ControlFactory& operator=(const Win32ControlFactory&) = delete;

    Panel& AddGradientPanel(Panel* parent, Rect rect, const GradientPanelStyle& style) override;
    Panel& AddCaptionPanel(Panel* parent, Rect rect, const std::u16string& caption,
                           const CaptionPanelStyle& style) override;
    void AddImage(Panel* parent, Rect rect, const std::filesystem::path& picture) override;
    Label& AddLabel(Panel* parent, Rect rect, const std::u16string& text, const FontSpec& font,
                    TextAlign align) override;
    Edit& AddEdit(Panel* parent, Rect rect, const FontSpec& font, bool password,
                  const std::u16string& accessibleName) override;
    Button& AddButton(Panel* parent, Rect rect, const std::u16string& text, const FontSpec& font,
                      const ButtonStyle& style) override;
    CheckBox& AddCheckBox(Panel* parent, Rect rect, const std::u16string& text,
                          const FontSpec& font, bool tabStop) override;

    // The container that fills the form's client area; panels without a parent lie on it.
    HWND Client() const;
    // The native window of a control or panel that a Win32ControlFactory made.
    static HWND WindowOf(const Control& control);
    static HWND WindowOf(const Panel& panel);

    // What the factory keeps of each native window: its 96-DPI rectangle, and what it does
    // when the DPI changes. Defined with the controls.
    class Element;
    class Font;
    class PanelWindow;

private:
    HWND ParentWindow(Panel* parent) const;
    // Creates a child window at `rect` (96 DPI) on `parent` and keeps `element` for it.
    HWND Create(Element& element, Panel* parent, Rect rect, const wchar_t* windowClass,
                const wchar_t* text, DWORD style, DWORD exStyle = 0);
    Font& MakeFont(const FontSpec& spec);
    void Rescale();

    Win32Application& application_;
    Win32Form& form_;
    std::unique_ptr<PanelWindow> client_;
    std::vector<std::unique_ptr<Font>> fonts_;
    std::vector<std::unique_ptr<Element>> elements_;
    std::vector<HWND> images_;
    std::function<void(int, int)> previousOnResized_;
    std::function<void()> previousOnDpiChanged_;
};

} // namespace kolve
