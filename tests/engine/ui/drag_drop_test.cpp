// Drag and drop between two grids of cells, the way the chest panel moves
// stacks between the bag and the chest.
#include <gtest/gtest.h>

#include "engine/ui/grid_container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_test_kit.h"
#include "ui_printers.h"

namespace {

// A cell that offers its stack as a dictionary with a 36 x 36 picture.
class BagCell : public Control {
public:
    // The slot goes into the payload, so a drop can be traced back to the cell it left even though
    // all bag cells share one name.
    BagCell(std::string name, int slot) : Control(std::move(name)), slot(slot) {
        set_custom_minimum_size({48, 48});
    }
    int slot;

    // Builds a fresh preview for each call and hands its ownership to the control, then returns
    // the payload. The "from" key matters most: the chest cells accept a drop only when it reads
    // "bag".
    std::optional<Value> get_drag_data(Vec2) override {
        auto preview = std::make_unique<TextureRect>("Apercu");
        preview->set_custom_minimum_size({36, 36});
        set_drag_preview(std::move(preview));
        return Value{{"from", "bag"}, {"slot", slot}, {"item", "wood"}};
    }
};

// Bag on the left, chest on the right, with a 300 px gap between them. The drop callbacks capture
// this, so a fixture must stay where it was built; the tests create it in place and never copy it.
struct Fixture {
    UiTestKit kit;
    GridContainer* bag = nullptr;
    GridContainer* chest = nullptr;
    std::vector<Value> dropped;
    std::vector<int> dropped_on;

    Fixture() {
        bag = kit.add(std::make_unique<GridContainer>("Sac"));
        bag->set_columns(4);
        bag->set_offsets(100, 100, 300, 300);
        for (int i = 0; i < 8; ++i) bag->add_child(std::make_unique<BagCell>("Case", i));
        chest = kit.add(std::make_unique<GridContainer>("Coffre"));
        chest->set_columns(4);
        chest->set_offsets(600, 100, 800, 300);
        for (int i = 0; i < 8; ++i) {
            auto* cell = chest->emplace_child<Control>("Case");
            cell->set_custom_minimum_size({48, 48});
            // The cells answer for their panel.
            cell->set_drag_forwarding({
                {},
                [](Control&, Vec2, const Value& data) { return data.value("from", "") == "bag"; },
                [this, i](Control&, Vec2, const Value& data) {
                    dropped.push_back(data);
                    dropped_on.push_back(i);
                },
            });
        }
        // The centres returned below come from laid-out rectangles, so layout has to run before a
        // test asks for them.
        kit.layout();
    }
    // Takes an index from 0 to 7. Cells are reached by position because their shared name cannot
    // tell them apart.
    Vec2 bag_cell(int i) const { return UiTestKit::centre_of(*static_cast<Control*>(bag->child(static_cast<size_t>(i)))); }
    Vec2 chest_cell(int i) const {
        return UiTestKit::centre_of(*static_cast<Control*>(chest->child(static_cast<size_t>(i))));
    }
};

}  // namespace

TEST(UiDragDrop, APayloadTravelsFromOneGridToTheOther) {
    Fixture f;
    const Vec2 from = f.bag_cell(2);
    f.kit.press(from);
    f.kit.move(from + Vec2{6, 0}, true);
    EXPECT_FALSE(f.kit.ui().is_dragging()) << "not before the threshold";
    EXPECT_EQ(f.kit.ui().drag_preview(), nullptr);
    EXPECT_EQ(f.kit.find("Apercu"), nullptr);

    // About 30 px from the press, enough to begin the drag that 6 px did not.
    f.kit.move(from + Vec2{30, 4}, true);
    ASSERT_TRUE(f.kit.ui().is_dragging());
    Control* preview = f.kit.ui().drag_preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->parent(), f.kit.ui().overlay());
    // The preview lies right under the pointer, so if it took mouse events it would cover the cell
    // that should receive the drop.
    EXPECT_EQ(preview->mouse_filter(), MouseFilter::ignore);
    const Vec2 over = f.chest_cell(5);
    f.kit.move(over, true);
    f.kit.layout();
    // Half of the 36 px picture is 18, hence the offset from the pointer on both axes.
    EXPECT_EQ(preview->rect(), Rect2(over - Vec2{18, 18}, {36, 36})) << "centred on the pointer";

    f.kit.release(over);
    ASSERT_EQ(f.dropped.size(), 1u);
    EXPECT_EQ(f.dropped[0], (Value{{"from", "bag"}, {"slot", 2}, {"item", "wood"}}));
    EXPECT_EQ(f.dropped_on[0], 5);
    EXPECT_FALSE(f.kit.ui().is_dragging());
    // The preview is looked up by name after a frame has run; the raw pointer taken earlier must
    // not be used from here on.
    f.kit.frame();
    EXPECT_EQ(f.kit.find("Apercu"), nullptr);
}

TEST(UiDragDrop, AReleaseOverNothingOrARefusingCellCancels) {
    for (bool onto_bag : {false, true}) {
        SCOPED_TRACE(onto_bag ? "onto a bag cell, which takes no drops" : "over nothing");
        Fixture f;
        const Vec2 from = f.bag_cell(0);
        f.kit.press(from);
        f.kit.move(from + Vec2{0, 40}, true);
        ASSERT_TRUE(f.kit.ui().is_dragging());
        // The point (450, 600) falls between the grids sideways and below both. Bag cell 7 is a
        // real target that has no drop callbacks.
        const Vec2 to = onto_bag ? f.bag_cell(7) : Vec2{450, 600};
        f.kit.move(to, true);
        f.kit.release(to);
        EXPECT_TRUE(f.dropped.empty());
        EXPECT_FALSE(f.kit.ui().is_dragging());
        f.kit.frame();
        EXPECT_EQ(f.kit.find("Apercu"), nullptr);
    }
}

TEST(UiDragDrop, AFingerDragsToo) {
    Fixture f;
    const Vec2 from = f.bag_cell(1);
    // The finger number is arbitrary, but press, moves and release must carry the same one to form
    // a single gesture.
    f.kit.touch(3, from, true);
    f.kit.touch_move(3, from + Vec2{12, 0});
    ASSERT_TRUE(f.kit.ui().is_dragging());
    f.kit.touch_move(3, f.chest_cell(0));
    f.kit.touch(3, f.chest_cell(0), false);
    ASSERT_EQ(f.dropped.size(), 1u);
    EXPECT_EQ(f.dropped[0]["slot"], 1);
}
