/*
 * Builds the chat bar once, in the constructor, as two rows: the text line with its two buttons,
 * then the emote buttons and a hint. Enter and the send button meet in the same submitted signal,
 * while closing and emotes have signals of their own. Nothing here clears the line, hides the bar
 * or checks the text, so whoever listens must do that. The bar starts hidden.
 */
#include "ui/talvane_chat_bar.h"

#include "combat/talvane_combat.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/h_flow_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "multiplayer/talvane_party.h"
#include "ui/hud_factories.h"
#include "ui/talvane_skin.h"

TalvaneChatBar::TalvaneChatBar() : PanelContainer("BarreDiscussion") {
    add_theme_stylebox_override(ControlState::normal, TalvaneSkin::panel());
    set_mouse_filter(MouseFilter::stop);
    set_custom_minimum_size({WIDTH, 0});
    auto* rows = add_child(std::make_unique<VBoxContainer>("Rangees"));
    rows->set_separation(6);
    rows->set_mouse_filter(MouseFilter::ignore);

    auto* input = rows->add_child(std::make_unique<HBoxContainer>("Ligne"));
    input->set_separation(8);
    input->set_mouse_filter(MouseFilter::ignore);
    _line = input->add_child(std::make_unique<LineEdit>("Saisie"));
    _line->set_max_length(TalvaneCombat::CHAT_MAX);
    _line->set_placeholder(PLACEHOLDER);
    _line->add_theme_font_size_override(18);
    _line->set_custom_minimum_size({380, 52});
    _line->set_h_size_flags(SIZE_EXPAND_FILL);
    HudFactories::dress_field(*_line);
    _line->text_submitted.connect([this](const std::string& text) { submitted.emit(text); }, this);
    _send = input->add_child(HudFactories::button("Envoyer", [this] { submitted.emit(_line->text()); }));
    _send->set_name("Envoyer");
    _close = input->add_child(HudFactories::button("Fermer", [this] { close_requested.emit(); }));
    _close->set_name("Fermer");

    auto* emotes = rows->add_child(std::make_unique<HFlowContainer>("Emotes"));
    emotes->set_separation(6, 6);
    emotes->set_mouse_filter(MouseFilter::ignore);
    for (const TalvaneParty::Emote& emote : TalvaneParty::EMOTES) {
        // The command words are plain ASCII: only the first letter changes.
        std::string caption(emote.command);
        // Shifts a lowercase ASCII letter to its capital: for "salut", 's' is 115, and 115 - 97 +
        // 65 gives 83, 'S'. A command must therefore be non-empty and start with a to z.
        caption[0] = static_cast<char>(caption[0] - 'a' + 'A');
        std::string command(emote.command);
        // The lambda keeps its own copy of the command, since the loop's string is gone by the
        // time the button is pressed.
        auto* button = emotes->add_child(HudFactories::button(caption, [this, command] { emote_requested.emit(command); }));
        button->set_name(command);
        button->set_custom_minimum_size({70, 38});
        button->add_theme_font_size_override(13);
        // Without focus, pressing an emote does not take the keyboard away from the line being
        // typed.
        button->set_focus_mode(FocusMode::none);
    }
    auto* hint = emotes->add_child(HudFactories::label(HINT, 12, HudFactories::MUTED));
    hint->set_name("Aide");
    hint->set_v_align(VAlign::center);
    hide();
}

// Finds the button by the node name given in the constructor, which is the raw command and not the
// capitalised caption.
Button* TalvaneChatBar::emote_button(std::string_view command) const {
    return dynamic_cast<Button*>(find_child(command));
}
