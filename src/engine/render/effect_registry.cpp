/*
 * Compiles named screen effects and stores them with their uniforms. An effect's GLSL supplies
 * only an effect() function; add() wraps it between a shared header and a main() that multiplies
 * its result by u_tint.
 */
#include "engine/render/effect_registry.h"

namespace {

constexpr const char* EFFECT_HEADER = R"(
in vec2 v_local;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform sampler2D u_screen_texture;
uniform vec2 u_screen_size;
uniform float u_time;
uniform vec4 u_tint;
out vec4 o_color;
#line 1
)";

constexpr const char* EFFECT_FOOTER = R"(
void main() { o_color = effect() * u_tint; }
)";

}  // namespace

// Maps pixels with the origin at the top left to clip space, flipping y: on an 800 by 600 target,
// (400, 150) becomes (0, 0.5).
const char* EffectRegistry::vertex_source() {
    return R"(
in vec2 a_position;
in vec2 a_local;
in vec2 a_uv;
in vec4 a_color;
uniform vec2 u_target_size;
out vec2 v_local;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_local = a_local;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_target_size.x * 2.0 - 1.0, 1.0 - a_position.y / u_target_size.y * 2.0,
                       0.0, 1.0);
}
)";
}

std::string EffectRegistry::add(const std::string& name, std::string_view glsl, std::vector<EffectUniform> uniforms) {
    if (name.empty()) return "an effect needs a name";
    auto effect = std::make_unique<Effect>(Effect{name, GlProgram(*_gl), std::move(uniforms), false});
    std::string fragment = std::string(EFFECT_HEADER) + std::string(glsl) + EFFECT_FOOTER;
    // A failed build returns before _effects is touched, so an effect already stored under this
    // name stays in use. A successful one replaces it, which ends any pointer find() gave out for
    // it.
    if (std::string log = effect->program.build(vertex_source(), fragment); !log.empty()) {
        return "effect \"" + name + "\": " + log;
    }
    effect->reads_screen = glsl.find("u_screen_texture") != std::string_view::npos;
    _effects[name] = std::move(effect);
    return {};
}

bool EffectRegistry::set_uniform(std::string_view effect, std::string_view uniform, EffectValue value) {
    Effect* e = find(effect);
    return e && assign_uniform(e->uniforms, uniform, std::move(value));
}

EffectRegistry::Effect* EffectRegistry::find(std::string_view name) {
    auto found = _effects.find(name);
    return found == _effects.end() ? nullptr : found->second.get();
}
