#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/vec2.h"

class PrototypeProgress;
class TalvaneEnemy;
struct SkillBuffs;

// The player's side of combat: the sword swing and which enemies it hits,
// the dodge roll, healing items, the reward for a kill, the respawn point,
// how long a fight lasts and the chat line rules. Solo play runs these on the
// local record and the server on each account's; clients call only the checks
// and texts. Timers stay with the callers: the rules are told the time left.
class TalvaneCombat {
public:
    TalvaneCombat() = delete;

    // Full health of a player whose soul is whole; also the top of saved health.
    static constexpr int64_t MAX_HEALTH = 100;
    static constexpr int64_t ATTACK_DAMAGE = 10;
    static constexpr double ATTACK_RANGE = 30.0;
    // Least cosine between the swing and the way to an enemy (about 72.5 degrees
    // either side); the cone skills use it too.
    static constexpr double ATTACK_MIN_DOT = 0.3;
    // Nearer than this an enemy is hit whichever way the swing goes.
    static constexpr double POINT_BLANK = 6.0;
    static constexpr double ATTACK_COOLDOWN = 0.45;
    static constexpr double COMBAT_DURATION = 6.0;
    static constexpr double REGEN_INTERVAL = 0.25;
    static constexpr double DODGE_DURATION = 0.22;
    static constexpr double DODGE_SPEED = 260.0;
    static constexpr double DODGE_COOLDOWN = 0.9;
    // Immunity lasts the roll plus this.
    static constexpr double DODGE_GRACE = 0.06;
    static constexpr double USE_COOLDOWN = 1.0;
    static constexpr std::size_t CHAT_MAX = 120;
    static constexpr double CHAT_INTERVAL = 1.0;
    // What the quick-heal key asks for when the bag holds nothing usable.
    static constexpr std::string_view FALLBACK_BALM = "healing_balm";
    // Direction lengths a request may carry, both bounds excluded.
    static constexpr double MIN_DIRECTION = 0.1;
    static constexpr double MAX_DIRECTION = 1.5;

    // Where a knocked-out player wakes: the hub's arrival point.
    static Vec2 RESPAWN();

    // Finite, and longer than 0.1 but shorter than 1.5. Requests whose
    // direction fails this are dropped without an answer.
    static bool valid_direction(Vec2 direction);
    // The living enemies one swing from `origin` toward `direction` hits, in
    // list order: within ATTACK_RANGE, and in front unless within POINT_BLANK.
    // None for a direction that is not valid.
    static std::vector<TalvaneEnemy*> attack_targets(Vec2 origin, Vec2 direction,
                                                     const std::vector<TalvaneEnemy*>& enemies);

    // A cooldown that is not a number counts as still running.
    static std::string attack_error(int64_t level, double cooldown_left, bool defeated = false);
    // The floor plays no part: a player may roll indoors.
    static std::string dodge_error(int64_t level, double cooldown_left);
    static std::string use_error(const PrototypeProgress& state, std::string_view item, double cooldown_left);
    // Takes one of the item and heals by its value up to the soul-limited
    // maximum; the message tells the points actually gained. A refusal (an
    // item that is not usable, or the bag's) changes nothing.
    static std::string use_item(PrototypeProgress& state, std::string_view item);
    // Hunter experience, then the kind's loot when the bag takes it; the
    // message for the killer. An unknown kind rewards like a slime.
    static std::string grant_loot(PrototypeProgress& state, std::string_view kind = "slime");
    static std::string home_error(bool in_combat);

    // One enemy a blow or a cast felled: its kind, where it fell, and the
    // loot message for the killer.
    struct Kill {
        std::string kind;
        Vec2 position;
        std::string message;
    };
    // The hits of one swing or damaging cast, as solo play and the server
    // both deal them: each target is slowed for `slow` s when given, then
    // takes `damage` from `attacker` (the enemy's key of the player); each
    // one felled rewards the killer's record with `grant_loot`. The kills,
    // in target order.
    static std::vector<Kill> strike(PrototypeProgress& state, const std::vector<TalvaneEnemy*>& targets,
                                    int64_t damage, const std::variant<std::string, int64_t>& attacker,
                                    std::optional<double> slow = std::nullopt);

    // A whole number from 1 to 100 given as an integer or a whole-valued real.
    static bool valid_health(const Value& value);

    // The chat line as it may be shown: ends trimmed, control, invisible and
    // direction-changing characters dropped, runs of blanks made one, at most
    // CHAT_MAX characters. Invalid UTF-8 sequences are dropped first.
    static std::string clean_chat(std::string_view text);
    // Anything that is not text gives "".
    template <std::same_as<Value> V>
    static std::string clean_chat(const V& value) {
        return value.is_string() ? clean_chat(std::string_view(value.template get_ref<const std::string&>())) : "";
    }

    // A blow as solo play and the server both take it: nothing while the
    // player rolls or is in the roll's grace; otherwise what the guard and the
    // shield leave comes off health, not below 0. The points lost; at 0
    // health the caller runs the knock-out. Callers restart the combat timer
    // for any blow that is not dodged, even one the shield takes whole.
    static int64_t take_hit(PrototypeProgress& state, SkillBuffs& buffs, int64_t amount, double now,
                            bool invulnerable = false);

    // One fixed-rate step of health regeneration, as solo play and the server
    // both run it. `accumulator` is the caller's time gathered toward the next
    // point. The points regained.
    static int64_t regenerate(PrototypeProgress& state, double& accumulator, double delta, bool in_combat,
                              bool down = false);
    // The healing item the quick-heal key uses: of the usable items held, by
    // value from smallest (table order among equals), the first that covers
    // the points missing below MAX_HEALTH, else the strongest; FALLBACK_BALM
    // when none is held.
    static std::string best_balm(const PrototypeProgress& state);
};
