// Villagers: talking, walking from the clock, the name tag, bubbles and the
// delivery mark, with and without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "actors/player/talvane_looks.h"
#include "engine/canvas/recording_backend.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_space.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/headless_runner.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "support/hidden_game_data.h"
#include "ui/talvane_world_text.h"
#include "world/talvane_npc.h"
#include "world/talvane_village.h"

namespace {

const std::vector<std::string> LINES{"Un.", "Deux.", "Trois."};
// One leg is 100 px, or 10 s at 10 px/s, so a round trip takes 20 s. HALFWAY_OUT modulo 20 is 5,
// which puts a walker at x 150; the walking expectations below count on from there.
const std::vector<Vec2> ROUTE{{100, 100}, {200, 100}};
// A Unix time at which a walker of ROUTE at 10 px/s is 50 px out.
constexpr double HALFWAY_OUT = 1'700'000'005.0;

// chat() alternates between a pending request and the next line, with `asked` telling that the
// request was the last thing given. The place in the lines moves on when a line is said, not when
// a request is, so Un, Deux, request, Trois, request, Un uses the three lines once before
// wrapping.
TEST(TalvaneNpc, ChatCyclesLinesAndOffersAPendingRequestFirst) {
    TalvaneNpc npc;
    npc.setup("vendor", "Liora", LINES);
    // The turns below keep c_str() pointers into this string, so it must stay alive and unchanged
    // until the loop is done.
    const std::string request = "Il me faudrait 3 truites.";
    struct Turn {
        const char* request;
        const char* answer;
        const char* why;
    };
    const Turn turns[] = {
        {"", "Un.", "ordinary lines in order"},
        {"", "Deux.", ""},
        {request.c_str(), request.c_str(), "a request comes before the lines"},
        {request.c_str(), "Trois.", "then the next line"},
        {request.c_str(), request.c_str(), "then the request again"},
        {"", "Un.", "the lines wrap around"},
    };
    // The villager carries its state from one turn to the next, so the order of the rows matters
    // and a row cannot be checked alone.
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.why);
        EXPECT_EQ(npc.chat(turn.request), turn.answer);
    }
    // The request was just given: the next would be a line, but a delivery
    // clears `asked` and the request comes first again.
    EXPECT_EQ(npc.chat(request), request);
    npc.asked = false;
    EXPECT_EQ(npc.chat(request), request);

    // Without setup there are no lines, and a turn that falls to a line answers with an empty
    // string. The request is given once; the turn after it belongs to a line, so the second call
    // comes back empty.
    TalvaneNpc mute;
    EXPECT_EQ(mute.chat(""), "");
    EXPECT_EQ(mute.talk(), "");
    EXPECT_EQ(mute.chat("Une commande."), "Une commande.") << "a request needs no lines";
    EXPECT_EQ(mute.chat("Une commande."), "");
}

// Villagers in a tree on fake time, with physics; drawn by a recording
// backend when the test asks for it.
class NpcWorld : public ::testing::Test {
protected:
    // The clock is set before a villager is added, because a walker takes its position from it at
    // once. The space is attached first too, so that the point queries find the bodies added
    // later.
    void SetUp() override {
        space.attach(tree);
        runner.clock().set_unix_time(HALFWAY_OUT);
    }
    // Tests that skip this stay headless and get no name tag or bubble. Those that look at
    // drawings call it before add().
    void show() {
        tree.services().platform = &desktop;
        tree.set_backend(&recorded);
    }
    // The tree owns the villager and the returned pointer is borrowed. For a walker the route wins
    // over `at`: one given (100, 190) still stands at (150, 100) at HALFWAY_OUT. `name` goes to
    // the constructor first, since its content cannot be relied on once it is moved into setup().
    TalvaneNpc* add(std::string kind, std::string name, Vec2 at, bool walker = false) {
        auto node = std::make_unique<TalvaneNpc>(name);
        node->setup(std::move(kind), std::move(name), LINES);
        node->set_position(at);
        if (walker) node->walk_along(ROUTE, 10.0, 0.0);
        return tree.root()->add_child(std::move(node));
    }
    Camera2D* camera_at(Vec2 at) {
        auto* camera = tree.root()->emplace_child<Camera2D>("Camera");
        camera->set_zoom(3.0);
        camera->set_position(at);
        camera->make_current();
        return camera;
    }
    // Gives what the node drew in the latest frame, so a change needs a frame before it shows
    // here. The result is a copy and stays usable while later frames are recorded.
    std::vector<DrawCommand> mark_drawn() const { return recorded.commands_of("Marque"); }

    SceneTree tree;
    PhysicsSpace space;
    // Built on `tree`, which therefore has to be declared above it.
    HeadlessRunner runner{tree};
    Platform desktop = Platform::desktop_for_tests();
    RecordingBackend recorded;
};

