// Reinforcement plan read back primitive by primitive: scale, section, leaders, odd beams.
#include "base/uText.h"
#include "beamdraw/uBVDraw.h"
#include "beamdraw/uBVSection.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "drawing/uScale.h"
#include "tests/core/bvdraw_probe.h"

#include "tests/common/BeamInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace brenvik;
using namespace brenvik::probe;

namespace {

bool HasText(const TDrawing& d, const std::string& markup) {
    return !Texts(d, StripGroups(markup)).empty();
}

TEST(PlanScale, SmallestScaleThatFits) {
    struct Row {
        double Ltot, H;
        int K;
    };
    const Row rows[] = {
        {5600, 3000, 25},                        // 280 mm at 1:20 is too long
        {4600, 2800, 20},                        // fits 230 x 140 exactly
        {12300, 1500, 100},                      // 246 mm at 1:50; the series has no 1:75
        {46000, 28000, 200}, {46600, 3000, 200}, // fits nowhere, stays at the coarsest
        {5000, 30000, 200},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PlanScaleFor(r.Ltot, r.H), r.K) << r.Ltot << " x " << r.H;
    }
}

class PlanDrawing : public ::testing::Test {
  protected:
    void Build() {
        ASSERT_TRUE(beam.Calculate()) << beam.ErrorText;
        DrawReinforcementPlan(beam, d);
    }
    TBrenvik beam;
    TDrawing d;
};

TEST_F(PlanDrawing, DefaultBeamScaleAndSection) {
    Build();
    EXPECT_EQ(d.Scale, 25);
    const TPlanSection s = PlanSection(beam, d);
    // At 1:10 the broken section would stand 163,7 mm high beside a 120 mm elevation: 1:20.
    EXPECT_DOUBLE_EQ(s.F, 1.25);
    EXPECT_EQ(Round(s.Lower, 2), 966.38);
    EXPECT_EQ(Round(s.Upper, 2), 531.38);
    EXPECT_TRUE(s.Broken);
    // 966.384 x 1.25 + 14 x 25.
    EXPECT_NEAR(s.Gap, 1557.98, 0.01);
    EXPECT_LE(SectionHeight(s), beam.Input.H);
    EXPECT_DOUBLE_EQ(s.X0, 5600 + 45 * 25);
    EXPECT_TRUE(HasText(d, "BRENVIK BV-1 - PLAN ARMATURE"));
    EXPECT_TRUE(HasText(d, "POGLED  M 1:25"));
    EXPECT_TRUE(HasText(d, "PRESJEK A-A  M 1:20"));
    // The end U-bars anchor the horizontal mesh: section B-B shows them, 60 paper mm on.
    EXPECT_TRUE(HasText(d, "PRESJEK B-B  M 1:20"));

    // Two break lines of six points at the cut and where the top part resumes, in each
    // section.
    const auto breaks = Prims(d, [](const TPrim& p) {
        return p.Layer == 0 && p.Kind == pkPolyline && p.Pts.size() == 6;
    });
    ASSERT_EQ(breaks.size(), 4u);
    EXPECT_EQ(Round(breaks[0]->Pts[0].Y, 2), Round(s.Lower * 1.25, 2));
    EXPECT_DOUBLE_EQ(breaks[1]->Pts[0].Y, s.Gap);
    EXPECT_EQ(Round(breaks[0]->Pts[2].Y - breaks[0]->Pts[0].Y, 6), 1.5 * 25);

    // The true depth is dimensioned on the shortened section as on the elevation.
    EXPECT_EQ(Texts(d, "300").size(), 3u);
    EXPECT_EQ(Texts(d, "25").size(), 2u);
    // The main layers' chain, in the elevation and in section A-A: 44 mm to the first axis,
    // then three pitches of 145 mm.
    EXPECT_EQ(Texts(d, "4,4").size(), 2u);
    EXPECT_EQ(Texts(d, StripGroups("3~x14,5")).size(), 2u);
}

