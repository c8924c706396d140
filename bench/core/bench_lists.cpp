// Reading what users hand the program: a beam file of the largest size with 120 000 keys, and
// the file names of a 20 000-row list without marks against one with a mark a row.
#include "base/uFileName.h"
#include "export/uBeamFile.h"
#include "pipeline/uDesignRun.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A file of nearly 1 MB: 120 000 keys of three characters, none of them a field's.
std::string ManyKeysFile() {
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::size_t n = letters.size();
    std::string text = "{\"format\":\"brenvik-beam\",\"version\":1,\"Input\":{\"Ln\":6000";
    for (std::size_t k = 0; k < 120000; ++k) {
        text += std::string(",\"") + letters[k / (n * n)] + letters[k / n % n] + letters[k % n] +
                "\":1";
    }
    return text + "}}";
}

void BM_OpenBeamFileOf120000Keys(benchmark::State& state) {
    const std::string text = ManyKeysFile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(brenvik::ParseBeamFile(text, "k.brenvik"));
    }
    state.counters["KiB"] = static_cast<double>(text.size()) / 1024;
}
BENCHMARK(BM_OpenBeamFileOf120000Keys)->Unit(benchmark::kMillisecond);

// The stems of a batch's rows: 0 every row without a mark (the same one), 1 a mark a row. Once
// the first took time quadratic in the rows; the two should now be alike.
void BM_BatchFileNames20000Rows(benchmark::State& state) {
    const bool unique = state.range(0) == 1;
    std::vector<std::string> marks;
    for (int k = 0; k < 20000; ++k) {
        marks.push_back(unique ? "Z" + std::to_string(k) : "BV-1");
    }
    for (auto _ : state) {
        brenvik::TUniqueStems stems(13);
        for (const std::string& mark : marks) {
            benchmark::DoNotOptimize(stems.Take(mark));
        }
    }
}
BENCHMARK(BM_BatchFileNames20000Rows)
    ->ArgName("unique")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// A project of 1000 beams, every beam of its own size and load.
brenvik::TProjectFile ThousandBeams() {
    brenvik::TProjectFile p;
    p.Project.Project = "Kampus";
    for (int k = 0; k < 1000; ++k) {
        brenvik::TBVUlaz in;
        in.Mark = "N-" + std::to_string(k + 1);
        in.H = 1500 + 10 * (k % 250);
        in.Ln = in.H * (1.0 + 0.0018 * (k % 1000));
        in.Gk = 10 + k % 110;
        p.Beams.push_back(in);
    }
    return p;
}

// Opening a project of 1000 beams (1,5 MB): the read alone, which is to take well under a
// second.
void BM_OpenProjectOf1000Beams(benchmark::State& state) {
    const std::string text = brenvik::ProjectFileText(ThousandBeams());
    for (auto _ : state) {
        benchmark::DoNotOptimize(brenvik::ParseProjectFile(text, "kampus.brenvik"));
    }
    state.counters["KiB"] = static_cast<double>(text.size()) / 1024;
}
BENCHMARK(BM_OpenProjectOf1000Beams)->Unit(benchmark::kMillisecond);

// Designing every beam of it with every view, as "Proračunaj sve" does.
void BM_DesignProjectOf1000Beams(benchmark::State& state) {
    const brenvik::TProjectFile project = ThousandBeams();
    for (auto _ : state) {
        int designed = 0;
        for (const brenvik::TBVUlaz& in : project.Beams) {
            designed += brenvik::DesignBeam(in, project.Project).Ok ? 1 : 0;
        }
        benchmark::DoNotOptimize(designed);
    }
}
BENCHMARK(BM_DesignProjectOf1000Beams)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
