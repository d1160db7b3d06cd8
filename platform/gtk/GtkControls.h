// GtkControlFactory: the dialog controls on GTK 3, placed on GtkFixed containers at fixed
// positions and styled with GTK CSS. Windows font faces are mapped to the metric-compatible
// or close faces that Linux has (Arial to Liberation Sans, Tahoma to DejaVu Sans).
#pragma once

#include <gtk/gtk.h>
#include <memory>
#include <vector>

#include "platform/gtk/GLibHandles.h"
#include "platform/ui/Controls.h"

namespace kolve {

class GtkApplication;
class GtkForm;

class GtkControlFactory : public ControlFactory {
public:
    // Fills `form`'s client area with a fixed-position container for the controls.
    GtkControlFactory(GtkApplication& application, GtkForm& form);
    ~GtkControlFactory() override;
    GtkControlFactory(const GtkControlFactory&) = delete;
    GtkControlFactory& operator=(const GtkControlFactory&) = delete;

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

private:
    class PanelWidget;
    GtkFixed* ContainerOf(Panel* parent);
    void Place(Panel* parent, GtkWidget* widget, Rect rect, bool tabStop);

    GtkApplication& application_;
    const GObjectPtr<GtkWidget> client_;
    std::vector<std::unique_ptr<Panel>> panels_;
    std::vector<std::unique_ptr<Control>> controls_;
};

} // namespace kolve
