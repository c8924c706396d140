// The window's start to its first painted frame, and one calculate command with all regeneration.
#include "app/uMain.h"
#include "export/uBeamFile.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

// Answers nothing: the benchmarks never open a dialog.
class TSilentDialogs : public brenvik::TUserDialogs {
  public:
    void ShowError(QWidget*, const QString&) override {}
    std::optional<QString> AskSaveFile(QWidget*, const QString&, const QString&,
                                       const QString&) override {
        return std::nullopt;
    }
    bool OpenDocument(const QString&) override { return false; }
    std::optional<QString> AskOpenFile(QWidget*, const QString&) override { return std::nullopt; }
    brenvik::TSaveChanges AskSaveChanges(QWidget*, const QString&) override {
        return brenvik::TSaveChanges::Discard;
    }
    void ShowSavedDocument(QWidget*, const QString&, const QString&) override {}
    bool AskPrint(QWidget*, QPrinter&) override { return false; }
    void ShowAbout(QWidget*, const QString&, const QString&) override {}
};

// The window's own work before its first frame (the report follows that frame; the whole process
// on a display is BM_WaitWindowStart's).
void BM_StartToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        brenvik::TMainForm form(std::make_unique<TSilentDialogs>());
        form.show();
        // Rendering the whole window paints every visible control once.
        benchmark::DoNotOptimize(form.grab());
    }
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond);

// A project of 1000 beams opened in the window, then every beam designed ("Proračunaj sve").
void BM_OpenAndCalculateProjectOf1000Beams(benchmark::State& state) {
    brenvik::TProjectFile project;
    for (int k = 0; k < 1000; ++k) {
        brenvik::TBVUlaz in;
        in.Mark = "N-" + std::to_string(k + 1);
        in.H = 1500 + 10 * (k % 250);
        in.Ln = 10 * std::round(in.H * (1.0 + 0.0018 * k) / 10);
        in.Gk = 10 + k % 110;
        project.Beams.push_back(in);
    }
    const std::string file =
        "/tmp/brenvik_bench_project_" + std::to_string(::getpid()) + ".brenvik";
    brenvik::SaveProjectFile(file, project);
    double open = 0;
    for (auto _ : state) {
        brenvik::TMainForm form(std::make_unique<TSilentDialogs>());
        const auto start = std::chrono::steady_clock::now();
        form.OpenFile(QString::fromStdString(file));
        open += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(form.CalculateAll());
    }
    state.counters["open_ms"] =
        open / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)) *
        1e3;
    std::remove(file.c_str());
}
BENCHMARK(BM_OpenAndCalculateProjectOf1000Beams)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CalculateClick(benchmark::State& state) {
    brenvik::TMainForm form(std::make_unique<TSilentDialogs>());
    for (auto _ : state) {
        form.CalculateClick();
    }
}
BENCHMARK(BM_CalculateClick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
