/*
 * Builds the crypt's nodes once, then keeps them in step with the puzzle state. build spreads
 * bodies and sprites over two parents, which own them, and keeps references to the parts that
 * change later. apply moves the block bodies, opens or closes the gateways, records the flags in
 * _lit and queues a redraw; _draw takes the changing parts from _lit. Collision and drawn bars are
 * separate, and apply is what keeps them agreeing.
 */
#include "world/talvane_crypt_view.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/printf.h>

#include "engine/canvas/texture_cache.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/sprite_2d.h"
#include "engine/vfs/cache_registry.h"
#include "world/talvane_crypt.h"
#include "world/talvane_crypt_hatch.h"
#include "world/talvane_crypt_lever.h"

namespace {

constexpr int TILE = TalvaneCrypt::TILE;
constexpr uint32_t SOLID_LAYER = 1;

constexpr Color PLATE_EDGE = Color::from_rgba8(28, 26, 34);
constexpr Color PLATE_IDLE = Color::from_rgba8(112, 112, 120);
constexpr Color PLATE_IDLE_INNER = Color::from_rgba8(86, 86, 94);
constexpr Color PLATE_LIT = Color::from_rgba8(126, 196, 238);
constexpr Color PLATE_LIT_INNER = Color::from_rgba8(214, 244, 255);
constexpr double PLATE_INSET = 1.0;
constexpr double PLATE_INNER_INSET = 4.0;
constexpr Color EXIT_GLOW = Color::from_rgba8(255, 242, 168, 140);
constexpr Color EXIT_RING = Color::from_rgba8(245, 213, 106);
constexpr double EXIT_RADIUS = 7.0;
constexpr Color BARS_SHADE = Color::from_rgba8(12, 12, 18, 128);
constexpr Color BAR = Color::from_rgba8(138, 143, 153);
constexpr Color BARS_EDGE = Color::from_rgba8(42, 42, 48);
constexpr double BAR_SPACING = 4.0;

TextureCache& pictures() {
    static TextureCache cache;
    // The static's initialiser runs on the first call only, so the cache is registered once,
    // before it is handed out; the flag itself is never read.
    [[maybe_unused]] static const bool registered = CacheRegistry::add("crypt view", &TalvaneCryptView::clear_textures);
    return cache;
}

Rect2 cell_rect(Vec2i cell) {
    return Rect2(TalvaneCrypt::ORIGIN + cell.to_vec2() * TILE, Vec2(TILE, TILE));
}

// The smallest rectangle holding every cell; nothing for no cells.
std::optional<Rect2> bounds(const std::vector<Vec2i>& cells) {
    if (cells.empty()) return std::nullopt;
    Rect2 box = cell_rect(cells.front());
    // Two cells side by side, each 16 by 16, merge into one 32 by 16 box. Cells with a gap between
    // them would have the gap covered too.
    for (Vec2i cell : cells) box = box.merge(cell_rect(cell));
    return box;
}

std::unique_ptr<StaticBody2D> solid(std::string name) {
    auto body = std::make_unique<StaticBody2D>(std::move(name));
    body->set_collision_layer(SOLID_LAYER);
    // The body is there to be bumped into: others find it on its layer, while an empty mask has it
    // look for nothing itself.
    body->set_collision_mask(0);
    return body;
}

// A picture standing with its bottom centre on the node's origin, or nothing
// drawn while the picture is missing.
std::unique_ptr<Sprite2D> standing(std::string name, const char* path, Vec2 foot, double scale) {
    auto sprite = std::make_unique<Sprite2D>(std::move(name));
    sprite->set_texture_nearest(true);
    sprite->set_position(foot);
    sprite->set_scale({scale, scale});
    if (TextureRef texture = pictures().load(path)) {
        // The height is read before the reference is moved away below. A centred picture 32 px
        // tall is shifted up by 16, which puts its bottom edge on the origin.
        sprite->set_offset({0, -texture->height / 2.0});
        sprite->set_texture(std::move(texture));
    }
    return sprite;
}

StaticBody2D* gateway(Node& world, const char* name, const std::optional<Rect2>& box) {
    // An empty box means a gateway without cells; null here leaves the view's reference unset, and
    // set_closed then skips it.
    if (!box) return nullptr;
    auto body = solid(name);
    body->set_position(box->center());
    body->add_collision_shape(Shape2D::rectangle(box->size));
    return world.add_child(std::move(body));
}

// Solid and shown while closed; an opening body keeps blocking until the end
// of the current physics step, so nothing already moving in it slips through.
void set_closed(StaticBody2D* body, bool closed) {
    if (body == nullptr) return;
    body->set_visible(closed);
    for (CollisionShape2D* shape : body->collision_shapes()) shape->set_disabled_deferred(!closed);
}

}  // namespace

