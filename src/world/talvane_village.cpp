/*
 * Holds the villagers' lines and places and works out where a walker stands at a given time. A
 * walker's table entry names a route; route() turns that name into points, and walker_at() folds
 * the distance covered since the epoch onto them, out and back. No walker position is stored
 * between calls, so they can come in any order. Residents take a simpler path: the built-in table
 * is copied and map markers move the copies.
 */
#include "world/talvane_village.h"

#include <algorithm>
#include <cmath>

#include "engine/core/det.h"
#include "world/talvane_hub.h"
#include "world/talvane_maps.h"

namespace {

// Segments shorter than this are measured as this long when a walker is
// placed along them, so a repeated point never divides by zero.
constexpr double SHORTEST_SEGMENT = 0.001;

}  // namespace

const std::vector<TalvaneVillage::Resident>& TalvaneVillage::RESIDENT_DEFAULTS() {
    static const std::vector<Resident> residents{
        {"blacksmith",
         "Gaspard le forgeron",
         {986, 454},
         {"Le minerai se fond en lingots à la fonderie, au nord-est du village.",
          "Frappez les filons du village : la roche finit toujours par céder.",
          "Sans lingots, pas de maison solide. Croyez-en un vieux forgeron."}},
        {"villager-f3",
         "Mila la charpentière",
         {440, 556},
         {"Coupez du bois, puis portez-le à la scierie pour en faire des planches.",
          "Votre parcelle vous attend sur votre île. Une maison, ça se mérite !",
          "Un meuble bien placé, et la maison devient un vrai foyer."}},
        {"villager-f2",
         "Jeanne",
         {720, 510},
         {"Bertin pêche au port tous les jours. Il connaît chaque poisson par son nom.",
          "La cuisine du village change vos récoltes en bons petits plats.",
          "Liora tient le marché. Elle achète presque tout, et à bon prix !"}},
        {"villager-m3",
         "Paul le paysan",
         {372, 512},
         {"Les poules pondent au nid près de la ferme. Un œuf par jour, pas plus !",
          "Nos vaches donnent du lait à qui prend soin d'elles.",
          "Les ruches sont pleines de miel, mais gare aux piqûres."}},
        {"villager-f1",
         "Rose",
         {318, 498},
         {"Bienvenue au village ! Le panneau près de l'arrivée donne des nouvelles.",
          "L'apothicaire prépare des baumes qui soignent les blessures.",
          "On raconte qu'une vieille crypte dort sous la colline, au nord-ouest.",
          "Alder le sage sait lire les runes de la stèle. Allez le voir."}},
    };
    return residents;
}

std::vector<TalvaneVillage::Resident> TalvaneVillage::RESIDENTS() {
    std::vector<Resident> residents = RESIDENT_DEFAULTS();
    const MapGroup& markers = TalvaneMaps::group(GROUP);
    for (Resident& resident : residents) {
        for (const MapMarker& marker : markers) {
            // The names must match exactly, accents included, so renaming a resident in the table
            // cuts it off from its marker. Without a break, a later marker overrides an earlier
            // one.
            if (marker.name == resident.display_name) resident.place = marker.position;
        }
    }
    return residents;
}

// Two walkers share "ouest"; their speeds and offsets set them apart. An offset counts as seconds
// already walked: 120 s at 15 px/s puts Marius 1800 px further along.
const std::vector<TalvaneVillage::Walker>& TalvaneVillage::WALKERS() {
    static const std::vector<Walker> walkers{
        {"villager-m1",
         "Léon",
         "ouest",
         18.0,
         0.0,
         {"Du port, un bateau vous mène jusqu'aux îles sauvages.",
          "Les îles sauvages changent avec le temps. Revenez souvent !"}},
        {"villager-f2",
         "Ada",
         "nord",
         16.0,
         40.0,
         {"La nuit, des lueurs s'allument au bord des chemins.",
          "Quand il pleut, les jardins poussent tout seuls, ou presque."}},
        {"villager-m2",
         "Hugo",
         "est",
         20.0,
         15.0,
         {"Des gobelins rôdent sur les îles. Gardez votre arme à portée de main.",
          "Une brèche vers l'Abysse s'ouvre parfois. N'y allez pas seul !"}},
        {"villager-f1",
         "Nina",
         "sud",
         17.0,
         70.0,
         {"Les ruines cachent des socles gravés de runes. Dans quel ordre les toucher ?",
          "Je descends chaque jour jusqu'au port. L'air marin fait du bien."}},
        {"villager-m3",
         "Marius",
         "ouest",
         15.0,
         120.0,
         {"Quinze ans que je fais ce chemin, et je ne m'en lasse pas.",
          "Avez-vous vu les canards de la mare ? Toujours pressés, comme moi."}},
    };
    return walkers;
}

std::vector<Vec2> TalvaneVillage::route(std::string_view name) {
    const std::vector<Vec2>& own = TalvaneMaps::route(name);
    if (!own.empty()) return own;
    const std::vector<Vec2>& fallback = TalvaneMaps::route(FALLBACK_ROUTE);
    if (!fallback.empty()) return fallback;
    // The result thus has at least one point; with just this one, walker_at() has no length to
    // walk and returns it with heading +x.
    return {TalvaneHub::RESPAWN()};
}

// The whole time since the epoch is multiplied by the speed, so changing a speed makes the walker
// jump, not just change pace.
TalvaneVillage::Pose TalvaneVillage::walker_at(const std::vector<Vec2>& points, double speed, double offset,
                                               double time) {
    double total = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) total += points[i - 1].distance_to(points[i]);
    // Written as a negation so that a NaN total stops here too. No points, a single point or
    // points all in one spot also end here, before the modulo by a zero round.
    if (!(total > 0.0) || !std::isfinite(total)) return {points.empty() ? Vec2{} : points.front(), {1.0, 0.0}};

    // The remainder is taken non-negative so that times before the offset,
    // and before the epoch, walk the same round as later ones. A distance
    // that is not a number (an infinite or NaN time) starts the round.
    const double travelled = time * speed + offset * speed;
    const double round = 2.0 * total;
    double along = std::isfinite(travelled) ? det::pos_mod(travelled, round) : 0.0;
    // Distances past the far end are folded back: on a route of 100 px, 140 px travelled becomes
    // 60 px from the start, heading back.
    const bool back = along > total;
    if (back) along = round - along;

    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec2 from = points[i - 1];
        const Vec2 to = points[i];
        const double length = from.distance_to(to);
        // Uses up the distance segment by segment: with lengths 30 and 50 and 60 px to go, the
        // first leaves 30 and the point lies 30 / 50 along the second.
        if (length >= along) {
            const Vec2 direction = (to - from).normalized();
            const Vec2 at = from + (to - from) * (along / std::max(length, SHORTEST_SEGMENT));
            return {at, back ? -direction : direction};
        }
        along -= length;
    }
    // Reached only when rounding in the subtractions leaves a little more distance than the last
    // segment holds.
    return {points.back(), {1.0, 0.0}};
}
