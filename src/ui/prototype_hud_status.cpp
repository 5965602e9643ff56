// What the HUD shows of the player: prompt, health, skills, hotbar, the
// refresh from the progress record, the objectives and the toasts.
#include <cmath>

#include <fmt/printf.h>

#include "client/hud_host.h"
#include "actors/player/talvane_looks.h"
#include "combat/talvane_skills.h"
#include "combat/talvane_soul.h"
#include "combat/talvane_talents.h"
#include "commerce/talvane_commission.h"
#include "data/talvane_catalog.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/texture_rect.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_plot.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "ui/talvane_panel.h"
#include "ui/talvane_chat_log.h"
#include "ui/talvane_pause_menu.h"
#include "ui/prototype_hud.h"
#include "ui/talvane_class_panel.h"
#include "ui/talvane_gift_panel.h"
#include "ui/talvane_inventory.h"
#include "ui/talvane_jobs_panel.h"
#include "ui/talvane_shop_panel.h"
#include "ui/talvane_skin.h"
#include "ui/talvane_storage_panel.h"

namespace {

// The verb of a prompt: what comes before its first " · ", trimmed.
std::string verb_of(const std::string& prompt) {
    // "Parler · Marchand" gives "Parler"; a prompt without the separator is its own verb. The
    // search is for the whole separator, so the cut falls before its first byte and cannot split
    // an accented letter.
    const size_t dot = prompt.find(" · ");
    return utf8::trim(dot == std::string::npos ? std::string_view(prompt) : std::string_view(prompt).substr(0, dot));
}

const char* const LOCATION_GROUND = "Rez-de-chaussée";

}  // namespace

void PrototypeHUD::set_prompt(const std::string& text) {
    // The state is stored before the test on _root, so a prompt that arrives before the interface
    // is built is still known. _prompt_text keeps the bare text, without the key hint that is
    // added below outside touch mode.
    has_prompt = !text.empty();
    _prompt_text = text;
    if (_root == nullptr) return;
    _prompt->set_text(_touch_mode ? text : std::string(PROMPT_KEYS) + text);
    const std::string verb = verb_of(text);
    std::string caption = "Interagir";
    if (has_prompt) {
        // The limit counts characters, not bytes, so accents do not shorten a caption. The
        // ellipsis comes on top of it: a cut caption is VERB_LENGTH characters plus one. The
        // tooltip below keeps the whole verb.
        caption = utf8::length(verb) > VERB_LENGTH ? utf8::cut(verb, VERB_LENGTH) + "…" : verb;
    }
    if (auto* label = dynamic_cast<Label*>(_action->child_control("Caption"))) label->set_text(caption);
    _action->set_tooltip_text(has_prompt ? verb : std::string("Interagir"));
    _action->set_disabled(!has_prompt);
    set_touch_mode(_touch_mode);
}

void PrototypeHUD::set_target_choices(int64_t count, int64_t index) {
    target_count = count;
    if (_root == nullptr) return;
    // index counts from 0 and the player's number from 1: index 0 of 3 reads "Cible 1/3".
    _target->set_text(fmt::sprintf("Cible %d/%d · Suivante", index + 1, count));
    // Needs at least two targets, as there is no next one to go to otherwise, and hides under a
    // modal view or in building mode.
    _target->set_visible(_touch_mode && target_count > 1 && !_modal_open && !building_mode);
}

void PrototypeHUD::set_health(int64_t value, bool in_combat) {
    // Skips the work when neither the value nor the combat state has moved, so repeated calls with
    // the same pair do not rebuild the label.
    if (value == shown_health && in_combat == shown_combat) return;
    shown_health = value;
    shown_combat = in_combat;
    if (_root == nullptr) return;
    // The bar's range stays 0 to 100 whatever the soul: a broken soul's full
    // health fills half of it.
    _health_bar->set_value(static_cast<double>(value));
    // Used as it is when there is no host or no record; the soul part is then left out too, and a
    // value of 40 out of combat reads "PV 40 / 100".
    int64_t maximum = 100;
    std::string soul;
    if (const std::shared_ptr<PrototypeProgress> progress = host != nullptr ? host->hud_progress() : nullptr) {
        maximum = TalvaneSoul::max_health(*progress);
        soul = fmt::sprintf("  ·  Âme %d", progress->soul);
        if (TalvaneSoul::broken(*progress)) soul += " (brisée)";
    }
    _health_label->set_text(fmt::sprintf("PV %d / %d%s%s", value, maximum, soul, in_combat ? "  ·  combat" : ""));
    _health_label->add_theme_color_override(ControlState::normal, Color::hex(in_combat ? DANGER : INK));
}

