// FakeForm: a Form that records its caption history, visibility and maximising.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Form.h"

namespace kolve::test {

class FakeForm : public Form {
public:
    explicit FakeForm(const FormSettings& settings)
        : settings(settings), captions{settings.Caption} {}

    std::u16string Caption() const override { return captions.back(); }
    void SetCaption(const std::u16string& caption) override { captions.push_back(caption); }
    void Show() override {
        if (OnShow)
            OnShow();
        visible = true;
    }
    void Hide() override { visible = false; }
    bool Visible() const override { return visible; }
    void Maximize() override { ++maximizeCalls; }

    // What the user does to the window.
    void UserCloses() {
        if (OnClose)
            OnClose();
        visible = false;
    }
    void UserDrags() {
        if (OnMoving)
            OnMoving();
        if (OnMoved)
            OnMoved();
    }

    const FormSettings settings;
    std::vector<std::u16string> captions; // every caption it had, the first one first
    bool visible = false;
    int maximizeCalls = 0;
};

} // namespace kolve::test