TalvaneCryptView::TalvaneCryptView() : Node2D("Crypte") {
    set_z_index(Z);
    set_texture_nearest(true);
}

TalvaneCryptView* TalvaneCryptView::build(Node& world, Node& actors) {
    TalvaneCryptView* view = world.add_child(std::make_unique<TalvaneCryptView>());
    view->_plates = TalvaneCrypt::PLATES();
    view->_lit.plates.assign(view->_plates.size(), false);

    auto rock = solid("RocheCrypte");
    for (const Rect2& rect : TalvaneCrypt::rock_rects()) rock->add_collision_shape(Shape2D::rectangle(rect.size), rect.center());
    world.add_child(std::move(rock));

    const TextureRef block_picture = pictures().load(BLOCK_IMAGE);
    const std::vector<Vec2i> starts = TalvaneCrypt::BLOCKS();
    for (std::size_t i = 0; i < starts.size(); ++i) {
        auto body = solid(fmt::sprintf("Bloc_%d", i));
        body->set_position(TalvaneCrypt::center(starts[i]) + BLOCK_DROP);
        body->add_collision_shape(Shape2D::rectangle(BLOCK_BOX));
        // The picture is scaled to the cell's width, its bottom 6 px below the body's origin.
        const double scale = block_picture && block_picture->width > 0 ? double(TILE) / block_picture->width : 1.0;
        // The body's origin is 2 px below the cell's centre, so 6 more put the picture's foot 8 px
        // below it, on the cell's lower edge.
        body->add_child(standing("Image", BLOCK_IMAGE, {0, 6}, scale));
        // `actors` owns the body and the view keeps only a reference. The push order gives each
        // block its index, which apply matches with state.blocks.
        view->_blocks.push_back(actors.add_child(std::move(body))->ref_as<StaticBody2D>());
    }

    view->_gate_rect = bounds(TalvaneCrypt::GATE());
    view->_door_rect = bounds(TalvaneCrypt::DOOR());
    if (StaticBody2D* gate = gateway(world, "Grille", view->_gate_rect)) view->_gate = gate->ref_as<StaticBody2D>();
    if (StaticBody2D* door = gateway(world, "PorteGardien", view->_door_rect)) view->_door = door->ref_as<StaticBody2D>();

    const Vec2 foot{0, DECOR_FOOT};
    actors.add_child(standing("MurRunique", RUNES_IMAGE, TalvaneCrypt::center(TalvaneCrypt::RUNES()) + foot, RUNES_SCALE));
    for (Vec2i cell : STATUES) actors.add_child(standing("Statue", STATUE_IMAGE, TalvaneCrypt::center(cell) + foot, 1.0));

    auto chest = std::make_unique<Sprite2D>("Coffre");
    chest->set_texture_nearest(true);
    chest->set_position(TalvaneCrypt::center(TalvaneCrypt::CHEST()) - Vec2(0, CHEST_RISE));
    chest->set_texture(pictures().load(CHEST_CLOSED));
    view->_chest = actors.add_child(std::move(chest))->ref_as<Sprite2D>();

    auto hatch = std::make_unique<TalvaneCryptHatch>();
    hatch->set_position(TalvaneCrypt::ENTRANCE());
    hatch->set_z_index(Z);
    world.add_child(std::move(hatch));

    auto lever = std::make_unique<TalvaneCryptLever>();
    lever->set_position(TalvaneCrypt::center(TalvaneCrypt::LEVER()));
    view->_lever = actors.add_child(std::move(lever))->ref_as<TalvaneCryptLever>();
    return view;
}

void TalvaneCryptView::apply(const CryptState& state, double unix, bool claimed) {
    // Stops at the shorter list, so a state with fewer blocks leaves the remaining bodies where
    // they are.
    for (std::size_t i = 0; i < _blocks.size() && i < state.blocks.size(); ++i) {
        if (StaticBody2D* body = _blocks[i].get()) body->set_position(TalvaneCrypt::center(state.blocks[i]) + BLOCK_DROP);
    }
    _lit.plates.assign(_plates.size(), false);
    for (std::size_t i = 0; i < _plates.size(); ++i) {
        // Any block lights any plate; the test compares cells, not the positions of the bodies.
        _lit.plates[i] = std::find(state.blocks.begin(), state.blocks.end(), _plates[i]) != state.blocks.end();
    }
    set_closed(_gate.get(), !state.gate);
    // The guardian's door has no flag of its own: pulling the lever opens it, while the portcullis
    // follows state.gate.
    set_closed(_door.get(), !state.lever);
    if (Sprite2D* chest = _chest.get()) chest->set_texture(pictures().load(claimed ? CHEST_OPEN : CHEST_CLOSED));
    _lit.gate = state.gate;
    _lit.lever = state.lever;
    // Depends on the time passed in, so a change brought by time alone shows on screen only at the
    // next apply.
    _lit.revealed = TalvaneCrypt::revealed(state, unix);
    queue_redraw();
    if (TalvaneCryptLever* lever = _lever.get()) lever->show_state(_lit.revealed, _lit.lever);
}

