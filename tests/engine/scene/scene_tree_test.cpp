/*
 * Runs whole frames of a SceneTree, by hand or through a HeadlessRunner, and checks what was
 * called, in which order and how often. Probe nodes count their callbacks or write them to a
 * journal, phase hooks and deferred calls add entries of their own, and the test compares the
 * result with the list it expects. Together the tests pin the order of a frame: input, fixed
 * steps, process, deferred calls, frees, frame end, drawing. Journals are cleared after the setup,
 * so entries from adding nodes do not count.
 */
#include <gtest/gtest.h>

#include "engine/canvas/recording_backend.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"
#include "probe_nodes.h"

namespace {

using Journal = std::vector<std::string>;

TEST(SceneTreeFrames, SixtyFixedStepsPerSecondWhateverTheFrameRate) {
    struct Case {
        const char* label;
        std::vector<double> one_second;  // frame times adding up to 1 s
    };
    // The uneven case has 14 frames, and its longest, 0.13 s, is worth 7.8 fixed steps. The
    // default cap on steps per frame must leave room for that, or steps would be dropped and the
    // total would fall short of 300.
    std::vector<Case> cases = {
        {"30 fps", std::vector<double>(30, 1.0 / 30.0)},
        {"60 fps", std::vector<double>(60, 1.0 / 60.0)},
        {"144 fps", std::vector<double>(144, 1.0 / 144.0)},
        {"uneven", {0.005, 0.031, 0.0004, 0.1, 0.0166, 0.047, 0.12, 0.0001, 0.09, 0.1299, 0.11, 0.13, 0.12, 0.1}},
    };
    for (const Case& c : cases) {
        SceneTree tree;
        auto* probe = tree.root()->emplace_child<ProbeNode>("P", nullptr);
        HeadlessRunner runner(tree);
        for (int second = 0; second < 5; ++second) runner.frames(c.one_second);
        EXPECT_EQ(probe->physics_calls, 300) << c.label;
        EXPECT_EQ(tree.physics_frame_count(), 300u) << c.label;
        // Process runs once per frame whatever its length: 150, 300, 720 and 70 calls over the
        // five seconds.
        EXPECT_EQ(probe->process_calls, static_cast<int>(5 * c.one_second.size())) << c.label;
        // The clock must carry fractions of a millisecond. A frame at 144 fps lasts about 6.94 ms;
        // cut to 6 ms each, the 720 frames would add up to 4320 instead of 5000.
        EXPECT_EQ(runner.clock().ticks_msec(), 5000) << c.label;
    }
}

TEST(SceneTreeFrames, AStallRunsAtMostTheCapAndDropsTheRest) {
    SceneTree tree;
    tree.set_max_physics_steps_per_frame(4);
    auto* probe = tree.root()->emplace_child<ProbeNode>("P", nullptr);
    // One second is worth 60 fixed steps: 4 run and the other 56 are dropped.
    tree.process_frame(1.0);
    EXPECT_EQ(probe->physics_calls, 4);
    tree.process_frame(1.0 / 60.0);  // no catching up on the next frame
    // 4 + 1. Had the dropped time been kept, this frame would have run up to the cap again and the
    // count would be 8.
    EXPECT_EQ(probe->physics_calls, 5);
}

TEST(SceneTreeFrames, PhasesRunInFrameOrder) {
    Journal journal;  // outlives the tree, whose teardown still writes to it
    SceneTree tree;
    auto* probe = tree.root()->emplace_child<ProbeNode>("P", &journal);
    tree.add_phase_hook(FramePhase::input, [&](double) { journal.push_back("input"); });
    tree.add_phase_hook(FramePhase::physics_step_begin, [&](double) { journal.push_back("step_begin"); });
    tree.add_phase_hook(FramePhase::physics_step_end, [&](double) { journal.push_back("step_end"); });
    probe->drawing = [&](Canvas&) { journal.push_back("draw"); };
    RecordingBackend backend;
    tree.set_backend(&backend);
    tree.call_deferred([&] { journal.push_back("deferred"); });
    // Drops what adding the probe has written, so the journal holds a single frame.
    journal.clear();

    // Exactly one fixed step long, so the step hooks and the physics callback appear once each.
    tree.process_frame(1.0 / 60.0);
    EXPECT_EQ(journal, (Journal{"input", "step_begin", "P:physics", "step_end", "P:process", "deferred", "draw"}));
}

TEST(SceneTreeFrames, DeferredCallsRunAfterEveryCallbackAndBeforeFreeing) {
    Journal journal;
    SceneTree tree;
    auto* first = tree.root()->emplace_child<ProbeNode>("First", &journal);
    tree.root()->emplace_child<ProbeNode>("Second", &journal);
    auto* doomed = tree.root()->emplace_child<ProbeNode>("Doomed", &journal);
    NodeRef<Node> doomed_ref = doomed->ref();
    bool ran = false;
    // Queued from inside the first node's callback, while the second has not run yet.
    tree.add_phase_hook(FramePhase::input, [&](double) {
        // The input phase comes before the process callbacks, so these calls have to wait through
        // all three of them.
        first->call_deferred([&] {
            journal.push_back("deferred");
            // A node queued for freeing is still there for the frame's deferred calls.
            EXPECT_TRUE(doomed_ref);
            // Calls queued by a deferred call run in the same flush.
            tree.call_deferred([&] { journal.push_back("chained"); });
        });
        doomed->queue_free();
        // Bound to the node that is about to go: it still runs, because the flush comes before the
        // freeing.
        doomed->call_deferred([&] { ran = true; });
    });
    journal.clear();
    // A zero delta is worth no fixed step, which is why the expected list has no physics entries.
    tree.process_frame(0.0);
    EXPECT_EQ(journal, (Journal{"First:process", "Second:process", "Doomed:process", "deferred", "chained",
                                "Doomed:exit"}));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(doomed_ref);
}

TEST(SceneTreeFrames, ADeferredCallOfAFreedNodeIsDropped) {
    SceneTree tree;
    auto* node = tree.root()->emplace_child<Node>("N");
    bool ran = false;
    node->call_deferred([&] { ran = true; });
    // remove_child hands over ownership and reset destroys the node at once, unlike queue_free, so
    // its queued call has lost its node before the flush.
    tree.root()->remove_child(node).reset();
    tree.process_frame(0.0);
    EXPECT_FALSE(ran);

    // A node outside a tree cannot queue a call; call_deferred says so by returning false.
    Node outside("Outside");
    EXPECT_FALSE(outside.call_deferred([&] { ran = true; }));
}

TEST(SceneTreeFrames, DisabledSubtreeStandsStillWhileAlwaysRunsInAPausedTree) {
    SceneTree tree;
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_animation("walk", 10.0, true);
    // The 40 px strip cut into 10 px cells gives 4 frames. At 10 per second each is shown for 0.1
    // s and the loop lasts 0.4 s.
    frames->add_strip("walk", make_texture("walk.png", 40, 10), {10, 10});

    auto* world = tree.root()->emplace_child<Node2D>("World");
    auto* actor = world->emplace_child<ProbeNode>("Actor", nullptr);
    auto* world_sprite = world->emplace_child<AnimatedSprite2D>("Sprite");
    auto* hud = tree.root()->emplace_child<ProbeNode>("Hud", nullptr);
    auto* hud_sprite = hud->emplace_child<AnimatedSprite2D>("Sprite");
    for (AnimatedSprite2D* s : {world_sprite, hud_sprite}) {
        s->set_sprite_frames(frames);
        s->play("walk");
    }
    HeadlessRunner runner(tree);

    // The modal pause: the world's processing is switched off.
    world->set_process_mode(ProcessMode::disabled);
    runner.run_for(0.25, 60.0);
    EXPECT_EQ(actor->process_calls, 0);
    EXPECT_EQ(actor->physics_calls, 0);
    EXPECT_EQ(world_sprite->frame(), 0);
    // 0.25 s is worth 2.5 animation frames, so index 2 is showing.
    EXPECT_EQ(hud_sprite->frame(), 2);

    // The tree's pause: pausable nodes stop, an "always" node goes on.
    world->set_process_mode(ProcessMode::inherit);
    hud->set_process_mode(ProcessMode::always);
    tree.set_paused(true);
    int hud_before = hud->process_calls;
    runner.run_for(0.2, 60.0);
    EXPECT_EQ(actor->process_calls, 0);
    EXPECT_EQ(world_sprite->frame(), 0);
    // 0.2 s at 60 fps is 12 frames, counted from the value taken before the run.
    EXPECT_EQ(hud->process_calls - hud_before, 12);
    EXPECT_EQ(hud_sprite->frame(), 0);  // 4.5 frames shown in all: looped past the last

    tree.set_paused(false);
    runner.run_for(0.15, 60.0);
    EXPECT_GT(actor->process_calls, 0);
    // Only this last 0.15 s counts for the world's sprite, 1.5 frames, hence index 1. Had it run
    // through both stops it would be at 0.6 s, which loops round to index 2.
    EXPECT_EQ(world_sprite->frame(), 1);
}

TEST(SceneTreeFrames, NothingUnderADisabledNodeRunsWhateverItsOwnMode) {
    using M = ProcessMode;
    // Each row sets the modes of the two upper nodes and the tree's pause, and says whether the
    // node below them runs.
    const struct {
        M world, child;
        bool paused, runs;
    } cases[] = {
        {M::disabled, M::always, false, false},  // the modal pause holds an "always" helper of the world
        {M::disabled, M::pausable, false, false},
        {M::disabled, M::inherit, true, false},
        {M::always, M::inherit, true, true},
        {M::always, M::pausable, true, false},  // the nearest mode set decides below that
        {M::inherit, M::always, true, true},
        {M::pausable, M::inherit, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "world " << int(c.world) << ", child " << int(c.child)
                                          << (c.paused ? ", paused" : ""));
        SceneTree tree;
        Node* world = tree.root()->emplace_child<Node>("Monde");
        Node* child = world->emplace_child<Node>("Aide");
        // Left at its default mode, so its answer comes from the nodes above it.
        auto* grandchild = child->emplace_child<ProbeNode>("Petit", nullptr);
        world->set_process_mode(c.world);
        child->set_process_mode(c.child);
        tree.set_paused(c.paused);
        // Asked before the frame, then confirmed by it: one fixed step and one process call, or
        // neither.
        EXPECT_EQ(grandchild->can_process(), c.runs);
        tree.process_frame(1.0 / 60.0);
        EXPECT_EQ(grandchild->process_calls, c.runs ? 1 : 0);
        EXPECT_EQ(grandchild->physics_calls, c.runs ? 1 : 0);
    }
}

// Whether a node runs is remembered between frames, so a change of mode or
// of parent must reach every node below it at once, within the same step.
TEST(SceneTreeFrames, ModeAndParentChangesReachTheNodesBelowAtOnce) {
    SceneTree tree;
    // The first child stops the world in its own step, as the controller
    // does when a panel opens: the world's nodes later in that step stand still.
    auto* controller = tree.root()->emplace_child<ProbeNode>("Controleur", nullptr);
    Node* world = tree.root()->emplace_child<Node>("Monde");
    auto* actor = world->emplace_child<ProbeNode>("Acteur", nullptr);
    tree.process_frame(1.0 / 60.0);
    ASSERT_EQ(actor->physics_calls, 1);
    // The controller was added before the world, so its step runs first and the actor's turn comes
    // after the change.
    controller->on_physics = [world](ProbeNode&) { world->set_process_mode(ProcessMode::disabled); };
    tree.process_frame(1.0 / 60.0);
    EXPECT_EQ(actor->physics_calls, 1);
    // The process phase of the same frame skips the actor too.
    EXPECT_EQ(actor->process_calls, 1);
    controller->on_physics = nullptr;

    // Moved out from under the stopped world it runs; moved back it stops.
    std::unique_ptr<Node> moved = world->remove_child(actor);
    // The unique_ptr carries the same node from one parent to the other, so the raw actor pointer
    // stays valid.
    tree.root()->add_child(std::move(moved));
    // No frame runs between these changes and the checks, so moving a node, setting a mode and
    // pausing must each refresh the remembered answer themselves.
    EXPECT_TRUE(actor->can_process());
    moved = tree.root()->remove_child(actor);
    world->add_child(std::move(moved));
    EXPECT_FALSE(actor->can_process());
    world->set_process_mode(ProcessMode::inherit);
    EXPECT_TRUE(actor->can_process());
    tree.set_paused(true);
    EXPECT_FALSE(actor->can_process());
}

TEST(SceneTreeFrames, ChangeSceneWaitsForTheDeferredPhase) {
    Journal journal;
    SceneTree tree;
    tree.set_current_scene(std::make_unique<ProbeNode>("Boot", &journal));
    journal.clear();
    // Boot stays the current scene and gets one more process call; the swap is made in the
    // deferred phase. Game enters after process has passed, so it has no process entry in this
    // frame.
    tree.change_scene(std::make_unique<ProbeNode>("Game", &journal));
    EXPECT_EQ(tree.current_scene()->name(), "Boot");
    tree.process_frame(0.0);
    EXPECT_EQ(journal, (Journal{"Boot:process", "Boot:exit", "Game:enter", "Game:ready"}));
    EXPECT_EQ(tree.current_scene()->name(), "Game");
    // The old scene has left the root, and the new one is its single child.
    EXPECT_EQ(tree.root()->child_count(), 1u);
}

TEST(SceneTreeFrames, CloseRequestQuitsOnlyWhileAutoQuitIsOn) {
    SceneTree tree;
    tree.set_auto_accept_quit(false);
    // With auto quit off the request leaves the tree running.
    tree.notify(Notification::close_request);
    EXPECT_FALSE(tree.quit_requested());
    tree.set_auto_accept_quit(true);
    tree.notify(Notification::close_request);
    EXPECT_TRUE(tree.quit_requested());
    // Quitting through a close request leaves the exit code at 0.
    EXPECT_EQ(tree.exit_code(), 0);
}

TEST(HeadlessRunnerClock, TheRunnersClockIsTheProcessClockUntilItEnds) {
    FakeClock outer(5.0);
    Clock::install(&outer);
    {
        SceneTree tree;
        // Declared after the tree, so at the end of the block it is destroyed first and puts the
        // earlier clock back.
        HeadlessRunner runner(tree);
        runner.run_for(2.0, 60.0);
        EXPECT_EQ(&Clock::current(), &runner.clock());
        EXPECT_EQ(Clock::current().ticks_msec(), tree.clock().ticks_msec());
    }
    EXPECT_EQ(&Clock::current(), &outer) << "the clock the runner found is put back";
    // The installed clock is a pointer to a local; it has to be taken out before outer goes out of
    // scope, or later tests would read a dead object.
    Clock::install(nullptr);
}

TEST(SceneTreeFrames, TheFrameEndComesAfterDeferredCallsAndFreesAndBeforeTheDrawing) {
    SceneTree tree;
    RecordingBackend backend;
    tree.set_backend(&backend);
    // Destroyed before the tree, which works as long as the one node writing to it is freed during
    // the frame.
    Journal journal;
    auto* doomed = tree.root()->emplace_child<ProbeNode>("Vieux", &journal);
    tree.call_deferred([&] { journal.push_back("deferred"); });
    doomed->queue_free();
    tree.add_phase_hook(FramePhase::frame_end, [&](double delta) {
        journal.push_back("end");
        // Compared exactly, since the hook gets the delta as passed in and not one rebuilt from
        // fixed steps.
        EXPECT_EQ(delta, 0.01) << "the frame's own delta";
        EXPECT_EQ(backend.frames_received(), 0u) << "not drawn yet";
    });
    journal.clear();
    tree.process_frame(0.01);  // shorter than a fixed step
    EXPECT_EQ(journal, (Journal{"Vieux:process", "deferred", "Vieux:exit", "end"}));
    EXPECT_EQ(backend.frames_received(), 1u);
}

}  // namespace
