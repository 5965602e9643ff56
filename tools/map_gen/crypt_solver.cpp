/*
 * Checks a crypt layout by playing it in stages, after testing the names and counts that later
 * steps rely on. A flood fill tells what the player gets near with both gateways closed, a
 * breadth-first search moves the blocks until the plates are covered, and two more fills start
 * from the state that search ends in, first with the gate open, then with the door open too. The
 * first test that fails gives the returned message.
 */
#include "crypt_solver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_set>

namespace {

constexpr std::array<Vec2i, 4> SIDES{Vec2i{1, 0}, Vec2i{-1, 0}, Vec2i{0, 1}, Vec2i{0, -1}};
// Reaches of the crypt's objects, in px between cell centres.
constexpr double KEEPER_REACH = 34;
constexpr double RUNES_REACH = 34;
// Covers the target's cell and its eight neighbours: a diagonal step is about 22.6 px, two
// straight cells are 32.
constexpr double OBJECT_REACH = 26;
// Block positions are packed ten bits each into one key with the player's.
constexpr std::size_t MAX_BLOCKS = 5;
constexpr std::size_t MAX_STATES = 4'000'000;

bool contains(const std::vector<Vec2i>& cells, Vec2i cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

bool within(Vec2i from, Vec2i target, double reach) {
    const double dx = (from.x - target.x) * 16.0;
    const double dy = (from.y - target.y) * 16.0;
    return dx * dx + dy * dy <= reach * reach;
}

// Movement rules shared by the flood fills and the block search. It holds the layout by reference,
// so the layout must outlive it; the keeper's cell stops the player and the blocks alike.
class Walk {
public:
    Walk(const CryptLayout& layout, Vec2i keeper) : _layout(layout), _keeper(keeper) {}

    bool gateway(Vec2i cell) const { return contains(_layout.gate, cell) || contains(_layout.door, cell); }

    bool walkable(Vec2i cell, const std::vector<Vec2i>& blocks, bool gate_open, bool door_open) const {
        if (!_layout.is_floor(cell) || cell == _keeper || contains(blocks, cell)) return false;
        if (!gate_open && contains(_layout.gate, cell)) return false;
        return door_open || !contains(_layout.door, cell);
    }

    // Every cell the player can walk to from `start`.
    std::vector<Vec2i> reach(Vec2i start, const std::vector<Vec2i>& blocks, bool gate_open, bool door_open) const {
        // The start is taken without a walkable test. Cells enter seen when queued, so none is
        // queued twice and the fill ends.
        std::vector<Vec2i> seen{start};
        std::deque<Vec2i> open{start};
        while (!open.empty()) {
            const Vec2i cell = open.front();
            open.pop_front();
            for (const Vec2i side : SIDES) {
                const Vec2i next = cell + side;
                if (!walkable(next, blocks, gate_open, door_open) || contains(seen, next)) continue;
                seen.push_back(next);
                open.push_back(next);
            }
        }
        return seen;
    }

    // Takes no open or closed state: a gateway is refused either way, so a push cannot leave a
    // block in one.
    bool free_for_block(Vec2i cell, const std::vector<Vec2i>& blocks) const {
        return _layout.is_floor(cell) && !gateway(cell) && !contains(blocks, cell) && cell != _keeper;
    }

private:
    const CryptLayout& _layout;
    Vec2i _keeper;
};

bool near_any(const std::vector<Vec2i>& cells, Vec2i target, double reach) {
    return std::any_of(cells.begin(), cells.end(), [&](Vec2i cell) { return within(cell, target, reach); });
}

// Packs the player's cell, then the blocks in list order, ten bits each. The 34 x 22 grid has
// indices 0 to 747, below 1024, and a player with five blocks takes 60 of the 64 bits. Cell (5, 6)
// has index 6 * 34 + 5 = 209. Two blocks that trade places give another key.
uint64_t key(Vec2i player, const std::vector<Vec2i>& blocks) {
    auto index = [](Vec2i cell) { return static_cast<uint64_t>(cell.y * CryptLayout::SIZE.x + cell.x); };
    uint64_t out = index(player);
    for (const Vec2i block : blocks) out = out << 10 | index(block);
    return out;
}

// Spare blocks may lie anywhere; with no plates this is true at once.
bool covered(const CryptLayout& layout, const std::vector<Vec2i>& blocks) {
    return std::all_of(layout.plates.begin(), layout.plates.end(), [&](Vec2i plate) { return contains(blocks, plate); });
}

struct Solved {
    Vec2i player;
    std::vector<Vec2i> blocks;
};

// Breadth-first over (player cell, block cells) until every plate holds a block.
std::optional<Solved> solve_blocks(const CryptLayout& layout, const Walk& walk, Vec2i start) {
    std::unordered_set<uint64_t> seen{key(start, layout.blocks)};
    std::deque<Solved> open{{start, layout.blocks}};
    // Running out of states and reaching the limit both end in nullopt.
    while (!open.empty() && seen.size() < MAX_STATES) {
        const Solved state = open.front();
        open.pop_front();
        if (covered(layout, state.blocks)) return state;
        auto visit = [&](Vec2i player, std::vector<Vec2i> blocks) {
            // The key is taken before blocks is moved from, and recorded on queueing so that a
            // state reached by two routes is explored once.
            if (seen.insert(key(player, blocks)).second) open.push_back({player, std::move(blocks)});
        };
        for (const Vec2i side : SIDES) {
            const Vec2i next = state.player + side;
            if (walk.walkable(next, state.blocks, false, false)) visit(next, state.blocks);
            for (std::size_t b = 0; b < state.blocks.size(); ++b) {
                if (state.blocks[b] != next) continue;
                // Push it on, away from the player.
                if (walk.free_for_block(next + side, state.blocks)) {
                    std::vector<Vec2i> moved = state.blocks;
                    moved[b] = next + side;
                    visit(state.player, std::move(moved));
                }
                // Pull it onto the player's cell, the player stepping back.
                const Vec2i back = state.player - side;
                if (walk.walkable(back, state.blocks, false, false) && !walk.gateway(back)) {
                    std::vector<Vec2i> moved = state.blocks;
                    // For a player at (5, 5) and a block at (6, 5), the block goes to (5, 5) and
                    // the player to (4, 5).
                    moved[b] = state.player;
                    visit(back, std::move(moved));
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::string CryptSolver::problem(const CryptLayout& layout) {
    const char* names[] = {"Arrivee", "Sortie", "Veilleur", "MurRunique", "Levier", "Gardien", "Coffre"};
    for (const char* name : names) {
        // A name absent from the layout comes back as (-1, -1) and fails here too, so later
        // lookups give real cells.
        if (!layout.is_floor(layout.point(name))) return std::string("\"") + name + "\" is not on the floor";
    }
    // More blocks would overflow the 64-bit key.
    if (layout.blocks.size() > MAX_BLOCKS) return "more blocks than the solver follows";
    if (layout.blocks.size() < layout.plates.size()) return "fewer blocks than plates";
    if (layout.gate.empty() || layout.door.empty()) return "no portcullis or no guardian's door";

    const Vec2i keeper = layout.point("Veilleur");
    const Walk walk(layout, keeper);
    const Vec2i arrival = layout.point("Arrivee");
    const std::vector<Vec2i> start = walk.reach(arrival, layout.blocks, false, false);
    if (!near_any(start, keeper, KEEPER_REACH)) return "the keeper cannot be reached from the arrival";
    if (!near_any(start, layout.point("Sortie"), OBJECT_REACH)) return "the way out cannot be reached from the arrival";
    // These must lie behind the gate, or the block puzzle could be skipped.
    for (const char* name : {"MurRunique", "Levier", "Coffre"}) {
        if (near_any(start, layout.point(name), OBJECT_REACH)) {
            return std::string("\"") + name + "\" can be reached without raising the portcullis";
        }
    }

    const std::optional<Solved> solved = solve_blocks(layout, walk, arrival);
    if (!solved) return "no way of pushing and pulling the blocks covers every plate";
    // Blocks stay where the solution left them and bar the way like walls, so this judges the
    // first solution found, not every one.
    const std::vector<Vec2i> raised = walk.reach(solved->player, solved->blocks, true, false);
    if (!near_any(raised, layout.point("MurRunique"), RUNES_REACH)) return "the rune wall lies beyond the portcullis's reach";
    if (!near_any(raised, layout.point("Levier"), OBJECT_REACH)) return "the lever lies beyond the portcullis's reach";
    if (near_any(raised, layout.point("Coffre"), OBJECT_REACH)) return "the chest can be reached without the lever";
    const std::vector<Vec2i> open = walk.reach(solved->player, solved->blocks, true, true);
    if (!near_any(open, layout.point("Gardien"), OBJECT_REACH)) return "the guardian's room cannot be reached";
    if (!near_any(open, layout.point("Coffre"), OBJECT_REACH)) return "the chest cannot be reached";
    return "";
}
