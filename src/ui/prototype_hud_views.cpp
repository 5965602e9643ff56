// The modal views: one flag, their openers and closers with the views they
// close first and the sounds they play; the map, the seed menu and the
// update banner.
#include <fmt/printf.h>

#include "client/hud_host.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/popup_menu.h"
#include "engine/ui/ui_root.h"
#include "housing/talvane_garden.h"
#include "ui/hud_map_overlay.h"
#include "ui/talvane_character_screen.h"
#include "ui/talvane_minimap.h"
#include "ui/talvane_panel.h"
#include "ui/talvane_pause_menu.h"
#include "ui/prototype_hud.h"
#include "ui/prototype_joystick.h"
#include "ui/talvane_class_panel.h"
#include "ui/talvane_gift_panel.h"
#include "ui/talvane_inventory.h"
#include "ui/talvane_jobs_panel.h"
#include "ui/talvane_shop_panel.h"
#include "ui/talvane_storage_panel.h"

// Common path of the openers. The flag is set first, so the touch refresh and the view's own
// opening already find the HUD modal; the signal goes last, when the view is up. A given callback
// replaces view.show(), so it has to make the view visible itself. It runs before this method
// returns, which is why the callers' lambdas can capture locals by reference.
void PrototypeHUD::open_view(Control& view, std::string_view sound, const std::function<void()>& open) {
    // One flag for all the views, not a count: opening a second view and closing it clears the
    // flag for both. The openers therefore close or hide other views first.
    _modal_open = true;
    joystick->release();
    set_touch_mode(_touch_mode);
    if (open) {
        open();
    } else {
        view.show();
    }
    play(sound);
    modal_changed.emit(true);
}

// Does not test whether the view was visible: the flag is cleared and modal_changed(false) sent in
// any case. Closers that must stay quiet for a hidden view test it before calling.
void PrototypeHUD::close_view(Control& view, std::string_view sound) {
    view.hide();
    _modal_open = false;
    set_touch_mode(_touch_mode);
    play(sound);
    modal_changed.emit(false);
}

// --- the bag and the chest --------------------------------------------------------

void PrototypeHUD::show_inventory(const std::shared_ptr<PrototypeProgress>& progress, int64_t station_id,
                                  const std::string& station) {
    if (_root == nullptr) return;
    // The bag key runs under the home screen and the restart question too:
    // opening the bag there, then closing it, would clear the modal flag and
    // let the world run behind the screen.
    if (character_screen_shown() || restart_confirm_shown()) return;
    // The chest goes through its closer, so switching from it to the bag sends
    // modal_changed(false) and then modal_changed(true).
    if (chest_shown()) hide_storage();
    // Hidden directly and not through hide_menu, which would play its closing sound and announce
    // the end of the modal state just before open_view begins it again.
    pause_menu->hide();
    // The caller's record comes first, the one last shown is the fallback. With neither, the bag
    // is shown with whatever it already holds.
    const std::shared_ptr<PrototypeProgress> record = progress != nullptr ? progress : shown_progress;
    open_view(*inventory, "bag_open", [&] {
        if (record != nullptr) {
            inventory->open(record, station_id, station);
        } else {
            inventory->show();
        }
    });
}

bool PrototypeHUD::inventory_shown() const { return inventory != nullptr && inventory->is_visible(); }

void PrototypeHUD::hide_inventory() {
    if (_root == nullptr) return;
    // Clears and tells even when hidden: the game's own pause follows the flag.
    const bool was = inventory->is_visible();
    // The visibility was read beforehand because close_view hides the bag; the closing sound is
    // chosen from it.
    close_view(*inventory, was ? "bag_close" : "");
}

void PrototypeHUD::show_storage(const std::shared_ptr<PrototypeProgress>& progress, int64_t slot, int64_t level,
                                Vec2i cell) {
    if (_root == nullptr) return;
    // The bag is hidden without its closer, so no end of the modal state is announced between it
    // and the chest.
    inventory->hide();
    pause_menu->hide();
    // Kept in the HUD even when there is no record to open the panel with.
    _chest_place = {slot, level, cell};
    const std::shared_ptr<PrototypeProgress> record = progress != nullptr ? progress : shown_progress;
    open_view(*storage, "chest", [&] {
        if (record != nullptr) {
            storage->open(record, slot, level, cell);
        } else {
            storage->show();
        }
    });
}

bool PrototypeHUD::chest_shown() const { return storage != nullptr && storage->is_visible(); }

// Clears the flag and sends the signal even for a hidden chest, so the openers in this file test
// chest_shown() before they call it.
void PrototypeHUD::hide_storage() {
    if (_root == nullptr) return;
    close_view(*storage, "");
}

// --- shop, gift, professions, class ------------------------------------------------

