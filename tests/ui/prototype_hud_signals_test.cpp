// The HUD's own controls and the signals they send: each one once, with its
// arguments, whether the player uses a mouse or a finger.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/button.h"
#include "housing/talvane_storage.h"
#include "hud_fixture.h"
#include "ui/talvane_class_panel.h"
#include "ui/talvane_gift_panel.h"
#include "ui/talvane_inventory.h"
#include "ui/talvane_shop_panel.h"
#include "ui/talvane_storage_panel.h"

namespace {

using Events = std::vector<std::string>;

// Every signal of the HUD whose control it builds itself, in one list.
struct SignalRecorder {
    // The lambdas capture this object's address, so a copied or moved recorder would leave the HUD
    // writing into the old one. It hears nothing emitted before it was built, which is why the
    // loop below builds it after the setup.
    explicit SignalRecorder(PrototypeHUD& hud) {
        hud.interaction_requested.connect([this] { heard.emplace_back("interaction"); });
        hud.modal_changed.connect([this](bool open) { heard.push_back(fmt::format("modal:{}", open)); });
        // Whole numbers print without a decimal part, and the expected rows rely on it: a push of
        // {0.5, 0} is heard as "direction:0.5,0".
        hud.touch_direction_changed.connect(
            [this](Vec2 d) { heard.push_back(fmt::format("direction:{},{}", d.x, d.y)); });
        hud.inventory_requested.connect([this] { heard.emplace_back("inventory"); });
        hud.craft_requested.connect([this](int64_t station, std::string recipe, int64_t batches) {
            heard.push_back(fmt::format("craft:{}:{}:{}", station, recipe, batches));
        });
        hud.building_requested.connect([this] { heard.emplace_back("building"); });
        // An empty item still keeps its place between the colons, so storing everything reads
        // "storage:deposit_all::0".
        hud.storage_requested.connect([this](std::string operation, std::string item, int64_t amount) {
            heard.push_back(fmt::format("storage:{}:{}:{}", operation, item, amount));
        });
        hud.target_cycle_requested.connect([this] { heard.emplace_back("target_cycle"); });
        hud.attack_requested.connect([this] { heard.emplace_back("attack"); });
        hud.dodge_requested.connect([this] { heard.emplace_back("dodge"); });
        hud.use_requested.connect([this](std::string item) { heard.push_back("use:" + item); });
        // The slot counts from zero while the buttons are named from one: a press on "skill3" is
        // heard as "skill:2".
        hud.skill_requested.connect([this](int slot) { heard.push_back(fmt::format("skill:{}", slot)); });
        hud.trade_requested.connect([this](std::string operation, std::string item, int64_t amount) {
            heard.push_back(fmt::format("trade:{}:{}:{}", operation, item, amount));
        });
        hud.gift_requested.connect(
            [this](std::string item, int64_t amount) { heard.push_back(fmt::format("gift:{}:{}", item, amount)); });
        hud.class_requested.connect([this](std::string id) { heard.push_back("class:" + id); });
        hud.talent_requested.connect([this](std::string id) { heard.push_back("talent:" + id); });
    }
    // One list for all the signals, in the order they were emitted, so a comparison checks the
    // order between different signals as well as their arguments.
    Events heard;
};

// The two ways of using a control: the mouse, and a finger through the
// touch events (no emulated mouse events with them).
struct Pointer {
    bool finger;
    // Borrowed from the fixture; a Pointer must not outlive the HudFixture whose kit it drives.
    UiTestKit& kit;

