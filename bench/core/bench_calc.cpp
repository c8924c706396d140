// How long one design with its detailing takes, for every benchmark beam.
#include "bench/BenchBeams.h"
#include "calc/uBVCalc.h"
#include "report/uSchedule.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Calculate(benchmark::State& state) {
    brenvik::TBrenvik beam;
    beam.Input = brenvik::bench::BenchInput(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(beam.Calculate());
    }
    state.counters["bars"] = static_cast<double>(beam.Detailing.Bars.size());
}
BENCHMARK(BM_Calculate)->Apply(brenvik::bench::EveryBeam);

void BM_ScheduleLines(benchmark::State& state) {
    brenvik::TBrenvik beam;
    beam.Calculate();
    for (auto _ : state) {
        benchmark::DoNotOptimize(brenvik::ScheduleLines(beam));
    }
}
BENCHMARK(BM_ScheduleLines);

} // namespace
