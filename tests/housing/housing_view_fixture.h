#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_space.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/y_sort.h"
#include "housing/talvane_furnishing.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "world/talvane_world_context.h"

// A world as the world node builds it, with no drawing backend: a physics
// space, the y-sorted actors and the housing view beside them, with every
// `land_changed` counted by slot.
class HousingView : public ::testing::Test {
protected:
    void SetUp() override {
        TalvaneWorldContext::current().reset();
        space.attach(tree);
        world = tree.root()->add_child(std::make_unique<Node2D>("Monde"));
        housing = world->add_child(std::make_unique<TalvaneHousing>());
        actors = world->add_child(std::make_unique<YSort>("Acteurs"));
        housing->actors = actors->ref();
        housing->land_changed.connect([this](int slot) { changed.push_back(slot); });
    }
    void TearDown() override { TalvaneWorldContext::current().reset(); }

    // The world box of a body's first collision shape.
    static Rect2 box_of(const Node2D& body) {
        const auto* shape = dynamic_cast<const StaticBody2D&>(body).collision_shapes().at(0);
        const Vec2 size = shape->shape().size();
        return {body.global_position() + shape->position() - size / 2.0, size};
    }

    template <class T>
    std::vector<T*> bodies_of_type(int slot) const {
        std::vector<T*> out;
        for (Node2D* body : housing->bodies(slot)) {
            if (auto* typed = dynamic_cast<T*>(body)) out.push_back(typed);
        }
        return out;
    }

    SceneTree tree;
    PhysicsSpace space;
    HeadlessRunner runner{tree, FakeClock(1'700'000'000.0)};
    Node2D* world = nullptr;
    TalvaneHousing* housing = nullptr;
    YSort* actors = nullptr;
    std::vector<int> changed;
};
