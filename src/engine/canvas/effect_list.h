#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/canvas/texture.h"
#include "engine/core/color.h"
#include "engine/core/vec2.h"

// A value an effect's shader reads: a float, a vec2, a vec4 (colour) or a
// sampler2D (a texture, sampled nearest).
using EffectValue = std::variant<double, Vec2, Color, TextureRef>;

struct EffectUniform {
    std::string name;
    EffectValue value;
};

// Gives the uniform named `uniform` its new value; false when there is none
// or the value's kind differs from the one it has.
bool assign_uniform(std::vector<EffectUniform>& uniforms, std::string_view uniform, EffectValue value);

// A shader effect as game code declares it: a name that canvas items ask for
// (CanvasItem::set_effect), the GLSL of its `vec4 effect()` (what it may read
// is told in render/effect_registry.h) and its own uniforms with their values.
struct EffectDeclaration {
    std::string name;
    std::string glsl;
    std::vector<EffectUniform> uniforms;
};

// The effects the program's game code has declared. Game code never touches
// GL: it declares its effects here (the sea, the colour grade) and sets their
// uniforms, and whichever backend draws registers what it finds before its
// next frame, so `main` needs to know none of them. A headless run declares
// the same and nothing compiles them.
class EffectList {
public:
    // Adds the effect, or replaces the one of that name. Declaring the same
    // text again changes nothing (nodes may declare from their constructors).
    // False for an empty name or text.
    static bool declare(EffectDeclaration effect);
    // False when the effect or the uniform is unknown, or the value's kind
    // differs from the declared one.
    static bool set_uniform(std::string_view effect, std::string_view uniform, EffectValue value);
    static const EffectDeclaration* find(std::string_view name);
    static const std::vector<EffectDeclaration>& all();
    // Moves on at each change, so a backend knows when to look again.
    static uint64_t revision();
};
