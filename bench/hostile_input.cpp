#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "allocation_count.h"
#include "engine/canvas/image.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/vfs/game_data.h"
#include "professions/prototype_progress.h"
#include "professions/save_limits.h"
#include "world/tiled_json.h"
#include "world/tiled_map.h"

// Hostile files of each kind the game reads from outside, each of which must
// be refused quickly and cheaply. Besides the time, every benchmark reports
// "peak_bytes": the most memory allocated at once while refusing, above what
// was held before (the hostile text itself is made beforehand).

namespace {

// Runs `refuse` once per iteration and records the largest extra memory any
// iteration held at once.
template <typename Refuse>
void measure(benchmark::State& state, Refuse refuse) {
    std::size_t most = 0;
    for (auto _ : state) {
        const std::size_t before = allocation_count::start_peak();
        benchmark::DoNotOptimize(refuse());
        most = std::max(most, allocation_count::peak.load() - before);
    }
    state.counters["peak_bytes"] = static_cast<double>(most);
}

std::string temp_folder(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("talvane_bench_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::create_directories(path);
    return path.string();
}

// Writes `head`, then `filler` repeated to make `bytes` in all, then `tail`, a
// block at a time, so that the file costs the benchmark no memory of its size.
void write_long_file(const std::string& path, const std::string& head, std::string_view filler,
                     std::size_t bytes, const std::string& tail) {
    std::ofstream out(path, std::ios::binary);
    out << head;
    std::string block;
    while (block.size() < (std::size_t{1} << 20)) block += filler;
    std::size_t written = head.size() + tail.size();
    while (written + block.size() <= bytes) {
        out << block;
        written += block.size();
    }
    out << block.substr(0, bytes - written) << tail;
}

uint32_t crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

std::string chunk(std::string_view type, std::string_view data) {
    const std::string body = std::string(type) + std::string(data);
    return be32(static_cast<uint32_t>(data.size())) + body + be32(crc32(body));
}

// The start of a file that fills the save reader's bounds with values: a
// list of small numbers 64 MiB long, and the same as an object of keys.
std::string numbers(std::size_t bytes) {
    std::string text = "{\"version\": 28, \"items\": [";
    while (text.size() < bytes) text += "0,";
    text.back() = ']';
    return text + "}";
}

std::string keys(std::size_t count) {
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    return text + "}";
}

}  // namespace

// A 64 MiB save file on disk: refused from its size before it is read.
static void BM_SaveFileOf64MiB(benchmark::State& state) {
    const std::string folder = temp_folder("save");
    const std::string path = folder + "/" + std::string(PrototypeProgress::SAVE_FILE);
    write_long_file(path, "{\"version\": 28, \"items\": [", "0,", std::size_t{64} << 20, "0]}");
    measure(state, [&path] {
        const SaveFileReading reading = PrototypeProgress::read_save_file(path);
        return reading.kind == SaveFileReading::Kind::refused;
    });
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveFileOf64MiB)->Unit(benchmark::kMillisecond);

// The same 64 MiB text handed to the save's JSON bounds: the single pass
// stops at the bound on values, long before the end.
static void BM_SaveTextOf64MiB(benchmark::State& state) {
    const std::string text = numbers(std::size_t{64} << 20);
    measure(state, [&text] { return !parse_json(text, save_limits::JSON).has_value(); });
}
BENCHMARK(BM_SaveTextOf64MiB)->Unit(benchmark::kMillisecond);

// One object of 200,000 keys, with the default bounds and the save's.
static void BM_ObjectOf200000Keys(benchmark::State& state) {
    const std::string text = keys(200'000);
    measure(state, [&text] { return !parse_json(text).has_value() && !parse_json(text, save_limits::JSON); });
}
BENCHMARK(BM_ObjectOf200000Keys)->Unit(benchmark::kMillisecond);

// The same object read whole with its bounds raised: the pass stays linear
// in the keys where the ordered map's own insertion made it quadratic.
static void BM_ObjectOf200000KeysReadWhole(benchmark::State& state) {
    const std::string text = keys(200'000);
    const JsonLimits raised{.depth = 4, .members = 1 << 20, .values = 1 << 20};
    measure(state, [&text, &raised] { return parse_json(text, raised).has_value(); });
}
BENCHMARK(BM_ObjectOf200000KeysReadWhole)->Unit(benchmark::kMillisecond);

// A 1 MB PNG whose header asks for 16384 x 16384 pixels (1 GiB decoded).
static void BM_PngHeaderOf16384Square(benchmark::State& state) {
    std::string header = be32(16384) + be32(16384) + std::string{8, 6, 0, 0, 0};
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
                            chunk("IDAT", std::string(1'000'000, '\0')) + chunk("IEND", "");
    measure(state, [&png] { return !Image::load_png(png).has_value(); });
}
BENCHMARK(BM_PngHeaderOf16384Square)->Unit(benchmark::kMillisecond);

// One map naming a tileset 62 times: a 15 MiB tileset, refused from its size,
// and one just under the tileset cap, read once and refused when the map's
// tileset total passes its bound.
static void BM_MapNamingATileset62Times(benchmark::State& state) {
    const std::string folder = temp_folder("maps");
    const std::string maps = folder + "/scenes/maps";
    files::make_dirs(maps);
    const std::size_t size = state.range(0) == 0 ? std::size_t{15} << 20 : tiled::MAX_TILESET_BYTES - 64;
    const std::string tileset =
        R"({"name": "t", "image": "t.png", "tilewidth": 16, "tileheight": 16, "columns": 2, "tilecount": 2)";
    write_long_file(maps + "/t.tsj", tileset, " ", size, "}");
    std::string sets;
    for (int i = 0; i < 62; ++i) {
        sets += (i ? "," : "") + std::string(R"({"firstgid": )") + std::to_string(1 + 2 * i) +
                R"(, "source": "t.tsj"})";
    }
    files::write_atomic(maps + "/m.tmj",
                        R"({"orientation": "orthogonal", "infinite": false, "width": 1, "height": 1,
        "tilewidth": 16, "tileheight": 16, "tilesets": [)" +
                            sets + R"(], "layers": []})");
    GameData::init();
    GameData::mount_package(folder);
    measure(state, [] {
        std::string error;
        return !TiledMap::read("scenes/maps/m.tmj", &error).has_value();
    });
    GameData::unmount(folder);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MapNamingATileset62Times)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
