#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/talvane_skills.h"
#include "commerce/rule_result.h"
#include "engine/core/json.h"
#include "engine/core/ordered_map.h"

class PrototypeProgress;

// Class id to the talent ids learned in that class's tree, in the order learned.
using LearnedTalents = OrderedMap<std::string, std::vector<std::string>>;

// Each class's tree of three branches of three talents, learned in order
// within a branch with points from the hunter profession. Every cast and the
// HUD use `spec`: the skill's row with the current class's talents applied.
class TalvaneTalents {
public:
    TalvaneTalents() = delete;

    enum class Figure { damage, heal, range, cooldown, cost, shield, guard, slow };

    struct Talent {
        std::string_view id;
        std::string_view label;
        std::string_view text;
        // The skill changed; several joined by ","; "*" for every skill of the class.
        std::string_view skill;
        Figure figure;
        // Percent for damage, heal, range and cooldown; energy for cost; an
        // amount added for shield, guard and slow.
        double amount;
    };
    struct Branch {
        std::string_view label;
        std::array<Talent, 3> talents;  // rank 0 is learned first
    };
    struct Tree {
        std::string_view class_id;
        std::array<Branch, 3> branches;
    };
    struct Place {
        const Talent* talent = nullptr;
        const Branch* branch = nullptr;
        int rank = 0;
    };

    static constexpr int64_t MAX_POINTS = 6;
    static constexpr std::string_view RESET = "reset";

    // The minus signs in the texts are U+2212.
    static constexpr std::array<Tree, 4> TREES{{
        {"warrior",
         {{{"Bourreau",
            {{{"w_heavy", "Coup appuyé", "Frappe lourde +25 % de dégâts.", "heavy_strike", Figure::damage, 25},
              {"w_sweep", "Large balayage", "Tourbillon : portée +25 %.", "whirlwind", Figure::range, 25},
              {"w_fury", "Fureur", "Toutes vos compétences +10 % de dégâts.", "*", Figure::damage, 10}}}},
           {"Rempart",
            {{{"w_cry", "Cri tenace", "Cri de guerre : garde +4 s.", "war_cry", Figure::guard, 4.0},
              {"w_steady", "Souffle", "Cri de guerre : recharge −30 %.", "war_cry", Figure::cooldown, -30},
              {"w_wall", "Inébranlable", "Tourbillon : coûte 10 d'énergie de moins.", "whirlwind", Figure::cost,
               10}}}},
           {"Assaut",
            {{{"w_rush", "Élan", "Charge : recharge −30 %.", "charge", Figure::cooldown, -30},
              {"w_reach", "Longue charge", "Charge : portée +30 %.", "charge", Figure::range, 30},
              {"w_impact", "Impact", "Charge +60 % de dégâts.", "charge", Figure::damage, 60}}}}}}},
        {"mage",
         {{{"Feu",
            {{{"m_spark", "Étincelle vive", "Étincelle +30 % de dégâts.", "spark", Figure::damage, 30},
              {"m_nova", "Nova brûlante", "Nova +25 % de dégâts.", "nova", Figure::damage, 25},
              {"m_power", "Puissance", "Toutes vos compétences +10 % de dégâts.", "*", Figure::damage, 10}}}},
           {"Givre",
            {{{"m_chill", "Morsure", "Trait de givre : ralentit 2 s de plus.", "frost_bolt", Figure::slow, 2.0},
              {"m_frost", "Givre rapide", "Trait de givre : recharge −35 %.", "frost_bolt", Figure::cooldown, -35},
              {"m_reach", "Portée glacée", "Trait de givre : portée +25 %.", "frost_bolt", Figure::range, 25}}}},
           {"Arcanes",
            {{{"m_barrier", "Barrière épaisse", "Barrière arcanique : +15 de bouclier.", "arcane_barrier",
               Figure::shield, 15},
              {"m_focus", "Concentration", "Étincelle : coûte 4 d'énergie de moins.", "spark", Figure::cost, 4},
              {"m_flow", "Flux", "Nova : recharge −30 %.", "nova", Figure::cooldown, -30}}}}}}},
        {"archer",
         {{{"Précision",
            {{{"a_aim", "Visée", "Tir chargé +30 % de dégâts.", "charged_shot", Figure::damage, 30},
              {"a_far", "Longue vue", "Tir rapide et tir chargé : portée +20 %.", "quick_shot,charged_shot",
               Figure::range, 20},
              {"a_deadly", "Tir mortel", "Toutes vos compétences +10 % de dégâts.", "*", Figure::damage, 10}}}},
           {"Rafale",
            {{{"a_quick", "Doigts agiles", "Tir rapide +30 % de dégâts.", "quick_shot", Figure::damage, 30},
              {"a_light", "Carquois léger", "Tir rapide : coûte 3 d'énergie de moins.", "quick_shot", Figure::cost,
               3},
              {"a_reload", "Recharge", "Tir chargé : recharge −30 %.", "charged_shot", Figure::cooldown, -30}}}},
           {"Pistage",
            {{{"a_trap", "Piège lourd", "Piège ralentissant : ralentit 2 s de plus.", "snare", Figure::slow, 2.0},
              {"a_wide", "Piège large", "Piège ralentissant : rayon +30 %.", "snare", Figure::range, 30},
              {"a_roll", "Esquive", "Roulade : recharge −40 %.", "roll", Figure::cooldown, -40}}}}}}},
        {"healer",
         {{{"Grâce",
            {{{"h_heal", "Mains douces", "Soin direct +30 %.", "heal", Figure::heal, 30},
              {"h_reach", "Portée bienveillante", "Soin direct : portée +30 %.", "heal", Figure::range, 30},
              {"h_swift", "Soin prompt", "Soin direct : recharge −30 %.", "heal", Figure::cooldown, -30}}}},
           {"Cercle",
            {{{"h_circle", "Cercle ample", "Cercle de soin : rayon +30 %.", "healing_circle", Figure::range, 30},
              {"h_bloom", "Floraison", "Cercle de soin +30 %.", "healing_circle", Figure::heal, 30},
              {"h_shield", "Égide", "Bouclier lumineux : +15 de bouclier.", "light_shield", Figure::shield, 15}}}},
           {"Lumière",
            {{{"h_ray", "Rayon ardent", "Rayon sacré +30 % de dégâts.", "holy_ray", Figure::damage, 30},
              {"h_calm", "Sérénité", "Rayon sacré : coûte 4 d'énergie de moins.", "holy_ray", Figure::cost, 4},
              {"h_zeal", "Ferveur", "Toutes vos compétences +10 % de dégâts.", "*", Figure::damage, 10}}}}}}},
    }};