void PrototypeHUD::show_shop(const std::shared_ptr<PrototypeProgress>& progress) {
    if (_root == nullptr) return;
    // Only the chest is closed with its closer; the bag and the menu are simply hidden, and
    // open_view takes over the flag they held.
    if (chest_shown()) hide_storage();
    inventory->hide();
    pause_menu->hide();
    const std::shared_ptr<PrototypeProgress> record = progress != nullptr ? progress : shown_progress;
    open_view(*shop, "bag_open", [&] {
        if (record != nullptr) {
            shop->open(record);
        } else {
            shop->show();
        }
    });
}

void PrototypeHUD::show_gift(const std::shared_ptr<PrototypeProgress>& progress, const std::string& name) {
    if (_root == nullptr) return;
    if (chest_shown()) hide_storage();
    inventory->hide();
    pause_menu->hide();
    const std::shared_ptr<PrototypeProgress> record = progress != nullptr ? progress : shown_progress;
    open_view(*gift, "bag_open", [&] {
        if (record != nullptr) {
            gift->open(record, name);
        } else {
            gift->show();
        }
    });
}

bool PrototypeHUD::shop_shown() const { return shop != nullptr && shop->is_visible(); }
bool PrototypeHUD::gift_shown() const { return gift != nullptr && gift->is_visible(); }

void PrototypeHUD::hide_shop() {
    // Does nothing when hidden, unlike the bag's closer, so a stray call cannot clear the flag
    // another view relies on. The gift, professions, class, character screen and map closers
    // follow the same rule.
    if (!shop_shown()) return;
    close_view(*shop, "bag_close");
}

void PrototypeHUD::hide_gift() {
    if (!gift_shown()) return;
    close_view(*gift, "bag_close");
}

void PrototypeHUD::show_jobs(const std::shared_ptr<PrototypeProgress>& progress) {
    // There is no fallback record here: without one the method returns before it hides the menu or
    // the bag, and the screen stays as it was. show_classes does the same.
    if (_root == nullptr || progress == nullptr) return;
    pause_menu->hide();
    inventory->hide();
    open_view(*jobs_panel, "open", [&] { jobs_panel->open(*progress); });
}

void PrototypeHUD::show_classes(const std::shared_ptr<PrototypeProgress>& progress) {
    if (_root == nullptr || progress == nullptr) return;
    pause_menu->hide();
    inventory->hide();
    open_view(*class_panel, "open", [&] { class_panel->open(*progress); });
}

bool PrototypeHUD::jobs_shown() const { return jobs_panel != nullptr && jobs_panel->is_visible(); }
bool PrototypeHUD::classes_shown() const { return class_panel != nullptr && class_panel->is_visible(); }

void PrototypeHUD::hide_jobs() {
    if (!jobs_shown()) return;
    close_view(*jobs_panel, "close");
}

void PrototypeHUD::hide_classes() {
    if (!classes_shown()) return;
    close_view(*class_panel, "close");
}

// --- the character screen --------------------------------------------------------

void PrototypeHUD::show_character_screen(bool creation, const Value& character) {
    if (_root == nullptr) return;
    if (chest_shown()) hide_storage();
    // The bag and the chest are closed before open_view, as their closers clear the modal flag;
    // called after it, they would clear it under the screen.
    if (inventory_shown()) hide_inventory();
    pause_menu->hide();
    open_view(*character_screen, "", [&] {
        if (creation) {
            // Set before open_create, so the screen opens knowing whether a character exists
            // already. Null, a value that is not an object and an empty object all count as none.
            character_screen->has_character = character.is_object() && !character.empty();
            character_screen->open_create(false, character);
        } else {
            character_screen->open_home(character);
        }
    });
}

bool PrototypeHUD::character_screen_shown() const {
    return character_screen != nullptr && character_screen->is_visible();
}

void PrototypeHUD::hide_character_screen() {
    if (!character_screen_shown()) return;
    close_view(*character_screen, "");
}

// --- building mode and the map --------------------------------------------------------

void PrototypeHUD::set_building_mode(bool enabled) {
    // Set before the calls below: hide_map refreshes the touch controls through close_view, and
    // they have to see the new mode. The same member keeps toggle_map from opening the map again
    // while building.
    building_mode = enabled;
    if (enabled) hide_map();
    set_touch_mode(_touch_mode);
    // Runs on entering and on leaving the mode alike, after the touch refresh.
    if (_prompt_panel != nullptr) _prompt_panel->hide();
}

bool PrototypeHUD::in_boat() const { return host != nullptr && host->player_in_boat(); }

void PrototypeHUD::set_minimap_game(MinimapGame* game) {
    // The HUD does not own the game: the pointer has to stay valid until another call replaces it.
    _minimap_game = game;
    if (map_overlay != nullptr) map_overlay->minimap()->game = game;
}

bool PrototypeHUD::map_shown() const { return map_overlay != nullptr && map_overlay->is_visible(); }

