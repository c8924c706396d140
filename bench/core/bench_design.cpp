// The whole design of a beam as a calculation shows it (report, both drawings, the plan's figure
// and the listing) against the engine alone, in the same run, with the page faults each costs:
// what is built around the engine should stay within a few times the engine itself. The 3-D
// model, made when an IFC file or the JSON bars first ask for it, is timed beside them.
#include "bench/BenchBeams.h"
#include "calc/uBVCalc.h"
#include "pipeline/uDesignRun.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

namespace {

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double Seconds(std::chrono::steady_clock::duration D) {
    return std::chrono::duration<double>(D).count();
}

// Timed is the whole design; the engine's time, their ratio against its limit of 3, the
// model's time and the page faults of each come as counters.
void BM_DesignAgainstEngine(benchmark::State& state) {
    const brenvik::TBVUlaz input = brenvik::bench::BenchInput(static_cast<int>(state.range(0)));
    double engine = 0;
    double design = 0;
    double model = 0;
    long engineFaults = 0;
    long designFaults = 0;
    for (auto _ : state) {
        const long f0 = MinorFaults();
        const auto t0 = std::chrono::steady_clock::now();
        {
            brenvik::TBrenvik beam;
            beam.Input = input;
            benchmark::DoNotOptimize(beam.Calculate());
        }
        const auto t1 = std::chrono::steady_clock::now();
        const long f1 = MinorFaults();
        {
            const brenvik::TDesignRun run = brenvik::DesignBeam(input, {}, brenvik::dvShown);
            benchmark::DoNotOptimize(run.Plan.Count());
        }
        const auto t2 = std::chrono::steady_clock::now();
        const long f2 = MinorFaults();
        // The model on a design of its own, untimed up to the model.
        brenvik::TDesignRun run = brenvik::DesignBeam(input, {}, brenvik::dvShown);
        const auto m0 = std::chrono::steady_clock::now();
        brenvik::AddViews(run, brenvik::dvModel);
        benchmark::DoNotOptimize(run.Model.Bars.size());
        const auto m1 = std::chrono::steady_clock::now();
        engine += Seconds(t1 - t0);
        design += Seconds(t2 - t1);
        model += Seconds(m1 - m0);
        engineFaults += f1 - f0;
        designFaults += f2 - f1;
        state.SetIterationTime(Seconds(t2 - t1));
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engine / n * 1000;
    state.counters["model_ms"] = model / n * 1000;
    state.counters["ratio"] = engine > 0 ? design / engine : 0;
    state.counters["limit"] = 3;
    state.counters["faults"] = static_cast<double>(designFaults) / n;
    state.counters["engine_faults"] = static_cast<double>(engineFaults) / n;
}
BENCHMARK(BM_DesignAgainstEngine)
    ->Apply(brenvik::bench::EveryBeam)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
