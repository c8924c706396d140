// The formatted report for every benchmark beam: laid out and painted as the report tab shows
// it (figures included), and written as PDF pages.
#include "bench/BenchBeams.h"
#include "pipeline/uDesignRun.h"
#include "qtcanvas/uQtReport.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

brenvik::TDesignRun InputsOf(int which) {
    return brenvik::DesignBeam(brenvik::bench::BenchInput(which));
}

// The report tab 900 pixels wide: built, laid out and painted whole.
void BM_ScreenReport(benchmark::State& state) {
    const brenvik::TDesignRun in = InputsOf(static_cast<int>(state.range(0)));
    double height = 0;
    for (auto _ : state) {
        const std::unique_ptr<QTextDocument> doc =
            brenvik::ScreenReport(in.Report, {&in.System, &in.Plan}, {2026, 3, 5});
        doc->setTextWidth(900);
        const QSizeF size = doc->documentLayout()->documentSize();
        QImage image(900, static_cast<int>(size.height()) + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        doc->drawContents(&painter);
        height = size.height();
    }
    state.counters["height_px"] = height;
}
BENCHMARK(BM_ScreenReport)->Apply(brenvik::bench::EveryBeam)->Unit(benchmark::kMillisecond);

// The A4 pages laid out and written as PDF bytes, figures as vectors.
void BM_ReportPdf(benchmark::State& state) {
    const brenvik::TDesignRun in = InputsOf(static_cast<int>(state.range(0)));
    const std::string title = brenvik::ReportTitle(in.Beam);
    std::size_t bytes = 0;
    int pages = 0;
    for (auto _ : state) {
        const brenvik::TReportPages layout(in.Report, {&in.System, &in.Plan}, title, {2026, 3, 5});
        bytes = brenvik::ReportPdfBytes(layout, title).size();
        pages = layout.PageCount();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportPdf)->Apply(brenvik::bench::EveryBeam)->Unit(benchmark::kMillisecond);

} // namespace
