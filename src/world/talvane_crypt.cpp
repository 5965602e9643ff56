/*
 * Holds the rules of the crypt: its geometry, its puzzle state and the actions players take in it.
 * act picks a handler by the operation's name; the handler checks its conditions in turn, returns
 * a refusal at the first that fails, and writes only after the last. Shared changes go to
 * CryptState and personal ones to PrototypeProgress, and the result tells the caller which of the
 * two was touched. Named places are read from the map in use, while the floor made from its rooms
 * and halls is cached for quick lookups.
 */
#include "world/talvane_crypt.h"

#include <algorithm>
#include <cmath>

#include <fmt/printf.h>

#include "combat/talvane_soul.h"
#include "commerce/talvane_commission.h"
#include "commerce/talvane_shop.h"
#include "housing/talvane_garden.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "world/talvane_maps.h"

namespace {

constexpr const char* KEEPER_FAR = "Approchez-vous du Veilleur.";
constexpr const char* KEEPER_DONE =
    "Le Veilleur : « Traction déplace les blocs, Révélation montre ce qui se cache. La crypte vous attend. »";
constexpr const char* LEARNED =
    "Le Veilleur vous confie deux Empreintes : Traction (pousser un bloc) et Révélation (montrer l'invisible).";
constexpr const char* NO_TRACTION = "Il vous faut l'Empreinte de Traction : écoutez d'abord le Veilleur.";
constexpr const char* NO_BLOCK = "Approchez-vous d'un bloc.";
constexpr const char* STUCK = "Le bloc ne bouge pas : quelque chose le retient de ce côté.";
constexpr const char* NO_ROOM = "Pas la place de reculer pour tirer ce bloc.";
constexpr const char* GATE_RISES = "Les deux dalles s'enfoncent : la grille se lève dans un grondement !";
constexpr const char* PUSHED = "Traction : le bloc glisse d'une case.";
constexpr const char* PLATE_SINKS = "Une dalle s'enfonce sous le bloc…";
constexpr const char* PULLED = "Traction : vous tirez le bloc d'une case.";
constexpr const char* GATE_ALREADY_UP = "Le Veilleur : « La grille est déjà levée, les blocs ont fait leur œuvre. »";
constexpr const char* BLOCKS_RESET =
    "Le Veilleur remet les blocs à leur place. Poussez (ou tirez) chacun sur sa dalle.";
constexpr const char* NO_REVELATION = "Il vous faut l'Empreinte de Révélation : écoutez d'abord le Veilleur.";
constexpr const char* RUNES_FAR = "Approchez-vous du mur runique.";
constexpr const char* REVEALED =
    "Révélation : les runes s'illuminent… un levier apparaît dans l'angle sud-ouest de la salle (90 s) : "
    "abaissez-le pour ouvrir la porte du gardien !";
constexpr const char* LEVER_FAR = "Approchez-vous du levier.";
constexpr const char* LEVER_HIDDEN =
    "Il n'y a rien ici… à moins qu'une Révélation au mur runique ne montre le contraire.";
constexpr const char* LEVER_ALREADY_DOWN = "Le levier est déjà abaissé : la porte du gardien est ouverte.";
constexpr const char* LEVER_PULLED = "Clac ! La porte du gardien s'ouvre, plus bas. Prudence…";
constexpr const char* CHEST_FAR = "Approchez-vous du coffre.";
constexpr const char* CHEST_GUARDED = "Le Seigneur des os garde encore le coffre.";
constexpr const char* CHEST_TAKEN = "Vous avez déjà pris votre part : le coffre se remplit de nouveau dans %d min.";
constexpr const char* BAG_FULL = "Votre sac est plein.";
constexpr const char* CHEST_OPENED = "Le coffre de la crypte : +%d pièces, +2 pierres runiques, +1 résine dorée !";
constexpr const char* UNKNOWN = "Action inconnue.";

constexpr int AREA_CELLS = TalvaneCrypt::SIZE.x * TalvaneCrypt::SIZE.y;

// The floor as built for one set of rooms and halls. It is kept for the
// program's life, and built again only if the map in use changes (a test,
// or a world context reset followed by another map).
struct FloorCache {
    bool built = false;
    std::vector<Rect2i> rooms;
    std::vector<Rect2i> halls;
    // The same floor is held twice: the set gives callers an ordered list of cells, and the grid
    // answers is_floor by index. add_floor has to fill both.
    std::set<Vec2i> cells;
    std::array<bool, AREA_CELLS> grid{};
};

bool in_area(Vec2i cell) {
    return cell.x >= 0 && cell.y >= 0 && cell.x < TalvaneCrypt::SIZE.x && cell.y < TalvaneCrypt::SIZE.y;
}

void add_floor(FloorCache& cache, const Rect2i& frame) {
    // Clipped first: a map rectangle may be far larger than the crypt.
    const int left = std::max(0, frame.position.x);
    const int top = std::max(0, frame.position.y);
    // Position plus size is summed in 64 bits because it may not fit an int. A room at x = 30 with
    // width 10 ends at min(34, 40) = 34, so its columns are 30 to 33. An empty or negative size
    // leaves the loops with nothing to do.
    const int right = static_cast<int>(std::min<int64_t>(TalvaneCrypt::SIZE.x, int64_t{frame.position.x} + frame.size.x));
    const int bottom = static_cast<int>(std::min<int64_t>(TalvaneCrypt::SIZE.y, int64_t{frame.position.y} + frame.size.y));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            cache.cells.insert({x, y});
            // Row by row: cell (5, 6) is at 6 * 34 + 5 = 209. is_floor must use the same formula.
            cache.grid[static_cast<std::size_t>(y * TalvaneCrypt::SIZE.x + x)] = true;
        }
    }
}

