// The HUD's side of the game's management: the pause menu and what its
// buttons reach, the restart question, the local-network and error dialogs,
// and the display of the session.
#include <algorithm>

#include "audio/talvane_audio.h"
#include "client/hud_host.h"
#include "client/session_port.h"
#include "engine/core/log.h"
#include "engine/ui/accept_dialog.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/spin_box.h"
#include "ui/prototype_hud.h"
#include "ui/prototype_joystick.h"
#include "ui/talvane_chat_log.h"
#include "ui/talvane_lan_dialog.h"
#include "ui/talvane_pause_menu.h"
#include "ui/talvane_version_texts.h"
#include "world/talvane_color_grade.h"

namespace {

constexpr Vec2 ERROR_SIZE{500, 120};

}  // namespace

// The dialogs hold no logic of their own: what the player confirms leaves as one of the HUD's
// signals, and the one HUD state changed from here is the menu closing after a restart.
void PrototypeHUD::build_dialogs() {
    confirm_reset = add_child(std::make_unique<ConfirmationDialog>("Recommencer"));
    confirm_reset->set_title("Recommencer le prototype ?");
    confirm_reset->set_text("Le bois, les planches et la position sauvegardés seront réinitialisés.");
    confirm_reset->set_ok_text("Recommencer");
    confirm_reset->set_cancel_text("Annuler");
    HudFactories::dress_dialog(*confirm_reset);
    // The game restarts first; the menu it was asked from closes after.
    confirm_reset->confirmed.connect(
        [this] {
            reset_requested.emit();
            // hide_menu does more than hide: it clears the modal flag and emits
            // modal_changed(false), so the end of the modal state is announced only once the
            // restart has been asked for.
            hide_menu();
        },
        this);

    network_dialog = add_child(std::make_unique<TalvaneLanDialog>(SessionPort::DEFAULT_PORT));
    network_dialog->join_requested.connect(
        [this](std::string address, int64_t port, std::string profile) {
            join_requested.emit(address, port, profile);
        },
        this);
    network_dialog->host_requested.connect(
        [this](int64_t port, std::string profile) { host_requested.emit(port, profile); }, this);

    network_error = add_child(std::make_unique<AcceptDialog>("ErreurReseau"));
    network_error->set_title("Connexion multijoueur");
    HudFactories::dress_dialog(*network_error);
}

// A menu signal either leaves again as a signal of the HUD, for the game to act on, or calls a HUD
// method when the interface can answer alone: closing, the dialogs, the professions and class
// panels, touch mode and the colour grade.
void PrototypeHUD::build_menu(Control& root) {
    pause_menu = root.add_child(std::make_unique<TalvanePauseMenu>());
    TalvanePauseMenu& menu = *pause_menu;
    menu.close_requested.connect([this] { hide_menu(); }, this);
    menu.online_requested.connect([this] { online_requested.emit(); }, this);
    menu.lan_requested.connect([this] { open_lan_dialog(); }, this);
    menu.leave_requested.connect([this] { leave_requested.emit(); }, this);
    menu.character_requested.connect([this] { character_requested.emit(); }, this);
    // shown_progress is read at the press, not captured here, so the panel opens on the record
    // last given to update_progress. While that is still null, show_jobs and show_classes return
    // at once and the menu stays open.
    menu.jobs_requested.connect([this] { show_jobs(shown_progress); }, this);
    menu.classes_requested.connect([this] { show_classes(shown_progress); }, this);
    menu.party_leave_requested.connect([this] { party_leave_requested.emit(); }, this);
    menu.home_requested.connect([this] { home_requested.emit(); }, this);
    menu.touch_toggled.connect([this](bool on) { set_touch_mode(on); }, this);
    menu.vivid_toggled.connect(
        [this](bool on) {
            // Without a host, or with a host that has no colour grade, the switch changes nothing
            // in the picture.
            if (TalvaneColorGrade* grade = host != nullptr ? host->colour_grade() : nullptr) grade->apply(on);
        },
        this);
    // The size is measured at each press, so the question fits its text and frame as they are at
    // that moment.
    menu.reset_requested.connect(
        [this] { confirm_reset->popup_centered(confirm_reset->frame()->combined_minimum_size()); }, this);
}

