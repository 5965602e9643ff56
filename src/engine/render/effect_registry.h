#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/effect_list.h"
#include "engine/render/gl_program.h"

// Shaders that nodes ask for by name (CanvasItem::set_effect): the sea's
// water, the colour grade. An effect is GLSL that defines
//
//     vec4 effect()
//
// returning the straight-alpha colour of the fragment. It may read
//     v_color           the vertex colour (the command's colour times modulate)
//     v_uv              texture coordinates 0..1 of the command's texture
//     v_local           the point in its canvas (world pixels for the world)
//     u_texture         the command's texture (white for plain shapes)
//     u_screen_texture  what was drawn beneath it (see below), 0..1 by
//                       gl_FragCoord.xy / u_screen_size, rows bottom up
//     u_screen_size     the target's size in pixels
//     u_time            seconds, as the program sets them
// and its own uniforms, which it declares itself. An effect whose source
// names u_screen_texture gets a copy of the picture drawn so far before each
// item that uses it: full-screen passes read the world through it.
class EffectRegistry {
public:
    struct Effect {
        std::string name;
        GlProgram program;
        std::vector<EffectUniform> uniforms;
        bool reads_screen = false;
    };

    explicit EffectRegistry(const GlApi& gl) : _gl(&gl) {}

    // Compiles the effect and keeps it under `name`, replacing one of the
    // same name. Empty text on success, else the compiler's log; a failed
    // effect leaves an older one of that name in place.
    std::string add(const std::string& name, std::string_view glsl, std::vector<EffectUniform> uniforms);
    // False when the effect or the uniform is unknown, or the value's kind
    // differs from the one registered.
    bool set_uniform(std::string_view effect, std::string_view uniform, EffectValue value);
    Effect* find(std::string_view name);
    bool contains(std::string_view name) const { return _effects.find(name) != _effects.end(); }

    // The vertex shader every canvas program shares.
    static const char* vertex_source();

private:
    const GlApi* _gl;
    std::map<std::string, std::unique_ptr<Effect>, std::less<>> _effects;
};