    // Aims at the control's centre, so the layout must have run since the control last moved or
    // appeared.
    void tap(const Control& control) const { tap_at(UiTestKit::centre_of(control)); }
    void tap_at(Vec2 at) const {
        // The press and the release carry the same finger number and the same point, which makes
        // them one tap and not a drag.
        if (finger) {
            kit.touch(1, at, true);
            kit.touch(1, at, false);
        } else {
            kit.click(at);
        }
    }
    // Presses at `from` and moves to `to`, still held.
    void hold_and_move(Vec2 from, Vec2 to) const {
        // No release follows in either branch, so a row using this sees what the press and the
        // move send and nothing from letting go.
        if (finger) {
            kit.touch(1, from, true);
            kit.touch_move(1, to);
        } else {
            kit.press(from);
            kit.move(to, true);
        }
    }
};

// One row of the table. The setup runs unrecorded, then the act runs with the recorder listening,
// and the expected list must match what was heard from the act alone.
struct SignalCase {
    // Names the row in the failure trace; what is compared is the expected list.
    const char* signal;
    // The layout is separate from the pointer: a row runs with both the mouse and the finger in
    // this one layout, so a touch button is also clicked and a desktop button is also tapped.
    bool touch_layout;
    // May be left empty as {}. The loop tests it before the call, because calling an empty
    // std::function throws.
    std::function<void(HudFixture&)> setup;
    std::function<void(HudFixture&, const Pointer&)> act;
    // Compared as a whole list, so a signal sent twice, or an extra one beside it, fails the row
    // just as a missing one does.
    Events expected;
};

TEST(PrototypeHudSignals, EachControlOfTheHudSendsItsSignalOnceWithItsArgumentsByMouseAndByTouch) {
    // The written return type keeps this a reference; a deduced one would drop it and ask for a
    // copy of the control.
    auto element = [](HudFixture& f, std::string_view name) -> Control& { return *f.hud->element(name); };
    const SignalCase cases[] = {
        {"interaction_requested", true, [](HudFixture& f) { f.hud->set_prompt("Couper"); },
         [&](HudFixture& f, const Pointer& p) { p.tap(element(f, "action")); }, {"interaction"}},
        // The map is the HUD's own view: its top button opens it directly, and
        // lets go of the stick first.
        {"modal_changed", false, {}, [&](HudFixture& f, const Pointer& p) { p.tap(element(f, "top:Carte")); },
         {"direction:0,0", "modal:true"}},
        // The press itself says "still"; 32 px of the stick's 64 px radius is half a push.
        {"touch_direction_changed", true, {},
         [](HudFixture&, const Pointer& p) { p.hold_and_move({200, 400}, {232, 400}); },
         {"direction:0,0", "direction:0.5,0"}},
        {"inventory_requested", false, {}, [&](HudFixture& f, const Pointer& p) { p.tap(element(f, "top:Sac")); },
         {"inventory"}},
        {"craft_requested", false,
         [](HudFixture& f) {
             f.host.progress->items.set("wood", 4);
             // The 2 given here comes back as the station in "craft:2:planks:1". The test picks no
             // recipe and no batch count, so the row also fixes what the bag proposes on opening
             // at the sawmill.
             f.hud->show_inventory(f.host.progress, 2, "sawmill");
         },
         [](HudFixture& f, const Pointer& p) { p.tap(*f.hud->inventory->craft_button()); }, {"craft:2:planks:1"}},
        {"building_requested", false, {}, [&](HudFixture& f, const Pointer& p) { p.tap(element(f, "top:Bâtir")); },
         {"building"}},
        {"storage_requested", false,
         [](HudFixture& f) {
             f.host.progress->items.set("wood", 4);
             // The container is entered under the key for the same cell the chest is opened on in
             // the next line. An empty ItemCounts is a chest that exists and holds nothing.
             f.host.progress->containers.set(TalvaneStorage::key(1, {2, 2}), ItemCounts{});
             f.hud->show_storage(f.host.progress, 1, 1, {2, 2});
         },
         [](HudFixture& f, const Pointer& p) { p.tap(*f.hud->storage->store_all_button()); },
         {"storage:deposit_all::0"}},
        {"target_cycle_requested", true, [](HudFixture& f) { f.hud->set_target_choices(2, 0); },
         [&](HudFixture& f, const Pointer& p) { p.tap(element(f, "target")); }, {"target_cycle"}},
        {"attack_requested", true, {}, [&](HudFixture& f, const Pointer& p) { p.tap(element(f, "attack")); },
         {"attack"}},
        {"dodge_requested", true, {}, [&](HudFixture& f, const Pointer& p) { p.tap(element(f, "dodge")); },
         {"dodge"}},
        // A usable item comes first on the hotbar; the bag's own use button says the same.
        {"use_requested", false,
         [](HudFixture& f) {
             // The wood is set before the balm, so a balm in the first slot does not come from the
             // order in which the items were set.
             f.host.progress->items.set("wood", 2);
             f.host.progress->items.set("healing_balm", 1);
             f.hud->update_progress(f.host.progress);
         },
         [&](HudFixture& f, const Pointer& p) { p.tap(element(f, "slot1")); }, {"use:healing_balm"}},
        {"skill_requested", false, {}, [&](HudFixture& f, const Pointer& p) { p.tap(element(f, "skill3")); },
         {"skill:2"}},
        // The sale's "Tout" asks for the whole quantity held.
        {"trade_requested", false,
         [](HudFixture& f) {
             f.host.progress->items.set("wood", 7);
             f.hud->show_shop(f.host.progress);
         },
         [](HudFixture& f, const Pointer& p) { p.tap(*f.hud->shop->sell_rows().at("wood").all); },
         {"trade:sell:wood:7"}},
        // "×50" gives what the purse holds when it holds less.
        {"gift_requested", false,
         [](HudFixture& f) {
             f.host.progress->coins = 12;
             f.hud->show_gift(f.host.progress, "Ana");
         },
         [](HudFixture& f, const Pointer& p) { p.tap(*f.hud->gift->offers().at(1).button); }, {"gift:coins:12"}},
        {"class_requested", false, [](HudFixture& f) { f.hud->show_classes(f.host.progress); },
         [](HudFixture& f, const Pointer& p) { p.tap(*f.hud->class_panel->choose_button("archer")); },
         {"class:archer"}},
        {"talent_requested", false,
         [](HudFixture& f) {
             f.host.progress->jobs.set("hunter", 50);
             f.hud->show_classes(f.host.progress);
         },
         [](HudFixture& f, const Pointer& p) { p.tap(*f.hud->class_panel->talent_button("w_rush")); },
         {"talent:w_rush"}},
    };
    for (const SignalCase& row : cases) {
        for (const bool finger : {false, true}) {
            SCOPED_TRACE(fmt::format("{} by {}", row.signal, finger ? "touch" : "mouse"));
            // A new fixture for each pointer, so an open panel, a held finger or a spent item from
            // one run cannot reach the next.
            HudFixture f;
            // Puts a record in f.host.progress, through which the setups write; it has to come
            // before them.
            f.record();
            f.hud->update_progress(f.host.progress);
            f.hud->set_touch_mode(row.touch_layout);
            if (row.setup) row.setup(f);
            // Comes after the setup because opening a panel or showing a button changes what is on
            // screen, and the taps are aimed from the laid-out rectangles.
            f.kit.layout();
            // Built last before the act: opening a panel in the setup emits modal_changed, which
            // would otherwise stand in front of the expected events.
            SignalRecorder recorder(*f.hud);
            row.act(f, Pointer{finger, f.kit});
            EXPECT_EQ(recorder.heard, row.expected);
        }
    }
}

}  // namespace
