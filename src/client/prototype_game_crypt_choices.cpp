// The crypt, breach and soul-ritual targets: the hatch in the village, the
// breach and its arena, the stele's ritual, and the crypt's own places. A
// bonus lowers the sort distance, so at one place the main action comes
// before its neighbours (the ritual before reading the stele, a push before
// a pull).
#include <cmath>

#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "client/prototype_game.h"
#include "combat/talvane_soul.h"
#include "housing/talvane_garden.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"
#include "world/talvane_breach.h"
#include "world/talvane_crypt.h"
#include "world/talvane_ruins.h"

namespace {

constexpr const char* SOUL_LABEL = "Rituel de l'Âme (1 pierre runique) · Âme %d / %d";
// The marker floats this far above the place.
constexpr double MARKER_RISE = 14.0;

}  // namespace

std::vector<InteractionCandidate> PrototypeGame::crypt_choices() const {
    std::vector<InteractionCandidate> list;
    if (player == nullptr || world == nullptr || player->floor_index != 0) return list;
    const Vec2 here = player->position();
    const double now = static_cast<double>(TalvaneGarden::now());
    // Offered strictly within `range` of `place`.
    auto offer = [&](const char* op, const std::string& label, Vec2 place, double range, double bonus) {
        const double distance = here.distance_to(place);
        if (distance >= range) return;
        InteractionCandidate made;
        made.id = std::string("crypt:") + op;
        made.kind = "crypt";
        made.data = Value{{"op", op}, {"label", label}};
        made.point = place - Vec2{0.0, MARKER_RISE};
        made.distance = distance - bonus;
        list.push_back(std::move(made));
    };
    offer("enter", "Entrer dans la crypte de Talvane", TalvaneCrypt::ENTRANCE(), TalvaneCrypt::ENTRANCE_RANGE, 0);
    const bool open = TalvaneBreach::active(world->breach, now);
    if (open) {
        offer("rift_enter", "Entrer dans la brèche de l'Abysse", TalvaneBreach::spot(TalvaneBreach::cycle(now)),
              TalvaneBreach::ENTER_RANGE, 3);
    }
    const bool in_arena = TalvaneBreach::arena_contains(here);
    if (in_arena && open) {
        offer("seal", "Refermer la brèche (Révélation)", TalvaneBreach::core(), TalvaneBreach::RANGE, 3);
    }
    if (in_arena) offer("rift_leave", "Quitter la brèche", TalvaneBreach::arrival(), TalvaneBreach::RANGE, 0);
    if (progress->soul < TalvaneSoul::MAX) {
        offer("soul",
              fmt::sprintf(SOUL_LABEL, static_cast<int>(progress->soul), static_cast<int>(TalvaneSoul::MAX)),
              TalvaneRuins::STELE(), TalvaneSoul::RITUAL_RANGE, 3);
    }
    if (!TalvaneCrypt::contains(here)) return list;

    const CryptState& state = world->crypt;
    const Vec2 keeper = TalvaneCrypt::center(TalvaneCrypt::KEEPER());
    offer("leave", "Remonter au bourg", TalvaneCrypt::center(TalvaneCrypt::EXIT()), TalvaneCrypt::RANGE, 0);
    offer("learn", "Écouter le Veilleur (Empreintes)", keeper, TalvaneCrypt::WIDE_RANGE, 1);
    const int block = TalvaneCrypt::block_near(state, here);
    if (block >= 0 && TalvaneCrypt::has_imprint(*progress, "traction")) {
        const Vec2 place = TalvaneCrypt::center(TalvaneCrypt::block_cell(state, block));
        // block_near already holds the block within reach; the place is only the sort key.
        offer("push", "Traction : pousser le bloc", place, INFINITY, 0);
        offer("pull", "Traction : tirer le bloc", place, INFINITY, -1);
    }
    if (!state.gate && state.blocks != TalvaneCrypt::fresh().blocks) {
        offer("reset", "Demander au Veilleur de remettre les blocs", keeper, TalvaneCrypt::WIDE_RANGE, -2);
    }
    offer("reveal", "Révélation sur le mur runique", TalvaneCrypt::center(TalvaneCrypt::RUNES()),
          TalvaneCrypt::WIDE_RANGE, 0);
    if (TalvaneCrypt::revealed(state, now) && !state.lever) {
        offer("lever", "Abaisser le levier", TalvaneCrypt::center(TalvaneCrypt::LEVER()), TalvaneCrypt::RANGE, 0);
    }
    offer("chest", "Ouvrir le coffre de la crypte", TalvaneCrypt::center(TalvaneCrypt::CHEST()), TalvaneCrypt::RANGE,
          0);
    return list;
}