TEST_F(NpcWorld, WalkersTakeTheirPlaceFromTheClockAndBlockNobody) {
    TalvaneNpc* resident = add("blacksmith", "Gaspard le forgeron", {300, 300});
    TalvaneNpc* leon = add("villager-m1", "Léon", {}, true);
    TalvaneNpc* twin = add("villager-m3", "Marius", {}, true);
    EXPECT_EQ(leon->position(), Vec2(150, 100)) << "placed at once, before any frame";

    // The resident stands in the way with a 6 px circle; walkers have no shape.
    ASSERT_EQ(resident->collision_shapes().size(), 1u);
    EXPECT_EQ(resident->collision_shapes()[0]->shape().radius(), 6.0);
    EXPECT_EQ(resident->collision_layer(), 1u);
    EXPECT_EQ(resident->collision_mask(), 0u);
    EXPECT_TRUE(leon->collision_shapes().empty());
    EXPECT_EQ(space.intersect_point({300, 302}).size(), 1u);
    // Both walkers stand on this point, so one empty answer covers the two.
    EXPECT_TRUE(space.intersect_point({150, 100}).empty());

    // 7.5 s later Léon is 25 px back from the far end, facing home.
    runner.run_for(7.5, 60.0);
    // 5 s plus 7.5 s is 12.5 s of walking, or 125 px: 100 out and 25 back, so x is 200 - 25 = 175.
    // The tolerance absorbs the rounding of 450 added frame times.
    EXPECT_NEAR(leon->position().x, 175.0, 1e-6);
    // Exact equality can be asked for because both places are computed from the same clock, not
    // summed up step by step per villager.
    EXPECT_EQ(leon->position(), twin->position()) << "the same route and time, the same place";
    EXPECT_EQ(resident->position(), Vec2(300, 300));

    // A paused world freezes walkers; they jump to the clock's place after.
    tree.set_paused(true);
    // The clock runs on during the pause. At 17.5 s the walk is 175 px long, 75 px back from the
    // far end, which gives x 125. The zero-length frame below lets the walker catch up without
    // adding time.
    runner.run_for(5.0, 60.0);
    EXPECT_NEAR(leon->position().x, 175.0, 1e-6);
    tree.set_paused(false);
    runner.frame(0.0);
    EXPECT_NEAR(leon->position().x, 125.0, 1e-6);
}

TEST_F(NpcWorld, HeadlessVillagersMakeNoWorldTextAndDecodeNoPicture) {
    TalvaneNpc* rose = add("villager-f1", "Rose", {100, 100});
    // The camera sits right on Rose, so distance cannot be the reason why she has no tag.
    camera_at({100, 100});
    rose->say("Bonjour !");
    runner.frame(1.0 / 60.0);
    EXPECT_EQ(rose->name_tag(), nullptr);
    EXPECT_EQ(rose->bubble(), nullptr);
    EXPECT_FALSE(rose->bubble_shown());
    EXPECT_EQ(rose->body_sprite()->sprite_frames(), nullptr);
    // Talking still answers: the server relies on nothing drawn.
    EXPECT_EQ(rose->chat(""), "Un.");
}

TEST_F(NpcWorld, LookAndNameTagFollowTheKindAndTheCamera) {
    show();
    TalvaneNpc* near = add("villager-f3", "Mila la charpentière", {100, 100});
    // This kind has no look of its own and falls back to DEFAULT.
    TalvaneNpc* far = add("someone", "Inconnu", {100, 190}, true);
    camera_at({100, 100});
    runner.frame(1.0 / 60.0);

    // The frames are compared by identity: frames() has to hand out the same set whenever it is
    // asked for the same look and part.
    EXPECT_EQ(near->body_sprite()->sprite_frames(), TalvaneLooks::frames("boucle_roux", "body"));
    EXPECT_EQ(near->hair_sprite()->sprite_frames(), TalvaneLooks::frames("boucle_roux", "hair"));
    EXPECT_EQ(far->hair_sprite()->sprite_frames(), TalvaneLooks::frames(TalvaneLooks::DEFAULT, "hair"));
    EXPECT_EQ(near->body_sprite()->animation(), "idle");
    EXPECT_EQ(far->body_sprite()->animation(), "walk");
    EXPECT_EQ(near->body_sprite()->frame(), near->hair_sprite()->frame()) << "hair on its own body's frame";
    EXPECT_EQ(near->body_sprite()->offset(), Vec2(0, -7));

    Label* tag = near->name_tag();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->name(), "Nom");
    EXPECT_EQ(tag->text(), "Mila la charpentière");
    EXPECT_EQ(tag->font_size(), 24);
    tag->layout_in({});
    EXPECT_EQ(tag->position(), Vec2(-50, -30));
    EXPECT_TRUE(tag->is_visible());
    // The walker is on ROUTE at (150, 100): 50 px from the camera's centre.
    EXPECT_TRUE(far->name_tag()->is_visible());
    // Walked to (195, 100) in 4.5 s: 90 px away and more is no longer near.
    runner.run_for(4.5, 60.0);
    // With the first frame of 1/60 s the walk is now at about 9.52 s, x 195.2. Two more seconds
    // make 11.52 s, past the turn at 10 s, so the walker heads west and body and hair must flip
    // together.
    EXPECT_FALSE(far->name_tag()->is_visible());
    EXPECT_FALSE(far->body_sprite()->is_flipped_h()) << "it walks east";
    runner.run_for(2.0, 60.0);
    EXPECT_TRUE(far->body_sprite()->is_flipped_h()) << "turned back west";
    EXPECT_TRUE(far->hair_sprite()->is_flipped_h());
}

