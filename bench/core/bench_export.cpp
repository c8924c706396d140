// How long the DXF and IFC writers take for the default beam and for the largest beam the
// design accepts, compared with writing the same bytes raw (the file output's own cost,
// including the flush to disk), with the file sizes.
#include "beamdraw/uBVDraw.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "export/uDxf.h"
#include "export/uIfc.h"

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

brenvik::TBrenvik Beam(bool largest) {
    brenvik::bench::TBenchBeam b = brenvik::bench::BenchBeam(largest);
    if (!b.Ok) {
        b.Beam.Bars.clear(); // a refused design has nothing to write; the benchmark says so
    }
    return std::move(b.Beam);
}

// Seconds to write Bytes to Path with a plain write, flush and sync, averaged over Runs.
double RawWriteSeconds(const std::string& Path, const std::string& Bytes, int Runs) {
    const auto start = Clock::now();
    for (int i = 0; i < Runs; ++i) {
        std::FILE* f = std::fopen(Path.c_str(), "wb");
        std::fwrite(Bytes.data(), 1, Bytes.size(), f);
        std::fflush(f);
        ::fsync(::fileno(f));
        std::fclose(f);
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / Runs;
}

// Runs Save in the timed loop and reports the file size and the time relative to a raw write.
void Measure(benchmark::State& state, const std::string& path, const std::function<void()>& save) {
    double spent = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        save();
        spent += std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string bytes;
    char buf[65536];
    std::size_t n = 0;
    while (f != nullptr && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        bytes.append(buf, n);
    }
    if (f != nullptr) {
        std::fclose(f);
    }
    const double raw = RawWriteSeconds(path + ".raw", bytes, 20);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["ratio_to_raw"] = spent / static_cast<double>(state.iterations()) / raw;
    fs::remove(path);
    fs::remove(path + ".raw");
}

void BM_SaveDxf(benchmark::State& state) {
    const brenvik::TBrenvik beam = Beam(state.range(0) != 0);
    if (beam.Bars.empty()) {
        state.SkipWithError("design refused");
        return;
    }
    brenvik::TDrawing plan;
    brenvik::DrawReinforcementPlan(beam, plan);
    const std::string path = (fs::temp_directory_path() / "brenvik_bench.dxf").string();
    Measure(state, path, [&] { brenvik::SaveDxf(plan, path); });
    state.counters["primitives"] = plan.Count();
}
BENCHMARK(BM_SaveDxf)->ArgName("largest")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveIfc(benchmark::State& state) {
    const brenvik::TBrenvik beam = Beam(state.range(0) != 0);
    if (beam.Bars.empty()) {
        state.SkipWithError("design refused");
        return;
    }
    const std::string path = (fs::temp_directory_path() / "brenvik_bench.ifc").string();
    Measure(state, path, [&] { brenvik::SaveIfc(beam, path); });
    state.counters["bars"] = static_cast<double>(beam.Bars.size());
}
BENCHMARK(BM_SaveIfc)->ArgName("largest")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
