#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "commerce/rule_result.h"
#include "engine/core/ordered_map.h"

class PrototypeProgress;

// The village merchant: what she sells and buys and at what price, the purse
// cap every coin rule respects, and the trade itself. The panel asks
// trade_error to enable its buttons; solo play and the server run trade.
class TalvaneShop {
public:
    TalvaneShop() = delete;

    static constexpr int64_t STARTING_COINS = 20;
    // No record ever holds more coins.
    static constexpr int64_t MAX_COINS = 999'999;
    // Most units in one trade.
    static constexpr int64_t MAX_TRADE = 99;
    // Distance in px from the market point within which the player may trade.
    static constexpr double RANGE = 52.0;

    // Texts of the callers that run a trade (solo play and the server).
    static constexpr const char* TOO_FAR = "Approchez-vous de l'étal de la marchande.";
    static constexpr const char* SAVE_FAILED = "Sauvegarde impossible : échange annulé.";
    static constexpr const char* SERVER_SAVE_FAILED = "Sauvegarde serveur impossible : échange annulé.";

    // Item id to unit price in coins, in display order. No item is in both.
    static const OrderedMap<std::string, int64_t>& SELLS();
    static const OrderedMap<std::string, int64_t>& BUYS();

    // The unit price from SELLS for "buy", from BUYS for any other operation;
    // -1 when that table lacks the item.
    static int64_t price(std::string_view operation, std::string_view item);

    // "" when the trade may go ahead, else the first refusal. Changes nothing.
    static std::string trade_error(const PrototypeProgress& state, std::string_view operation,
                                   std::string_view item, int64_t amount);
    // The trade whole, or nothing changed and the refusal as the message.
    static RuleResult trade(PrototypeProgress& state, std::string_view operation, std::string_view item,
                            int64_t amount);
};
