// How long the whole report-to-document export takes (design, report, both drawings as
// metafiles in memory and the .docx written to disk), for every benchmark beam.
#include "export/uWordBeam.h"
#include "pipeline/uDesignRun.h"

#include "bench/BenchBeams.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void BM_WordExport(benchmark::State& state) {
    const brenvik::bench::TBenchBeam bench =
        brenvik::bench::BenchBeam(static_cast<int>(state.range(0)));
    if (!bench.Ok) {
        state.SkipWithError("beam refused");
        return;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("brenvik_bench_word_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "report.docx").string();
    for (auto _ : state) {
        brenvik::SaveBeamDocx(brenvik::DesignBeam(bench.Beam.Input), file);
    }
    state.counters["docx_bytes"] = static_cast<double>(fs::file_size(file));
    double emf = 0;
    for (const auto& p : brenvik::BeamFigurePictures(brenvik::DesignBeam(bench.Beam.Input))) {
        emf += static_cast<double>(p.Data.size());
    }
    state.counters["emf_bytes"] = emf;
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_WordExport)->Apply(brenvik::bench::EveryBeam)->Unit(benchmark::kMillisecond);

} // namespace