    // The tree of a class; nullptr for an id that is not a class.
    static const Tree* tree(std::string_view class_id);

    // The hunter level less one, from 0 to MAX_POINTS; every class's tree
    // has this many points of its own.
    static int64_t points(const PrototypeProgress& state);
    // The ids learned in that class's tree (the player's class for ""), empty for none.
    static std::vector<std::string> learned(const PrototypeProgress& state, std::string_view class_id = "");
    // Where a talent stands in a class's tree, rank counted from 0.
    static std::optional<Place> find(std::string_view class_id, std::string_view id);
    // "" when the talent may be learned now in the player's current class.
    static std::string learn_error(const PrototypeProgress& state, std::string_view id);
    // Learns a talent of the current class, or with RESET takes back every
    // talent of it (refused in combat). Solo play and the server both run it.
    static RuleResult apply_talent(PrototypeProgress& state, std::string_view id, bool in_combat);

    // The skill's table row with the player's current-class talents applied;
    // nothing for an id that is not a skill.
    static std::optional<SkillRow> spec(const PrototypeProgress& state, std::string_view skill_id);

    // The stored talents: at most one entry per class, each a list of at
    // most MAX_POINTS distinct texts naming talents of that class's tree,
    // each with the talent one rank lower in the same list.
    static bool valid(const Value& value);
    // The stored talents as the record keeps them; nothing when `valid` refuses.
    static std::optional<LearnedTalents> read_data(const Value& value);
    static Value to_data(const LearnedTalents& talents);
};
