// Rendering the reinforcement plan at 1200 × 800 for every benchmark beam: on the Qt canvas as
// a picture file would, on the EMF canvas, and as the window repaints its plan tab (from its
// cached picture, and with the picture painted anew as after a calculation or a resize).
#include "app/uPaintBox.h"
#include "beamdraw/uBVDraw.h"
#include "bench/BenchBeams.h"
#include "calc/uBVCalc.h"
#include "drawing/uEmf.h"
#include "drawing/uRender.h"
#include "qtcanvas/uQtCanvas.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QWindow>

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

// The window's paint box, shown at 1200 × 800 with the plan, painting as the window does.
void RepaintPlan(benchmark::State& state, bool Rebuild) {
    const brenvik::TDrawing plan = PlanOf(static_cast<int>(state.range(0)));
    brenvik::TPaintBox box;
    box.SetPaint(
        [&plan](QPainter& p, const QRect& r) { brenvik::RenderToPainter(p, r, plan, true); });
    box.resize(1200, 800);
    box.show();
    // A repaint paints only a window the platform has exposed.
    for (int i = 0; i < 100 && !(box.windowHandle() && box.windowHandle()->isExposed()); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    box.repaint();
    const int before = box.PaintCount();
    for (auto _ : state) {
        if (Rebuild) {
            box.Invalidate();
        }
        box.repaint();
    }
    state.counters["paints"] = box.PaintCount() - before;
}

void BM_RepaintPlan(benchmark::State& state) {
    RepaintPlan(state, false);
}
BENCHMARK(BM_RepaintPlan)->Apply(brenvik::bench::EveryBeam)->Unit(benchmark::kMillisecond);

void BM_RepaintPlanNewPicture(benchmark::State& state) {
    RepaintPlan(state, true);
}
BENCHMARK(BM_RepaintPlanNewPicture)
    ->Apply(brenvik::bench::EveryBeam)
    ->Unit(benchmark::kMillisecond);

} // namespace