void PrototypeHUD::toggle_map() {
    if (map_overlay == nullptr) return;
    // Tested before the modal flag, because the open map holds that flag itself: the other way
    // round, a second press would be refused and could not close it.
    if (map_shown()) {
        hide_map();
        return;
    }
    if (_modal_open || building_mode) return;
    // Chosen at each opening, from whether the player is in the boat at that moment.
    map_overlay->legend()->set_text(in_boat() ? LEGEND_AT_SEA : LEGEND_ON_FOOT);
    open_view(*map_overlay, "open");
}

void PrototypeHUD::hide_map() {
    if (!map_shown()) return;
    close_view(*map_overlay, "close");
}

// On foot, a press anywhere closes the map. In the boat, a press on a dock also sets the course
// there; one outside the view or away from a dock only closes the map.
void PrototypeHUD::map_pressed(Vec2 at) {
    if (in_boat()) {
        const Control& view = *map_overlay->map_view();
        // Goes from the overlay's coordinates to global ones, then to the view's own. With the
        // overlay at (0, 0) and the view at (100, 50), a press at (300, 200) becomes (200, 150).
        const Vec2 point = at + map_overlay->global_rect().position - view.global_rect().position;
        // The point is already relative to the view, so the rectangle starts at the origin and not
        // at the view's place on screen.
        if (Rect2{{}, view.size()}.has_point(point)) {
            // pick_dock is a callback that may not be set; the press then counts as one away from
            // any dock.
            const int64_t destination = map_overlay->pick_dock ? map_overlay->pick_dock(point)
                                                               : HudMapOverlay::NO_DOCK;
            if (destination != HudMapOverlay::NO_DOCK) {
                if (host != nullptr) host->set_course(destination);
                hide_map();
                return;
            }
        }
    }
    hide_map();
}

// --- the seed menu ----------------------------------------------------------------

void PrototypeHUD::choose_seed(const std::vector<std::string>& crops, std::function<void(const std::string&)> chosen,
                               NodeRef<Node> owner) {
    if (seed_menu == nullptr) return;
    // The options, the callback and its owner are replaced together, so a call made before the
    // player has chosen drops the earlier question whole.
    seed_options = crops;
    _seed_choice = std::move(chosen);
    _seed_owner = std::move(owner);
    seed_menu->clear();
    const auto& table = TalvaneGarden::CROPS();
    for (size_t i = 0; i < crops.size(); ++i) {
        const GardenCrop* crop = table.find(crops[i]);
        const std::string label = crop != nullptr ? crop->label : crops[i];
        // Whole minutes, rounded down: a grow value of 150 gives 2. A crop missing from the table
        // is offered under its id with 0 minutes.
        const int64_t minutes = crop != nullptr ? crop->grow / 60 : 0;
        // The item's id is the crop's position in seed_options, so the menu must list the crops in
        // the same order.
        seed_menu->add_item(fmt::sprintf(SEED_ITEM, label, minutes), static_cast<int>(i));
    }
    const UiRoot* ui = UiRoot::of(tree());
    const Vec2 centre = (ui != nullptr ? ui->root_size() : Vec2{1280, 720}) / 2.0;
    // Half the width of 300 is taken off the centre, so the menu is centred across. On the
    // fallback size of 1280 x 720 the centre is (640, 360) and the menu opens at (490, 300).
    seed_menu->popup_at(centre - Vec2{150, 60}, 300);
}

// --- the update banner ----------------------------------------------------------------

void PrototypeHUD::show_update(const std::string& version) {
    if (_root == nullptr) return;
    // Built at the first call and kept; later calls only change the text, so the two buttons are
    // connected once.
    if (update_banner == nullptr) {
        update_banner = _root->add_child(_panel());
        update_banner->set_name("MiseAJour");
        update_banner->set_mouse_filter(MouseFilter::stop);
        update_banner->set_anchors_preset(LayoutPreset::center_top);
        update_banner->set_offsets(0, 64, 0, 64);
        update_banner->set_h_grow_direction(GrowDirection::both);
        auto* row = update_banner->add_child(std::make_unique<HBoxContainer>("Ligne"));
        row->set_separation(12);
        _banner_text = row->add_child(_label("", 15, GOLD));
        _banner_text->set_name("Texte");
        _banner_text->set_v_size_flags(SIZE_SHRINK_CENTER);
        row->add_child(_button("Mettre à jour", [this] { update_requested.emit(); }))->set_name("MettreAJour");
        // Only hides the banner, which stays ready for the next call.
        row->add_child(_button("Plus tard", [this] { update_banner->hide(); }))->set_name("PlusTard");
    }
    // The version is outside text: it only ever fills the placeholder.
    const bool android = tree()->platform().platform_key == "android";
    _banner_text->set_text(fmt::sprintf("Nouvelle version %s disponible.", version) +
                           (android ? " Le jeu va se fermer : relancez-le." : " Le jeu redémarre pour l'installer."));
    // Also brings back a banner the player had put off.
    update_banner->show();
}