TEST_F(PlanDrawing, FailingDesignIsMarkedUnderTheTitle) {
    Build();
    ASSERT_TRUE(Texts(d, "NE ZADOVOLJAVA - nije za izvedbu").empty());
    const double passingTitle = Texts(d, "BRENVIK BV-1 - PLAN ARMATURE").at(0)->Pts[0].Y;
    EXPECT_EQ(passingTitle, beam.Input.H + 30 * d.Scale);

    beam.Input.T = 600; // bearing and cracked-web strut both exceeded
    beam.Input.Gk = 350;
    beam.Input.Qk = 175;
    Build();
    const auto note = Texts(d, "NE ZADOVOLJAVA - nije za izvedbu");
    ASSERT_EQ(note.size(), 1u);
    EXPECT_TRUE(note[0]->Alert);
    EXPECT_EQ(note[0]->Layer, lyTekst);
    const auto title = Texts(d, "BRENVIK BV-1 - PLAN ARMATURE");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_FALSE(title[0]->Alert);
    // Under the title, above the view's scale line.
    const auto view = Texts(d, "POGLED  M 1:" + std::to_string(static_cast<int>(d.Scale)));
    ASSERT_EQ(view.size(), 1u);
    EXPECT_GT(title[0]->Pts[0].Y, note[0]->Pts[0].Y + note[0]->Height);
    EXPECT_GT(note[0]->Pts[0].Y, view[0]->Pts[0].Y + view[0]->Height);
}

TEST_F(PlanDrawing, DefaultBeamSectionMarkAndLeaders) {
    Build();
    const auto marks =
        Prims(d, [](const TPrim& p) { return p.Layer == 4 && p.Kind == pkLine && p.Weight == 2; });
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(Round(marks[0]->Pts[0].X, 1), 2701.2);
    EXPECT_EQ(Texts(d, "A").size(), 2u);
    // B-B over the support, 150 mm in.
    EXPECT_EQ(Round(marks[2]->Pts[0].X, 1), 150);
    EXPECT_EQ(Texts(d, "B").size(), 2u);

    const char* leaders[] = {"3 - ~O8/200 obostrano", "2 - ~O8/200 obostrano", "4 - U ~O8/200",
                             "1 - 2~x4 ~O12",         "5 - U ~O8/200",         "2 - ~O8/200",
                             "3 - ~O8/200",           "6 - U ~O8/200"};
    for (const char* t : leaders) {
        EXPECT_TRUE(HasText(d, t)) << t;
    }
    EXPECT_EQ(Texts(d, "1 - 2~x4 ~O12").size(), 3u); // elevation and both sections
    for (const std::string& t : AllTexts(d)) {
        EXPECT_EQ(t.find("petlje"), std::string::npos);
    }
    // Leaders put a dot on the bar they name: 4 in the elevation, 5 in A-A, 2 in B-B.
    EXPECT_EQ(Of(d, 4, pkDot).size(), 11u);
}

