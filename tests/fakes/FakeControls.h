// Fakes of the dialog controls and their factory, for dialog tests without a display. The
// factory tracks which control has the focus, as a window would.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

namespace kolve::test {

class FakeControlFactory;

// All controls of one factory share this tracker, so at most one control is focused: SetFocus on
// one takes the focus from the one before.
class FocusTracker {
public:
    const Control* focused = nullptr;
};

// Base is one of the control interfaces, and this layer gives it the focus and enabled state that
// every fake shares.
template <typename Base> class FakeControl : public Base {
public:
    explicit FakeControl(FocusTracker& focus) : focus_(focus) {}
    // Storing `this` as a const Control* needs Base to derive from Control.
    void SetFocus() override { focus_.focused = this; }
    bool Focused() const override { return focus_.focused == this; }
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }

private:
    FocusTracker& focus_;
    // Controls start enabled, as the dialogs expect.
    bool enabled_ = true;
};

class FakeLabel : public FakeControl<Label> {
public:
    using FakeControl::FakeControl;
    std::u16string Text() const override { return text; }
    void SetText(const std::u16string& t) override { text = t; }
    std::u16string text;
};

class FakeEdit : public FakeControl<Edit> {
public:
    using FakeControl::FakeControl;
    std::u16string Text() const override { return text; }
    void SetText(const std::u16string& t) override { text = t; }
    std::u16string text;
    bool password = false;
    std::u16string accessibleName;
    // Types Enter: the key-down event, as the toolkit raises it.
    void PressEnter() {
        // Without a key-down handler the press is dropped.
        if (OnKeyDown)
            OnKeyDown(Key::Enter);
    }
};

class FakeButton : public FakeControl<Button> {
public:
    using FakeControl::FakeControl;
    std::u16string text;
    // A click reaches the handler only while the button is enabled, as with a real button.
    void Click() {
        // A disabled button, or one with no handler, drops the click.
        if (Enabled() && OnClick)
            OnClick();
    }
};

class FakeCheckBox : public FakeControl<CheckBox> {
public:
    using FakeControl::FakeControl;
    bool Checked() const override { return checked; }
    void SetChecked(bool c) override { checked = c; }
    bool checked = false;
    // The factory sets this from AddCheckBox's argument.
    bool tabStop = true;
    std::u16string text;
};

struct PlacedControl {
    std::string kind;
    // The parent is recorded as an index rather than a pointer, so tests can compare layouts by
    // value.
    int parent; // index of the parent panel in `panels`, -1 for the form
    Rect rect;
    std::u16string text;
};

class FakeControlFactory : public ControlFactory {
public:
    // All controls of this factory use this one tracker for their focus.
    FocusTracker focus;
    // One entry for every Add call, in the order of the calls, images included, though they get no
    // object.
    std::vector<PlacedControl> placed;
    std::vector<std::unique_ptr<Panel>> panels;
    // Because the objects live on the heap, the references handed out stay valid as these vectors
    // grow.
    std::vector<std::unique_ptr<Control>> controls;

    Panel& AddGradientPanel(Panel* parent, Rect rect, const GradientPanelStyle&) override {
        // Gradient panels have no caption, so their text is empty.
        return AddPanel("gradient panel", parent, rect, u"");
    }
    Panel& AddCaptionPanel(Panel* parent, Rect rect, const std::u16string& caption,
                           const CaptionPanelStyle&) override {
        return AddPanel("caption panel", parent, rect, caption);
    }
    void AddImage(Panel* parent, Rect rect, const std::filesystem::path&) override {
        placed.push_back({"image", IndexOf(parent), rect, u""});
    }
    Label& AddLabel(Panel* parent, Rect rect, const std::u16string& text, const FontSpec&,
                    TextAlign) override {
        // The text appears in both the layout record and the label, and a later SetText changes
        // only the label.
        auto& label = Add<FakeLabel>("label", parent, rect, text);
        label.text = text;
        return label;
    }
    Edit& AddEdit(Panel* parent, Rect rect, const FontSpec&, bool password,
                  const std::u16string& name) override {
        // The kind tells password edits apart in the layout; the edit starts with empty text.
        auto& edit = Add<FakeEdit>(password ? "password edit" : "edit", parent, rect, u"");
        edit.password = password;
        edit.accessibleName = name;
        return edit;
    }
    Button& AddButton(Panel* parent, Rect rect, const std::u16string& text, const FontSpec&,
                      const ButtonStyle&) override {
        auto& button = Add<FakeButton>("button", parent, rect, text);
        button.text = text;
        return button;
    }
    CheckBox& AddCheckBox(Panel* parent, Rect rect, const std::u16string& text, const FontSpec&,
                          bool tabStop) override {
        auto& box = Add<FakeCheckBox>("check box", parent, rect, text);
        box.tabStop = tabStop;
        box.text = text;
        return box;
    }

private:
    Panel& AddPanel(const std::string& kind, Panel* parent, Rect rect, const std::u16string& text) {
        placed.push_back({kind, IndexOf(parent), rect, text});
        // A plain Panel with no fake behaviour, kept only so that later controls can name it as
        // their parent.
        panels.push_back(std::make_unique<Panel>());
        return *panels.back();
    }
    template <typename T>
    T& Add(const std::string& kind, Panel* parent, Rect rect, const std::u16string& text) {
        placed.push_back({kind, IndexOf(parent), rect, text});
        auto control = std::make_unique<T>(focus);
        T& result = *control;
        controls.push_back(std::move(control));
        return result;
    }
    // A linear search: the first panel made is index 0, and controls placed in it record parent 0.
    // A null pointer or a panel from elsewhere gives -1, the form.
    int IndexOf(Panel* parent) const {
        for (size_t i = 0; i < panels.size(); ++i)
            if (panels[i].get() == parent)
                return static_cast<int>(i);
        return -1;
    }
};

} // namespace kolve::test