void PrototypeHUD::set_floor(int level, bool preview) {
    if (_root == nullptr) return;
    // Only level 0 is named here; the other levels take their name from the plot. A preview of
    // level 0 reads "Rez-de-chaussée · aperçu".
    std::string text = level == 0 ? std::string(LOCATION_GROUND) : TalvanePlot::level_name(level);
    if (preview) text += " · aperçu";
    _location->set_text(text);
}

void PrototypeHUD::set_clock_text(const std::string& text) {
    if (clock_label != nullptr) clock_label->set_text(text);
}

void PrototypeHUD::update_skills(const std::shared_ptr<PrototypeProgress>& progress,
                                 const std::array<double, 4>& cooldowns, double energy) {
    if (_root == nullptr) return;
    // The fraction is dropped, not rounded: 19.9 reads 19. The readiness test below uses the full
    // value, so at a cost of 20 the label and the fading agree.
    _energy->set_text(fmt::sprintf("Énergie %d", static_cast<int64_t>(energy)));
    // The same index reads _skills and cooldowns, so the bar must not have more buttons than the
    // four entries of cooldowns.
    for (size_t slot = 0; slot < _skills.size(); ++slot) {
        Button* button = _skills[slot];
        const double wait = cooldowns[slot];
        // Stays empty without a record or when the slot has no skill; the button then has no
        // second line unless a wait is running, and is drawn faded.
        std::optional<SkillRow> row;
        if (progress != nullptr) {
            const std::string skill = TalvaneSkills::skill_at(*progress, static_cast<int64_t>(slot));
            if (!skill.empty()) row = TalvaneTalents::spec(*progress, skill);
        }
        std::string second;
        if (wait > 0.0) {
            // Rounded up, so a wait still running does not read 0: 0.2 s left shows "1s" and 4.3 s
            // shows "5s".
            second = fmt::sprintf("%ds", static_cast<int64_t>(std::ceil(wait)));
        } else if (row) {
            const std::string_view label = row->label;
            // Without a space, find gives npos and substr keeps the whole label. The first word is
            // then cut by characters, so "Frappe lourde" becomes "Frapp" and an accented letter is
            // not split.
            const std::string_view word = label.substr(0, label.find(' '));
            second = utf8::cut(word, 5);
        }
        button->set_text(fmt::sprintf("%d\n%s", slot + 1, second));
        if (row) {
            button->set_tooltip_text(fmt::sprintf("%s · %d énergie · recharge %d s", std::string(row->label), row->cost,
                                                  static_cast<int64_t>(row->cooldown)));
        }
        // Still pressable when faded: the game says why the cast is refused.
        const bool ready = wait <= 0.0 && row && energy >= static_cast<double>(row->cost);
        // Full opacity takes three things at once: no wait left, a skill in the slot, and energy
        // at least equal to the cost. At a cost of 20, 20.0 is enough and 19.9 is not.
        button->set_modulate(Color::white().with_alpha(ready ? 1.0f : static_cast<float>(SLOTTED_OPACITY)));
    }
}

void PrototypeHUD::press_slot(int slot) {
    play(TalvaneSkin::CLICK);
    // A negative slot becomes a very large index, fails the bounds test below and ends, like an
    // empty slot or an item that cannot be used, in a request for the bag.
    const size_t i = static_cast<size_t>(slot);
    if (i < hotbar_items.size() && TalvaneCatalog::USABLE().contains(hotbar_items[i])) {
        // Only asks for the use: the stack shown on the button changes when a later record reaches
        // refresh_hotbar.
        use_requested.emit(hotbar_items[i]);
        return;
    }
    inventory_requested.emit();
}