TEST_F(PlanDrawing, DefaultBeamBars) {
    Build();
    // Elevation: 29 vertical and 13 horizontal mesh bars plus each section's two verticals,
    // cut in two; legs of the end U-bars at both ends of every horizontal bar, and in B-B the
    // backs of those its shortened view shows.
    const auto mesh = [](const TPrim& p) {
        return p.Layer == lyArmatura || p.Layer == lyPresjekArmatura;
    };
    const auto thin =
        Prims(d, [&](const TPrim& p) { return mesh(p) && p.Kind == pkLine && p.Weight == 0; });
    EXPECT_EQ(thin.size(), 29u + 13u + 4u + 4u);
    const auto legs =
        Prims(d, [&](const TPrim& p) { return mesh(p) && p.Kind == pkLine && p.Weight == 1; });
    const TPlanSection s = PlanSection(beam, d);
    std::size_t shownBacks = 0;
    for (double z : beam.Detailing.HZ) {
        shownBacks += s.SectionVisible(z - beam.Layout.HDia) ? 1 : 0;
    }
    ASSERT_EQ(legs.size(), 26u + shownBacks);
    EXPECT_DOUBLE_EQ(legs[0]->Pts[1].X, 30 + 650);
    // Main bars run from cover to cover without loops.
    const auto main =
        Prims(d, [](const TPrim& p) { return p.Layer == 2 && p.Kind == pkLine && p.Pts[0].Y > 0; });
    ASSERT_EQ(main.size(), 4u);
    EXPECT_DOUBLE_EQ(main[0]->Pts[0].X, 30);
    EXPECT_DOUBLE_EQ(main[0]->Pts[1].X, 5570);
    // Sections: main bars always shown, horizontal bars only outside the cut; B-B cuts the
    // end U-bars' legs as well.
    EXPECT_EQ(Of(d, lyPresjekGlavna, pkDot).size(), 2 * 8u);
    std::size_t visible = 0;
    for (double z : beam.Detailing.HZ) {
        visible += s.SectionVisible(z) ? 2 : 0;
    }
    EXPECT_LT(visible, 26u);
    EXPECT_EQ(Of(d, lyPresjekArmatura, pkDot).size(), 2 * visible + 2 * shownBacks);
}

TEST_F(PlanDrawing, LongShallowBeamKeepsItsSectionAsLowAsTheElevation) {
    // 12,3 m long: 1:100, the next scale of the series after 1:50. Any larger scale would make
    // the 1,5 m deep section taller than the elevation.
    beam.Input.Ln = 11400;
    beam.Input.H = 1500;
    Build();
    EXPECT_EQ(d.Scale, 100);
    EXPECT_DOUBLE_EQ(PlanSection(beam, d).F, 1);
    EXPECT_TRUE(HasText(d, "PRESJEK A-A  M 1:100"));
}

// Every view's scale is one of the ISO 5455 series, and the section, broken or whole, stands no
// taller than the elevation: across short, tall, long and thick beams.
TEST_F(PlanDrawing, ScalesFromTheSeriesAndTheSectionNoTallerThanTheElevation) {
    struct Row {
        double Ln, H, B, T, Gk, Qk;
        int View, Section;
    };
    const Row rows[] = {
        {5000, 3000, 300, 300, 100, 50, 25, 20},       // the default beam
        {20000, 20000, 500, 1000, 500, 300, 200, 100}, // tall: at 1:20, 244 mm beside 100
        {14000, 6000, 300, 400, 60, 30, 100, 50},      {500, 500, 250, 150, 400, 200, 20, 20},
        {3000, 1500, 300, 300, 100, 50, 20, 20},       {48000, 20000, 400, 800, 300, 150, 200, 50},
    };
    for (const Row& r : rows) {
        beam.Input = TBVUlaz{};
        beam.Input.Ln = r.Ln;
        beam.Input.H = r.H;
        beam.Input.B = r.B;
        beam.Input.T = r.T;
        beam.Input.Gk = r.Gk;
        beam.Input.Qk = r.Qk;
        Build();
        const TPlanSection s = PlanSection(beam, d);
        const int section = static_cast<int>(std::lround(d.Scale / s.F));
        EXPECT_EQ(d.Scale, r.View) << r.Ln << " x " << r.H;
        EXPECT_EQ(section, r.Section) << r.Ln << " x " << r.H;
        EXPECT_LE(SectionHeight(s), r.H + 1e-9) << r.Ln << " x " << r.H;
        for (const int scale : {static_cast<int>(d.Scale), section}) {
            EXPECT_NE(std::find(IsoScales.begin(), IsoScales.end(), scale), IsoScales.end());
        }
        EXPECT_TRUE(HasText(d, "PRESJEK A-A  M 1:" + std::to_string(section)));
    }
}

