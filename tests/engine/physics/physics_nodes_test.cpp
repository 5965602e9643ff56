#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/physics/character_body_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/scene_tree.h"

namespace {

constexpr double M = PhysicsSpace::SAFE_MARGIN;

// Runs a callback on each fixed step; placed before the walkers, it acts
// first within the step.
class StepScript : public Node {
public:
    std::function<void(int)> on_step;
    int steps = 0;

protected:
    void _physics_process(double) override {
        if (on_step) on_step(steps);
        ++steps;
    }
};

// An actor as the game makes one: layer 2, colliding with layer 1, an
// upright capsule of radius 4 and height 10 centred 3 px above its point.
class Walker : public CharacterBody2D {
public:
    Walker() : CharacterBody2D("Walker") {}
    Vec2 heading;

protected:
    void _enter_tree() override {
        set_collision_layer(2);
        set_collision_mask(1);
        add_collision_shape(Shape2D::capsule(4.0, 10.0), {0, -3});
    }
    void _physics_process(double) override {
        set_velocity(heading);
        move_and_slide();
    }
};

StaticBody2D* add_wall(Node* parent, Rect2 r) {
    auto* wall = parent->emplace_child<StaticBody2D>("Mur");
    wall->set_position(r.center());
    wall->add_collision_shape(Shape2D::rectangle(r.size));
    return wall;
}

struct World {
    SceneTree tree;
    PhysicsSpace space;
    StepScript* script = nullptr;
    Node* level = nullptr;