int TalvaneCryptView::tile_for(Vec2i cell) {
    const auto floor = [cell](int dx, int dy) { return TalvaneCrypt::is_floor(cell + Vec2i(dx, dy)); };
    // A solid cell with floor just below it shows a wall face; any other solid cell is plain rock.
    // Past this line the cell is floor.
    if (!floor(0, 0)) return floor(0, 1) ? WALL : ROCK;
    const bool up = floor(0, -1);
    const bool down = floor(0, 1);
    const bool left = floor(-1, 0);
    const bool right = floor(1, 0);
    // Corners come before edges because a corner cell would also pass an edge test: with no floor
    // above or to the left, `!up` alone would pick TOP. In a corridor one cell wide the first
    // match wins, so a cell closed only on its left and right becomes LEFT.
    if (!up && !left) return TOP_L;
    if (!up && !right) return TOP_R;
    if (!down && !left) return BOTTOM_L;
    if (!down && !right) return BOTTOM_R;
    if (!up) return TOP;
    if (!down) return BOTTOM;
    if (!left) return LEFT;
    if (!right) return RIGHT;
    return FLOOR;
}

void TalvaneCryptView::clear_textures() {
    pictures().clear();
}

std::vector<StaticBody2D*> TalvaneCryptView::blocks() const {
    std::vector<StaticBody2D*> bodies;
    // Pushes whatever each reference gives, null included, so index i still means block i for the
    // caller.
    for (const NodeRef<StaticBody2D>& block : _blocks) bodies.push_back(block.get());
    return bodies;
}

void TalvaneCryptView::_draw(Canvas& canvas) {
    // Loaded through the cache at each draw, so cleared pictures are fetched anew; without the
    // strip, the plates, the exit and the bars are still painted.
    if (const TextureRef tiles = pictures().load(TILES)) {
        for (int y = 0; y < TalvaneCrypt::SIZE.y; ++y) {
            for (int x = 0; x < TalvaneCrypt::SIZE.x; ++x) {
                const int tile = tile_for({x, y});
                canvas.draw_texture_rect_region(tiles, cell_rect({x, y}), Rect2(tile * TILE, 0, TILE, TILE));
            }
        }
    }
    for (std::size_t i = 0; i < _plates.size(); ++i) {
        const bool pressed = i < _lit.plates.size() && _lit.plates[i];
        const Rect2 plate = cell_rect(_plates[i]).grow(-PLATE_INSET);
        canvas.draw_rect(plate, pressed ? PLATE_LIT : PLATE_IDLE);
        canvas.draw_rect_outline(plate, PLATE_EDGE, 1.0);
        canvas.draw_rect(plate.grow(-PLATE_INNER_INSET), pressed ? PLATE_LIT_INNER : PLATE_IDLE_INNER);
    }
    const Vec2 exit = TalvaneCrypt::center(TalvaneCrypt::EXIT());
    canvas.draw_circle(exit, EXIT_RADIUS, EXIT_GLOW);
    canvas.draw_ring(exit, EXIT_RADIUS, EXIT_RING, 1.0);
    if (!_lit.gate && _gate_rect) draw_bars(canvas, *_gate_rect);
    if (!_lit.lever && _door_rect) draw_bars(canvas, *_door_rect);
}

void TalvaneCryptView::draw_bars(Canvas& canvas, const Rect2& rect) const {
    canvas.draw_rect(rect, BARS_SHADE);
    // Bars follow the longer side and run across the shorter one.
    const bool wide = rect.size.x >= rect.size.y;
    const double longer = wide ? rect.size.x : rect.size.y;
    // The extra bar closes the far end: 32 px at a spacing of 4 gives 9 bars, at 0, 4 and so on up
    // to 32.
    const int count = static_cast<int>(std::floor(longer / BAR_SPACING)) + 1;
    for (int i = 0; i < count; ++i) {
        const double along = BAR_SPACING * i;
        if (wide) {
            const double x = rect.position.x + along;
            canvas.draw_line({x, rect.position.y}, {x, rect.end().y}, BAR, 1.0);
        } else {
            const double y = rect.position.y + along;
            canvas.draw_line({rect.position.x, y}, {rect.end().x, y}, BAR, 1.0);
        }
    }
    canvas.draw_rect_outline(rect, BARS_EDGE, 1.0);
}
