#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class PrototypeProgress;

// Coins or items handed from one player to another standing close by. Gifts
// exist only in a network game: the server runs them on both accounts.
class TalvaneGift {
public:
    TalvaneGift() = delete;

    // Distance in px between two players within which a gift is offered.
    static constexpr double RANGE = 48.0;
    // Most units of one item in one gift.
    static constexpr int64_t MAX_AMOUNT = 99;
    // Most coins in one gift.
    static constexpr int64_t MAX_COINS = 9999;
    // The item id that stands for coins in a gift request.
    static constexpr const char* COINS = "coins";

    // Texts of the callers: the solo game, and the server before and after it
    // runs apply. "%s" is the other player's name; the last two take the
    // other player's name and the label.
    static constexpr const char* SOLO_ONLY = "Les cadeaux se font en ligne, à côté d'une autre personne.";
    static constexpr const char* GONE = "Cette personne n'est plus là.";
    static constexpr const char* TOO_FAR = "Rapprochez-vous de %s pour lui offrir quelque chose.";
    static constexpr const char* WAIT = "Attendez un instant.";
    static constexpr const char* SERVER_SAVE_FAILED = "Sauvegarde serveur impossible : cadeau annulé.";
    static constexpr const char* GIVEN = "Offert à %s : %s.";
    static constexpr const char* RECEIVED = "%s vous offre %s.";

    // "" when the gift may go ahead, else the first refusal. Changes nothing.
    static std::string error(const PrototypeProgress& giver, const PrototypeProgress& receiver,
                             std::string_view item, int64_t amount);
    // The refusal of error() with nothing changed, or "" once the coins or
    // items have moved from the giver's record to the receiver's.
    static std::string apply(PrototypeProgress& giver, PrototypeProgress& receiver, std::string_view item,
                             int64_t amount);
    // "3 pièces", "1 pièce", "2 × Truite".
    static std::string label(std::string_view item, int64_t amount);
};
