#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/input/prototype_input.h"
#include "engine/input/input_map.h"
#include "engine/physics/physics_space.h"
#include "engine/scene/camera_2d.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_test_kit.h"
#include "housing/build_host.h"
#include "housing/talvane_build_controller.h"
#include "housing/talvane_building.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "professions/prototype_progress.h"
#include "support/fake_hud.h"
#include "world/talvane_world_context.h"

// The game around build mode, played by the test: a record whose plot is the
// own one, the local player's place, and the requests, each recorded with
// the controller's state at the moment of the call. In solo play (the
// default) a request is judged by the real building rules inside the call,
// the housing view gets the plot and the answer reaches `finish` before the
// call returns; with `later` set the answer waits for `answer()`, as online.
class FakeBuildHost : public Node, public BuildHost {
public:
    struct Request {
        std::string operation;
        int64_t slot = -1;
        Vec2i cell;
        std::string piece;
        int64_t turns = 0;
        int64_t revision = -1;
        int64_t level = 0;
        Value entries;  // a batch's entries; null for a single request
        bool pending_at_call = false;
        std::string expected_at_call;
    };

    FakeBuildHost() : Node("Game") {}

    PrototypeProgress record;
    Vec2 position;
    Vec2 velocity{30.0, 0.0};
    int floor = 0;
    int housing_slot = -1;
    bool building = false;
    Vec2 touch_direction{1.0, 0.0};
    double cooldown = 0.0;
    bool later = false;
    std::vector<Request> requests;
    std::vector<std::string> answers;
    TalvaneBuildController* controller = nullptr;
    TalvaneHousing* housing = nullptr;

    void request_build(const std::string& operation, int64_t slot, Vec2i cell, const std::string& piece,
                       int64_t turns, int64_t revision, int64_t level) override {
        requests.push_back({operation, slot, cell, piece, turns, revision, level, Value(), controller->pending,
                            controller->expected_key});
        if (!later) answer();
    }
    void request_build_batch(const std::string& operation, int64_t slot, const Value& entries,
                             const std::string& piece, int64_t revision, int64_t level) override {
        requests.push_back(
            {operation, slot, {}, piece, 0, revision, level, entries, controller->pending, controller->expected_key});
        if (!later) answer();
    }
    // Judges the last request with the rules, as solo play does, and answers it.
    void answer() {
        const Request& r = requests.back();
        std::string message;
        if (r.entries.is_null()) {
            const std::string error =
                TalvaneBuilding::apply(record, r.operation, r.cell, r.piece, r.turns, r.revision,
                                       build_positions(static_cast<int>(r.level), static_cast<int>(r.slot)), r.level);
            message = error.empty() ? "Modification validée." : error;
        } else {
            const std::vector<BatchEntry> entries = TalvaneBuilding::batch_entries(r.entries);
            const BatchResult result = TalvaneBuilding::apply_batch(record, r.operation, entries, r.piece, r.revision,
                                                                    build_positions(0, static_cast<int>(r.slot)), 0);
            message = entries.empty() ? "Sélection invalide." : TalvaneBuilding::batch_message(result, r.operation);
        }
        housing->configure(record.plot);
        answers.push_back(message);
        controller->finish(message);
    }

    std::vector<Vec2> build_positions(int, int) const override { return {}; }
    std::vector<std::vector<Vec2>> building_occupants(int) const override { return {{}, {}, {}, {}}; }
    void raise_interaction_cooldown(double seconds) override { cooldown = std::max(cooldown, seconds); }
    Vec2 player_position() const override { return position; }
    void stop_player() override { velocity = {}; }
    int player_floor() const override { return floor; }
    int player_housing_slot() const override { return housing_slot; }
    void set_building_input(bool on) override {
        building = on;
        touch_direction = {};
    }
    const PrototypeProgress& build_record() const override { return record; }
};

// Build mode on a headless interface: the record owns the plot of slot 1
// with a well-stocked bag, the housing view knows that plot, the input map
// holds the game's actions, and a camera looks at the plot so that presses
// on the screen land on its cells.
class BuildController : public ::testing::Test {
public:
    static constexpr int SLOT = 1;

    void SetUp() override {
        TalvaneWorldContext::current().reset();
        space.attach(kit.tree());
        map.attach(kit.tree());
        PrototypeInput::register_all(map);
        kit.set_input_map(&map);
        build();
    }
    void TearDown() override {
        kit.tree().root()->remove_child(host);
        map.detach();
        TalvaneWorldContext::current().reset();
    }
    // A fresh game, build controller and view, for the next row of a table.
    void rebuild() {
        kit.tree().root()->remove_child(host);
        TalvaneWorldContext::current().reset();
        build();
    }
    void build() {
        host = kit.tree().root()->add_child(std::make_unique<FakeBuildHost>());
        hud = host->add_child(std::make_unique<FakeHud>());
        housing = host->add_child(std::make_unique<TalvaneHousing>());
        camera = host->add_child(std::make_unique<Camera2D>("Camera"));
        camera->make_current();
        host->record.plot.slot = SLOT;
        host->record.plot.owner_label = "Lou";
        host->record.items = {{"planks", 400}, {"wood", 200}, {"iron_ingot", 60}, {"stone", 100}};
        host->position = TalvanePlot::center(SLOT);
        housing->configure(host->record.plot);
        auto made = std::make_unique<TalvaneBuildController>();
        made->game = host;
        made->hud = hud;
        made->housing = housing;
        controller = host->add_child(std::move(made));
        host->controller = controller;
        host->housing = housing;
        look_at(TalvanePlot::center(SLOT));
    }

    void look_at(Vec2 world) {
        camera->set_position(world);
        camera->reset_smoothing();
        kit.frame();
    }
    // The plot as the record and the view both hold it.
    void set_plot(const TalvanePlot& plot) {
        host->record.plot = plot;
        housing->configure(plot);
    }
    void put(int level, const std::string& kind, Vec2i cell, int rotation = 0) {
        TalvanePlot plot = host->record.plot;
        plot.furniture[static_cast<size_t>(level)].set(TalvaneFurniture::key(kind, cell), FurniturePiece{kind, rotation});
        set_plot(plot);
    }
    void house(const std::string& model, Vec2i cell) {
        TalvanePlot plot = host->record.plot;
        plot.house = PlotHouse{model, cell};
        set_plot(plot);
    }
    void stand_inside(int floor) {
        host->floor = floor;
        host->housing_slot = SLOT;
        host->position = TalvanePlot::level_origin(SLOT, floor) + Vec2{40.0, 40.0};
    }
    // The world point at the middle of a cell of the level being built.
    Vec2 middle_of(Vec2i cell) const {
        return TalvanePlot::level_origin(SLOT, controller->level) + cell.to_vec2() * 16.0 + Vec2{8.0, 8.0};
    }
    // Where that world point is on the screen, in the interface's pixels.
    Vec2 on_screen(Vec2 world) { return kit.tree().canvas_transform().xform(world); }
    std::string status() const { return controller->status->text(); }
    Button& choice(const std::string& id) const { return **controller->choices.find(id); }
    void click(const Control& control) {
        kit.layout();
        kit.click(control);
    }

    UiTestKit kit;
    PhysicsSpace space;
    InputMap map;
    FakeBuildHost* host = nullptr;
    FakeHud* hud = nullptr;
    TalvaneHousing* housing = nullptr;
    Camera2D* camera = nullptr;
    TalvaneBuildController* controller = nullptr;
};