void PrototypeHUD::refresh_hotbar(const PrototypeProgress& progress) {
    // Usable items first, each group in catalog order.
    std::vector<BagSlot> usable, others;
    for (const BagSlot& stack : progress.stacks())
        (TalvaneCatalog::USABLE().contains(stack.id) ? usable : others).push_back(stack);
    // Stacks A, B, C, D of which B and D are usable come out as B, D, A, C: the split keeps the
    // order inside each group.
    usable.insert(usable.end(), others.begin(), others.end());
    hotbar_items.clear();
    // Rebuilt whole with the same index as the buttons, which is how press_slot finds the item of
    // a slot. It holds all the stacks, including those past the last button.
    for (const BagSlot& stack : usable) hotbar_items.push_back(stack.id);
    for (size_t i = 0; i < _slots.size(); ++i) {
        Button* slot = _slots[i];
        auto* icon = dynamic_cast<TextureRect*>(slot->child_control("Icone"));
        auto* count = dynamic_cast<Label*>(slot->child_control("Nombre"));
        // Stacks beyond the last button are not shown. Buttons without a stack are cleared in the
        // other branch, since they outlive a refresh and would keep the icon and count of an item
        // that is gone.
        if (i < usable.size()) {
            const TalvaneItem* item = TalvaneCatalog::item(usable[i].id);
            const bool has_icon = item != nullptr && item->has_icon();
            if (icon != nullptr) {
                icon->set_texture(has_icon ? TalvaneSkin::item_icon(Rect2(item->icon_region.position.x, item->icon_region.position.y, item->icon_region.size.x, item->icon_region.size.y)) : nullptr);
            }
            if (count != nullptr) count->set_text(fmt::sprintf("%d", usable[i].quantity));
            // An id the catalog does not know is still listed, without an icon and under its raw
            // id.
            const std::string name = item != nullptr ? item->display_name : usable[i].id;
            slot->set_tooltip_text(fmt::sprintf("%s ×%d", name, usable[i].quantity));
        } else {
            if (icon != nullptr) icon->set_texture(nullptr);
            if (count != nullptr) count->set_text("");
            slot->set_tooltip_text("Emplacement libre");
        }
    }
    apply_hotbar_visibility();
}

// The next update_progress then treats its record as a new one, even if it is the same object: it
// takes the counters and levels as they stand, without craft sounds or a level-up toast.
void PrototypeHUD::forget_progress_shown() { shown_progress.reset(); }

// Compares the record with what was last shown, announces the differences, stores the new values
// and then refreshes the views. The comparisons must come before the stores, or a change would be
// measured against itself.
void PrototypeHUD::update_progress(const std::shared_ptr<PrototypeProgress>& progress) {
    if (progress == nullptr) return;
    // Compares the pointers, not the contents: a record changed in place counts as the same one
    // and its gains are announced, while another record, such as one just loaded, is taken over
    // silently.
    const bool same = progress == shown_progress;
    // 1. Craft sounds, only for a change of the record already shown.
    if (same) {
        const int64_t balms = progress->quantity("healing_balm");
        // At most one sound plays per update, in this order. Balms are compared by the quantity
        // held, not by a running total, so a rise counts only while the bag is open; smelting and
        // crafting have totals that do not need this.
        if (balms > shown_balms && inventory_shown()) {
            play("smelt");
        } else if (progress->smelted_total > shown_smelted) {
            play("smelt");
        } else if (progress->crafted_total > shown_crafted) {
            play("saw");
        }
    }
    // 2. Level-ups; the later profession in the order wins.
    std::string level_up;
    for (std::string_view job : TalvaneJobs::ORDER) {
        const int level = TalvaneJobs::level(*progress, job);
        const std::string key(job);
        const auto known = shown_levels.find(key);
        // The old level is read here, before the line below overwrites it. That line runs for a
        // new record too, so the next update starts from the right levels: a known 2 followed by 3
        // is announced once.
        if (same && known != shown_levels.end() && level > known->second) level_up = TalvaneJobs::level_up_text(job, level);
        shown_levels[key] = level;
    }
    // 3.
    shown_progress = progress;
    if (!level_up.empty()) {
        play("success");
        toast(level_up);
    }
    // 4.
    if (jobs_shown()) jobs_panel->refresh(*progress);
    // 5.
    shown_crafted = progress->crafted_total;
    shown_smelted = progress->smelted_total;
    shown_balms = progress->quantity("healing_balm");
    // The levels and counters above are stored even without an interface, so the first update
    // after it is built does not take old totals for new work.
    if (_root == nullptr) return;
    // 6.
    const bool home = progress->home.is_object() && !progress->home.empty();
    if (home) {
        const auto level = progress->home.find("level");
        // A home whose level is missing or is not an integer is shown at level 0.
        const int floor = level != progress->home.end() && level->is_number_integer() ? level->get<int>() : 0;
        pause_menu->set_home(true, TalvanePlot::level_name(floor));
    } else {
        pause_menu->set_home(false, "");
    }
    // 7.
    refresh_hotbar(*progress);
    // 8.
    update_objective(progress);
    // 9. The bag's update also ends its wait; the chest's, the shop's and the gift's do not.
    inventory->update_progress(progress);
    storage->update_progress(progress);
    // Unlike the bag and the chest, these two are refreshed only while visible; show_shop and
    // show_gift hand them a record when they open.
    if (shop_shown()) shop->update_progress(progress);
    if (gift_shown()) gift->update_progress(progress);
    _coins->set_text(fmt::sprintf("%d", progress->coins));
}

