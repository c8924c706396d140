// How long the whole report-to-document export takes (report, both drawings, both metafiles
// and the .docx written to disk), for the default beam and the largest beam the design accepts.
#include "calc/uBVCalc.h"
#include "calc/uBVInput.h"
#include "export/uWordBeam.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void BM_WordExport(benchmark::State& state) {
    brenvik::TBrenvik beam;
    if (state.range(0) != 0) {
        beam.Input.Ln = 100000;
        beam.Input.H = 50000;
        beam.Input.T = 10000;
        beam.Input.B = 5000;
    }
    if (!brenvik::InputDomainError(beam.Input).empty() || !beam.Calculate()) {
        state.SkipWithError("beam refused");
        return;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("brenvik_bench_word_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "report.docx").string();
    for (auto _ : state) {
        brenvik::ExportBeamToWord(beam, file, dir);
    }
    state.counters["docx_bytes"] = static_cast<double>(fs::file_size(file));
    state.counters["emf_bytes"] = static_cast<double>(fs::file_size(dir / "bv_shema.emf") +
                                                      fs::file_size(dir / "bv_nacrt.emf"));
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_WordExport)->Arg(0)->Arg(1)->ArgNames({"largest"})->Unit(benchmark::kMillisecond);

} // namespace
