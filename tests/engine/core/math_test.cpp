#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/color.h"
#include "engine/core/rect2.h"
#include "engine/core/vec2.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// Left and top edges belong to a rectangle, right and bottom edges do not:
// cells laid side by side must never both claim the point on their border.
TEST(MathTest, RectanglesHoldTheirLeftAndTopEdgesOnly) {
    const Rect2 rect(10, 20, 30, 40);
    const Rect2i cells(10, 20, 30, 40);
    struct Case {
        Vec2 point;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{10, 20}, true},   {{39.5, 59.5}, true}, {{25, 40}, true},   {{40, 30}, false},
        {{20, 60}, false},  {{9.5, 30}, false},   {{20, 19.5}, false}, {{40, 60}, false},
        {{INF, INF}, false}, {{NAN, 30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(rect.has_point(c.point), c.inside);
        if (c.point.is_finite() && std::floor(c.point.x) == c.point.x && std::floor(c.point.y) == c.point.y) {
            EXPECT_EQ(cells.has_point({static_cast<int>(c.point.x), static_cast<int>(c.point.y)}), c.inside);
        }
    }
    EXPECT_TRUE(cells.has_point({39, 59}));
    EXPECT_FALSE(cells.has_point({39, 60}));
}

TEST(MathTest, GrowingMovesEverySideOutward) {
    EXPECT_EQ(Rect2(10, 20, 30, 40).grow(2), Rect2(8, 18, 34, 44));
    EXPECT_EQ(Rect2(10, 20, 30, 40).grow(-5), Rect2(15, 25, 20, 30));
    EXPECT_EQ(Rect2i(0, 0, 16, 16).grow(1), Rect2i(-1, -1, 18, 18));
    // The grown cell now holds the points one step outside each old side.
    const Rect2i grown = Rect2i(0, 0, 16, 16).grow(1);
    EXPECT_TRUE(grown.has_point({-1, -1}));
    EXPECT_TRUE(grown.has_point({16, 16}));
    EXPECT_FALSE(grown.has_point({17, 0}));
}

TEST(MathTest, TouchingRectanglesDoNotOverlap) {
    const Rect2 left(0, 0, 16, 16);
    EXPECT_FALSE(left.intersects(Rect2(16, 0, 16, 16)));
    EXPECT_FALSE(left.intersects(Rect2(0, 16, 16, 16)));
    EXPECT_TRUE(left.intersects(Rect2(15.5, 15.5, 16, 16)));
    EXPECT_EQ(left.intersection(Rect2(16, 0, 16, 16)), Rect2());
    EXPECT_EQ(left.intersection(Rect2(8, -4, 16, 16)), Rect2(8, 0, 8, 12));
    EXPECT_FALSE(Rect2i(0, 0, 2, 2).intersects(Rect2i(2, 0, 2, 2)));
}

// Callers return the no-point value where no point exists and test for it;
// it must never pass for a real place or fall inside any range.
TEST(MathTest, TheNoPointIsNoPlace) {
    const Vec2 none = Vec2::no_point();
    EXPECT_TRUE(none.is_no_point());
    EXPECT_FALSE(none.is_finite());
    EXPECT_FALSE(Vec2(INF, 0).is_no_point());
    EXPECT_FALSE(Vec2(-INF, -INF).is_no_point());
    EXPECT_FALSE(Vec2(0, 0).is_no_point());
    EXPECT_FALSE(Vec2(10, 10).distance_to(none) <= 1e300);
    EXPECT_FALSE(Rect2(-1e300, -1e300, INF, INF).has_point(none));
    // Normalising what has no direction gives no direction, never NaN.
    EXPECT_EQ(none.normalized(), Vec2());
    EXPECT_EQ(Vec2().normalized(), Vec2());
    EXPECT_EQ(Vec2(3, 4).distance_to({0, 0}), 5.0);
}

TEST(MathTest, CellsOrderRowByRow) {
    EXPECT_TRUE((Vec2i{5, 0} < Vec2i{0, 1}));
    EXPECT_TRUE((Vec2i{0, 1} < Vec2i{1, 1}));
    EXPECT_FALSE((Vec2i{1, 1} < Vec2i{1, 1}));
}

TEST(MathTest, ColoursReadAndWriteHexText) {
    struct Case {
        const char* text;
        std::optional<std::string> hex;  // nullopt: refused
    };
    const std::vector<Case> cases = {
        {"2f87c8", "2f87c8"},   {"#2f87c8", "2f87c8"}, {"2F87C8", "2f87c8"}, {"2f87c8ff", "2f87c8"},
        {"2f87c880", "2f87c880"}, {"00000000", "00000000"}, {"", std::nullopt}, {"#", std::nullopt},
        {"2f87c", std::nullopt},  {"2f87c8f", std::nullopt}, {"2f87c8ff00", std::nullopt},
        {"gg87c8", std::nullopt}, {"2f 7c8", std::nullopt}, {"##2f87c8", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Color> color = Color::from_hex(c.text);
        ASSERT_EQ(color.has_value(), c.hex.has_value());
        if (color) {
            EXPECT_EQ(color->to_hex(), *c.hex);
        }
    }
    const Color read = *Color::from_hex("2f87c8");
    EXPECT_FLOAT_EQ(read.r, 0x2f / 255.0f);
    EXPECT_FLOAT_EQ(read.g, 0x87 / 255.0f);
    EXPECT_FLOAT_EQ(read.b, 0xc8 / 255.0f);
    EXPECT_FLOAT_EQ(read.a, 1.0f);
    // Out-of-range channels are written clamped; a bad literal shows magenta.
    EXPECT_EQ(Color(1.5f, -1.0f, 0.5f).to_hex(), "ff0080");
    EXPECT_EQ(Color::hex("zz"), Color(1, 0, 1, 1));
}

}  // namespace
