#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "render_fixture.h"
#include "world/talvane_color_grade.h"

namespace {

struct Sample {
    const char* name;
    Rgba8 color;
};

// Colours the world is made of, and the ends where the clamp and the
// smooth steps bite.
constexpr std::array<Sample, 18> SAMPLES{{
    {"black", {0, 0, 0, 255}},
    {"near black", {6, 5, 9, 255}},
    {"shadow grey", {48, 48, 48, 255}},
    {"mid grey", {128, 128, 128, 255}},
    {"light grey", {200, 200, 200, 255}},
    {"near white", {250, 251, 248, 255}},
    {"white", {255, 255, 255, 255}},
    {"red", {255, 0, 0, 255}},
    {"green", {0, 255, 0, 255}},
    {"blue", {0, 0, 255, 255}},
    {"light skin", {233, 190, 160, 255}},
    {"dark skin", {120, 76, 50, 255}},
    {"grass", {96, 158, 62, 255}},
    {"dry grass", {176, 182, 96, 255}},
    {"sea", {52, 120, 186, 255}},
    {"dusk violet", {90, 70, 120, 255}},
    {"periwinkle", {100, 100, 200, 255}},
    {"brick", {180, 90, 80, 255}},
}};
constexpr int CELL = 4;

class ColorGradeShaderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        TalvaneColorGrade::reset_shared();
    }
    void TearDown() override { TalvaneColorGrade::reset_shared(); }
};

// The world draws one cell per sample; the grade layer lies over it. Nothing
// registers the effect by hand: the grade declares it and the backend picks
// it up before drawing.
TEST_F(ColorGradeShaderTest, TheEffectGradesEveryPixelAsTheReferenceAndOffLeavesThemAlone) {
    SceneTree tree;
    tree.root()->add_child(std::make_unique<DrawNode>("Strip", [](Canvas& canvas) {
        for (size_t i = 0; i < SAMPLES.size(); ++i) {
            const Rgba8 c = SAMPLES[i].color;
            canvas.draw_rect({static_cast<double>(i) * CELL, 0, CELL, CELL}, Color::from_rgba8(c.r, c.g, c.b));
        }
    }));
    auto* grade = tree.root()->add_child(std::make_unique<TalvaneColorGrade>());
    const Vec2i size{static_cast<int>(SAMPLES.size()) * CELL, CELL};

    const Image graded = render(tree, size);
    for (size_t i = 0; i < SAMPLES.size(); ++i) {
        const Rgba8 c = SAMPLES[i].color;
        const Rgba8 expected = Rgba8::from_color(TalvaneColorGrade::grade(Color::from_rgba8(c.r, c.g, c.b)));
        const int x = static_cast<int>(i) * CELL;
        // Both corners: a cell read from its neighbour's texel would differ.
        EXPECT_TRUE(pixel_near(graded, x, 0, expected)) << SAMPLES[i].name;
        EXPECT_TRUE(pixel_near(graded, x + CELL - 1, CELL - 1, expected)) << SAMPLES[i].name;
    }

    grade->apply(false);
    const Image plain = render(tree, size);
    for (size_t i = 0; i < SAMPLES.size(); ++i) {
        EXPECT_TRUE(pixel_near(plain, static_cast<int>(i) * CELL + 1, 1, SAMPLES[i].color, 0)) << SAMPLES[i].name;
    }
}

TEST_F(ColorGradeShaderTest, TheGradeCompilesOnGles) {
    TalvaneColorGrade grade;
    with_gles([](Window&, GlBackend& backend) {
        EXPECT_EQ(backend.register_declared_effects(), "");
        EXPECT_TRUE(backend.has_effect(TalvaneColorGrade::EFFECT));
    });
}

}  // namespace
