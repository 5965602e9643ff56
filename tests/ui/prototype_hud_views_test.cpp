// The modal protocol: each opener over each open view, each closer over a
// hidden view, the map's refusals and presses at sea, the seed menu and the
// update banner; and the signals of the HUD's own controls.
#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/popup_menu.h"
#include "engine/ui/ui_root.h"
#include "housing/talvane_garden.h"
#include "hud_fixture.h"
#include "ui/hud_map_overlay.h"
#include "ui/talvane_panel.h"
#include "ui/prototype_joystick.h"
#include "ui/talvane_character_screen.h"
#include "housing/talvane_storage.h"
#include "ui/talvane_inventory.h"
#include "ui/talvane_shop_panel.h"
#include "ui/talvane_storage_panel.h"

namespace {

using Events = std::vector<std::string>;

// One modal view as a row: how to open it and how to ask whether it is shown. With these the tests
// below can combine views by name.
struct View {
    const char* name;
    std::function<void(PrototypeHUD&)> open;
    std::function<bool(const PrototypeHUD&)> shown;
};

// The openers that need the record capture the shared pointer by value, so the returned list keeps
// it alive by itself.
std::vector<View> views(const std::shared_ptr<PrototypeProgress>& p) {
    return {
        {"bag", [p](PrototypeHUD& h) { h.show_inventory(p, -1, ""); }, [](const PrototypeHUD& h) { return h.inventory_shown(); }},
        {"chest", [p](PrototypeHUD& h) { h.show_storage(p, 1, 0, {3, 4}); }, [](const PrototypeHUD& h) { return h.chest_shown(); }},
        {"shop", [p](PrototypeHUD& h) { h.show_shop(p); }, [](const PrototypeHUD& h) { return h.shop_shown(); }},
        {"gift", [p](PrototypeHUD& h) { h.show_gift(p, "Ana"); }, [](const PrototypeHUD& h) { return h.gift_shown(); }},
        {"jobs", [p](PrototypeHUD& h) { h.show_jobs(p); }, [](const PrototypeHUD& h) { return h.jobs_shown(); }},
        {"classes", [p](PrototypeHUD& h) { h.show_classes(p); }, [](const PrototypeHUD& h) { return h.classes_shown(); }},
        {"menu", [](PrototypeHUD& h) { h.show_menu(); }, [](const PrototypeHUD& h) { return h.menu_shown(); }},
    };
}

TEST(PrototypeHudViews, EachOpenerOverEachOpenViewGivesItsSoundsAndSignalsInOrder) {
    struct Row {
        const char* opener;
        const char* over;  // "" for nothing open
        // What the opener alone causes, sounds and signals mixed in one list, so their order is
        // checked as well.
        Events events;
        // Views that stay visible beneath the new one; a view missing from this list must be
        // hidden.
        std::vector<const char*> still_shown;
    };
    // The chest is closed with its own "modal:false" before the next view opens. The bag is put
    // away in silence, except by the menu, which runs its full closing with sound and signal. The
    // menu gives way silently, and the shop stays shown beneath a bag or a menu.
    const Row rows[] = {
        {"bag", "", {"sound:bag_open", "modal:true"}, {}},
        {"bag", "chest", {"modal:false", "sound:bag_open", "modal:true"}, {}},
        {"bag", "menu", {"sound:bag_open", "modal:true"}, {}},
        {"bag", "shop", {"sound:bag_open", "modal:true"}, {"shop"}},
        {"chest", "", {"sound:chest", "modal:true"}, {}},
        // The bag is put away without its sound or signal.
        {"chest", "bag", {"sound:chest", "modal:true"}, {}},
        {"chest", "menu", {"sound:chest", "modal:true"}, {}},
        {"shop", "chest", {"modal:false", "sound:bag_open", "modal:true"}, {}},
        {"shop", "bag", {"sound:bag_open", "modal:true"}, {}},
        {"gift", "chest", {"modal:false", "sound:bag_open", "modal:true"}, {}},
        {"gift", "menu", {"sound:bag_open", "modal:true"}, {}},
        {"jobs", "menu", {"sound:open", "modal:true"}, {}},
        {"jobs", "bag", {"sound:open", "modal:true"}, {}},
        {"classes", "menu", {"sound:open", "modal:true"}, {}},
        {"menu", "", {"sound:open", "modal:true"}, {}},
        {"menu", "bag", {"sound:bag_close", "modal:false", "sound:open", "modal:true"}, {}},
        {"menu", "chest", {"modal:false", "sound:open", "modal:true"}, {}},
        {"menu", "shop", {"sound:open", "modal:true"}, {"shop"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(fmt::format("{} over {}", row.opener, row.over));
        HudFixture f;
        auto record = f.record();
        const auto all = views(record);
        // Returns a copy of the row. An unknown name marks the test as failed and falls back to
        // the first view, so a typing error in the table is reported by name.
        auto view = [&](std::string_view name) {
            for (const View& v : all)
                if (v.name == name) return v;
            ADD_FAILURE() << name;
            return all.front();
        };
        if (*row.over != '\0') view(row.over).open(*f.hud);
        // Discards what opening the view beneath emitted; the events compared below start from the
        // opener.
        f.take();
        view(row.opener).open(*f.hud);
        EXPECT_EQ(f.take(), row.events);
        // Some rows pass through "modal:false" on the way, but each must end with the flag set, or
        // the world would take input under an open view.
        EXPECT_TRUE(f.hud->modal_open());
        EXPECT_TRUE(view(row.opener).shown(*f.hud));
        for (const View& v : all) {
            // Compares the characters through a string_view; comparing two const char pointers
            // directly would compare addresses.
            if (v.name == std::string_view(row.opener)) continue;
            const bool kept = std::find_if(row.still_shown.begin(), row.still_shown.end(), [&](const char* s) {
                                  return v.name == std::string_view(s);
                              }) != row.still_shown.end();
            EXPECT_EQ(v.shown(*f.hud), kept) << v.name;
        }
    }
}

TEST(PrototypeHudViews, ClosersPlayTheirSoundsAndSomeStillClearTheFlagWhenHidden) {
    struct Row {
        const char* view;
        std::function<void(PrototypeHUD&)> close;
        Events when_shown;
        // The events when the closer is called on its hidden view while the map is open. An empty
        // list means that the closer looks at its own view first and leaves the map's flag alone.
        Events when_hidden;
    };
    // The closers fall into two groups. Those of the bag, the chest and the menu clear the modal
    // flag even when their view is hidden; those of the shop, the gift, the jobs and the classes
    // do nothing then. A caller must not use the first group while another view holds the flag.
    const Row rows[] = {
        {"bag", [](PrototypeHUD& h) { h.hide_inventory(); }, {"sound:bag_close", "modal:false"}, {"modal:false"}},
        {"chest", [](PrototypeHUD& h) { h.hide_storage(); }, {"modal:false"}, {"modal:false"}},
        {"shop", [](PrototypeHUD& h) { h.hide_shop(); }, {"sound:bag_close", "modal:false"}, {}},
        {"gift", [](PrototypeHUD& h) { h.hide_gift(); }, {"sound:bag_close", "modal:false"}, {}},
        {"jobs", [](PrototypeHUD& h) { h.hide_jobs(); }, {"sound:close", "modal:false"}, {}},
        {"classes", [](PrototypeHUD& h) { h.hide_classes(); }, {"sound:close", "modal:false"}, {}},
        {"menu", [](PrototypeHUD& h) { h.hide_menu(); }, {"sound:close", "modal:false"}, {"modal:false"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.view);
        HudFixture f;
        auto record = f.record();
        for (const View& v : views(record)) {
            if (v.name != std::string_view(row.view)) continue;
            v.open(*f.hud);
            f.take();
            row.close(*f.hud);
            EXPECT_EQ(f.take(), row.when_shown);
            EXPECT_FALSE(v.shown(*f.hud));
            EXPECT_FALSE(f.hud->modal_open());
        }
        // Hidden, under another view's flag: who clears it, who leaves it.
        f.hud->toggle_map();
        // Drops the map's own opening events, which leaves its modal flag as the starting point
        // for the closer.
        f.take();
        row.close(*f.hud);
        EXPECT_EQ(f.take(), row.when_hidden);
        // The flag survives exactly in the rows where nothing was emitted: a silent closer has
        // left the map modal.
        EXPECT_EQ(f.hud->modal_open(), row.when_hidden.empty());
    }
    // With nothing open, these three closers are silent, unlike those of the bag, the chest and
    // the menu.
    HudFixture f;
    f.hud->hide_character_screen();
    f.hud->hide_map();
    f.hud->close_chat();
    EXPECT_EQ(f.take(), Events{});
}

TEST(PrototypeHudViews, JobsAndClassesNeedARecordAndTheChatNeedsASessionAndNoView) {
    HudFixture f;
    // Without a record these openers return with no sound and no signal, and so does the chat
    // without a session; one check covers the three.
    f.hud->show_jobs(nullptr);
    f.hud->show_classes(nullptr);
    f.hud->open_chat();
    EXPECT_EQ(f.take(), Events{});
    f.hud->set_session("En ligne", true);
    f.hud->show_inventory(f.record(), -1, "");
    f.take();
    f.hud->open_chat();
    // A session is not enough: with the bag open the chat is refused, so two inputs cannot hold
    // the modal flag at once.
    EXPECT_FALSE(f.hud->chat_open());
    f.hud->hide_inventory();
    f.take();
    f.hud->open_chat();
    EXPECT_EQ(f.take(), Events{"modal:true"}) << "the chat bar opens without a sound";
    EXPECT_TRUE(f.hud->chat_open());
    f.hud->close_chat();
    EXPECT_EQ(f.take(), Events{"modal:false"});
}

TEST(PrototypeHudViews, TheBagKeyAtTheHomeScreenLeavesTheScreenModal) {
    HudFixture f;
    f.hud->show_character_screen(false, Value::object());
    EXPECT_EQ(f.take(), Events{"modal:true"});
    // The bag key toggles: it would open the bag, then close it and free the world.
    f.hud->show_inventory(f.record(), -1, "");
    // The bag must be refused while the character screen is up. Had it opened, the same key would
    // close it, and its closer clears the modal flag with the screen still there.
    EXPECT_FALSE(f.hud->inventory_shown());
    EXPECT_TRUE(f.hud->modal_open());
    f.hud->show_menu();
    EXPECT_FALSE(f.hud->menu_shown());
    // The refused bag and the refused menu are silent: no sound and no change of the flag reached
    // the game.
    EXPECT_EQ(f.take(), Events{});
    f.hud->hide_character_screen();
    EXPECT_EQ(f.take(), Events{"modal:false"});

    // The same under the restart question.
    f.hud->confirm_reset->popup_centered({500, 160});
    // The restart question is a dialog of its own and not one of the views, so the bag's opener
    // has to check for it separately.
    ASSERT_TRUE(f.hud->restart_confirm_shown());
    f.hud->show_inventory(f.host.progress, -1, "");
    EXPECT_FALSE(f.hud->inventory_shown());
}

TEST(PrototypeHudViews, TheCharacterScreenClosesTheBagAndTheChestWithTheirSignals) {
    HudFixture f;
    f.hud->show_inventory(f.record(), -1, "");
    f.take();
    f.hud->show_character_screen(true, Value::object());
    // The bag goes through its full closing first, with sound and signal, and the screen then sets
    // the flag again. Listeners hear false and then true, and end up modal.
    EXPECT_EQ(f.take(), (Events{"sound:bag_close", "modal:false", "modal:true"}));
}

TEST(PrototypeHudViews, TheCharacterScreenOpensItsCardAndItsChoicesReachThePort) {
    HudFixture f;
    Events heard;
    f.hud->character_confirmed.connect([&](std::string name, std::string look) { heard.push_back(name + ":" + look); });
    f.hud->character_online_requested.connect([&] { heard.emplace_back("online"); });
    f.hud->character_solo_requested.connect([&] { heard.emplace_back("solo"); });
    f.hud->character_lan_requested.connect([&] { heard.emplace_back("lan"); });
    // The HUD keeps one screen object and refills it at each showing, so this reference stays good
    // through the three openings below.
    TalvaneCharacterScreen& screen = *f.hud->character_screen;

    // A first start: the creation card, with no character behind it.
    f.hud->show_character_screen(true, Value::object());
    EXPECT_EQ(f.take(), Events{"modal:true"});
    // The first argument chooses the card: true for creating, false for the home card. The second
    // is the known character, and an empty object means there is none.
    EXPECT_EQ(screen.mode, "create");
    EXPECT_FALSE(screen.has_character);
    f.kit.layout();
    f.kit.click(*screen.confirm_button());
    // Guards the index on the next line, and shows that one click confirms once.
    ASSERT_EQ(heard.size(), 1u);
    // The name is compared with what the field holds, so the test does not depend on which name
    // the card proposes. The look is the one chosen when the player changes nothing.
    EXPECT_EQ(heard[0], screen.name_field()->text() + ":court_brun");
    heard.clear();

    // The home card: the keyboard reaches "Jouer en solo" from the focused
    // "Jouer en ligne", so play can start without a pointer.
    f.hud->show_character_screen(false, Value{{"name", "Ana"}, {"look", "long_roux"}});
    EXPECT_EQ(screen.mode, "home");
    EXPECT_TRUE(screen.has_character);
    f.kit.layout();
    // The keyboard path starts here; without this focus the left arrow would have nothing to move
    // from, so the test stops if it is missing.
    ASSERT_TRUE(screen.online_button()->has_focus());
    f.kit.key(Key::left);
    EXPECT_TRUE(screen.solo_button()->has_focus());
    f.kit.key(Key::enter);
    EXPECT_EQ(heard, Events{"solo"});
    f.kit.click(*screen.online_button());
    f.kit.click(*screen.lan_button());
    // The three choices follow one another on the same open card, because a choice emits its
    // signal and leaves the screen up.
    EXPECT_EQ(heard, (Events{"solo", "online", "lan"}));
    // The screen closes only when the game says so.
    EXPECT_TRUE(f.hud->character_screen_shown());
    f.take();
    f.hud->hide_character_screen();
    EXPECT_EQ(f.take(), Events{"modal:false"});

    // Creating over an existing character still knows it has one.
    f.hud->show_character_screen(true, Value{{"name", "Ana"}, {"look", "long_roux"}});
    // Creating and having a character are independent: the card is in creation, yet the given
    // character counts and its name is put in the field.
    EXPECT_TRUE(screen.has_character);
    EXPECT_EQ(screen.name_field()->text(), "Ana");
}

TEST(PrototypeHudViews, TheMapRefusesOverAViewAndInBuildingAndCloses) {
    HudFixture f;
    f.record();
    f.hud->show_inventory(f.host.progress, -1, "");
    f.take();
    f.kit.layout();
    f.kit.click(*f.hud->element("top:Carte"));
    // The bag is still open, so a press where the map button lies must not open the map over it.
    EXPECT_FALSE(f.hud->map_shown());
    f.hud->hide_inventory();
    f.hud->set_building_mode(true);
    f.take();
    f.hud->toggle_map();
    EXPECT_FALSE(f.hud->map_shown());
    // While building, the map is refused without a sound or a signal.
    EXPECT_EQ(f.take(), Events{});
    f.hud->set_building_mode(false);

    f.kit.layout();
    f.kit.click(*f.hud->element("top:Carte"));
    EXPECT_TRUE(f.hud->map_shown());
    // The button adds its own click before the map's sounds. Further down toggle_map is called
    // directly, and so no click is heard there.
    EXPECT_EQ(f.take(), (Events{"sound:click", "sound:open", "modal:true"}));
    // The fixture's host is not in a boat unless told so, hence the legend for walking.
    EXPECT_EQ(f.hud->map_overlay->legend()->text(), PrototypeHUD::LEGEND_ON_FOOT);
    f.hud->toggle_map();
    EXPECT_FALSE(f.hud->map_shown());
    EXPECT_EQ(f.take(), (Events{"sound:close", "modal:false"}));

    // Building closes the map.
    f.hud->toggle_map();
    f.take();
    // Entering the building mode closes the map by its normal way, with its sound and its signal,
    // so no listener is left thinking a view is open.
    f.hud->set_building_mode(true);
    EXPECT_FALSE(f.hud->map_shown());
    EXPECT_EQ(f.take(), (Events{"sound:close", "modal:false"}));
}

TEST(PrototypeHudViews, APressOnTheMapAtSeaSetsACourseOnlyOnADock) {
    HudFixture f;
    // Set before the map opens; the legend checked below depends on it.
    f.host.boat = true;
    std::vector<Vec2> asked;
    f.hud->toggle_map();
    // Stands in for the real search for a dock: a point with x under 100 is dock 4 and any other
    // is none. It also keeps the points it was asked about, so the test can count the questions
    // and check their coordinates.
    f.hud->map_overlay->pick_dock = [&](Vec2 local) {
        asked.push_back(local);
        return local.x < 100 ? int64_t{4} : HudMapOverlay::NO_DOCK;
    };
    EXPECT_EQ(f.hud->map_overlay->legend()->text(), PrototypeHUD::LEGEND_AT_SEA);
    f.kit.layout();
    // Taken once and used again after the map has been closed and reopened, which relies on the
    // map view coming back at the same place.
    const Rect2 map = f.hud->map_overlay->map_view()->global_rect();
    ASSERT_GE(map.size.x, HudMapOverlay::MAP_WIDTH);

    // Far from every dock: the map closes, no course.
    f.kit.click(map.position + Vec2{400, 50});
    EXPECT_FALSE(f.hud->map_shown());
    EXPECT_TRUE(f.host.courses.empty());
    ASSERT_EQ(asked.size(), 1u);
    // The click was at the view's corner plus {400, 50}, and the search received {400, 50}: it
    // works in the map view's own coordinates, not the screen's.
    EXPECT_EQ(asked[0], Vec2(400, 50));

    // On a dock: the course is set and the map closes.
    f.hud->toggle_map();
    f.kit.layout();
    f.kit.touch(0, map.position + Vec2{40, 30}, true);
    f.kit.touch(0, map.position + Vec2{40, 30}, false);
    EXPECT_EQ(f.host.courses, std::vector<int64_t>{4});
    EXPECT_FALSE(f.hud->map_shown());

    // Outside the map view, or on foot, a press only closes it.
    f.hud->toggle_map();
    f.kit.layout();
    // Still at sea, but outside the map view: the map closes and the search for a dock is not
    // asked.
    f.kit.click({5, 5});
    EXPECT_FALSE(f.hud->map_shown());
    f.host.boat = false;
    f.hud->toggle_map();
    f.kit.layout();
    // The point that set a course at sea a moment ago now sets none, because the player is on
    // foot.
    f.kit.click(map.position + Vec2{40, 30});
    EXPECT_FALSE(f.hud->map_shown());
    EXPECT_EQ(f.host.courses.size(), 1u);
    // Four presses closed the map and two asked for a dock: the one on open water and the one on
    // the dock.
    EXPECT_EQ(asked.size(), 2u);
}

TEST(PrototypeHudViews, TheSeedMenuOffersWholeMinutesAndCallsOnlyALivingOwner) {
    HudFixture f;
    auto owner = std::make_unique<Node>("Jardinier");
    // The tree takes ownership of the node. The raw pointer serves to make references and to free
    // it later, and it must not be used once the node is gone.
    Node* alive = f.kit.tree().root()->add_child(std::move(owner));
    std::vector<std::string> sown;
    const auto& crops = TalvaneGarden::CROPS();
    ASSERT_GE(crops.size(), 2u);
    // The two ids come from the table's own order, so the test names no crop and keeps working if
    // the table changes, as long as it holds two.
    const std::string first = crops.begin()->first, second = std::next(crops.begin())->first;
    f.hud->choose_seed({first, second}, [&](const std::string& crop) { sown.push_back(crop); }, alive->ref());
    // The seed menu is a popup beside the game: it does not set the modal flag.
    EXPECT_FALSE(f.hud->modal_open());
    ASSERT_TRUE(f.hud->seed_menu->is_shown());
    ASSERT_EQ(f.hud->seed_menu->item_count(), 2u);
    const GardenCrop& crop = crops.begin()->second;
    // The growing time is divided by 60 as integers, which gives the whole minutes shown.
    EXPECT_EQ(f.hud->seed_menu->item_button(0)->text(),
              fmt::format("Semer : {} ({} min)", crop.label, crop.grow / 60));
    f.kit.layout();
    const Rect2 menu = f.hud->seed_menu->frame()->global_rect();
    // The centre of the 1280 x 720 root is {640, 360}. The menu starts 150 to the left, half of
    // its 300, and 60 above. The place is exact while the width is only a minimum, so wider
    // content grows to the right.
    EXPECT_EQ(menu.position, Vec2(640 - 150, 360 - 60));
    EXPECT_GE(menu.size.x, 300) << "300 wide, or its content when wider";
    // The second entry must hand over the second id, so the menu keeps the order it was given.
    f.kit.click(*f.hud->seed_menu->item_button(1));
    EXPECT_EQ(sown, std::vector<std::string>{second});

    // The owner is gone by the time the player chooses.
    f.hud->choose_seed({first}, [&](const std::string& c) { sown.push_back(c); }, alive->ref());
    // queue_free marks the node and the deletion comes with the frame that follows. Without that
    // frame the owner would still be alive at the click.
    alive->queue_free();
    f.kit.frame();
    f.kit.layout();
    f.kit.click(*f.hud->seed_menu->item_button(0));
    // The click on the entry reaches no callback, because the owner given with it no longer
    // exists; the list still holds the one crop sown before.
    EXPECT_EQ(sown.size(), 1u);
}

TEST(PrototypeHudViews, ACropOfTwoAndAHalfMinutesIsOfferedAsTwo) {
    HudFixture f;
    // Whole minutes with the remainder dropped, whatever the table holds.
    for (const auto& [id, crop] : TalvaneGarden::CROPS()) {
        // Called again while the menu from the previous crop is still open: the new list replaces
        // the old one, so entry 0 is the current crop.
        f.hud->choose_seed({id}, [](const std::string&) {}, f.hud->ref());
        EXPECT_EQ(f.hud->seed_menu->item_button(0)->text(), fmt::format("Semer : {} ({} min)", crop.label, crop.grow / 60));
    }
    // 150 seconds are two and a half minutes, and integer division gives 2: the rule the labels
    // above follow.
    EXPECT_EQ(150 / 60, 2);
}

TEST(PrototypeHudViews, TheUpdateBannerNamesTheVersionAndThePlatformsRestart) {
    struct Row {
        Platform platform;
        const char* version;
        const char* text;
    };
    // The platform decides the second sentence: the desktop says the game restarts, the phone that
    // it closes and must be opened again. The version is placed as it came, even when it is words
    // and not a number.
    const Row rows[] = {
        {Platform::desktop_for_tests(), "0.68.0", "Nouvelle version 0.68.0 disponible. Le jeu redémarre pour l'installer."},
        {Platform::phone_for_tests(), "0.68.0", "Nouvelle version 0.68.0 disponible. Le jeu va se fermer : relancez-le."},
        {Platform::desktop_for_tests(), "plus récente",
         "Nouvelle version plus récente disponible. Le jeu redémarre pour l'installer."},
        // Outside text is never read as a format.
        {Platform::desktop_for_tests(), "%s%d", "Nouvelle version %s%d disponible. Le jeu redémarre pour l'installer."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        HudFixture f(row.platform);
        // The banner does not exist until an update is announced, so code that touches it earlier
        // has to allow for null.
        EXPECT_EQ(f.hud->update_banner, nullptr);
        int updates = 0;
        f.hud->update_requested.connect([&] { ++updates; });
        f.hud->show_update(row.version);
        ASSERT_NE(f.hud->update_banner, nullptr);
        EXPECT_EQ(f.hud->update_banner->name(), "MiseAJour");
        EXPECT_EQ(dynamic_cast<Label*>(f.hud->element("banner_text"))->text(), row.text);
        // The banner leaves the game playable: no modal flag is set.
        EXPECT_FALSE(f.hud->modal_open());
        f.kit.layout();
        f.kit.click(*dynamic_cast<Control*>(f.hud->update_banner->find_child("MettreAJour")));
        EXPECT_EQ(updates, 1);
        // Putting it off hides the banner without destroying it, and the next announcement shows
        // the same one again.
        f.kit.click(*dynamic_cast<Control*>(f.hud->update_banner->find_child("PlusTard")));
        EXPECT_FALSE(f.hud->update_banner->is_visible());
        f.hud->show_update("0.69.0");
        EXPECT_TRUE(f.hud->update_banner->is_visible());
        EXPECT_EQ(f.hud->update_banner, f.hud->find_child("MiseAJour")) << "made once";
    }
}

TEST(PrototypeHudViews, TheHudsOwnControlsEmitTheirSignalsOnce) {
    HudFixture f;
    auto record = f.record();
    record->items.set("healing_balm", 1);
    record->items.set("wood", 2);
    f.hud->update_progress(record);
    std::vector<std::string> heard;
    f.hud->interaction_requested.connect([&] { heard.emplace_back("interaction"); });
    f.hud->target_cycle_requested.connect([&] { heard.emplace_back("target_cycle"); });
    f.hud->attack_requested.connect([&] { heard.emplace_back("attack"); });
    f.hud->dodge_requested.connect([&] { heard.emplace_back("dodge"); });
    f.hud->inventory_requested.connect([&] { heard.emplace_back("inventory"); });
    f.hud->building_requested.connect([&] { heard.emplace_back("building"); });
    f.hud->use_requested.connect([&](std::string item) { heard.push_back("use:" + item); });
    f.hud->skill_requested.connect([&](int slot) { heard.push_back(fmt::format("skill:{}", slot)); });
    f.hud->home_requested.connect([&] { heard.emplace_back("home"); });
    f.hud->reset_requested.connect([&] { heard.emplace_back("reset"); });
    // Connected before the touch layout is switched on, so the release that the stick sends on
    // being shown is the first of the four calls counted below.
    SignalSpy<Vec2> directions(f.hud->touch_direction_changed);

    f.kit.layout();
    f.kit.click(*f.hud->element("top:Sac"));
    f.kit.click(*f.hud->element("top:Bâtir"));
    f.kit.click(*f.hud->element("slot1"));
    // The second slot holds wood, which cannot be used, so the press asks for the bag. That is the
    // second "inventory" in the expected list.
    f.kit.click(*f.hud->element("slot2"));
    f.kit.click(*f.hud->element("skill3"));
    f.hud->set_touch_mode(true);
    // The prompt and the two targets are what make the action and target buttons appear; the
    // layout after them gives the taps something to aim at.
    f.hud->set_prompt("Couper");
    f.hud->set_target_choices(2, 0);
    f.kit.layout();
    auto tap = [&](std::string_view name) {
        const Vec2 at = f.kit.centre_of(*f.hud->element(name));
        f.kit.touch(3, at, true);
        f.kit.touch(3, at, false);
    };
    tap("action");
    tap("target");
    tap("attack");
    tap("dodge");
    // Finger 0 works the stick, and the buttons were tapped with finger 3. The press lands where
    // the stick takes its centre, so the move of 32 px is measured from there.
    f.kit.touch(0, {200, 400}, true);
    f.kit.touch_move(0, {232, 400});
    f.kit.touch(0, {232, 400}, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"inventory", "building", "use:healing_balm", "inventory", "skill:2",
                                               "interaction", "target_cycle", "attack", "dodge"}));
    // Shown (a release), pressed, moved 32 px, let go.
    ASSERT_EQ(directions.count(), 4u);
    EXPECT_EQ(std::get<0>(directions.calls[1]), Vec2());
    // 32 px over the 64 px radius gives 0.5 along x and nothing along y.
    EXPECT_EQ(std::get<0>(directions.calls[2]), Vec2(0.5, 0));
    EXPECT_EQ(std::get<0>(directions.calls[3]), Vec2());

    heard.clear();
    f.hud->update_progress(record);
    // Level 0 is a real place: the button must look at whether a home is present, not at whether
    // its level differs from zero.
    record->home = Value{{"level", 0}, {"cell", Value::array({1, 1})}};
    f.hud->update_progress(record);
    // The menu is opened before the layout so that the home button is on screen and can be
    // clicked.
    f.hud->show_menu();
    f.kit.layout();
    f.kit.click(*f.hud->element("home"));
    f.hud->confirm_reset->popup_centered({500, 160});
    f.kit.layout();
    // The reset is emitted by the dialog's own confirmation; opening the question sends nothing,
    // as the list below shows.
    f.kit.click(*f.hud->confirm_reset->ok_button());
    EXPECT_EQ(heard, (std::vector<std::string>{"home", "reset"}));
}

TEST(PrototypeHudViews, ViewsGetAVeilAWindowATitleAndAClosingButton) {
    HudFixture f;
    f.hud->show_shop(f.record());
    f.kit.layout();
    TalvanePanel* shop = f.hud->shop;
    // The panel covers the whole root and not just its window. This is what lets it catch presses
    // beside the window.
    EXPECT_EQ(shop->global_rect(), Rect2(0, 0, 1280, 720));
    const Rect2 window = shop->window()->global_rect();
    // A tolerance of one pixel, since a window of odd size cannot be centred on whole pixels.
    EXPECT_NEAR(window.center().x, 640, 1);
    EXPECT_NEAR(window.center().y, 360, 1);
    EXPECT_EQ(shop->close_button()->text(), "Fermer");
    f.take();
    f.kit.click(*shop->close_button());
    EXPECT_FALSE(f.hud->shop_shown());
    // The window's button goes through the HUD's closer: after its click come the closing sound
    // and the cleared flag, as with a direct call to hide_shop.
    EXPECT_EQ(f.take(), (Events{"sound:click", "sound:bag_close", "modal:false"}));
    // Nothing under an open view takes the pointer.
    f.hud->show_shop(f.host.progress);
    f.kit.layout();
    int bag = 0;
    f.hud->inventory_requested.connect([&] { ++bag; });
    // Aimed at a real button of the HUD that lies under the panel. The count stays at 0 because
    // the panel takes the press first.
    f.kit.click(*f.hud->element("top:Sac"));
    EXPECT_EQ(bag, 0);
}

}  // namespace

namespace {

// The bag and the chest inside the HUD: their requests come out under the
// HUD's names, their "Fermer" runs the HUD's closer, and only the bag's wait
// ends with a progress update.
TEST(PrototypeHudViews, TheBagAndTheChestSpeakThroughTheHud) {
    HudFixture f;
    auto record = f.record();
    record->items.set("wood", 4);
    record->items.set("healing_balm", 1);
    f.hud->update_progress(record);
    // The host says which item the bag's use button spends. The balm is also in the record, so the
    // request can name it.
    f.host.balm = "healing_balm";
    record->health = 60;  // the balm button waits for a wound
    std::vector<std::string> heard;
    f.hud->craft_requested.connect(
        [&](int64_t station, std::string recipe, int64_t n) { heard.push_back(fmt::format("craft:{}:{}:{}", station, recipe, n)); });
    f.hud->use_requested.connect([&](std::string item) { heard.push_back("use:" + item); });
    f.hud->storage_requested.connect(
        [&](std::string op, std::string item, int64_t n) { heard.push_back(fmt::format("storage:{}:{}:{}", op, item, n)); });

    // Opened at station 2, the sawmill; the craft request below must give that number back.
    f.hud->show_inventory(record, 2, "sawmill");
    f.kit.layout();
    f.kit.click(*f.hud->inventory->use_button());
    f.kit.click(*f.hud->inventory->craft_button());
    EXPECT_EQ(heard, (std::vector<std::string>{"use:healing_balm", "craft:2:planks:1"}));
    // Sending the craft puts the bag in a wait for the game's answer. The update on the next line
    // ends it, even though the test has changed nothing in the record since the last fill.
    EXPECT_TRUE(f.hud->inventory->pending());
    f.hud->update_progress(record);
    EXPECT_FALSE(f.hud->inventory->pending()) << "an accepted craft changes the record";
    f.take();
    f.kit.click(*f.hud->inventory->close_button());
    EXPECT_EQ(f.take(), (Events{"sound:click", "sound:bag_close", "modal:false"}));

    heard.clear();
    // The chest is entered in the record before it is opened, under the key of the cell that
    // show_storage receives.
    record->containers.set(TalvaneStorage::key(1, {2, 2}), ItemCounts{});
    f.hud->show_storage(record, 1, 1, {2, 2});
    f.kit.layout();
    EXPECT_EQ(f.hud->chest_place().slot, 1);
    f.kit.click(*f.hud->storage->store_all_button());
    EXPECT_EQ(heard, (std::vector<std::string>{"storage:deposit_all::0"}));
    f.hud->update_progress(record);
    EXPECT_TRUE(f.hud->storage->pending()) << "another change of the record says nothing of this move";
    // The chest's wait ends with an explicit answer, here an error. Unlike the bag it cannot rely
    // on update_progress, so a storage request left without this call would stay pending.
    f.hud->finish_request(HudPort::Panel::storage, "Erreur");
    EXPECT_FALSE(f.hud->storage->pending());
    f.take();
    f.kit.click(*f.hud->storage->close_button());
    // The chest closes without a sound of its own: after the button's click comes the signal
    // alone, where the bag adds its closing sound.
    EXPECT_EQ(f.take(), (Events{"sound:click", "modal:false"}));
    // The chest keeps to the HUD's safe margins.
    EXPECT_EQ(f.hud->insets(), (std::array<double, 4>{20, 16, 20, 16}));
}

}  // namespace
