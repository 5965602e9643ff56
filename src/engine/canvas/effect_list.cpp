/*
 * Keeps one shared list of declared effects with a revision number. Declaring and setting a
 * uniform find their effect by name, and an accepted change raises the revision, which a reader
 * can compare with the last one it saw.
 */
#include "engine/canvas/effect_list.h"

namespace {

struct Declared {
    std::vector<EffectDeclaration> effects;
    uint64_t revision = 0;
};

Declared& declared() {
    static Declared list;
    return list;
}

// The pointer aims into the vector, so a later declare() that adds an effect may invalidate it.
EffectDeclaration* find_declared(std::string_view name) {
    for (EffectDeclaration& e : declared().effects)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace

bool assign_uniform(std::vector<EffectUniform>& uniforms, std::string_view uniform, EffectValue value) {
    for (EffectUniform& u : uniforms) {
        if (u.name != uniform) continue;
        // A uniform keeps the kind it was declared with: a double offered to a Vec2 uniform is
        // refused.
        if (u.value.index() != value.index()) return false;
        u.value = std::move(value);
        return true;
    }
    return false;
}

bool EffectList::declare(EffectDeclaration effect) {
    if (effect.name.empty() || effect.glsl.empty()) return false;
    if (EffectDeclaration* existing = find_declared(effect.name)) {
        // Returning here keeps uniform values set since the first declaration; the replacement
        // below would discard them.
        if (existing->glsl == effect.glsl) return true;
        *existing = std::move(effect);
    } else {
        declared().effects.push_back(std::move(effect));
    }
    ++declared().revision;
    return true;
}

bool EffectList::set_uniform(std::string_view effect, std::string_view uniform, EffectValue value) {
    EffectDeclaration* e = find_declared(effect);
    if (!e || !assign_uniform(e->uniforms, uniform, std::move(value))) return false;
    ++declared().revision;
    return true;
}

const EffectDeclaration* EffectList::find(std::string_view name) { return find_declared(name); }

const std::vector<EffectDeclaration>& EffectList::all() { return declared().effects; }

uint64_t EffectList::revision() { return declared().revision; }
