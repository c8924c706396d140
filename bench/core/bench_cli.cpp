// brenvik-cli as a whole process: the default beam without pictures (wall time, which includes
// loading the program and its libraries), and the beam with the most bars with every output,
// pictures included. Each reports the process's peak memory (getrusage of the finished child).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the program with Args, its output discarded; the child's peak resident set in KiB, or
// -1 when it could not be run or failed.
long RunCli(const std::vector<std::string>& Args) {
    std::vector<char*> argv;
    std::string program = BRENVIK_CLI;
    argv.push_back(program.data());
    std::vector<std::string> args = Args;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

void BM_CliDefaultBeam(benchmark::State& state) {
    long peak = 0;
    for (auto _ : state) {
        peak = RunCli({});
        if (peak < 0) {
            state.SkipWithError("brenvik-cli failed");
            return;
        }
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
}
BENCHMARK(BM_CliDefaultBeam)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliEveryOutputMostBars(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("brenvik_bench_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto at = [&dir](const char* name) { return (dir / name).string(); };
    const std::vector<std::string> args = {"--ln",       "100",
                                           "--h",        "50",
                                           "--t",        "1000",
                                           "--b",        "500",
                                           "--cnom",     "1",
                                           "--dg",       "4",
                                           "--gamma-s",  "0.5",
                                           "--gamma-c",  "10",
                                           "--concrete", "C20/25",
                                           "--gk",       "13890",
                                           "--report",   "--schedule",
                                           "--json",     "--bars",
                                           "--dxf",      at("plan.dxf"),
                                           "--ifc",      at("model.ifc"),
                                           "--system",   at("system.png"),
                                           "--plan",     at("plan.png"),
                                           "--docx",     at("report.docx")};
    long peak = 0;
    for (auto _ : state) {
        peak = RunCli(args);
        if (peak < 0) {
            state.SkipWithError("brenvik-cli failed");
            break;
        }
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_CliEveryOutputMostBars)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A list of beams designed in one run, with the plan, the model and the beam file of each row:
// the time per beam (the process's start shared among them).
void BM_CliBatchPerBeam(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const fs::path dir =
        fs::temp_directory_path() / ("brenvik_bench_batch_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        std::ofstream list(dir / "beams.csv", std::ios::binary);
        list << "mark,ln,h,gk,qk\r\n";
        for (int k = 0; k < rows; ++k) {
            list << "Z" << k << "," << 3 + k % 5 << "," << 2 + k % 3 << "," << 20 + k % 90
                 << ",25\r\n";
        }
    }
    const std::vector<std::string> args = {
        "--batch", (dir / "beams.csv").string(), "--out", (dir / "out").string(), "--dxf", "--ifc",
        "--save"};
    long peak = 0;
    for (auto _ : state) {
        peak = RunCli(args);
        if (peak < 0) {
            state.SkipWithError("brenvik-cli failed");
            break;
        }
    }
    state.counters["per_beam"] = benchmark::Counter(static_cast<double>(rows),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_CliBatchPerBeam)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// A list of 20 000 rows with the beam file of each row: 0 without marks (every row named from
// the same default mark), 1 with a mark a row. Written to memory where the system has a
// memory file system, so that the disk's syncs do not hide the naming.
void BM_CliBatch20000Rows(benchmark::State& state) {
    const bool unique = state.range(0) == 1;
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / ("brenvik_bench_rows_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        std::ofstream list(dir / "beams.csv", std::ios::binary);
        list << (unique ? "mark,ln\r\n" : "ln\r\n");
        for (int k = 0; k < 20000; ++k) {
            list << (unique ? "Z" + std::to_string(k) + "," : "") << 3 + k % 5 << "\r\n";
        }
    }
    const std::vector<std::string> args = {"--batch", (dir / "beams.csv").string(), "--out",
                                           (dir / "out").string(), "--save"};
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir / "out");
        state.ResumeTiming();
        if (RunCli(args) < 0) {
            state.SkipWithError("brenvik-cli failed");
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_CliBatch20000Rows)
    ->ArgName("unique")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
