// The HUD's chat: the bar and its sending, the log, the moderation menu with
// the ignore list, and the party list.
#include <algorithm>

#include <fmt/printf.h>

#include "combat/talvane_combat.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/popup_menu.h"
#include "ui/prototype_hud.h"
#include "ui/prototype_joystick.h"
#include "ui/talvane_chat_bar.h"
#include "ui/talvane_chat_log.h"
#include "ui/talvane_party_list.h"
#include "ui/talvane_pause_menu.h"

namespace {

constexpr double LOG_BOTTOM = 120.0;
constexpr double LOG_BOTTOM_TOUCH = 212.0;
constexpr double MODERATION_WIDTH = 220.0;
constexpr Vec2 MODERATION_OFFSET{8, -40};

}  // namespace

void PrototypeHUD::build_chat(Control& root) {
    // The log keeps to the safe margins, like the cards.
    chat_log = _frame->add_child(std::make_unique<TalvaneChatLog>());
    chat_log->set_anchors_preset(LayoutPreset::bottom_left);
    chat_log->set_v_grow_direction(GrowDirection::begin);
    chat_log->line_pressed.connect(
        [this](int64_t id, std::string author, Vec2 at) { open_moderation(id, author, at); }, this);
    place_chat_log();

    chat_bar = root.add_child(std::make_unique<TalvaneChatBar>());
    chat_bar->set_anchors_preset(LayoutPreset::center_bottom);
    chat_bar->set_offsets(0, -TalvaneChatBar::BOTTOM, 0, -TalvaneChatBar::BOTTOM);
    chat_bar->set_h_grow_direction(GrowDirection::both);
    chat_bar->set_v_grow_direction(GrowDirection::begin);
    chat_line = chat_bar->line();
    chat_bar->submitted.connect([this](std::string typed) { send_chat(typed); }, this);
    chat_bar->close_requested.connect([this] { close_chat(); }, this);
    chat_bar->emote_requested.connect([this](std::string command) { emote_requested.emit(command); }, this);

    party_list = root.add_child(std::make_unique<TalvanePartyList>());

    moderation_menu = add_child(std::make_unique<PopupMenu>("Moderation"));
    moderation_menu->set_font_size(20);
    HudFactories::dress_menu(*moderation_menu);
    moderation_menu->id_pressed.connect([this](int index) { moderation_chosen(index); }, this);
    load_ignored();
}

void PrototypeHUD::place_chat_log() {
    if (chat_log == nullptr) return;
    const double bottom = _touch_mode ? LOG_BOTTOM_TOUCH : LOG_BOTTOM;
    chat_log->set_offsets(0, -bottom, TalvaneChatLog::WIDTH, -bottom);
}

// --- the bar ------------------------------------------------------------------------------

void PrototypeHUD::open_chat() {
    if (_root == nullptr || !online || _modal_open) return;
    _chat_open = true;
    _modal_open = true;
    joystick->release();
    set_touch_mode(_touch_mode);
    chat_bar->show();
    if (!chat_log->lines().empty()) chat_log->show();
    // The line takes the keyboard once the key that opened the bar is over.
    call_deferred([line = chat_line->ref_as<LineEdit>()] {
        if (LineEdit* edit = line.get(); edit != nullptr && edit->is_visible_in_tree()) edit->grab_focus();
    });
    modal_changed.emit(true);
}

void PrototypeHUD::close_chat() {
    if (!_chat_open) return;
    _chat_open = false;
    _modal_open = false;
    chat_line->set_text("");
    chat_line->release_focus();
    chat_bar->hide();
    set_touch_mode(_touch_mode);
    modal_changed.emit(false);
}

bool PrototypeHUD::chat_has_focus() const { return chat_line != nullptr && chat_line->has_focus(); }

void PrototypeHUD::send_chat(const std::string& typed) {
    if (!_chat_open) return;
    const std::string text = typed;
    close_chat();
    // The text leaves as typed; the receivers clean it again.
    if (!TalvaneCombat::clean_chat(text).empty()) chat_submitted.emit(text);
}

// --- the log and moderation ---------------------------------------------------------------

void PrototypeHUD::add_chat(const std::string& author, const std::string& text, int64_t id) {
    // The session drops ignored authors' lines before they get here; a line
    // that slips through is still not shown. The player's own always are.
    if (chat_log == nullptr || (id >= 0 && is_ignored(author))) return;
    chat_log->add_line(author, text, id);
}

void PrototypeHUD::open_moderation(int64_t id, const std::string& author, Vec2 at) {
    moderation_target = ModerationTarget{id, author};
    moderation_menu->clear();
    moderation_menu->add_item((is_ignored(author) ? "Ne plus ignorer " : "Ignorer ") + author, 0);
    moderation_menu->add_item("Signaler " + author, 1);
    moderation_menu->popup_at(at + MODERATION_OFFSET, MODERATION_WIDTH);
}

void PrototypeHUD::moderation_chosen(int index) {
    if (!moderation_target) return;
    const ModerationTarget target = *moderation_target;
    if (index == 0) {
        const bool now = !is_ignored(target.author);
        set_ignored(target.author, now);
        if (now) chat_log->remove_author(target.author);
        toast(fmt::sprintf(now ? "Messages de %s masqués sur cet appareil." : "Messages de %s de nouveau affichés.",
                           target.author));
    } else if (index == 1) {
        report_requested.emit(target.id, target.author);
    }
}

void PrototypeHUD::set_ignored(const std::string& author, bool value) { ignored.set(author, value); }

// --- the party ------------------------------------------------------------------------------

void PrototypeHUD::set_party(const Value& members, int64_t own_id) {
    if (party_list == nullptr) return;
    const bool shown = party_list->set_party(members, own_id);
    pause_menu->set_party_shown(shown);
}

void PrototypeHUD::update_party_health(const std::map<int64_t, int64_t>& health) {
    if (party_list != nullptr) party_list->update_health(health);
}

void PrototypeHUD::place_party_list() {
    if (party_list == nullptr || !party_list->is_visible()) return;
    // Its place is under the status cards; an objectives card that unfolds
    // past it pushes it down rather than being written over.
    const double below = _objectives->is_visible_in_tree() ? _objectives->global_rect().end().y + 8.0 : 0.0;
    const Vec2 place{TalvanePartyList::POSITION.x, std::max(TalvanePartyList::POSITION.y, below)};
    if (party_list->position() != place) party_list->set_position(place);
}
