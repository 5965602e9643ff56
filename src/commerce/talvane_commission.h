#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commerce/rule_result.h"
#include "engine/core/json.h"
#include "engine/core/ordered_map.h"

class PrototypeProgress;

// Three villagers each ask for a delivery that changes every period of 1440 s.
// The request is never stored or sent: every peer rolls it from the Unix time
// alone, so solo play, the server and every client agree on it. Only the
// period of each giver's last delivery and the count of deliveries are saved.
// The period is also the shared clock of other timed rules.
class TalvaneCommission {
public:
    TalvaneCommission() = delete;

    // Seconds in one period.
    static constexpr int64_t PERIOD = 1440;
    // Distance in px to a giver within which a delivery is offered.
    static constexpr double RANGE = 28.0;

    // A giver's place in this order, counted from 1, enters the roll.
    static constexpr std::array<std::string_view, 3> ORDER{"vendor", "fisherman", "wizard"};

    struct Want {
        std::string item;
        int64_t least = 0;
        int64_t most = 0;
        int64_t coins_per_unit = 0;
    };
    struct Giver {
        std::string name;
        std::vector<Want> wants;
    };
    // Giver id (the kind of the villager who gives) to its name and wants, in ORDER.
    static const OrderedMap<std::string, Giver>& GIVERS();

    // One giver's request for one period.
    struct Offer {
        std::string giver;
        std::string item;
        int64_t amount = 0;
        int64_t reward = 0;
        int64_t period = 0;

        // {"giver", "item", "amount", "reward", "period"}.
        Value to_data() const;
        bool operator==(const Offer&) const = default;
    };

    // Texts of the callers: the solo game, the server and the HUD.
    static constexpr const char* TOO_FAR = "Approchez-vous de l'habitant.";
    static constexpr const char* SAVE_FAILED = "Sauvegarde impossible : livraison annulée.";
    static constexpr const char* SERVER_SAVE_FAILED = "Sauvegarde serveur impossible. Livraison annulée.";
    static constexpr const char* THANKS = "Merci beaucoup ! C'est exactement ce qu'il me fallait.";
    // describe() of the offer, the villager's display name, the reward.
    static constexpr const char* TARGET = "Livrer %s à %s (+%d pièces)";
    // minutes_left().
    static constexpr const char* PANEL_TITLE = "COMMANDES DU VILLAGE · %d MIN";

    static bool is_giver(std::string_view giver);

    // The first steps of the game are behind the player: wood felled, planks
    // made, ore mined, an ingot smelted, and a house on the plot.
    static bool unlocked(const PrototypeProgress& state);

    // Period number of a Unix time, counted from the epoch (floor, negative
    // times included).
    static int64_t period(int64_t now);
    // Whole minutes, rounded up, until the next period: 24 at its first
    // second, 1 in its last minute.
    static int64_t minutes_left(int64_t now);

    // The giver's current request; nothing for a text that is not a giver id.
    static std::optional<Offer> offer(std::string_view giver, int64_t now);
    // The giver was served in the current period.
    static bool done(const PrototypeProgress& state, std::string_view giver, int64_t now);

    // The item name in lower case, in the French plural above 1: each word
    // before the first "de", "aux", "à" or "au" takes an "s" unless it ends
    // in "s" or "x".
    static std::string plural(std::string_view name, int64_t amount);
    // "3 pots de miel".
    static std::string describe(const Offer& entry);

    // What the giver says when spoken to; "" for a text that is not a giver id.
    static std::string request_line(const PrototypeProgress& state, std::string_view giver, int64_t now);
    // Hands the items over and pays, or changes nothing and says why.
    static RuleResult deliver(PrototypeProgress& state, std::string_view giver, int64_t now);
    // One line per giver for the HUD's objective panel, joined by line breaks.
    static std::string summary(const PrototypeProgress& state, int64_t now);

    // Strict reading of a stored `commissions` table: an object of at most
    // one entry per giver, each value a whole period number from 0 to
    // 9,000,000,000,000. Nothing for anything else.
    static std::optional<OrderedMap<std::string, int64_t>> commissions_from_value(const Value& value);

private:
    // The seeded roll of a giver for a period number and a salt (1 picks the
    // want, 2 the amount); 0 for a text that is not a giver id.
    static int64_t _roll(std::string_view giver, int64_t index, int64_t salt);
};