const FloorCache& floor_map() {
    static FloorCache cache;
    const CryptMap& map = TalvaneMaps::crypt();
    // The rectangles are compared by value on each call, so a changed map is noticed without
    // anyone having to clear the cache.
    if (cache.built && cache.rooms == map.rooms && cache.halls == map.halls) return cache;
    // Starting from an empty cache drops the old map's cells, since add_floor only ever adds. The
    // object is rebuilt in place, so a reference obtained earlier sees the new floor.
    cache = FloorCache{};
    cache.built = true;
    cache.rooms = map.rooms;
    cache.halls = map.halls;
    for (const Rect2i& room : map.rooms) add_floor(cache, room);
    for (const Rect2i& hall : map.halls) add_floor(cache, hall);
    return cache;
}

Vec2i cell_of(std::string_view name, Vec2i fallback) {
    const Vec2i* cell = TalvaneMaps::crypt().cells.find(name);
    return cell ? *cell : fallback;
}

std::vector<Vec2i> list_of(std::string_view name) {
    const std::vector<Vec2i>* cells = TalvaneMaps::crypt().lists.find(name);
    return cells ? *cells : std::vector<Vec2i>{};
}

bool listed(const std::vector<Vec2i>& cells, Vec2i cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// These cells are closed to blocks, and to a puller's step back, whether or not the portcullis or
// the door is open; a block can therefore never come to rest in a passage.
bool gateway(Vec2i cell) {
    return listed(TalvaneCrypt::GATE(), cell) || listed(TalvaneCrypt::DOOR(), cell);
}

// "Within" includes the reach itself; a point that is not finite is never near.
bool near(Vec2 point, Vec2i cell, double reach) {
    return point.distance_to(TalvaneCrypt::center(cell)) <= reach;
}

CryptResult refused(std::string message) {
    CryptResult result;
    result.message = std::move(message);
    return result;
}

CryptResult moved(std::string message) {
    CryptResult result;
    result.changed = true;
    result.message = std::move(message);
    return result;
}

// The portcullis rises once every plate holds a block, and never falls again.
bool raise_gate(CryptState& state) {
    // Returns true only for the call that raises the gate, which lets push and pull choose their
    // message from it. The flag is not cleared when a block later leaves its plate.
    if (state.gate || !TalvaneCrypt::plates_covered(state)) return false;
    state.gate = true;
    return true;
}

CryptResult learn(PrototypeProgress& progress, Vec2 point) {
    if (!near(point, TalvaneCrypt::KEEPER(), TalvaneCrypt::WIDE_RANGE)) return refused(KEEPER_FAR);
    bool missing = false;
    for (std::string_view imprint : TalvaneCrypt::IMPRINTS) {
        if (!TalvaneCrypt::has_imprint(progress, imprint)) missing = true;
    }
    if (!missing) return refused(KEEPER_DONE);
    for (std::string_view imprint : TalvaneCrypt::IMPRINTS) {
        // Checked again for each imprint, so a player who already has one receives only the other
        // and the list gets no duplicates.
        if (!TalvaneCrypt::has_imprint(progress, imprint)) progress.imprints.emplace_back(imprint);
    }
    CryptResult result;
    result.progress = true;
    result.message = LEARNED;
    return result;
}

CryptResult push(const PrototypeProgress& progress, CryptState& state, Vec2 point, const std::vector<Vec2>& people) {
    if (!TalvaneCrypt::has_imprint(progress, "traction")) return refused(NO_TRACTION);
    const int index = TalvaneCrypt::block_near(state, point);
    if (index < 0) return refused(NO_BLOCK);
    // A player exactly on the block's centre gives direction (0, 0). The target is then the
    // block's own cell, which counts as occupied, and the push is refused as stuck.
    const Vec2i target = TalvaneCrypt::block_cell(state, index) + TalvaneCrypt::push_direction(state, index, point);
    if (!TalvaneCrypt::free_for_block(state, target, people)) return refused(STUCK);
    state.blocks[static_cast<std::size_t>(index)] = target;
    // The block must already be in its new cell here, because raise_gate looks at the blocks to
    // see whether the plates are covered.
    std::string message = raise_gate(state) ? GATE_RISES : PUSHED;
    // Replaces the message only while another plate is still bare. On the last plate
    // plates_covered is true, and the message about the gate stays.
    if (listed(TalvaneCrypt::PLATES(), target) && !TalvaneCrypt::plates_covered(state)) message = PLATE_SINKS;
    return moved(std::move(message));
}

CryptResult pull(const PrototypeProgress& progress, CryptState& state, Vec2 point, const std::vector<Vec2>& people) {
    if (!TalvaneCrypt::has_imprint(progress, "traction")) return refused(NO_TRACTION);
    const int index = TalvaneCrypt::block_near(state, point);
    if (index < 0) return refused(NO_BLOCK);
    // The reverse of a push, so block and puller move the same way. With the block at (10, 10) and
    // the puller in the middle of (11, 10), the push would be (-1, 0), so toward is (1, 0): the
    // block goes to (11, 10) and the puller to (12, 10).
    const Vec2i toward = -TalvaneCrypt::push_direction(state, index, point);
    const Vec2i target = TalvaneCrypt::block_cell(state, index) + toward;
    const Vec2i back = TalvaneCrypt::cell_at(point) + toward;
    std::vector<Vec2> others;
    // The block usually moves into the puller's own cell, so his point must not count as an
    // obstacle. He is recognised by distance, as the list carries no identities.
    for (Vec2 other : people) {
        if (!(other.distance_to(point) <= TalvaneCrypt::SELF_RADIUS)) others.push_back(other);
    }
    // A block behind the puller would leave him standing inside its body.
    if (!TalvaneCrypt::is_floor(back) || gateway(back) || listed(state.blocks, back)) return refused(NO_ROOM);
    if (!TalvaneCrypt::free_for_block(state, target, others)) return refused(STUCK);
    state.blocks[static_cast<std::size_t>(index)] = target;
    CryptResult result = moved(raise_gate(state) ? GATE_RISES : PULLED);
    // The player is not moved here; the caller gets the centre of the free cell behind him and has
    // to place him there, or he would stand in the block.
    result.step_back = TalvaneCrypt::center(back);
    return result;
}

CryptResult reset(CryptState& state, Vec2 point) {
    if (!near(point, TalvaneCrypt::KEEPER(), TalvaneCrypt::WIDE_RANGE)) return refused(KEEPER_FAR);
    if (state.gate) return refused(GATE_ALREADY_UP);
    // Only the blocks go back. The revelation's deadline, the lever and the guardian's flag keep
    // their values.
    state.blocks = TalvaneCrypt::BLOCKS();
    return moved(BLOCKS_RESET);
}

CryptResult reveal(const PrototypeProgress& progress, CryptState& state, Vec2 point, double unix) {
    if (!TalvaneCrypt::has_imprint(progress, "revelation")) return refused(NO_REVELATION);
    if (!near(point, TalvaneCrypt::RUNES(), TalvaneCrypt::WIDE_RANGE)) return refused(RUNES_FAR);
    // Stores a moment, not a duration, so repeating the action restarts the full time. Revealed at
    // 1000, the lever shows while unix is below 1090 and is hidden at 1090 exactly, unless it has
    // been pulled.
    state.revealed = unix + TalvaneCrypt::REVEAL_TIME;
    return moved(REVEALED);
}

CryptResult lever(CryptState& state, Vec2 point, double unix) {
    if (!near(point, TalvaneCrypt::LEVER(), TalvaneCrypt::RANGE)) return refused(LEVER_FAR);
    // revealed is also true once the lever is down, so a late visitor passes this check and gets
    // the "already down" answer below.
    if (!TalvaneCrypt::revealed(state, unix)) return refused(LEVER_HIDDEN);
    if (state.lever) return refused(LEVER_ALREADY_DOWN);
    state.lever = true;
    return moved(LEVER_PULLED);
}

CryptResult chest(PrototypeProgress& progress, const CryptState& state, Vec2 point, bool guardian_alive) {
    if (!near(point, TalvaneCrypt::CHEST(), TalvaneCrypt::RANGE)) return refused(CHEST_FAR);
    // Either sign is enough: the guardian is not alive now, or his defeat is recorded in the
    // state. A guardian who is alive again therefore does not close the chest while boss_down
    // stays set.
    if (guardian_alive && !state.boss_down) return refused(CHEST_GUARDED);
    const int64_t now = TalvaneGarden::now();
    const int64_t period = TalvaneCommission::period(now);
    if (progress.crypt_claimed == period) return refused(fmt::sprintf(CHEST_TAKEN, TalvaneCommission::minutes_left(now)));
    // The bag is tested before anything is granted. A refusal here leaves the coins, the
    // experience and the claimed period as they were, so the player can make room and try again in
    // the same period.
    if (!progress.transaction_error(ItemCounts{}, TalvaneCrypt::REWARD_ITEMS()).empty()) return refused(BAG_FULL);
    if (!progress.transact(ItemCounts{}, TalvaneCrypt::REWARD_ITEMS())) return refused(BAG_FULL);
    // Coins beyond the cap are lost, but the chest still opens.
    progress.coins = std::min(TalvaneShop::MAX_COINS, progress.coins + TalvaneCrypt::REWARD_COINS);
    // Stored per player and compared for equality above, so one player's claim does not empty the
    // chest for the others.
    progress.crypt_claimed = period;
    TalvaneJobs::add(progress, TalvaneCrypt::REWARD_JOB, TalvaneCrypt::REWARD_XP);
    CryptResult result;
    result.progress = true;
    result.message = fmt::sprintf(CHEST_OPENED, TalvaneCrypt::REWARD_COINS);
    return result;
}

// The soul ritual happens at the village stele, not in the crypt; it only
// shares the crypt's request path.
CryptResult soul(PrototypeProgress& progress, Vec2 point) {
    const RuleResult ritual = TalvaneSoul::ritual(progress, point);
    CryptResult result;
    // The ritual's "changed" concerns the player's record, so it is passed on as progress, and the
    // crypt's shared state is not reported as changed.
    result.progress = ritual.changed;
    result.message = ritual.message;
    return result;
}

}  // namespace

