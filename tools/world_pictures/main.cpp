// world_pictures island --slot N [--scale K] out.png
// world_pictures island --seed S [--personal] [--scale K] out.png
//
// Writes the ground of an island as the game draws it, over a flat sea so
// that the shore is easy to see. A slot gives that slot's island (a player
// slot with its packaged map when there is one, a wild slot with its starting
// seed); a seed gives the wild shape of that seed, or the shape of a player
// island with --personal.
//
// world_pictures minimap [--scale K] out.png
//
// Writes the hub's picture as the map view shows it: a quarter of the hub's
// size, sea under the ground tiles and the relief.

#include <charconv>
#include <memory>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/core/color.h"
#include "engine/vfs/game_data.h"
#include "world/talvane_hub.h"
#include "world/talvane_island.h"
#include "world/talvane_island_gen.h"

namespace {

constexpr const char* USAGE =
    "usage: world_pictures island (--slot N | --seed S [--personal]) [--scale K] out.png\n"
    "       world_pictures minimap [--scale K] out.png\n";

std::optional<int64_t> parse_integer(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct IslandRequest {
    std::optional<int64_t> slot;
    std::optional<int64_t> seed;
    bool personal = false;
    int scale = 1;
    std::string out;
};

// Empty text when the arguments after "island" (or "minimap", which takes
// no place) make a request.
std::string read_request(const std::vector<std::string_view>& args, IslandRequest& request, bool island) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool has_value = i + 1 < args.size();
        if (arg == "--personal") {
            request.personal = true;
        } else if ((arg == "--slot" || arg == "--seed" || arg == "--scale") && has_value) {
            const std::optional<int64_t> value = parse_integer(args[++i]);
            if (!value) return "not a whole number: " + std::string(args[i]);
            if (arg == "--slot") request.slot = value;
            if (arg == "--seed") request.seed = value;
            if (arg == "--scale") {
                if (*value < 1 || *value > 8) return "the scale goes from 1 to 8";
                request.scale = static_cast<int>(*value);
            }
        } else if (request.out.empty() && !arg.starts_with("--")) {
            request.out = std::string(arg);
        } else {
            return "unexpected argument: " + std::string(arg);
        }
    }
    if (request.out.empty()) return "no output file";
    if (!island) {
        return request.slot || request.seed || request.personal ? "the minimap takes --scale only" : "";
    }
    if (request.slot.has_value() == request.seed.has_value()) return "give either --slot or --seed";
    if (request.slot && (*request.slot < 0 || *request.slot >= TalvaneIsland::TOTAL)) {
        return "slots go from 0 to 19";
    }
    return "";
}

int save_enlarged(const Image& picture, int scale, const std::string& out) {
    // Nearest-neighbour enlargement keeps the pixel art crisp.
    std::optional<Image> big = Image::create(picture.width() * scale, picture.height() * scale);
    if (!big) return 1;
    for (int y = 0; y < big->height(); ++y) {
        for (int x = 0; x < big->width(); ++x) {
            big->set_pixel_rgba8(x, y, picture.get_pixel_rgba8(x / scale, y / scale));
        }
    }
    const std::string error = big->save_png_file(out);
    if (!error.empty()) {
        std::fprintf(stderr, "world_pictures: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}

int write_island(const IslandRequest& request) {
    const IslandGrid grid = request.slot ? TalvaneIsland::grid(static_cast<int>(*request.slot))
                                         : TalvaneIslandGen::classes(*request.seed, request.personal);
    const std::optional<Image> ground = TalvaneIslandGen::image(grid);
    if (!ground) {
        std::fprintf(stderr, "world_pictures: the island tile atlas cannot be read\n");
        return 1;
    }
    std::optional<Image> picture = Image::create(ground->width(), ground->height(), Color::hex("2f87c8"));
    if (!picture) return 1;
    picture->blend_rect(*ground, {0, 0, ground->width(), ground->height()}, {0, 0});
    return save_enlarged(*picture, request.scale, request.out);
}

int write_minimap(const IslandRequest& request) {
    const std::shared_ptr<const Image> picture = TalvaneHub::minimap();
    if (!picture) {
        std::fprintf(stderr, "world_pictures: the hub terrain atlas cannot be read\n");
        return 1;
    }
    return save_enlarged(*picture, request.scale, request.out);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty() || (args[0] != "island" && args[0] != "minimap")) {
        std::fputs(USAGE, stderr);
        return 1;
    }
    const bool island = args[0] == "island";
    IslandRequest request;
    const std::string problem = read_request({args.begin() + 1, args.end()}, request, island);
    if (!problem.empty()) {
        std::fprintf(stderr, "world_pictures: %s\n%s", problem.c_str(), USAGE);
        return 1;
    }
    const std::string mounted = GameData::mount_base();
    if (!mounted.empty()) {
        std::fprintf(stderr, "world_pictures: %s\n", mounted.c_str());
        return 1;
    }
    return island ? write_island(request) : write_minimap(request);
}