// Depends on its argument alone, not on the online member: set_session calls it before that member
// has its new value.
std::string PrototypeHUD::footer_text(bool is_online) {
    return TalvaneVersionTexts::hints(is_online) + FOOTER_CREDITS;
}

// --- opening and closing ------------------------------------------------------------

void PrototypeHUD::show_menu() {
    // The character screen holds the modal flag itself. A menu opened over it would clear that
    // flag on closing, with the screen still up.
    if (_root == nullptr || character_screen_shown()) return;
    // The bag and the chest close with their own closers; the shop, gift,
    // class and professions panels and the map stay, drawn above the menu.
    if (chest_shown()) hide_storage();
    if (inventory_shown()) hide_inventory();
    // Has to come after the two closers above: both clear the flag and emit modal_changed(false),
    // so a flag set earlier would be lost while the menu opens.
    _modal_open = true;
    play("open");
    sync_volumes();
    pause_menu->sync_switches(_touch_mode);
    pause_menu->show();
    joystick->release();
    // The mode is passed unchanged. The call is repeated after each change of the modal flag, so
    // that what depends on both can be worked out again; it must follow the assignment.
    set_touch_mode(_touch_mode);
    modal_changed.emit(true);
    // Focus is taken last, when the menu is already visible; hide_menu gives it back.
    pause_menu->continue_button()->grab_focus();
}

bool PrototypeHUD::menu_shown() const { return pause_menu != nullptr && pause_menu->is_visible(); }

void PrototypeHUD::hide_menu() {
    if (_root == nullptr) return;
    // Clears and tells even when hidden, like the bag's and the chest's closers.
    if (menu_shown()) play("close");
    _modal_open = false;
    pause_menu->hide();
    set_touch_mode(_touch_mode);
    pause_menu->continue_button()->release_focus();
    modal_changed.emit(false);
}

void PrototypeHUD::sync_volumes() {
    if (pause_menu != nullptr) pause_menu->sync_volumes();
}

bool PrototypeHUD::restart_confirm_shown() const { return confirm_reset != nullptr && confirm_reset->is_shown(); }

// --- the session ----------------------------------------------------------------------

void PrototypeHUD::set_session(const std::string& status, bool is_online) {
    // Before the interface is built only the online state is kept; the status text is dropped.
    if (_root == nullptr) {
        online = is_online;
        return;
    }
    _session->set_text(status);
    footer->set_text(footer_text(is_online));
    pause_menu->set_local_play_enabled(!is_online);
    // open_chat tests this member, so from here on the bar opens only if the new session is
    // online.
    online = is_online;
    _chat_button->set_visible(is_online);
    if (!is_online) {
        // close_chat returns at once when the bar is not open, so losing the session under another
        // view leaves that view's modal flag alone. The log is emptied in either case.
        close_chat();
        chat_log->clear();
    }
    pause_menu->set_online(is_online);
}

// --- the dialogs ---------------------------------------------------------------------

void PrototypeHUD::show_network_error(const std::string& text) {
    logging::warning(text);
    // A server's refusal is outside text: the dialog's label shows it as it is.
    network_error->set_text(text);
    // 500 x 120, unless the skin's frame and a long message need more height.
    const Vec2 needed = network_error->frame()->combined_minimum_size();
    // Each axis takes the larger value on its own: a frame that needs 620 x 90 opens at 620 x 120.
    network_error->popup_centered({std::max(ERROR_SIZE.x, needed.x), std::max(ERROR_SIZE.y, needed.y)});
}

// This method and the three setters below use network_dialog without a null test, so build_dialogs
// must have run before them.
void PrototypeHUD::open_lan_dialog() { network_dialog->open(); }

void PrototypeHUD::set_lan_address(const std::string& address) { network_dialog->network_address->set_text(address); }

// Set without the change signal, so a port filled in by the code is not taken for one the player
// typed.
void PrototypeHUD::set_lan_port(int64_t port) { network_dialog->network_port->set_value_no_signal(port); }

void PrototypeHUD::set_lan_profile(const std::string& profile) { network_dialog->network_profile->set_text(profile); }