Value CryptResult::to_value() const {
    Value out{{"changed", changed}, {"progress", progress}, {"message", message}};
    // The key is left out altogether when there is no step back, so readers must test for its
    // presence.
    if (step_back) out["step_back"] = Value::array({step_back->x, step_back->y});
    return out;
}

// These accessors look the place up on every call, so they follow the map in use. The lists come
// back as copies; a caller that loops should fetch them once.
Vec2 TalvaneCrypt::ENTRANCE() { return TalvaneMaps::point("EntreeCrypte", ENTRANCE_FALLBACK); }
Vec2i TalvaneCrypt::ARRIVAL() { return cell_of("Arrivee", ARRIVAL_FALLBACK); }
Vec2i TalvaneCrypt::EXIT() { return cell_of("Sortie", EXIT_FALLBACK); }
Vec2i TalvaneCrypt::KEEPER() { return cell_of("Veilleur", KEEPER_FALLBACK); }
Vec2i TalvaneCrypt::RUNES() { return cell_of("MurRunique", RUNES_FALLBACK); }
Vec2i TalvaneCrypt::LEVER() { return cell_of("Levier", LEVER_FALLBACK); }
Vec2i TalvaneCrypt::BOSS() { return cell_of("Gardien", BOSS_FALLBACK); }
Vec2i TalvaneCrypt::CHEST() { return cell_of("Coffre", CHEST_FALLBACK); }
std::vector<Vec2i> TalvaneCrypt::BLOCKS() { return list_of("Blocs"); }
std::vector<Vec2i> TalvaneCrypt::PLATES() { return list_of("Dalles"); }
std::vector<Vec2i> TalvaneCrypt::GATE() { return list_of("Grille"); }
std::vector<Vec2i> TalvaneCrypt::DOOR() { return list_of("Porte"); }
std::vector<Rect2i> TalvaneCrypt::ROOMS() { return TalvaneMaps::crypt().rooms; }
std::vector<Rect2i> TalvaneCrypt::HALLS() { return TalvaneMaps::crypt().halls; }

