#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/canvas/texture.h"
#include "engine/core/json.h"
#include "engine/core/vec2.h"

// POSIX <limits.h> defines NAME_MAX (the longest file name) as a macro, which
// would turn the name limit below into a number. Nothing here uses the POSIX
// one; <climits> comes first so its include guard keeps the macro from
// coming back in files that include it after this header.
#include <climits>
#undef NAME_MAX

class SpriteFrames;

// How people look and what they may be called. Everyone (the player, other
// players, villagers) is one shared body strip with one of 16 hair strips
// drawn over it, both playing the same animation. The name rules live here
// too because the character screen, the server and the save reader must all
// agree on them.
class TalvaneLooks {
public:
    TalvaneLooks() = delete;

    struct Anim {
        std::string_view name;
        int frames;
        int fps;
        bool loops;
    };
    struct Word {
        std::string_view id;
        std::string_view word;
    };
    struct Look {
        std::string_view id;
        std::string_view style;
        std::string_view color;
    };

    static constexpr std::string_view FOLDER = "assets/licensed/sunnyside/human/";
    static constexpr std::string_view DEFAULT = "court_brun";
    static constexpr Vec2i FRAME{96, 64};
    static constexpr int NAME_MIN = 2;
    static constexpr int NAME_MAX = 16;
    // Side of the square head portrait cut from the idle strips.
    static constexpr int PORTRAIT_SIZE = 24;

    static constexpr std::array<Anim, 13> ANIMS{{
        {"idle", 9, 9, true},
        {"walk", 8, 11, true},
        {"run", 8, 14, true},
        {"axe", 10, 24, false},
        {"mining", 10, 24, false},
        {"attack", 10, 26, false},
        {"hurt", 8, 18, false},
        {"roll", 10, 26, false},
        {"casting", 15, 22, false},
        {"reeling", 13, 16, true},
        {"caught", 10, 14, false},
        {"watering", 5, 10, false},
        {"death", 13, 14, false},
    }};

    static constexpr std::array<Word, 6> STYLES{{
        {"short", "Courts"},
        {"long", "Longs"},
        {"curly", "Bouclés"},
        {"bowl", "Au bol"},
        {"mop", "En bataille"},
        {"spikey", "En épis"},
    }};

    static constexpr std::array<Word, 5> COLORS{{
        {"brun", "bruns"},
        {"blond", "blonds"},
        {"roux", "roux"},
        {"noir", "noirs"},
        {"rose", "roses"},
    }};

    // In display order.
    static constexpr std::array<Look, 16> LOOKS{{
        {"court_brun", "short", "brun"},
        {"court_blond", "short", "blond"},
        {"court_noir", "short", "noir"},
        {"long_brun", "long", "brun"},
        {"long_roux", "long", "roux"},
        {"long_blond", "long", "blond"},
        {"boucle_brun", "curly", "brun"},
        {"boucle_noir", "curly", "noir"},
        {"boucle_roux", "curly", "roux"},
        {"bol_blond", "bowl", "blond"},
        {"bol_roux", "bowl", "roux"},
        {"bataille_brun", "mop", "brun"},
        {"bataille_rose", "mop", "rose"},
        {"epis_noir", "spikey", "noir"},
        {"epis_roux", "spikey", "roux"},
        {"epis_blond", "spikey", "blond"},
    }};

    static constexpr std::array<std::string_view, LOOKS.size()> ORDER = [] {
        std::array<std::string_view, LOOKS.size()> ids{};
        for (std::size_t i = 0; i < LOOKS.size(); ++i) ids[i] = LOOKS[i].id;
        return ids;
    }();

    // Look ids of the earlier character set; the n-th becomes the n-th of ORDER.
    static constexpr std::array<std::string_view, 16> PIXEL_PLAINS{
        "voyageur", "lapin",     "chat",  "chat_gris", "chat_roux",  "ecureuil", "champignon", "fleurs",
        "tournesol", "abeille", "paille", "bonnet",   "pousse",     "dino",     "grenouille", "renard",
    };

    // --- looks -----------------------------------------------------------

    static bool valid_look(std::string_view id);
    template <std::same_as<Value> V>
    static bool valid_look(const V& id) {
        return id.is_string() && valid_look(std::string_view(id.template get_ref<const std::string&>()));
    }

    // A valid id unchanged, an old id to its new look, anything else "".
    static std::string migrate(std::string_view id);
    template <std::same_as<Value> V>
    static std::string migrate(const V& id) {
        return id.is_string() ? migrate(std::string_view(id.template get_ref<const std::string&>())) : std::string();
    }

    // The look itself; an unknown id gives DEFAULT's, so drawing never fails.
    static const Look& look(std::string_view id);
    // "Courts, bruns": the tooltip of a look.
    static std::string label(std::string_view id);

    // The animation row; a name outside ANIMS (they come from other players)
    // gives "idle".
    static const Anim& anim(std::string_view name);
    // Seconds of one run of the animation.
    static double duration(std::string_view anim_name);

    // Game paths of the strips. Unknown animations and looks fall back as
    // anim() and look() do.
    static std::string body(std::string_view anim_name);
    static std::string hair(std::string_view id, std::string_view anim_name);

    // --- names -----------------------------------------------------------

    // The name as it may be stored and shown: controls, invisible and
    // direction-changing characters dropped, single spaces, at most NAME_MAX
    // characters, no space at either end. Cleaning a cleaned name changes
    // nothing. Invalid UTF-8 sequences are dropped. A non-text gives "".
    static std::string clean_name(std::string_view text);
    template <std::same_as<Value> V>
    static std::string clean_name(const V& value) {
        return value.is_string() ? clean_name(std::string_view(value.template get_ref<const std::string&>()))
                                 : std::string();
    }

    // A stored name with only the characters that clean_name came to drop
    // after names were first stored (the C1 controls, U+2028 and U+2029)
    // taken out, invalid UTF-8 kept as it is. Reading a stored name at any
    // version does this and nothing more, then valid_character judges it.
    static std::string without_late_controls(std::string_view text);

    // The French message to show beside the name field, "" when the name is fine.
    static std::string name_error(std::string_view text);
    template <std::same_as<Value> V>
    static std::string name_error(const V& value) {
        return value.is_string() ? name_error(std::string_view(value.template get_ref<const std::string&>()))
                                 : name_error(std::string_view());
    }

    // The stored character record: {} (no character yet) or exactly
    // {"name": a cleaned, allowed name, "look": a look id}.
    static bool valid_character(const Value& data);

    // --- pictures --------------------------------------------------------

    // The strip at a game path (body() or hair()), decoded once per path;
    // nullptr when the file is missing or broken.
    static TextureRef strip(const std::string& path);
    // Every animation of ANIMS, with its speed and loop flag, cut from the
    // body strips (`layer` "body") or from the look's hair strips (any other
    // layer). Built once per layer and look and shared by every figure; an
    // unknown look shares DEFAULT's set. A missing strip leaves its
    // animation without frames.
    static std::shared_ptr<const SpriteFrames> frames(std::string_view id, std::string_view layer);
    // A 24 x 24 head portrait of a look (DEFAULT for an unknown id), cut from
    // idle frame `index` (taken modulo the idle frame count), hair blended
    // over body. Made once per look and frame.
    static TextureRef portrait(std::string_view id, int64_t index = 0);
    // The character screen's preview: the same picture as portrait().
    static TextureRef full(std::string_view id, int64_t index = 0);
    // Forgets every strip, frame set and portrait, so that pictures are read
    // again after an update package is mounted over the game data.
    static void clear_caches();
};
