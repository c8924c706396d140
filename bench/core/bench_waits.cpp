// Where a user waits, each against its limit measured in the same run (counter "ratio"): a
// batch with outputs against writing the same bytes raw and syncing once; `--pdf` against a
// process that loads Qt and lays out the same text without figures; the window's start to its
// first frame against an empty Qt window's, on a display of its own (Xvfb).
#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point Start) {
    return std::chrono::duration<double>(TClock::now() - Start).count();
}

std::vector<char*> Pointers(std::vector<std::string>& Strings) {
    std::vector<char*> p;
    for (std::string& s : Strings) {
        p.push_back(s.data());
    }
    p.push_back(nullptr);
    return p;
}

// A child process whose standard output is read line by line; its error output is discarded.
class TChild {
  public:
    TChild(std::vector<std::string> Args, std::vector<std::string> Env) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv = Pointers(Args);
        std::vector<char*> envp = Pointers(Env);
        if (::posix_spawn(&pid_, Args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) !=
            0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~TChild() {
        if (out_ >= 0) {
            ::close(out_);
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // The next line of its output, without the line end; nothing at its end.
    std::optional<std::string> Line() {
        for (;;) {
            if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            char chunk[256];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return std::nullopt;
            }
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Its exit status (0 for success), -1 when it failed or was killed.
    int Wait() {
        int status = 0;
        const pid_t pid = std::exchange(pid_, -1);
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
            return -1;
        }
        return WEXITSTATUS(status);
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

std::vector<std::string> Environment(const std::map<std::string, std::string>& Set) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (!Set.contains(entry.substr(0, entry.find('=')))) {
            env.push_back(entry);
        }
    }
    for (const auto& [name, value] : Set) {
        env.push_back(name + "=" + value);
    }
    return env;
}

// Runs a program to its end, its output discarded; its wall time in seconds, or nothing when
// it failed.
std::optional<double> TimeRun(const std::vector<std::string>& Args,
                              const std::map<std::string, std::string>& Env = {}) {
    const TClock::time_point start = TClock::now();
    TChild child(Args, Environment(Env));
    while (child.Started() && child.Line()) {
    }
    if (child.Wait() != 0) {
        return std::nullopt;
    }
    return SecondsSince(start);
}

fs::path BenchDir(const char* Name) {
    const fs::path dir =
        fs::temp_directory_path() / (std::string(Name) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The files of a folder, by name, with their bytes.
std::vector<std::pair<std::string, std::string>> FilesOf(const fs::path& Dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const fs::directory_entry& e : fs::directory_iterator(Dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files.emplace_back(e.path().filename().string(), std::move(bytes).str());
    }
    return files;
}

// The limit of a batch: every file written plainly into a fresh folder, then one sync of the
// file system; false when a write failed.
bool WriteRawAndSyncOnce(const fs::path& Dir,
                         const std::vector<std::pair<std::string, std::string>>& Files) {
    fs::create_directories(Dir);
    for (const auto& [name, bytes] : Files) {
        const int fd = ::open((Dir / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            return false;
        }
        const bool written =
            ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(fd);
        if (!written) {
            return false;
        }
    }
    const int dirFd = ::open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dirFd >= 0 && ::syncfs(dirFd) == 0;
    if (dirFd >= 0) {
        ::close(dirFd);
    }
    return synced;
}

// 1000 beams with their plan, model and plain-text report each, against writing the same
// bytes (every file of the batch, the summary included) raw and syncing once.
void BM_WaitBatch1000WithOutputs(benchmark::State& state) {
    const fs::path dir = BenchDir("brenvik_bench_wait_batch");
    {
        std::ofstream list(dir / "beams.csv", std::ios::binary);
        list << "mark,ln,h,gk,qk\r\n";
        for (int k = 0; k < 1000; ++k) {
            list << "Z" << k << "," << 3 + k % 5 << "," << 2 + k % 3 << "," << 20 + k % 90
                 << ",25\r\n";
        }
    }
    const fs::path out = dir / "out";
    const std::vector<std::string> args = {BRENVIK_CLI, "--batch",    (dir / "beams.csv").string(),
                                           "--out",     out.string(), "--dxf",
                                           "--ifc",     "--report"};
    if (!TimeRun(args)) {
        state.SkipWithError("brenvik-cli failed");
        return;
    }
    const auto files = FilesOf(out);
    std::size_t bytes = 0;
    for (const auto& f : files) {
        bytes += f.second.size();
    }
    double batch = 0;
    double raw = 0;
    for (auto _ : state) {
        fs::remove_all(out);
        const std::optional<double> b = TimeRun(args);
        fs::remove_all(out);
        const TClock::time_point start = TClock::now();
        if (!b || !WriteRawAndSyncOnce(out, files)) {
            state.SkipWithError("the batch or the raw write failed");
            break;
        }
        raw += SecondsSince(start);
        batch += *b;
        state.SetIterationTime(*b);
    }
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["raw_ms"] = raw / n * 1e3;
    state.counters["ratio"] = raw > 0 ? batch / raw : 0;
    state.counters["limit"] = 1.5;
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_WaitBatch1000WithOutputs)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

#ifdef BRENVIK_PROBE_PDF_TEXT
// The default beam's report as PDF pages, figures included, against the same text without
// figures in a process that loads Qt as well.
void BM_WaitReportPdf(benchmark::State& state) {
    const fs::path dir = BenchDir("brenvik_bench_wait_pdf");
    const std::string pdf = (dir / "r.pdf").string();
    const std::string text = (dir / "t.pdf").string();
    double cli = 0;
    double limit = 0;
    for (auto _ : state) {
        const std::optional<double> c = TimeRun({BRENVIK_CLI, "--pdf", pdf});
        const std::optional<double> l = TimeRun({BRENVIK_PROBE_PDF_TEXT, text});
        if (!c || !l) {
            state.SkipWithError("brenvik-cli or the probe failed");
            break;
        }
        cli += *c;
        limit += *l;
        state.SetIterationTime(*c);
    }
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    std::error_code ec;
    state.counters["KB"] = static_cast<double>(fs::file_size(pdf, ec)) / 1e3;
    state.counters["text_only_ms"] = limit / n * 1e3;
    state.counters["ratio"] = limit > 0 ? cli / limit : 0;
    state.counters["limit"] = 1.5;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_WaitReportPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// An X server of its own for the window's start, ended with the benchmark.
class TXvfb {
  public:
    TXvfb() {
        // The server writes the display it took to the descriptor it is given.
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
                                         "-screen",       "0",          "1920x1200x24",
                                         "-nolisten",     "tcp"};
        std::vector<char*> argv = Pointers(args);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (::posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~TXvfb() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    TXvfb(const TXvfb&) = delete;
    TXvfb& operator=(const TXvfb&) = delete;

    const std::string& Display() const { return display_; } // empty when it did not start

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// Seconds from the start of the probe to each line it says ("frame", "report").
std::optional<std::map<std::string, double>>
TimeWindow(const char* Which, const std::string& Display, const fs::path& Home) {
    const TClock::time_point start = TClock::now();
    TChild child({BRENVIK_PROBE_WINDOW, Which},
                 Environment({{"DISPLAY", Display},
                              {"QT_QPA_PLATFORM", "xcb"},
                              {"HOME", Home.string()},
                              {"XDG_CONFIG_HOME", (Home / ".config").string()}}));
    std::map<std::string, double> said;
    while (child.Started()) {
        const std::optional<std::string> line = child.Line();
        if (!line) {
            break;
        }
        said[*line] = SecondsSince(start);
    }
    if (child.Wait() != 0 || !said.contains("frame")) {
        return std::nullopt;
    }
    return said;
}

// From the start of the process to the window's first frame, against an empty Qt window of the
// same size; the report follows the first frame, and "report_ms" is when it is on screen.
void BM_WaitWindowStart(benchmark::State& state) {
    const TXvfb server;
    if (server.Display().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    // The window's settings are its defaults: a home of its own.
    const fs::path home = BenchDir("brenvik_bench_wait_window");
    double window = 0;
    double report = 0;
    double empty = 0;
    for (auto _ : state) {
        const auto e = TimeWindow("empty", server.Display(), home);
        const auto w = TimeWindow("brenvik", server.Display(), home);
        if (!e || !w || !w->contains("report")) {
            state.SkipWithError("a window did not show its frame");
            break;
        }
        empty += e->at("frame");
        window += w->at("frame");
        report += w->at("report");
        state.SetIterationTime(w->at("frame"));
    }
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["empty_ms"] = empty / n * 1e3;
    state.counters["report_ms"] = report / n * 1e3;
    state.counters["ratio"] = empty > 0 ? window / empty : 0;
    state.counters["limit"] = 1.3;
    std::error_code ec;
    fs::remove_all(home, ec);
}
BENCHMARK(BM_WaitWindowStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
#endif

} // namespace
