// How long building the static system and the reinforcement plan takes, for the default beam
// and for the largest beam the design accepts.
#include "beamdraw/uBVDraw.h"
#include "bench/BenchBeams.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"

#include <benchmark/benchmark.h>

namespace {

brenvik::TBrenvik Designed(bool largest) {
    return brenvik::bench::BenchBeam(largest).Beam;
}

void BM_DrawBoth(benchmark::State& state) {
    const brenvik::TBrenvik beam = Designed(state.range(0) != 0);
    brenvik::TDrawing system;
    brenvik::TDrawing plan;
    for (auto _ : state) {
        brenvik::DrawStaticSystem(beam, system);
        brenvik::DrawReinforcementPlan(beam, plan);
        benchmark::DoNotOptimize(plan.Count());
    }
    state.counters["primitives"] = static_cast<double>(system.Count() + plan.Count());
}
BENCHMARK(BM_DrawBoth)->Arg(0)->Arg(1)->ArgNames({"largest"});

void BM_DrawPlan(benchmark::State& state) {
    const brenvik::TBrenvik beam = Designed(state.range(0) != 0);
    brenvik::TDrawing plan;
    for (auto _ : state) {
        brenvik::DrawReinforcementPlan(beam, plan);
        benchmark::DoNotOptimize(plan.Count());
    }
}
BENCHMARK(BM_DrawPlan)->Arg(0)->Arg(1)->ArgNames({"largest"});

} // namespace