TEST_F(PlanDrawing, BeamThatFitsNowhereIsDrawnAtTwoHundred) {
    beam.Input.Ln = 48000;
    beam.Input.H = 20000;
    Build();
    EXPECT_EQ(d.Scale, 200);
    EXPECT_TRUE(HasText(d, "POGLED  M 1:200"));
}

TEST_F(PlanDrawing, ShallowBeamSectionIsWhole) {
    beam.Input.H = 1500;
    beam.Input.Ln = 3000;
    Build();
    const TPlanSection s = PlanSection(beam, d);
    ASSERT_FALSE(s.Broken);
    EXPECT_EQ(s.Gap, 0);
    const auto rects = Prims(d, [](const TPrim& p) {
        return p.Layer == 0 && p.Kind == pkPolyline && p.Closed && p.Weight == 2;
    });
    ASSERT_EQ(rects.size(), 3u); // elevation and both sections
    EXPECT_DOUBLE_EQ(rects[1]->Pts[2].Y, 1500 * s.F);
}

TEST_F(PlanDrawing, LoopsShortenTheMainBars) {
    beam.Input.T = 150;
    Build();
    ASSERT_TRUE(beam.Layout.NeedLoops);
    const auto main = Of(d, 2, pkLine);
    ASSERT_FALSE(main.empty());
    // 5300 - 2 x (30 + 12) = 5216 mm between the loops, scheduled 5210 and centred.
    EXPECT_DOUBLE_EQ(main[0]->Pts[0].X, 45);
    EXPECT_DOUBLE_EQ(main[0]->Pts[1].X, 5255);
    EXPECT_TRUE(HasText(d, "7 - U ~O12 (petlje)"));
}