TEST_F(NpcWorld, MissingStripsDrawNoBody) {
    show();
    {
        HiddenGameData hidden;
        // The cache has to be emptied while the data is hidden, or strips loaded by an earlier
        // test could still be drawn.
        TalvaneLooks::clear_caches();
        add("villager-f1", "Rose", {100, 100});
        runner.frame(1.0 / 60.0);
        EXPECT_TRUE(recorded.commands_of("Corps").empty());
        EXPECT_TRUE(recorded.commands_of("Cheveux").empty());
        EXPECT_TRUE(recorded.texture_paths().empty());
    }
    // `hidden` ended with its block and the data is back. Clearing again drops whatever was looked
    // up meanwhile, so the second Rose loads her strips anew.
    TalvaneLooks::clear_caches();
    add("villager-f1", "Rose", {200, 100});
    runner.frame(1.0 / 60.0);
    const std::vector<std::string> drawn = recorded.texture_paths();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), TalvaneLooks::body("idle")), drawn.end())
        << "the packaged strips draw once mounted again";
}

TEST_F(NpcWorld, BubblesLastSevenSecondsAndHideTheMark) {
    show();
    TalvaneNpc* vendor = add("vendor", "Liora", {100, 100});
    camera_at({100, 100});
    vendor->set_commission(true);
    runner.frame(1.0 / 60.0);
    std::vector<DrawCommand> mark = mark_drawn();
    ASSERT_EQ(mark.size(), 4u);
    // The sign bobs between 38 and 39.5 px above the feet.
    const double top = mark[0].transform.xform(mark[0].rect.position).y - 100;
    // y grows downwards, so a higher sign has a smaller `top`. The first rectangle starts 5 px
    // above the sign's own point: 38 gives -43 and 39.5 gives -44.5, with 1e-9 for rounding.
    EXPECT_LE(top, -38 - 5 + 1e-9);
    EXPECT_GE(top, -39.5 - 5 - 1e-9);
    EXPECT_EQ(mark[0].rect.size, Vec2(7, 9));
    EXPECT_EQ(mark[1].color, Color(1.0f, 0.84f, 0.32f));
    EXPECT_EQ(vendor->mark_time, 1.0 / 60.0);

    vendor->say("Bonjour !");
    ASSERT_NE(vendor->bubble(), nullptr);
    EXPECT_EQ(vendor->bubble_text(), "Bonjour !");
    EXPECT_EQ(vendor->bubble_time, 7.0);
    // The bubble's position is its top edge, so its height in world pixels is added to reach the
    // bottom.
    const Vec2 size = TalvaneWorldText::world_size(*vendor->bubble());
    EXPECT_NEAR(vendor->bubble()->position().y + size.y, -34.0, 1e-9) << "its bottom 34 px above the feet";
    runner.frame(1.0 / 60.0);
    EXPECT_TRUE(mark_drawn().empty()) << "no mark under a bubble";

    // About 2 s of the first bubble are left after this. Without a restart the second text would
    // be gone well before the 6.9 s below; with it 0.1 s remains there, and the further 0.2 s runs
    // past the end.
    runner.run_for(5.0, 60.0);
    vendor->say("Il me faudrait du miel.");
    EXPECT_EQ(vendor->bubble_text(), "Il me faudrait du miel.");
    EXPECT_EQ(vendor->bubble_time, 7.0) << "a second bubble starts its time again";
    runner.run_for(6.9, 60.0);
    EXPECT_TRUE(vendor->bubble_shown());
    runner.run_for(0.2, 60.0);
    EXPECT_FALSE(vendor->bubble_shown());
    // The commission stayed set under the bubble, so the mark returns without another
    // set_commission().
    EXPECT_EQ(mark_drawn().size(), 4u) << "the mark comes back";

    vendor->set_commission(false);
    runner.frame(1.0 / 60.0);
    EXPECT_TRUE(mark_drawn().empty());
}

}  // namespace
