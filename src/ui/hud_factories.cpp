#include "ui/hud_factories.h"

#include "engine/core/color.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "ui/talvane_skin.h"

std::unique_ptr<Label> HudFactories::label(std::string content, double font_size, std::string_view color) {
    auto label = std::make_unique<Label>("Label", std::move(content));
    label->add_theme_font_size_override(font_size);
    label->add_theme_color_override(ControlState::normal, Color::hex(color));
    label->set_mouse_filter(MouseFilter::ignore);
    return label;
}

std::unique_ptr<Button> HudFactories::button(std::string content, std::function<void()> callback) {
    auto button = std::make_unique<Button>("Button", std::move(content));
    TalvaneSkin::style_button(*button);
    button->set_custom_minimum_size({BUTTON_MIN_WIDTH, BUTTON_MIN_HEIGHT});
    button->add_theme_font_size_override(BUTTON_FONT_SIZE);
    if (callback) button->pressed.connect(std::move(callback), button.get());
    return button;
}

std::unique_ptr<PanelContainer> HudFactories::panel() {
    auto panel = std::make_unique<PanelContainer>("Panel");
    panel->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::panel());
    panel->set_mouse_filter(MouseFilter::ignore);
    return panel;
}
