#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/talvane_item.h"
#include "data/talvane_recipe.h"
#include "engine/core/json.h"
#include "engine/core/ordered_map.h"

class PrototypeProgress;

// Profession id to experience, 1 to MAX_XP; a profession at 0 is absent.
using JobExperience = OrderedMap<std::string, int64_t>;

// The ten professions: experience turned into levels 1 to 10, the level
// requirements of recipes and furniture, the perks and the texts shown when a
// level is reached. The experience itself lives in `jobs` of the record.
class TalvaneJobs {
public:
    TalvaneJobs() = delete;

    struct Job {
        std::string_view id;
        std::string_view label;
        // The tooltip: how the profession gains experience.
        std::string_view how;
    };
    struct Perk {
        std::string_view job;
        int level;
        std::string_view text;
    };
    struct Grant {
        std::string_view id;
        int64_t xp;
    };
    struct Unlock {
        int level = 0;
        std::string text;
        bool operator==(const Unlock&) const = default;
    };

    static constexpr int64_t MAX_XP = 1'000'000;
    static constexpr int MAX_LEVEL = 10;

    // In display order.
    static constexpr std::array<Job, 10> JOBS{{
        {"lumberjack", "Bûcheron", "Abattre des arbres, scier des planches."},
        {"smith", "Forgeron", "Miner le fer, fondre des lingots."},
        {"fisher", "Pêcheur", "Pêcher à la mare et au lac."},
        {"cook", "Cuisinier", "Préparer des plats à l'établi."},
        {"breeder", "Éleveur", "Œufs, lait et miel : ferme du bourg et animaux de son île."},
        {"farmer", "Paysan", "Récolter au potager."},
        {"hunter", "Chasseur de monstres", "Vaincre gobelins et squelettes."},
        {"apothecary", "Apothicaire", "Préparer baumes et remèdes."},
        {"builder", "Bâtisseur", "Construire et meubler sa maison."},
        {"veterinarian", "Vétérinaire", "Nourrir et soigner les animaux de son île."},
    }};

    static constexpr std::array<std::string_view, JOBS.size()> ORDER = [] {
        std::array<std::string_view, JOBS.size()> ids{};
        for (std::size_t i = 0; i < JOBS.size(); ++i) ids[i] = JOBS[i].id;
        return ids;
    }();

    // Experience at which level i + 1 starts.
    static constexpr std::array<int64_t, MAX_LEVEL> LEVELS{0, 50, 130, 250, 420, 650, 950, 1330, 1800, 2400};

    // The effects belong to the rules that grant them; only the texts live here.
    static constexpr std::array<Perk, 5> PERKS{{
        {"lumberjack", 4, "+1 bois à chaque coupe"},
        {"breeder", 3, "+1 œuf au nid"},
        {"farmer", 3, "+1 légume à chaque récolte"},
        {"fisher", 5, "les truites mordent plus souvent"},
        {"veterinarian", 3, "+1 œuf ou lait (animaux nourris)"},
    }};

    static constexpr std::array<Grant, 2> GATHER_XP{{{"wood", 5}, {"iron_ore", 5}}};
    static constexpr std::array<Grant, 3> FISH_XP{{{"roach", 6}, {"perch", 10}, {"trout", 16}}};
    static constexpr std::array<Grant, 3> FARM_XP{{{"eggs", 8}, {"cow", 8}, {"hive", 10}}};
    static constexpr std::array<Grant, 6> CROP_XP{
        {{"carrot", 5}, {"potato", 8}, {"strawberry", 12}, {"wheat", 5}, {"cabbage", 8}, {"pumpkin", 14}}};
    static constexpr std::array<Grant, 5> HUNT_XP{
        {{"slime", 10}, {"guardian", 25}, {"golem", 40}, {"crypt_lord", 120}, {"abyssal", 30}}};

    // The grant of an id in one of the tables above, or `fallback` for an id
    // the table does not list (6 for fish, 5 for crops, 10 for enemies).
    template <std::size_t N>
    static constexpr int64_t grant(const std::array<Grant, N>& table, std::string_view id, int64_t fallback = 0) {
        for (const Grant& g : table)
            if (g.id == id) return g.xp;
        return fallback;
    }

    static bool valid(std::string_view job);
    // The French label; the id itself for anything that is not a profession.
    static std::string label(std::string_view job);
    // 1 below 50 experience, negative values included.
    static int level_for(int64_t xp);

    static int64_t xp(const PrototypeProgress& state, std::string_view job);
    static int level(const PrototypeProgress& state, std::string_view job);
    static bool has_perk(const PrototypeProgress& state, std::string_view job, int64_t needed);

    // Adds (or, negative, takes) experience, kept within 0 to MAX_XP; an entry
    // that reaches 0 is removed. The new level when the level rose, else 0.
    static int add(PrototypeProgress& state, std::string_view job, int64_t amount);

    // Experience gained within the current level and the experience the level
    // spans; {0, 0} at the last level.
    static std::array<int64_t, 2> progress(const PrototypeProgress& state, std::string_view job);

    // What the profession unlocks above level 1 (recipes, furniture, perks),
    // by level, then by text.
    static std::vector<Unlock> unlocks(std::string_view job);
    // The same list from given recipe and item tables (the data checker's,
    // read from records that have not shipped yet).
    static std::vector<Unlock> unlocks(std::string_view job, const OrderedMap<std::string, TalvaneRecipe>& recipes,
                                       const OrderedMap<std::string, TalvaneItem>& items);
    // "Niveau %d : %s" of the first unlock above the current level, or "".
    static std::string next_unlock(const PrototypeProgress& state, std::string_view job);
    static std::string level_up_text(std::string_view job, int new_level);
    // The refusal when a level is needed and missing, else "".
    static std::string requirement_error(const PrototypeProgress& state, std::string_view job, int64_t needed);

    // Experience rebuilt from the counters of saves made before professions
    // were recorded: only the professions that come out above 0.
    static JobExperience from_counters(const PrototypeProgress& state);

    // The stored "jobs": at most ten profession ids, each with a whole number
    // from 0 to MAX_XP.
    static bool valid_data(const Value& value);
    // The stored "jobs" as the record keeps them: whole numbers, professions
    // at 0 left out. Nothing when valid_data refuses the value.
    static std::optional<JobExperience> read_data(const Value& value);
};
