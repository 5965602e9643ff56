// Writing a save the way the game does: a temporary file, flushed, renamed
// over the old one and the folder flushed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/files.h"

namespace {

void BM_WriteAtomicSave(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "talvane_bench_save";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "sauvegarde.json").string();
    std::string bytes;
    while (bytes.size() < 20 * 1024) bytes += R"({"objet":"planche_chene","quantite":3,"qualite":2},)";
    for (auto _ : state) {
        if (files::write_atomic(path, bytes) != 0) state.SkipWithError("the save could not be written");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteAtomicSave)->Unit(benchmark::kMicrosecond);

}  // namespace
