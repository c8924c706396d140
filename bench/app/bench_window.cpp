// The window's start to its first painted frame, and one calculate command with all regeneration.
#include "app/uMain.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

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
