/*
 * Checks the program-wide list of effects, which is reached through static calls and so keeps its
 * state from one step to the next. The revision counter tells users of the list when something
 * changed, so it must stay put on calls that change nothing.
 */
#include "engine/canvas/effect_list.h"

#include <gtest/gtest.h>

namespace {

TEST(EffectList, DeclaringAgainChangesNothingAndUniformsKeepTheirKind) {
    ASSERT_TRUE(EffectList::declare({"mer", "vec4 effect() { return v_color; }", {{"houle", 0.5}}}));
    const uint64_t declared = EffectList::revision();
    EXPECT_TRUE(EffectList::declare({"mer", "vec4 effect() { return v_color; }", {{"houle", 0.9}}}));
    EXPECT_EQ(EffectList::revision(), declared) << "a node declaring from its constructor rebuilds nothing";
    // The second declaration's 0.9 is dropped; the first default stands.
    EXPECT_EQ(std::get<double>(EffectList::find("mer")->uniforms[0].value), 0.5);

    const struct {
        const char* effect;
        const char* uniform;
        EffectValue value;
        bool taken;
    } cases[] = {
        {"mer", "houle", 0.75, true},
        {"mer", "houle", Color::white(), false},  // a colour is not a float
        {"mer", "vent", 1.0, false},
        {"inconnu", "houle", 1.0, false},
    };
    // Order matters: the first row stores 0.75, and the refused rows after it must leave that
    // value for the check below.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.effect) + "." + c.uniform);
        const uint64_t before = EffectList::revision();
        EXPECT_EQ(EffectList::set_uniform(c.effect, c.uniform, c.value), c.taken);
        EXPECT_EQ(EffectList::revision() != before, c.taken);
    }
    EXPECT_EQ(std::get<double>(EffectList::find("mer")->uniforms[0].value), 0.75);
    EXPECT_FALSE(EffectList::declare({"", "vec4 effect() { return v_color; }", {}}));
    EXPECT_FALSE(EffectList::declare({"vide", "", {}}));
    EXPECT_EQ(EffectList::find("vide"), nullptr);
}

}  // namespace