TEST_F(PlanDrawing, NoHorizontalBarsMeansNoMeshLeadersNorEndLegs) {
    brenvik::testing::NoHorizontalBars(beam.Input);
    Build();
    ASSERT_EQ(beam.PositionOf(psMeshH), -1);
    ASSERT_TRUE(beam.Layout.NeedLoops);
    // Leaders: vertical mesh, main bars and loops in the elevation; top U, vertical mesh,
    // main bars and bottom U in section A-A; loops and main bars in B-B.
    EXPECT_EQ(Of(d, 4, pkDot).size(), 9u);
    // Only the two vertical-mesh leaders speak of the web mesh.
    int mesh = 0;
    for (const std::string& t : AllTexts(d)) {
        mesh += t.rfind("2 - ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(mesh, 2);
    // The only legs in the elevation are those of the loops, just above the main layers.
    const auto legs =
        Prims(d, [](const TPrim& p) { return p.Layer == 1 && p.Kind == pkLine && p.Weight == 1; });
    ASSERT_EQ(legs.size(), 2 * beam.Detailing.MainZ.size());
    for (std::size_t i = 0; i < legs.size(); ++i) {
        EXPECT_DOUBLE_EQ(legs[i]->Pts[0].Y, beam.Detailing.MainZ[i / 2] + beam.Layout.MainDia);
    }
    EXPECT_TRUE(Of(d, 1, pkDot).empty());
}

TEST(PlanSectionBar, CutBarsLoseTheirMiddle) {
    TDrawing d;
    d.Scale = 10;
    TPlanSection s;
    s.H = 3000;
    s.X0 = 100;
    s.F = 2;
    s.Lower = 900;
    s.Upper = 500;
    s.Broken = true;
    s.Gap = 1900;
    SectionBar(d, s, 1, 0, 50, 30, 2970);
    ASSERT_EQ(d.Count(), 2);
    EXPECT_DOUBLE_EQ(d.GetPrim(0).Pts[1].Y, 1800);
    EXPECT_DOUBLE_EQ(d.GetPrim(1).Pts[0].Y, 1900);
    EXPECT_DOUBLE_EQ(d.GetPrim(1).Pts[1].Y, (2970 - 2500) * 2 + 1900);
    // A bar wholly in the bottom part is drawn once; one inside the cut not at all.
    SectionBar(d, s, 1, 0, 50, 30, 600);
    SectionBar(d, s, 1, 0, 50, 1000, 2000);
    EXPECT_EQ(d.Count(), 3);
    EXPECT_FALSE(s.SectionVisible(1500));
    EXPECT_TRUE(s.SectionVisible(900));
    EXPECT_TRUE(s.SectionVisible(2500));

    AddBreakLine(d, 0, 100, 0);
    const TPrim& b = d.GetPrim(3);
    ASSERT_EQ(b.Pts.size(), 6u);
    EXPECT_DOUBLE_EQ(b.Pts[0].X, -20);
    EXPECT_DOUBLE_EQ(b.Pts[3].Y, -15);
    EXPECT_DOUBLE_EQ(b.Pts[5].X, 120);
}

} // namespace

namespace {

TEST_F(PlanDrawing, LappedBarsAndTheirLapLengths) {
    // The 14 m beam: the tie and the horizontal mesh in two pieces each, lapped 58 and 72 cm.
    brenvik::testing::FourteenMetres(beam.Input);
    Build();
    EXPECT_TRUE(HasText(d, "l_{0}=58"));
    EXPECT_TRUE(HasText(d, "l_{0}=72"));
    // Every layer of the tie in two pieces, the second drawn on the first.
    const auto main = Prims(d, [&](const TPrim& p) {
        return p.Layer == lyArmGlavna && p.Kind == pkLine && p.Weight == 2 && p.Pts[0].Y > 0 &&
               p.Pts[0].X < beam.Actions.Ltot;
    });
    ASSERT_EQ(main.size(), 2 * beam.Detailing.MainZ.size());
    EXPECT_GT(main[1]->Pts[0].Y, main[0]->Pts[0].Y);
    EXPECT_LT(main[1]->Pts[0].X, main[0]->Pts[1].X); // they overlap: the lap
}

TEST_F(PlanDrawing, TieZoneAsTheBarsOccupyIt) {
    // 28 layers of 25 mm from 57,5 mm up, 50 mm apart, reach 141,9 cm where h_t is 81 cm.
    beam.Input.Ln = 8000;
    beam.Input.H = 5000;
    beam.Input.B = 2000;
    beam.Input.T = 800;
    beam.Input.Gk = 2000;
    beam.Input.Qk = 1000;
    Build();
    ASSERT_TRUE(beam.Layout.MainOverflow);
    EXPECT_EQ(beam.Layout.MainLayers, 28);
    EXPECT_TRUE(HasText(d, "h_{t}=141,9 (prošireno)"));
    // The default beam's layers stay within h_t.
    beam.Input = TBVUlaz{};
    Build();
    EXPECT_TRUE(HasText(d, "h_{t}=48,5"));
}

TEST_F(PlanDrawing, ShortBeamSectionsShowTheLoops) {
    // The cut of A-A at 308 mm passes the loops (36 to 400 mm) and the end U-bars: both show.
    beam.Input.Ln = 500;
    beam.Input.H = 500;
    beam.Input.T = 150;
    beam.Input.Gk = 400;
    beam.Input.Qk = 200;
    Build();
    ASSERT_TRUE(beam.Layout.NeedLoops);
    const TPlanSection s = PlanSection(beam, d);
    const double aRight = s.SectionX(beam.Input.B);
    const auto mainDots = Prims(d, [&](const TPrim& p) {
        return p.Layer == lyPresjekGlavna && p.Kind == pkDot && p.Pts[0].X <= aRight;
    });
    // Two layers of the tie and their loops' legs, both faces.
    EXPECT_EQ(mainDots.size(), 2 * beam.Detailing.MainZ.size() * 2);
    EXPECT_TRUE(HasText(d, "PRESJEK B-B  M 1:20"));
    EXPECT_EQ(Texts(d, "7 - U ~O25 (petlje)").size(), 2u); // elevation and B-B
}

} // namespace