    World() {
        space.attach(tree);
        level = tree.set_current_scene(std::make_unique<Node>("Monde"));
        script = level->emplace_child<StepScript>();
    }
    Walker* walker(Vec2 at, Vec2 heading) {
        auto w = std::make_unique<Walker>();
        w->set_position(at);
        w->heading = heading;
        return level->add_child(std::move(w));
    }
    void run_steps(int n) {
        for (int i = 0; i < n; ++i) tree.process_frame(tree.physics_step());
    }
};

TEST(PhysicsNodesTest, AWalkerSlidesAlongAWallInTheTree) {
    World w;
    add_wall(w.level, {20, -200, 20, 400});
    Walker* walker = w.walker({0, 0}, {100, 100});
    w.run_steps(60);

    EXPECT_NEAR(walker->position().x, 20.0 - 4.0 - M, 1e-9);
    EXPECT_NEAR(walker->position().y, 100.0, 1e-9);
    EXPECT_EQ(walker->velocity(), (Vec2{0, 100})) << "the part into the wall is gone";
    EXPECT_EQ(w.space.position(walker->body_id()), walker->global_position());
}

TEST(PhysicsNodesTest, BodiesAndShapesFollowTheTree) {
    World w;
    StaticBody2D* wall = add_wall(w.level, {0, 0, 10, 10});
    EXPECT_EQ(w.space.body_count(), 1u);
    EXPECT_EQ(w.space.intersect_point({5, 5}), std::vector<BodyId>{wall->body_id()});

    // Moved through the body: at once. Moved through a plain 2D node pointer
    // or with its parent: from the next step on.
    wall->set_position({105, 5});
    EXPECT_EQ(w.space.intersect_point({105, 5}), std::vector<BodyId>{wall->body_id()});
    static_cast<Node2D*>(wall)->set_position({205, 5});
    w.run_steps(1);
    EXPECT_EQ(w.space.intersect_point({205, 5}), std::vector<BodyId>{wall->body_id()});

    // Shapes added to a body already in the tree count; cleared ones do not.
    CollisionShape2D* far = wall->add_collision_shape(Shape2D::circle(3), {0, 100});
    EXPECT_EQ(w.space.intersect_point({205, 105}), std::vector<BodyId>{wall->body_id()});
    far->set_position({0, 200});
    EXPECT_TRUE(w.space.intersect_point({205, 105}).empty());
    wall->clear_collision_shapes();
    EXPECT_TRUE(w.space.intersect_point({205, 5}).empty());
    EXPECT_TRUE(w.space.shapes_of(wall->body_id()).empty());

    // Out of the tree and back: a new body, at the node's place.
    std::unique_ptr<Node> out = w.level->remove_child(wall);
    EXPECT_EQ(w.space.body_count(), 0u);
    EXPECT_EQ(wall->space(), nullptr);
    wall->add_collision_shape(Shape2D::rectangle({10, 10}));
    w.level->add_child(std::move(out));
    EXPECT_EQ(w.space.intersect_point({205, 5}), std::vector<BodyId>{wall->body_id()});
}

TEST(PhysicsNodesTest, AGateOpenedDuringAStepStillBlocksUntilItEnds) {
    World w;
    StaticBody2D* gate = add_wall(w.level, {40, -50, 20, 100});
    CollisionShape2D* bars = gate->collision_shapes().front();
    Walker* walker = w.walker({20, 0}, {1200, 0});  // 20 px a step
    w.script->on_step = [&](int step) {
        if (step == 0) bars->set_disabled_deferred(true);
    };

    w.run_steps(1);
    EXPECT_NEAR(walker->position().x, 40.0 - 4.0 - M, 1e-9);
    EXPECT_TRUE(bars->is_disabled());
    w.run_steps(1);
    EXPECT_NEAR(walker->position().x, 40.0 - 4.0 - M + 20.0, 1e-9);

    // A switch asked for in a step survives the shape leaving before it ends.
    bars->set_disabled(false);
    bars->set_disabled_deferred(true);
    std::unique_ptr<Node> held = gate->remove_child(bars);
    EXPECT_TRUE(bars->is_disabled());
}

TEST(PhysicsNodesTest, BodiesFreedAndAddedDuringAStep) {
    World w;
    StaticBody2D* door = add_wall(w.level, {40, -50, 20, 100});
    Walker* a = w.walker({20, 0}, {1200, 0});  // 20 px a step
    Walker* b = w.walker({20, 300}, {600, 0});  // 10 px a step
    w.script->on_step = [&](int step) {
        if (step == 0) {
            door->queue_free();                     // still there for the rest of this step
            add_wall(w.level, {40, 250, 20, 100});  // in b's way from now on
        }
    };

    w.run_steps(1);
    EXPECT_NEAR(a->position().x, 40.0 - 4.0 - M, 1e-9);
    EXPECT_NEAR(b->position().x, 30.0, 1e-9);
    w.run_steps(3);
    EXPECT_NEAR(a->position().x, 40.0 - 4.0 - M + 60.0, 1e-9) << "the freed door no longer blocks";
    EXPECT_NEAR(b->position().x, 40.0 - 4.0 - M, 1e-9);
    EXPECT_EQ(w.space.body_count(), 3u);
}

TEST(PhysicsNodesTest, EitherTheSpaceOrTheTreeMayGoFirst) {
    auto tree = std::make_unique<SceneTree>();
    {
        PhysicsSpace space;
        space.attach(*tree);
        add_wall(tree->root(), {0, 0, 10, 10});
    }
    // The nodes outlived their space: they carry on without one.
    EXPECT_EQ(PhysicsSpace::of(tree.get()), nullptr);
    auto* body = tree->root()->emplace_child<CharacterBody2D>();
    body->set_velocity({60, 0});
    body->move_and_slide(1.0);
    EXPECT_EQ(body->position(), (Vec2{60, 0})) << "nothing is in the way without a space";

    PhysicsSpace space;
    space.attach(*tree);
    add_wall(tree->root(), {0, 0, 10, 10});
    tree.reset();
    EXPECT_EQ(space.body_count(), 0u) << "the tree's bodies left with it";
    SceneTree other;
    EXPECT_EQ(PhysicsSpace::of(&other), nullptr);
}

TEST(PhysicsNodesTest, TwoTreesInOneProcessKeepTheirOwnSpaces) {
    World host, client;
    add_wall(host.level, {0, 0, 10, 10});
    add_wall(client.level, {0, 0, 10, 10});
    add_wall(client.level, {20, 0, 10, 10});
    EXPECT_EQ(PhysicsSpace::of(&host.tree), &host.space);
    EXPECT_EQ(PhysicsSpace::of(&client.tree), &client.space);
    EXPECT_EQ(host.space.body_count(), 1u);
    EXPECT_EQ(client.space.body_count(), 2u);
}

}  // namespace
