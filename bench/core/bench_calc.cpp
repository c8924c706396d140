// How long one design with its detailing takes, for the default beam and a very long one.
#include "bench/BenchBeams.h"
#include "calc/uBVCalc.h"
#include "calc/uSchedule.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CalculateDefault(benchmark::State& state) {
    brenvik::TBrenvik beam;
    for (auto _ : state) {
        benchmark::DoNotOptimize(beam.Calculate());
    }
}
BENCHMARK(BM_CalculateDefault);

void BM_CalculateLargest(benchmark::State& state) {
    brenvik::TBrenvik beam;
    beam.Input = brenvik::bench::BenchInput(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(beam.Calculate());
    }
    state.counters["bars"] = static_cast<double>(beam.Bars.size());
}
BENCHMARK(BM_CalculateLargest);

void BM_ScheduleLines(benchmark::State& state) {
    brenvik::TBrenvik beam;
    beam.Calculate();
    for (auto _ : state) {
        benchmark::DoNotOptimize(brenvik::ScheduleLines(beam));
    }
}
BENCHMARK(BM_ScheduleLines);

} // namespace
