/*
 * Holds the fixed French dialogue of four speakers as two tables, a list of three and one single
 * record. Each table is built inside its accessor on the first call and then lives until the
 * program ends, so callers share it through a const reference and nothing is loaded from disk.
 */
#include "world/talvane_hub_people.h"

// Records are filled by position: kind, display name, lines. The first two are both strings, so
// swapping them would still compile. The place in the list matters too, as the header fixes the
// order of the three.
const std::vector<TalvaneHubPeople::Speaker>& TalvaneHubPeople::HUB() {
    // Adjacent string literals join into one spoken line, and only a comma starts the next. The
    // vendor's first entry is three literals but one line, which makes 4 lines for this speaker. A
    // dropped comma would silently fuse two lines.
    static const std::vector<Speaker> people{
        {"vendor",
         "Liora",
         {
             "Mes graines viennent des meilleurs potagers de la côte : carottes, pommes de terre, fraises et "
             "bien "
             "d'autres.",
             "Mes prix sont honnêtes, et je rachète ce que vous récoltez ou fabriquez.",
             "Approchez-vous de mon comptoir pour acheter ou vendre : tout se règle en pièces.",
             "Poussins, veaux et ruches : je vends aussi de quoi monter une ferme sur votre île.",
         }},
        {"fisherman",
         "Bertin",
         {
             "Lancez votre ligne depuis le bord de l'eau, au ponton ou au bord de la rivière.",
             "Quand le bouchon plonge, ferrez vite : le poisson ne vous attendra pas longtemps.",
             "Les gardons aiment la rivière ; en mer, on prend des perches et parfois une belle truite.",
             "Un poisson grillé à la fonderie vous rendra des forces après une longue journée.",
         }},
        {"wizard",
         "Maître Alder",
         {
             "Les plans font le gros du travail : choisissez-en un en mode construction et posez-le sur "
             "votre "
             "parcelle.",
             "Une pièce se trace d'un geste : le sol et les murs se posent ensemble autour des cases "
             "choisies.",
             "Laissez une ouverture dans vos murs, puis posez-y une porte avec un lingot de fer.",
             "Les arbres donnent des graines de carotte : semez-les au potager, sous votre parcelle.",
             "Liora achète et vend presque tout au marché : c'est là que vos récoltes deviennent des pièces.",
             "Un établi chez vous sert à la fois de scierie et de fonderie.",
             "Coffres, lits, lampes et ateliers se fabriquent puis s'installent dans votre maison.",
             "Le panneau d'entraide réunit tout le village autour d'un même objectif : chaque don compte.",
             "Prenez la barque au port, au ponton du sud-est du bourg, pour rejoindre votre île.",
             "Les îles sauvages changent au fil des heures : bois, filons et coffres y attendent les "
             "audacieux.",
             "Des monstres gardent les îles sauvages : esquivez leurs coups et frappez quand ils se "
             "relèvent.",
             "Au cimetière, les runes de la stèle cachent une énigme : lisez-la, puis éveillez les socles "
             "dans "
             "l'ordre.",
         }},
    };
    return people;
}

// The keeper stands apart from the list, so code that walks HUB() does not meet this record.
const TalvaneHubPeople::Speaker& TalvaneHubPeople::KEEPER() {
    static const Speaker keeper{
        "keeper",
        "Le Veilleur",
        {
            "Deux Empreintes vous ouvriront la crypte : Traction pour les blocs, Révélation pour ce qui se "
            "cache.",
            "Poussez ou tirez les blocs sur les deux dalles : la grille se lèvera.",
            "Au fond repose le Seigneur des os. Frappez, esquivez, et son coffre sera à vous.",
        }};
    return keeper;
}
