// How long building the static system and the reinforcement plan takes, for every benchmark
// beam.
#include "beamdraw/uBVDraw.h"
#include "bench/BenchBeams.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"

#include <benchmark/benchmark.h>

namespace {

brenvik::TBrenvik Designed(int which) {
    return brenvik::bench::BenchBeam(which).Beam;
}

void BM_DrawBoth(benchmark::State& state) {
    const brenvik::TBrenvik beam = Designed(static_cast<int>(state.range(0)));
    brenvik::TDrawing system;
    brenvik::TDrawing plan;
    for (auto _ : state) {
        brenvik::DrawStaticSystem(beam, system);
        brenvik::DrawReinforcementPlan(beam, plan);
        benchmark::DoNotOptimize(plan.Count());
    }
    state.counters["primitives"] = static_cast<double>(system.Count() + plan.Count());
}
BENCHMARK(BM_DrawBoth)->Apply(brenvik::bench::EveryBeam);

void BM_DrawPlan(benchmark::State& state) {
    const brenvik::TBrenvik beam = Designed(static_cast<int>(state.range(0)));
    brenvik::TDrawing plan;
    for (auto _ : state) {
        brenvik::DrawReinforcementPlan(beam, plan);
        benchmark::DoNotOptimize(plan.Count());
    }
}
BENCHMARK(BM_DrawPlan)->Apply(brenvik::bench::EveryBeam);

} // namespace
