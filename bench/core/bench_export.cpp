// How long the DXF and IFC writers take for every benchmark beam, each against a raw write of
// the same bytes (plain write, flush and sync: the file output's own cost) timed in the same
// loop, so that the disk's moods weigh on both alike. The benchmark's time is the writer's;
// counters give the ratio to the raw write, the raw write and the building of the text alone.
#include "beamdraw/uBVDraw.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "export/uDxf.h"
#include "export/uIfc.h"
#include "pipeline/uBeamModel.h"

#include "bench/BenchBeams.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsOf(const std::function<void()>& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void RawWrite(const std::string& Path, const std::string& Bytes) {
    std::FILE* f = std::fopen(Path.c_str(), "wb");
    if (f == nullptr) {
        return;
    }
    std::fwrite(Bytes.data(), 1, Bytes.size(), f);
    std::fflush(f);
    ::fsync(::fileno(f));
    std::fclose(f);
}

// Each iteration builds the text alone, runs the writer, and writes Bytes raw.
void Measure(benchmark::State& state, const std::string& Name, const std::string& Bytes,
             const std::function<void()>& Build,
             const std::function<void(const std::string&)>& Save) {
    const fs::path dir =
        fs::temp_directory_path() / ("brenvik_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / Name).string();
    const std::string rawPath = (dir / ("raw_" + Name)).string();
    double build = 0;
    double save = 0;
    double raw = 0;
    for (auto _ : state) {
        build += SecondsOf(Build);
        const double s = SecondsOf([&] { Save(path); });
        save += s;
        raw += SecondsOf([&] { RawWrite(rawPath, Bytes); });
        state.SetIterationTime(s);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(Bytes.size());
    state.counters["ratio_to_raw"] = save / raw;
    state.counters["raw_ms"] = raw / n * 1e3;
    state.counters["build_ms"] = build / n * 1e3;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void BM_SaveDxf(benchmark::State& state) {
    const brenvik::bench::TBenchBeam b =
        brenvik::bench::BenchBeam(static_cast<int>(state.range(0)));
    if (!b.Ok) {
        state.SkipWithError("design refused");
        return;
    }
    brenvik::TDrawing plan;
    brenvik::DrawReinforcementPlan(b.Beam, plan);
    const std::string bytes = brenvik::BuildDxf(plan);
    Measure(
        state, "plan.dxf", bytes, [&] { benchmark::DoNotOptimize(brenvik::BuildDxf(plan)); },
        [&](const std::string& path) { brenvik::SaveDxf(plan, path); });
    state.counters["primitives"] = plan.Count();
}
BENCHMARK(BM_SaveDxf)
    ->Apply(brenvik::bench::EveryBeam)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The model is built once, as the pipeline builds it; each schema's writer is timed from it.
void SaveIfcOf(benchmark::State& state, brenvik::TIfcSchema Schema) {
    const brenvik::bench::TBenchBeam b =
        brenvik::bench::BenchBeam(static_cast<int>(state.range(0)));
    if (!b.Ok) {
        state.SkipWithError("design refused");
        return;
    }
    const brenvik::TIfcTime now = brenvik::IfcLocalNow();
    const brenvik::TBeamModel model = brenvik::BuildBeamModel(b.Beam, now);
    const std::string bytes = brenvik::BuildIfc(model, "model.ifc", now, Schema);
    Measure(
        state, "model.ifc", bytes,
        [&] { benchmark::DoNotOptimize(brenvik::BuildIfc(model, "model.ifc", now, Schema)); },
        [&](const std::string& path) { brenvik::SaveIfc(model, path, Schema); });
    state.counters["bars"] = static_cast<double>(model.Bars.size());
}

void BM_SaveIfc(benchmark::State& state) {
    SaveIfcOf(state, brenvik::TIfcSchema::Ifc2x3);
}
BENCHMARK(BM_SaveIfc)
    ->Apply(brenvik::bench::EveryBeam)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SaveIfc4(benchmark::State& state) {
    SaveIfcOf(state, brenvik::TIfcSchema::Ifc4);
}
BENCHMARK(BM_SaveIfc4)
    ->Apply(brenvik::bench::EveryBeam)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Building the neutral model from the designed beam: the bends of every bar.
void BM_BeamModel(benchmark::State& state) {
    const brenvik::bench::TBenchBeam b =
        brenvik::bench::BenchBeam(static_cast<int>(state.range(0)));
    if (!b.Ok) {
        state.SkipWithError("design refused");
        return;
    }
    const brenvik::TLocalTime now = brenvik::LocalTimeNow();
    for (auto _ : state) {
        benchmark::DoNotOptimize(brenvik::BuildBeamModel(b.Beam, now));
    }
}
BENCHMARK(BM_BeamModel)->Apply(brenvik::bench::EveryBeam)->Unit(benchmark::kMillisecond);

} // namespace
