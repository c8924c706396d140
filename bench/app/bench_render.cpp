// Rendering the reinforcement plan at 1200 × 800 on the Qt canvas and on the EMF canvas, for
// every benchmark beam.
#include "beamdraw/uBVDraw.h"
#include "bench/BenchBeams.h"
#include "calc/uBVCalc.h"
#include "drawing/uEmf.h"
#include "drawing/uRender.h"
#include "qtcanvas/uQtCanvas.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

brenvik::TDrawing PlanOf(int which) {
    brenvik::TDrawing plan;
    brenvik::DrawReinforcementPlan(brenvik::bench::BenchBeam(which).Beam, plan);
    return plan;
}

void BM_RenderPlanQt(benchmark::State& state) {
    const brenvik::TDrawing plan = PlanOf(static_cast<int>(state.range(0)));
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        brenvik::RenderToPainter(painter, QRect(0, 0, 1200, 800), plan);
    }
}
BENCHMARK(BM_RenderPlanQt)->Apply(brenvik::bench::EveryBeam)->Unit(benchmark::kMillisecond);

void BM_RenderPlanEmf(benchmark::State& state) {
    const brenvik::TDrawing plan = PlanOf(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        brenvik::TEmfCanvas canvas(1200, 800);
        brenvik::RenderDrawing(canvas, brenvik::TDevRect{0, 0, 1200, 800}, plan);
        bytes = canvas.Finish().size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderPlanEmf)->Apply(brenvik::bench::EveryBeam)->Unit(benchmark::kMillisecond);

} // namespace