const ItemCounts& TalvaneCrypt::REWARD_ITEMS() {
    static const ItemCounts items{{"rune_stone", 2}, {"golden_resin", 1}};
    return items;
}

Rect2 TalvaneCrypt::rect() {
    // 34 * 16 = 544 px wide and 22 * 16 = 352 px high, from (4096, 2048) to (4640, 2400).
    return Rect2(ORIGIN, Vec2(SIZE.x * TILE, SIZE.y * TILE));
}

bool TalvaneCrypt::contains(Vec2 point) {
    return rect().has_point(point);
}

Vec2 TalvaneCrypt::center(Vec2i cell) {
    // The half tile leads to the middle: cell (5, 6) gives (4096 + 80 + 8, 2048 + 96 + 8) = (4184,
    // 2152).
    return ORIGIN + cell.to_vec2() * TILE + Vec2(TILE / 2.0, TILE / 2.0);
}

Vec2i TalvaneCrypt::cell_at(Vec2 point) {
    if (!point.is_finite()) return {-1, -1};
    // Far points only need to land outside the crypt, without overflowing.
    constexpr double LIMIT = 1'000'000.0;
    // Rounding down matters left of and above the origin: one pixel to the left is -1 / 16, which
    // floors to -1, while a plain cast would give 0 and place the point inside the crypt.
    const Vec2 cell = ((point - ORIGIN) / TILE).floor();
    // Clamped before the cast, since converting a double that does not fit an int is undefined
    // behaviour.
    return {static_cast<int>(std::clamp(cell.x, -LIMIT, LIMIT)), static_cast<int>(std::clamp(cell.y, -LIMIT, LIMIT))};
}

