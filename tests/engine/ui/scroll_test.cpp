// Scrolling a list: by the wheel, by a finger dragged over its buttons, to
// the focused row; and what scrolls out of view is clipped.
#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_test_kit.h"
#include "ui_printers.h"

namespace {

// Ten rows of 50 in a view 200 high make 500 of content, so the scroll runs from 0 to 300. The kit
// must be declared before the list, as the list's pointers lead into the kit's tree.
struct List {
    ScrollContainer* scroll = nullptr;
    std::vector<Button*> rows;
    int presses = 0;

    explicit List(UiTestKit& kit) {
        scroll = kit.add(std::make_unique<ScrollContainer>("Liste"));
        scroll->set_offsets(100, 100, 400, 300);  // 300 x 200: four rows of 50 show
        auto* column = scroll->emplace_child<VBoxContainer>("Lignes");
        // Without gaps row i starts at exactly 50 * i, which the sums in the tests rely on.
        column->set_separation(0);
        for (int i = 0; i < 10; ++i) {
            Button* b = column->emplace_child<Button>("Ligne", "Recette");
            b->set_custom_minimum_size({0, 50});
            // The callback keeps the address of this List, so a List must not be copied or moved
            // once built.
            b->pressed.connect([this] { ++presses; });
            rows.push_back(b);
        }
        kit.layout();
    }
};

}  // namespace

TEST(UiScroll, TheWheelScrollsTheListUnderThePointer) {
    UiTestKit kit;
    List list(kit);
    EXPECT_TRUE(kit.wheel({200, 150}, -1)) << "over a row: the row does not use it, the list does";
    EXPECT_DOUBLE_EQ(list.scroll->scroll(), ScrollContainer::WHEEL_STEP);
    // Far more than the list can take: it stops at 10 * 50 - 200 = 300, and the next turn back
    // counts from there.
    kit.wheel({200, 150}, -100);
    EXPECT_DOUBLE_EQ(list.scroll->scroll(), 300);
    kit.wheel({200, 150}, 2);
    EXPECT_DOUBLE_EQ(list.scroll->scroll(), 300 - 2 * ScrollContainer::WHEEL_STEP);
    EXPECT_FALSE(kit.wheel({700, 150}, -1)) << "elsewhere the wheel is the game's";
}

TEST(UiScroll, AFingerDraggedOverAButtonScrollsInsteadOfPressing) {
    UiTestKit kit;
    List list(kit);
    // 150 below the list's top, where row 3 begins (150 / 50 = 3).
    kit.touch(0, {200, 250}, true);
    EXPECT_TRUE(list.rows[3]->is_held());
    kit.touch_move(0, {200, 245});  // under the threshold: still a press
    EXPECT_TRUE(list.rows[3]->is_held());
    kit.touch_move(0, {200, 230});
    EXPECT_FALSE(list.rows[3]->is_held());
    kit.touch_move(0, {200, 150});
    kit.touch(0, {200, 150}, false);
    // The finger rose 100 but the list moved 80, from 230 to 150: the 20 spent crossing the
    // threshold do not scroll.
    EXPECT_DOUBLE_EQ(list.scroll->scroll(), 80);
    EXPECT_EQ(list.presses, 0);
    // A plain tap still presses.
    kit.touch(1, {200, 120}, true);
    kit.touch(1, {200, 120}, false);
    EXPECT_EQ(list.presses, 1);
}

TEST(UiScroll, TheFocusedRowIsScrolledIntoView) {
    UiTestKit kit;
    List list(kit);
    list.rows[8]->grab_focus();
    kit.layout();
    // Row 8 ends at 450, and the list moves just enough to bring that edge to the bottom of the
    // view: 250.
    EXPECT_DOUBLE_EQ(list.scroll->scroll(), 9 * 50 - 200);
    // Walking up with the keys brings the earlier rows back.
    for (int i = 0; i < 8; ++i) {
        kit.key(Key::up);
        kit.layout();
    }
    EXPECT_TRUE(list.rows[0]->has_focus());
    EXPECT_DOUBLE_EQ(list.scroll->scroll(), 0);
}

TEST(UiScroll, RowsAreClippedToTheListInWindowPixels) {
    UiTestKit kit({1920, 1080});
    List list(kit);
    RecordingBackend& recording = kit.recording();
    list.scroll->set_scroll(25);
    kit.frame();
    const CanvasFrame& frame = recording.last_frame();
    int clipped_rows = 0;
    // The prefix also matches the column "Lignes", which is no row and is skipped by its full
    // name.
    for (const DrawItemInfo& item : frame.items) {
        // Siblings are numbered: "Ligne", "Ligne2"...
        if (item.name.rfind("Ligne", 0) != 0 || item.name == "Lignes") continue;
        ASSERT_TRUE(item.clip);
        // The list's 300 x 200 logical rect at scale 1.5.
        EXPECT_EQ(*item.clip, Rect2(150, 150, 450, 300));
        for (uint32_t i = item.first_command; i < item.first_command + item.command_count; ++i) {
            EXPECT_TRUE(frame.commands[i].clipped);
            EXPECT_EQ(frame.commands[i].clip, *item.clip);
        }
        ++clipped_rows;
    }
    // At scroll 25 only rows 0 to 4 touch the view; the others are still recorded, with the same
    // clip.
    EXPECT_EQ(clipped_rows, 10);
}
