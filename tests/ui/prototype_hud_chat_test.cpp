// The chat bar, the log and its lifetimes, the moderation menu with the
// ignore list in the settings file, and the party list.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/core/settings_file.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/popup_menu.h"
#include "engine/ui/ui_root.h"
#include "hud_fixture.h"
#include "support/temp_dir.h"
#include "ui/talvane_chat_bar.h"
#include "ui/talvane_chat_log.h"
#include "ui/talvane_party_list.h"
#include "ui/talvane_pause_menu.h"

namespace {

using Events = std::vector<std::string>;

// A HUD in a session, with its settings file in a folder of its own.
struct ChatFixture {
    ChatFixture() { online(); }
    void online() {
        f->hud->set_session("En ligne · 2 joueur(s)", true);
        f->kit.layout();
    }
    // A HUD built again, as at the next start of the game.
    void rebuild() {
        // The old HUD is gone before the next one is built, while the folder in data stays, so
        // what the new HUD knows about ignored names comes from the settings file. References
        // taken earlier from hud() or log() dangle after this.
        f.reset();
        f.emplace();
        online();
    }
    PrototypeHUD& hud() { return *f->hud; }
    TalvaneChatLog& log() { return *f->hud->chat_log; }
    std::vector<std::string> shown_lines() {
        std::vector<std::string> out;
        for (const TalvaneChatLog::Line& line : log().lines()) out.push_back(line.control->text());
        return out;
    }
    std::string file_text() const {
        std::ifstream in(data.file("settings.cfg"), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // Has to stand before f: members are built in this order and destroyed in reverse, so the
    // folder exists before the HUD starts and outlives it.
    ScopedDataDir data;
    std::optional<HudFixture> f{std::in_place};
};

// Three signals write into one vector, so the checks cover the order between them as well as what
// they carry. It is cleared before each further step.
TEST(PrototypeHudChat, TheBarOpensOnlyInASessionWithNothingElseOpenAndSendsWhatIsTyped) {
    {
        SCOPED_TRACE("alone, or over a view, nothing opens");
        HudFixture f;
        f.hud->open_chat();
        EXPECT_FALSE(f.hud->chat_open());
        f.hud->set_session("En ligne", true);
        f.hud->show_inventory(f.record(), -1, "");
        f.take();
        f.hud->open_chat();
        EXPECT_FALSE(f.hud->chat_open());
        EXPECT_EQ(f.take(), Events{});
    }
    ChatFixture c;
    PrototypeHUD& hud = c.hud();
    Events heard;
    hud.chat_submitted.connect([&](std::string text) { heard.push_back("chat:" + text); });
    hud.emote_requested.connect([&](std::string command) { heard.push_back("emote:" + command); });
    hud.modal_changed.connect([&](bool open) { heard.push_back(fmt::format("modal:{}", open)); });
    c.f->kit.click(*hud.element("chat_button"));
    EXPECT_EQ(heard, Events{"modal:true"}) << "no sound";
    // The focus is checked after a frame has run, not straight after the click. The typing further
    // down goes to whatever has the focus, hence the ASSERT.
    c.f->kit.frame();
    ASSERT_TRUE(hud.chat_has_focus()) << "the line takes the keyboard after the opening";
    EXPECT_EQ(hud.chat_line->placeholder(), "Message aux joueurs proches et lointains…");

    heard.clear();
    // Five over the limit: 125 typed, 120 kept, the rest dropped. These characters take one byte
    // apiece, so size() counts characters here.
    c.f->kit.text(std::string(125, 'a'));
    EXPECT_EQ(hud.chat_line->text().size(), 120u) << "the line holds 120 characters";
    hud.chat_line->set_text("");
    c.f->kit.text("  Bonjour   à tous ");
    c.f->kit.key(Key::enter);
    EXPECT_EQ(heard, (Events{"modal:false", "chat:  Bonjour   à tous "})) << "closed first, sent as typed";
    EXPECT_FALSE(hud.chat_open());
    EXPECT_EQ(hud.chat_line->text(), "");

    heard.clear();
    hud.open_chat();
    c.f->kit.layout();
    // A zero-width space, blanks and a tab: the string is not empty, yet nothing in it can be
    // seen, so testing for an empty string would let it through.
    hud.chat_line->set_text(" \u200b  \t");
    c.f->kit.click(*hud.chat_bar->send_button());
    EXPECT_EQ(heard, (Events{"modal:true", "modal:false"})) << "a blank line closes the bar, sends nothing";

    heard.clear();
    hud.open_chat();
    c.f->kit.layout();
    ASSERT_EQ(hud.chat_bar->emote_button("salut")->text(), "Salut");
    c.f->kit.click(*hud.chat_bar->emote_button("salut"));
    // No modal:false follows, since the emote leaves the bar open; that is why the close button
    // can still be pressed next.
    EXPECT_EQ(heard, (Events{"modal:true", "emote:salut"})) << "the game closes the bar after sending it";
    c.f->kit.click(*hud.chat_bar->close_button());
    EXPECT_FALSE(hud.chat_open());
}

TEST(PrototypeHudChat, SixLinesAtMostEachLivingTwentySecondsOrUntilTheBarCloses) {
    ChatFixture c;
    for (int i = 1; i <= 7; ++i) c.hud().add_chat("Ana", fmt::format("ligne {}", i), 2);
    ASSERT_EQ(c.log().lines().size(), 6u);
    EXPECT_EQ(c.shown_lines().front(), "Ana : ligne 2") << "the seventh removed the first";
    EXPECT_TRUE(c.log().is_visible());

    c.hud().open_chat();
    for (int i = 0; i < 21; ++i) c.f->kit.frame(1.0);
    EXPECT_EQ(c.log().lines().size(), 6u) << "read while typing, they stay";
    c.hud().close_chat();
    // The time spent with the bar open has counted. After those 21 s a sixtieth of a second is
    // enough, where a clock starting at the closing would need 20 s more.
    c.f->kit.frame(1.0 / 60.0);
    EXPECT_TRUE(c.log().lines().empty()) << "the first frame after the bar closes";
    EXPECT_FALSE(c.log().is_visible());

    c.hud().add_chat("Ana", "encore", 2);
    // 19 s keep the line and one more second, 20 in total, removes it: the limit itself already
    // counts as over.
    c.f->kit.frame(19.0);
    EXPECT_EQ(c.log().lines().size(), 1u);
    c.f->kit.frame(1.0);
    EXPECT_FALSE(c.log().is_visible()) << "twenty seconds";

    // The session's end empties the log.
    c.hud().add_chat("Ana", "au revoir", 2);
    c.hud().set_session("Solo local", false);
    EXPECT_TRUE(c.log().lines().empty());
    EXPECT_FALSE(c.log().is_visible());
}

TEST(PrototypeHudChat, OthersLinesOfferToIgnoreOrReportTheirAuthor) {
    ChatFixture c;
    PrototypeHUD& hud = c.hud();
    Events heard;
    hud.report_requested.connect([&](int64_t id, std::string author) {
        heard.push_back(fmt::format("report:{}:{}", id, author));
    });
    // A choice before any line was pressed does nothing.
    hud.moderation_menu->id_pressed.emit(1);
    EXPECT_EQ(heard, Events{});

    hud.add_chat("Moi", "ma ligne", -1);
    hud.add_chat("Bo", "salut", 3);
    c.f->kit.layout();
    const TalvaneChatLog::Line own = c.log().lines()[0];
    const TalvaneChatLog::Line other = c.log().lines()[1];
    EXPECT_EQ(own.control->mouse_filter(), MouseFilter::ignore) << "the player's own lines cannot be pressed";
    const Vec2 at = UiTestKit::centre_of(*other.control);
    c.f->kit.click(at);
    PopupMenu& menu = *hud.moderation_menu;
    ASSERT_TRUE(menu.is_shown());
    ASSERT_EQ(menu.item_count(), 2u);
    EXPECT_EQ(menu.item_button(0)->text(), "Ignorer Bo");
    EXPECT_EQ(menu.item_button(1)->text(), "Signaler Bo");
    c.f->kit.layout();
    const Rect2 frame = menu.frame()->global_rect();
    // The corner sits 8 to the right of the press and 40 above it: a press at (100, 400) gives
    // (108, 360). One unit of tolerance covers rounding.
    EXPECT_NEAR(frame.position.x, at.x + 8, 1);
    EXPECT_NEAR(frame.position.y, at.y - 40, 1);
    EXPECT_NEAR(frame.size.x, 220, 1);
    c.f->kit.click(*menu.item_button(1));
    EXPECT_EQ(heard, Events{"report:3:Bo"});
}

TEST(PrototypeHudChat, IgnoringRemovesExactlyThatAuthorsLinesAndLastsAcrossStarts) {
    ChatFixture c;
    // Hostile names: quotes, brackets, "=", a line break, the line's own separator.
    const std::vector<std::string> names = {"Bo", "Bo : Ana", "\"q\"]=[x", "deux\nlignes"};
    // The four authors share the id 3, so a match by id would remove them together; the name has
    // to decide.
    for (const std::string& name : names) c.hud().add_chat(name, "bonjour", 3);
    // Added under the name Bo with the own-line id -1. It goes with Bo's other line, which leaves
    // three of the five.
    c.hud().add_chat("Bo", "moi, c'est ma ligne", -1);
    // Drives the menu without a click: open_moderation() sets the author, then id 0 chooses the
    // first entry. That entry is a switch, so a second call with the same name takes the ignoring
    // back.
    auto ignore = [&](const std::string& name) {
        c.hud().open_moderation(3, name, {100, 400});
        c.hud().moderation_menu->id_pressed.emit(0);
    };
    ignore("Bo");
    EXPECT_EQ(c.hud().shown_toast(), "Messages de Bo masqués sur cet appareil.");
    // "Bo : Ana : bonjour" starts with "Bo : ", exactly as Bo's own lines do. Matching the start
    // of the shown text would remove it too, so the author has to be compared as a whole.
    EXPECT_EQ(c.shown_lines(), (std::vector<std::string>{"Bo : Ana : bonjour", "\"q\"]=[x : bonjour",
                                                         "deux\nlignes : bonjour"}))
        << "an author whose name starts like another's keeps his lines";
    c.hud().add_chat("Bo", "je reviens", 3);
    EXPECT_EQ(c.log().lines().size(), 3u) << "later lines of an ignored author never show";
    for (const std::string& name : names) ignore(name);  // Bo back, the three others ignored
    // Each came back as it went, and none made a key or a section of its own.
    SettingsFile file;
    ASSERT_TRUE(file.load(c.data.file("settings.cfg")));
    EXPECT_EQ(file.sections(), std::vector<std::string>{"chat"});
    EXPECT_EQ(file.keys("chat"), std::vector<std::string>{"ignored"});
    EXPECT_EQ(file.get_list("chat", "ignored"), (SettingsFile::List{"Bo : Ana", "\"q\"]=[x", "deux\nlignes"}));

    c.rebuild();
    for (const std::string& name : {"Bo : Ana", "\"q\"]=[x", "deux\nlignes"}) EXPECT_TRUE(c.hud().is_ignored(name)) << name;
    EXPECT_FALSE(c.hud().is_ignored("Bo"));
    c.hud().open_moderation(3, "Bo : Ana", {100, 400});
    EXPECT_EQ(c.hud().moderation_menu->item_button(0)->text(), "Ne plus ignorer Bo : Ana");
    c.hud().moderation_menu->id_pressed.emit(0);
    EXPECT_EQ(c.hud().shown_toast(), "Messages de Bo : Ana de nouveau affichés.");
    // A second new start, because is_ignored() on the same HUD would not show whether the file was
    // changed.
    c.rebuild();
    EXPECT_FALSE(c.hud().is_ignored("Bo : Ana")) << "taken out of the file";
}

TEST(PrototypeHudChat, TheIgnoreListLeavesAnUnreadableFileAloneAndSkipsLongNames) {
    {
        SCOPED_TRACE("a garbled file");
        ScopedDataDir data;
        const std::string garbled = "[audio]\nmusic=0.5\nce n'est pas un réglage\n";
        {
            std::ofstream(data.file("settings.cfg"), std::ios::binary) << garbled;
        }
        HudFixture f;
        // The file's last line is neither a section nor a key with a value. Saving over a file
        // that cannot be read would lose its content, so the name stays in memory.
        f.hud->set_ignored("Bo", true);
        EXPECT_TRUE(f.hud->is_ignored("Bo")) << "kept for this run";
        std::ifstream in(data.file("settings.cfg"), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        EXPECT_EQ(all.str(), garbled) << "byte for byte";
    }
    {
        SCOPED_TRACE("names over 20 code points");
        ScopedDataDir data;
        SettingsFile file;
        file.set_real("audio", "music", 0.5);
        // Counted in code points, not bytes: "Vingt caractères ici" has 20 and stays although the
        // è makes it 21 bytes in UTF-8, while "Un nom bien trop long!" has 22 and is skipped.
        file.set_list("chat", "ignored", {"Élise", "Un nom bien trop long!", "Vingt caractères ici"});
        ASSERT_EQ(file.save(data.file("settings.cfg")), 0);
        HudFixture f;
        EXPECT_TRUE(f.hud->is_ignored("Élise"));
        EXPECT_TRUE(f.hud->is_ignored("Vingt caractères ici")) << "20 is still a name";
        EXPECT_FALSE(f.hud->is_ignored("Un nom bien trop long!"));
        f.hud->set_ignored("Un autre nom bien trop long", true);
        EXPECT_FALSE(f.hud->is_ignored("Un autre nom bien trop long"));
        SettingsFile after;
        ASSERT_TRUE(after.load(data.file("settings.cfg")));
        EXPECT_DOUBLE_EQ(after.get_real("audio", "music", 0), 0.5) << "the other sections stay";
    }
}

TEST(PrototypeHudChat, ThePartyListShowsTwoOrMoreWithOneHealthSuffixEach) {
    HudFixture f;
    PrototypeHUD& hud = *f.hud;
    TalvanePartyList& party = *hud.party_list;
    EXPECT_FALSE(party.is_visible());
    EXPECT_FALSE(hud.pause_menu->party_leave_button->is_visible());
    hud.set_party(Value::parse(R"([[2, "Ana"]])"), 2);
    EXPECT_FALSE(party.is_visible()) << "alone is no party";
    EXPECT_FALSE(hud.pause_menu->party_leave_button->is_visible());

    // Bo's name contains the separator that stands before the health, and the last pair has text
    // for an id and a number for a name. The two valid rows must come out right beside it.
    hud.set_party(Value::parse(R"([[2, "Ana"], [5, "Bo  ·  le Grand"], ["x", 3]])"), 2);
    f.kit.layout();
    EXPECT_TRUE(party.is_visible());
    EXPECT_TRUE(hud.pause_menu->party_leave_button->is_visible());
    EXPECT_EQ(party.global_rect().position.x, 24);
    EXPECT_GE(party.global_rect().position.y, 222);
    ASSERT_NE(party.row(2), nullptr);
    EXPECT_EQ(party.row(2)->text(), "Ana  (vous)");
    // Id 9 is in no party row and must not create one. The second update shows that the suffix is
    // replaced: 80 gives way to 64 instead of standing before it.
    hud.update_party_health({{2, 80}, {5, 100}, {9, 50}});
    hud.update_party_health({{2, 64}, {5, 100}});
    EXPECT_EQ(party.row(2)->text(), "Ana  (vous)  ·  64 PV");
    // Cutting the text at the first separator to renew the suffix would leave just "Bo".
    EXPECT_EQ(party.row(5)->text(), "Bo  ·  le Grand  ·  100 PV") << "the name keeps what it holds";
    EXPECT_EQ(party.row(9), nullptr);

    hud.set_party(Value::array(), 0);
    EXPECT_FALSE(party.is_visible());
    EXPECT_EQ(party.row(2), nullptr);
    EXPECT_FALSE(hud.pause_menu->party_leave_button->is_visible());
}

}  // namespace
