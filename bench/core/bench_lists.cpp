// Reading what users hand the program: a beam file of the largest size with 120 000 keys, and
// the file names of a 20 000-row list without marks against one with a mark a row.
#include "base/uFileName.h"
#include "export/uBeamFile.h"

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

} // namespace
