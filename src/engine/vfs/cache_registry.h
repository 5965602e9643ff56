#pragma once

#include <string>
#include <string_view>
#include <vector>

// Every cache of things read from the game data by path (pictures, sprite
// frames, atlases) registers here once, when it is first made, so that
// mounting or unmounting a package clears them all and nothing drawn after
// an update still shows a picture of the old data. A cache registers from the
// function that makes it:
//
//     static TextureCache cache;
//     static const bool registered = CacheRegistry::add("farm", [] { cache.clear(); });
//
// Records and maps are not here: the game holds references into them for the
// whole run, so they are loaded once, after the boot step has mounted any
// package.
class CacheRegistry {
public:
    using Clear = void (*)();
    // Always true, so it can initialise the static that registers once.
    static bool add(std::string_view name, Clear clear);
    // Clears every registered cache, in the order they registered.
    static void clear_all();
    static std::vector<std::string> names();
};
