// A static label drawn by its owner panel, over the panel's background, in its font and colour.
#include "platform/win32/Win32ControlParts.h"

#include <vector>

namespace kolve {

using namespace win32controls;

namespace {

// Draws `text` on one line in `rect`, at its left or right edge and centred vertically, with
// each character placed at the advance the text is measured with. Without explicit advances
// Wine places the glyphs of Tahoma's embedded bitmaps at their own, wider advances, while it
// measures the text with the outlines': right-aligned text then ran past the right edge and
// lost its last characters there.
void DrawLine(HDC dc, const std::u16string& text, const RECT& rect, TextAlign align) {
    const int length = static_cast<int>(text.size());
    std::vector<int> ends(text.size()), advances(text.size());
    SIZE extent{};
    GetTextExtentExPointW(dc, Wide(text), length, 0, nullptr, ends.data(), &extent);
    for (size_t i = 0; i < ends.size(); ++i)
        advances[i] = ends[i] - (i ? ends[i - 1] : 0);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int x = align == TextAlign::Right ? rect.right - extent.cx : rect.left;
    const int y = rect.top + (rect.bottom - rect.top - metrics.tmHeight) / 2;
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &rect, Wide(text), static_cast<UINT>(length),
                advances.data());
}

// A static label drawn by its owner, the panel: its text in its font and colour, aligned left
// or right and centred vertically, over the panel's background.
class Win32Label final : public Win32Control<Label> {
public:
    Win32Label(Rgb color, TextAlign align) : color_(color), align_(align) {}
    std::u16string Text() const override { return WindowText(window); }
    void SetText(const std::u16string& text) override {
        SetWindowTextW(window, Wide(text));
        InvalidateRect(window, nullptr, FALSE);
    }

    void DrawItem(const DRAWITEMSTRUCT& item) override {
        const HWND parent = GetParent(window);
        if (auto* panel = dynamic_cast<PanelWindow*>(Of(parent))) {
            POINT origin{0, 0};
            MapWindowPoints(window, parent, &origin, 1);
            panel->PaintBackground(
                item.hDC, origin,
                {item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top});
        }
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC,
                     IsWindowEnabled(window) ? ToColorRef(color_) : GetSysColor(COLOR_GRAYTEXT));
        const HGDIOBJ previous = SelectObject(item.hDC, font->Handle());
        DrawLine(item.hDC, Text(), item.rcItem, align_);
        SelectObject(item.hDC, previous);
    }

private:
    Rgb color_;
    TextAlign align_;
};

} // namespace

Label& Win32ControlFactory::AddLabel(Panel* parent, Rect rect, const std::u16string& text,
                                     const FontSpec& font, TextAlign align) {
    auto label = std::make_unique<Win32Label>(font.Color, align);
    label->font = &MakeFont(font);
    Create(*label, parent, rect, L"STATIC", Wide(text), WS_VISIBLE | SS_OWNERDRAW);
    Label& result = *label;
    elements_.push_back(std::move(label));
    return result;
}

} // namespace kolve