const std::set<Vec2i>& TalvaneCrypt::floor_cells() {
    return floor_map().cells;
}

bool TalvaneCrypt::is_floor(Vec2i cell) {
    // in_area has to come first, as it keeps the grid index within bounds.
    return in_area(cell) && floor_map().grid[static_cast<std::size_t>(cell.y * SIZE.x + cell.x)];
}

bool TalvaneCrypt::walkable(Vec2 point) {
    return contains(point) && is_floor(cell_at(point));
}

std::vector<Rect2> TalvaneCrypt::rock_rects() {
    std::vector<Rect2> rects;
    for (int y = 0; y < SIZE.y; ++y) {
        int start = -1;
        // x runs one past the last column, where rock is false, so that a run reaching the right
        // edge is closed too. A row with floor only at cells 3 and 4 gives two rectangles, 3 cells
        // (48 px) and 29 cells (464 px) wide.
        for (int x = 0; x <= SIZE.x; ++x) {
            const bool rock = x < SIZE.x && !is_floor({x, y});
            if (rock && start < 0) start = x;
            if (!rock && start >= 0) {
                rects.push_back(Rect2(ORIGIN + Vec2(start * TILE, y * TILE), Vec2((x - start) * TILE, TILE)));
                start = -1;
            }
        }
    }
    return rects;
}

CryptState TalvaneCrypt::fresh() {
    CryptState state;
    state.blocks = BLOCKS();
    return state;
}

