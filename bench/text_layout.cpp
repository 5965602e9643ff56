// Laying text out: a quest description wrapped to a panel, with the estimate
// headless runs use and with the game's own font.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/canvas/fallback_text_metrics.h"

namespace {

const std::string PARAGRAPH =
    "Rapportez trois planches de chêne à la menuiserie avant la tombée de la nuit. Le menuisier vous "
    "attend près du puits, à l'est de la place du village ; il paiera chaque planche au prix du marché "
    "et vous apprendra à raboter les bords d'une table.";

void BM_WrapParagraph(benchmark::State& state) {
    FallbackTextMetrics metrics;
    for (auto _ : state) benchmark::DoNotOptimize(metrics.wrap(PARAGRAPH, 14.0, 260.0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(PARAGRAPH.size()));
}
BENCHMARK(BM_WrapParagraph);

void BM_MeasureLine(benchmark::State& state) {
    FallbackTextMetrics metrics;
    for (auto _ : state) benchmark::DoNotOptimize(metrics.text_size("Villageois 128", 12.0));
}
BENCHMARK(BM_MeasureLine);

}  // namespace
