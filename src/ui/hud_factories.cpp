/*
 * Builds labels, buttons and panels in the game's skin, and dresses dialogs, menus and fields that
 * already exist. The factories hand over a unique_ptr, so the caller decides where the control
 * goes in the tree. The button factory and the walk over a dialog's buttons set the same style,
 * size and font, so a change to one has to be made in the other.
 */
#include "ui/hud_factories.h"

#include "engine/core/color.h"
#include "engine/ui/accept_dialog.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/style_box_flat.h"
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
    // With an empty callback nothing is connected, and the caller may still connect to `pressed`
    // later.
    if (callback) button->pressed.connect(std::move(callback), button.get());
    return button;
}

std::unique_ptr<PanelContainer> HudFactories::panel() {
    auto panel = std::make_unique<PanelContainer>("Panel");
    panel->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::panel());
    panel->set_mouse_filter(MouseFilter::ignore);
    return panel;
}

namespace {

// Dresses the buttons below `node` but not `node` itself, which is enough because callers pass a
// frame.
void dress_buttons(Node& node) {
    for (Node* child : node.children()) {
        if (auto* button = dynamic_cast<Button*>(child)) {
            TalvaneSkin::style_button(*button);
            button->set_custom_minimum_size({HudFactories::BUTTON_MIN_WIDTH, HudFactories::BUTTON_MIN_HEIGHT});
            button->add_theme_font_size_override(HudFactories::BUTTON_FONT_SIZE);
        }
        // Goes down through containers as well as buttons, since a dialog's buttons may sit
        // several levels deep.
        dress_buttons(*child);
    }
}

}  // namespace

void HudFactories::dress_dialog(AcceptDialog& dialog) {
    dialog.frame()->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::window());
    dialog.title_label()->add_theme_font_size_override(22);
    dialog.title_label()->add_theme_color_override(ControlState::normal, Color::hex(GOLD));
    dialog.text_label()->add_theme_font_size_override(17);
    dialog.text_label()->add_theme_color_override(ControlState::normal, Color::hex(INK));
    // Reaches only the buttons under the frame at this moment, so one added to the dialog later
    // stays bare.
    dress_buttons(*dialog.frame());
}

void HudFactories::dress_menu(Popup& menu) {
    menu.frame()->add_theme_stylebox_override(ControlState::normal, TalvaneSkin::panel());
}

void HudFactories::dress_field(LineEdit& field) {
    auto box = std::make_shared<StyleBoxFlat>();
    box->bg_color = Color::hex("10251e");
    box->border_color = Color::hex(MUTED);
    box->border_width = 1.0;
    box->corner_radius = 3.0;
    box->set_content_margins(10, 6, 10, 6);
    // A copy, so that the changes below leave the normal box as it was, while the radius and
    // margins stay equal in both states.
    auto focus = std::make_shared<StyleBoxFlat>(*box);
    focus->bg_color = Color{0, 0, 0, 0};
    focus->border_color = Color::hex(GOLD);
    focus->border_width = 2.0;
    field.add_theme_stylebox_override(ControlState::normal, box);
    field.add_theme_stylebox_override(ControlState::focus, focus);
    field.add_theme_color_override(ControlState::normal, Color::hex(INK));
}