// The stages are tested from the last to the first, and the first that holds is shown. With 6 wood
// harvested, 4 planks crafted, 1 iron mined and nothing smelted, the metal stage shows "1 / 3" and
// "0 / 1".
void PrototypeHUD::update_objective(const std::shared_ptr<PrototypeProgress>& progress) {
    if (_root == nullptr || progress == nullptr) return;
    const PrototypeProgress& p = *progress;
    // Put back on each call, because the commission branch replaces it and a later record may not
    // have commissions unlocked.
    _objective_title->set_text(OBJECTIVES_TITLE);
    std::string text;
    if (TalvaneCommission::unlocked(p)) {
        // Read once, so the minutes left in the title and the summary below speak of the same
        // moment.
        const int64_t now = TalvaneGarden::now();
        _objective_title->set_text(fmt::sprintf(TalvaneCommission::PANEL_TITLE, TalvaneCommission::minutes_left(now)));
        text = TalvaneCommission::summary(p, now);
    } else if (p.harvested_total >= 6 && p.crafted_total >= 4 && p.mined_total >= 3 && p.smelted_total >= 1) {
        text = "Un chez-vous à Talvane\nVotre île : barque au port · Bâtir → Maison.";
    } else if (p.harvested_total >= 6 && p.crafted_total >= 4) {
        // The counts are capped because the stage waits for both goals: 9 iron mined without an
        // ingot reads "3 / 3", not "9 / 3". The wood and planks stage below does the same.
        text = fmt::sprintf("Atelier du métal\nMiner du fer  %d / 3\nFondre un lingot  %d / 1",
                            std::min<int64_t>(p.mined_total, 3), std::min<int64_t>(p.smelted_total, 1));
    } else {
        text = fmt::sprintf("Récolter du bois  %d / 6\nFabriquer des planches  %d / 4",
                            std::min<int64_t>(p.harvested_total, 6), std::min<int64_t>(p.crafted_total, 4));
    }
    _objective_text->set_text(text);
}

void PrototypeHUD::toast(const std::string& text) {
    // One at a time: a new one replaces the text and restarts the time.
    toast_time = TOAST_SECONDS;
    if (_root == nullptr) return;
    _toast->set_text(text);
    _toast_panel->show();
}

// The log and the party list are handled before the early return, as they need each frame and not
// only those with a toast up.
void PrototypeHUD::_process(double delta) {
    if (chat_log != nullptr) chat_log->tick(delta, _chat_open);
    // Checked each frame because the objectives card above the list can unfold or fold at any
    // time; the list itself is moved only when its place differs.
    place_party_list();
    if (toast_time <= 0.0) return;
    toast_time -= delta;
    // With 0.01 s left and a frame of 0.016 s the time falls below zero and the panel hides. From
    // the next frame the test above returns, so the panel is not touched again until another
    // toast.
    _toast_panel->set_visible(toast_time > 0.0);
}

void PrototypeHUD::set_character(const std::string& name, const std::string& look) {
    if (_root == nullptr) return;
    // An empty name falls back to the default name, and an empty look, below, to the default
    // portrait.
    _name->set_text(name.empty() ? std::string(DEFAULT_NAME) : name);
    if (auto* face = dynamic_cast<TextureRect*>(find_child("Visage")))
        face->set_texture(TalvaneLooks::portrait(look.empty() ? TalvaneLooks::DEFAULT : std::string_view(look)));
}

void PrototypeHUD::refresh_classes(const std::shared_ptr<PrototypeProgress>& progress) {
    if (class_panel != nullptr && progress != nullptr) class_panel->refresh(*progress);
}

void PrototypeHUD::set_class_result(const std::string& text) {
    if (class_panel != nullptr && class_panel->result_label() != nullptr) class_panel->result_label()->set_text(text);
}

void PrototypeHUD::finish_request(Panel panel, const std::string& message) {
    if (_root == nullptr) return;
    // There is no default case, so a compiler that checks enum switches can point out a Panel
    // value added without its own line here.
    switch (panel) {
        case Panel::inventory: inventory->finish_request(message); return;
        case Panel::storage: storage->finish_request(message); return;
        case Panel::shop: shop->finish_request(message); return;
        case Panel::gift: gift->finish_request(message); return;
    }
}



std::string PrototypeHUD::shown_toast() const {
    // Visibility decides, not the text: the label keeps its last message after _process hides the
    // panel.
    return _toast_panel != nullptr && _toast_panel->is_visible() ? _toast->text() : std::string();
}

std::string PrototypeHUD::shown_prompt() const {
    // Returns the label as displayed, so outside touch mode the key hint is part of the text,
    // unlike in _prompt_text.
    return _prompt_panel != nullptr && _prompt_panel->is_visible() ? _prompt->text() : std::string();
}

std::string PrototypeHUD::shown_name() const { return _name != nullptr ? _name->text() : std::string(); }