bool TalvaneCrypt::valid_state(const Value& value) {
    if (!value.is_object()) return false;
    const Value* blocks = json_field(value, "blocks");
    // The number of blocks must match the map in use, so a state stored under a map with more or
    // fewer blocks is rejected.
    if (blocks == nullptr || !blocks->is_array() || blocks->size() != BLOCKS().size()) return false;
    for (const Value& entry : *blocks) {
        if (!entry.is_array() || entry.size() != 2) return false;
        const std::optional<int64_t> x = num::whole(entry[0], 0, SIZE.x - 1);
        const std::optional<int64_t> y = num::whole(entry[1], 0, SIZE.y - 1);
        if (!x || !y || !is_floor({static_cast<int>(*x), static_cast<int>(*y)})) return false;
    }
    for (const char* flag : {"gate", "lever", "boss_down"}) {
        if (!json_bool(value, flag)) return false;
    }
    // A deadline of NaN or infinity would show the lever for ever.
    const Value* revealed = json_field(value, "revealed");
    return revealed != nullptr && num::finite(*revealed).has_value();
}

Vec2i TalvaneCrypt::block_cell(const CryptState& state, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= state.blocks.size()) return {-1, -1};
    return state.blocks[static_cast<std::size_t>(index)];
}

bool TalvaneCrypt::plates_covered(const CryptState& state) {
    const std::vector<Vec2i> plates = PLATES();
    // all_of is true for an empty list, so on a map without plates the first successful push or
    // pull raises the gate.
    return std::all_of(plates.begin(), plates.end(), [&state](Vec2i plate) { return listed(state.blocks, plate); });
}

bool TalvaneCrypt::revealed(const CryptState& state, double unix) {
    return state.revealed > unix || state.lever;
}

bool TalvaneCrypt::dirty(const CryptState& state) {
    // No flag is kept; the state is compared with one made now from the map.
    return state != fresh();
}

bool TalvaneCrypt::has_imprint(const PrototypeProgress& progress, std::string_view imprint) {
    return std::find(progress.imprints.begin(), progress.imprints.end(), imprint) != progress.imprints.end();
}

int TalvaneCrypt::block_near(const CryptState& state, Vec2 point) {
    int best = -1;
    // Starting from RANGE lets one strict comparison handle both the reach and the choice of the
    // nearest block. A distance that is not a number fails it, so such a point finds no block.
    double best_distance = RANGE;
    for (std::size_t i = 0; i < state.blocks.size(); ++i) {
        const double distance = point.distance_to(center(state.blocks[i]));
        if (distance < best_distance) {
            best = static_cast<int>(i);
            best_distance = distance;
        }
    }
    return best;
}

Vec2i TalvaneCrypt::push_direction(const CryptState& state, int index, Vec2 point) {
    const Vec2 offset = center(block_cell(state, index)) - point;
    const auto sign = [](double value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); };
    // A tie goes to the horizontal axis: an offset of (8, 8) gives (1, 0), while (-5, 12) gives
    // (0, 1). Blocks never move diagonally.
    if (std::fabs(offset.x) >= std::fabs(offset.y)) return {sign(offset.x), 0};
    return {0, sign(offset.y)};
}

bool TalvaneCrypt::free_for_block(const CryptState& state, Vec2i cell, const std::vector<Vec2>& people) {
    if (!is_floor(cell) || gateway(cell) || listed(state.blocks, cell)) return false;
    const Vec2 middle = center(cell);
    // The clearance is wider than half a tile (8 px): someone 10 px from the centre, 2 px beyond
    // the cell's edge, still blocks it. At exactly 11 px the cell is free.
    return std::none_of(people.begin(), people.end(),
                        [middle](Vec2 person) { return person.distance_to(middle) < BODY_CLEARANCE; });
}

CryptResult TalvaneCrypt::act(PrototypeProgress& progress, CryptState& state, std::string_view operation, Vec2 point,
                              const std::vector<Vec2>& people, double unix, bool guardian_alive) {
    // The handlers' parameters show what each may change: "learn" and "soul" get no state, "chest"
    // gets it read-only, "push", "pull" and "reveal" read the record without altering it, and
    // "reset" and "lever" do not receive it. Keep that split when adding an operation, because
    // CryptResult reports the two sides separately.
    if (operation == "learn") return learn(progress, point);
    if (operation == "push") return push(progress, state, point, people);
    if (operation == "pull") return pull(progress, state, point, people);
    if (operation == "reset") return reset(state, point);
    if (operation == "reveal") return reveal(progress, state, point, unix);
    if (operation == "lever") return lever(state, point, unix);
    if (operation == "chest") return chest(progress, state, point, guardian_alive);
    if (operation == "soul") return soul(progress, point);
    return refused(UNKNOWN);
}
