// Both beam drawings over odd accepted beams: nothing read outside the beam's arrays (the
// suite also runs under AddressSanitizer) and every primitive stays finite; the report's figure
// of the plan is the plan drawn for the size the figure shows it at.
#include "beamdraw/uBVDraw.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "drawing/uRender.h"
#include "pipeline/uDesignRun.h"
#include "report/uReportStyle.h"

#include "tests/common/BeamInputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace brenvik;

namespace {

struct OddBeam {
    const char* Name;
    std::function<void(TBVUlaz&)> Change;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OddBeam. Failures then show the beam's name instead of the raw bytes of the struct.
void PrintTo(const OddBeam& b, std::ostream* os) {
    *os << b.Name;
}

// Each entry alters a fresh default beam, so fields it does not set keep their defaults. Names
// become test-name suffixes and must therefore be unique and made of letters and digits.
const OddBeam OddBeams[] = {
    {"Default", [](TBVUlaz&) {}},
    {"NoHorizontalBars", brenvik::testing::NoHorizontalBars},
    {"Loops", [](TBVUlaz& in) { in.T = 150; }},
    {"FallbackMainBars",
     [](TBVUlaz& in) {
         in.Gk = 1500;
         in.Qk = 1000;
     }},
    {"HangingLoad", [](TBVUlaz& in) { in.LoadAtBottom = true; }},
    {"VeryShort",
     [](TBVUlaz& in) {
         in.Ln = 500;
         in.T = 60;
     }},
    {"ShortAndShallow",
     [](TBVUlaz& in) {
         in.Ln = 500;
         in.H = 500;
         in.T = 50;
     }},
    {"VeryLong",
     [](TBVUlaz& in) {
         in.Ln = 100000;
         in.H = 20000;
     }},
    {"VeryDeep",
     [](TBVUlaz& in) {
         in.Ln = 2000;
         in.H = 50000;
     }},
    {"Thick", [](TBVUlaz& in) { in.B = 2000; }},
    {"LargestAccepted",
     [](TBVUlaz& in) {
         in.Ln = 100000;
         in.H = 50000;
         in.B = 5000;
         in.T = 10000;
     }},
    {"LargestWithMainLayersUpToTheTop",
     [](TBVUlaz& in) {
         in.Ln = 100000;
         in.H = 50000;
         in.B = 5000;
         in.T = 10000;
         in.Gk = 1000;
         in.Qk = 1000;
         in.Cnom = 200;
     }},
    {"TinyCoverAndSupport",
     [](TBVUlaz& in) {
         in.Cnom = 10;
         in.T = 50;
     }},
};

class DrawingSweep : public ::testing::TestWithParam<OddBeam> {};

// A failed ASSERT leaves only this function, not the calling test, so a fault in the first drawing
// still lets the second be examined.
void ExpectFinite(const TDrawing& d) {
    // An empty drawing would pass the loop below without a single comparison.
    ASSERT_GT(d.Count(), 0);
    for (int i = 0; i < d.Count(); ++i) {
        const TPrim& p = d.GetPrim(i);
        for (const TPt& q : p.Pts) {
            ASSERT_TRUE(std::isfinite(q.X) && std::isfinite(q.Y)) << "primitive " << i;
        }
        ASSERT_TRUE(std::isfinite(p.Radius) && std::isfinite(p.Height));
    }
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    d.GetExtents(x0, y0, x1, y1);
    // The extents must be strictly positive in both directions; a drawing collapsed to a line or
    // point fails.
    EXPECT_LT(x0, x1);
    EXPECT_LT(y0, y1);
}

TEST_P(DrawingSweep, BothDrawingsBuild) {
    TBrenvik beam;
    GetParam().Change(beam.Input);
    // Each listed beam must be accepted by the design. If a rule change refuses one, the test
    // stops here with the reason instead of drawing an unfinished beam.
    ASSERT_TRUE(beam.Calculate()) << beam.ErrorText;
    TDrawing system;
    TDrawing plan;
    DrawStaticSystem(beam, system);
    DrawReinforcementPlan(beam, plan);
    ExpectFinite(system);
    ExpectFinite(plan);
}

// The figure is made from the plan by saying its scale texts again: it must be what drawing the
// plan afresh for that size gives, primitive by primitive, and say the size it is measured at.
TEST_P(DrawingSweep, ReportFigureIsThePlanDrawnForItsSize) {
    TBVUlaz in;
    GetParam().Change(in);
    const TDesignRun run = DesignBeam(in, {}, dvShown);
    ASSERT_TRUE(run.Ok) << run.Beam.ErrorText;
    const TDrawing& figure = run.PlanFigure;
    const int width = FigurePictureWidth[1];
    const double widthCm =
        FigureLook(PictureSize(figure, width).Aspect, FigureLandscape(run.Report, 1)).WidthCm;
    TPlanLook look;
    look.Shown = PictureShown(figure, width, widthCm);
    TDrawing fresh;
    DrawReinforcementPlan(run.Beam, fresh, true, look);
    ASSERT_EQ(figure.Count(), fresh.Count());
    EXPECT_EQ(figure.Scale, fresh.Scale);
    for (int i = 0; i < fresh.Count(); ++i) {
        ASSERT_EQ(figure.GetPrim(i), fresh.GetPrim(i))
            << "primitive " << i << ": " << fresh.GetPrim(i).Text;
    }
    ASSERT_EQ(figure.Dimensions().size(), fresh.Dimensions().size());
    // Its titles, as long as they come to be, stand clear of one another.
    std::vector<TExtents> titles;
    for (const TPrim& p : figure.Prims()) {
        if (p.Kind == pkText && p.Role == prFixed && p.Layer == lyTekst) {
            titles.push_back(TextBox(p));
        }
    }
    for (std::size_t a = 0; a < titles.size(); ++a) {
        for (std::size_t b = a + 1; b < titles.size(); ++b) {
            const TExtents& u = titles[a];
            const TExtents& v = titles[b];
            EXPECT_FALSE(u.MinX < v.MaxX && v.MinX < u.MaxX && u.MinY < v.MaxY && v.MinY < u.MaxY)
                << "titles " << a << " and " << b;
        }
    }
    // The plan itself says its true scales.
    TDrawing plan;
    DrawReinforcementPlan(run.Beam, plan);
    for (int i = 0; i < plan.Count(); ++i) {
        ASSERT_EQ(run.Plan.GetPrim(i), plan.GetPrim(i)) << "primitive " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(OddBeams, DrawingSweep, ::testing::ValuesIn(OddBeams),
                         [](const auto& info) { return std::string(info.param.Name); });

// A beam whose slots and arrays are emptied by hand, beyond what the design produces: the
// plan leaves out what it cannot point at instead of reading a missing entry.
TEST(DrawingSweep, HollowBeamDrawsWithoutItsBars) {
    TBrenvik beam;
    ASSERT_TRUE(beam.Calculate());
    // Emptied only after a successful design, so the other results stay valid and the drawing
    // meets just the missing bars.
    beam.Detailing.MainZ.clear();
    beam.Detailing.HZ.clear();
    beam.Detailing.VX.clear();
    // Both forms of a bad slot are covered: -1 for no position, and an index beyond the end of the
    // list.
    beam.Detailing.Slots.assign(SlotCount, -1);
    beam.Detailing.Slots[psMainTie] = 99; // a slot that points past the positions
    TDrawing plan;
    DrawReinforcementPlan(beam, plan);
    ExpectFinite(plan);
    // The outline must still be drawn, but a leader dot would mean the plan pointed at a bar that
    // is not there.
    for (int i = 0; i < plan.Count(); ++i) {
        EXPECT_NE(plan.GetPrim(i).Kind, pkDot) << "no bar, no leader: " << i;
    }
}

} // namespace
