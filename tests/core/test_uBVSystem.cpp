// Static system drawing read back primitive by primitive.
#include "base/uText.h"
#include "beamdraw/uBVDraw.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "tests/core/bvdraw_probe.h"

#include <gtest/gtest.h>

using namespace brenvik;
using namespace brenvik::probe;

namespace {

// Reads the static system drawing back and compares it with worked numbers. A test changes
// beam.Input first, then calls Build, which calculates the beam and draws it into d; the checks
// then pick primitives out of d by text, or by layer and kind. Coordinates are in beam
// millimetres, so a size on paper is multiplied by d.Scale, while the dimension texts are in
// centimetres. Primitives are looked up in d itself, so a value to be compared across two builds
// is copied out before the second one.
class SystemDrawing : public ::testing::Test {
  protected:
    void Build() {
        ASSERT_TRUE(beam.Calculate()) << beam.ErrorText;
        DrawStaticSystem(beam, d);
    }
    const TPrim& OneText(const std::string& markup) {
        const auto found = Texts(d, StripGroups(markup));
        // EXPECT rather than ASSERT, which cannot be used in a function returning a value; the
        // static empty primitive then gives the caller something valid to refer to when nothing
        // was found.
        EXPECT_EQ(found.size(), 1u) << markup;
        static const TPrim none{};
        return found.empty() ? none : *found.front();
    }
    TBrenvik beam;
    TDrawing d;
};

TEST_F(SystemDrawing, DefaultBeamTextsAndScale) {
    Build();
    // The 5600 mm total length takes 150 mm on paper, about 37,3 beam mm to each paper mm.
    EXPECT_DOUBLE_EQ(d.Scale, 5600.0 / 150);
    const double mm = d.Scale;

    EXPECT_EQ(OneText("p_{Ed} = 116,81 kN/m").Layer, 9);
    const TPrim& tie = OneText("F_{t} = 181,5 kN");
    EXPECT_EQ(tie.Layer, 2);
    EXPECT_DOUBLE_EQ(tie.Pts[0].X, 0.6 * 5600);
    EXPECT_DOUBLE_EQ(tie.Pts[0].Y, 261.5 + 1.2 * mm);
    // The top chord carries the same force as the tie, 410,2 / 2,26 = 181,5 kN; the inclined
    // strut's larger 358,8 kN keeps the two F_c texts apart.
    EXPECT_EQ(OneText("F_{c} = 181,5 kN").HAlign, THAlign::Centre);
    const TPrim& strut = OneText("F_{c} = 358,8 kN");
    EXPECT_EQ(strut.HAlign, THAlign::Left);
    EXPECT_EQ(strut.VAlign, TVAlign::Middle);
    EXPECT_EQ(OneText("~t = 59,6~o").Layer, 7);
    EXPECT_EQ(OneText("R_{Ed} = 327,1 kN").Layer, 4);
    const TPrim& moment = OneText("M_{Ed} = 410,2 kNm");
    EXPECT_EQ(moment.Layer, 8);
    EXPECT_EQ(moment.VAlign, TVAlign::Top);
    const TPrim& m = OneText("M");
    EXPECT_DOUBLE_EQ(m.Height, 3 * mm);
    EXPECT_EQ(m.HAlign, THAlign::Right);
    for (const char* dim : {"z = 226", "z_{t} = 26,1", "h = 300", "l = 530", "l_{n} = 500"}) {
        EXPECT_EQ(OneText(dim).Layer, 3) << dim;
    }
    // z_t is far shorter than its text: the value stands below the beam's underside, off its
    // dimension line.
    EXPECT_LT(OneText("z_{t} = 26,1").Pts[0].Y, 0);
    // Both supports are 300 mm wide, and 30 + 500 + 30 makes the 560 cm total length.
    EXPECT_EQ(Texts(d, "30").size(), 2u);
    // Without a hanging load there is no self-weight text.
    EXPECT_TRUE(Texts(d, StripGroups("p_{Ed,d} = 0,00 kN/m")).empty());
    for (const std::string& t : AllTexts(d)) {
        EXPECT_EQ(t.find("g_{Ed,sw}"), std::string::npos);
        EXPECT_EQ(t.find('{'), std::string::npos) << t;
    }
}

TEST_F(SystemDrawing, DefaultBeamModelNodes) {
    Build();
    const auto nodes = Of(d, 7, pkDot);
    ASSERT_EQ(nodes.size(), 4u);
    // The lower nodes stand over the support axes, 300 / 2 = 150 mm from each end. The upper ones
    // lie a quarter of the 5300 mm span further in, 150 + 1325 = 1475, and z = 2260 mm higher,
    // 261,5 + 2260 = 2521,5.
    const double expected[4][2] = {{150, 261.5}, {5450, 261.5}, {1475, 2521.5}, {4125, 2521.5}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(Round(nodes[i]->Pts[0].X, 3), expected[i][0]);
        EXPECT_DOUBLE_EQ(Round(nodes[i]->Pts[0].Y, 3), expected[i][1]);
        EXPECT_DOUBLE_EQ(nodes[i]->Radius, d.Scale);
    }
    // Tie solid, three model lines dashed.
    ASSERT_EQ(Of(d, 2, pkLine).size(), 1u);
    EXPECT_EQ(Of(d, 2, pkLine)[0]->Weight, 2);
    const auto model = Of(d, 7, pkLine);
    ASSERT_EQ(model.size(), 3u);
    for (const TPrim* p : model) {
        EXPECT_TRUE(p->Dashed);
    }
    // Two dashed support axes.
    ASSERT_EQ(Of(d, 5, pkLine).size(), 2u);
    EXPECT_DOUBLE_EQ(Of(d, 5, pkLine)[1]->Pts[0].X, 5450);
}

// A model without room in the beam: its struts end at the top edge, its chord and the chord's
// force are left out rather than drawn above the beam through the loads.
TEST_F(SystemDrawing, ModelThatDoesNotFitStaysInTheBeam) {
    beam.Input.Ln = 1500;
    beam.Input.H = 800;
    beam.Input.B = 150;
    beam.Input.Gk = 7000;
    Build();
    // Guards the premise: if the model fitted after all, the counts below would be testing the
    // ordinary drawing.
    ASSERT_GT(beam.Layout.Zt + beam.Model.Z, beam.Input.H);
    const auto model = Of(d, 7, pkLine);
    ASSERT_EQ(model.size(), 2u);
    for (const TPrim* p : model) {
        for (const TPt& q : p->Pts) {
            EXPECT_LE(q.Y, beam.Input.H + 1e-9);
        }
    }
    EXPECT_EQ(Of(d, 7, pkDot).size(), 2u);
    // The chord's text is built from the tie force, which equals the chord's.
    const std::string tie = "F_{c} = " + FormatNum(beam.Model.Ft / 1000, 1) + " kN";
    EXPECT_TRUE(Texts(d, StripGroups(tie)).empty());
}

TEST_F(SystemDrawing, MomentDiagramHasFixedDepth) {
    Build();
    const auto curves = Of(d, 8, pkPolyline);
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(curves[0]->Pts.size(), 41u);
    const auto lines = Of(d, 8, pkLine);
    ASSERT_EQ(lines.size(), 16u); // base line and 15 ordinates
    const double yb = lines[0]->Pts[0].Y;
    // Point 20 of the 41 is midspan, where the moment is largest; its depth is 16 mm on paper
    // whatever the moment's value.
    EXPECT_NEAR(yb - curves[0]->Pts[20].Y, 16 * d.Scale, 1e-9);
    EXPECT_NEAR(curves[0]->Pts[0].Y, yb, 1e-9);
}

TEST_F(SystemDrawing, HangingLoadAddsArrowsAndLowersDimensions) {
    Build();
    EXPECT_EQ(Of(d, 9, pkSolid).size(), 17u);
    const double top = OneText("l = 530").Pts[0].Y;
    const double topMoment = Of(d, 8, pkLine)[0]->Pts[0].Y;

    beam.Input.LoadAtBottom = true;
    Build();
    // The scale has to stay as it was, since the shifts below compare positions from both builds
    // in units of this one.
    EXPECT_DOUBLE_EQ(d.Scale, 5600.0 / 150);
    EXPECT_EQ(Of(d, 9, pkSolid).size(), 34u);
    EXPECT_NEAR(top - OneText("l = 530").Pts[0].Y, 6 * d.Scale, 1e-9);
    EXPECT_NEAR(topMoment - Of(d, 8, pkLine)[0]->Pts[0].Y, 6 * d.Scale, 1e-9);
    const std::string self =
        "g_{Ed,sw} = ~g_{G}~.g_{sw} = " + FormatNum(beam.Input.GammaG * beam.Actions.Gsw, 2) +
        " kN/m";
    EXPECT_EQ(OneText(self).Layer, 9);
    EXPECT_EQ(OneText("p_{Ed,d} = " + FormatNum(beam.Verdicts.PEdD, 2) + " kN/m").Layer, 9);
}

TEST_F(SystemDrawing, ScaleFollowsTheDepthOfADeepBeam) {
    beam.Input.H = 4000;
    Build();
    // Here the depth governs: 1,6 x 4000 = 6400 exceeds the 5600 length, whereas the default 3000
    // would give only 4800.
    EXPECT_DOUBLE_EQ(d.Scale, 6400.0 / 150);
}

TEST_F(SystemDrawing, RebuildReplacesThePreviousDrawing) {
    Build();
    const int first = d.Count();
    // Drawn again without clearing d; an equal count shows the old primitives are dropped, which
    // tests that call Build twice rely on.
    DrawStaticSystem(beam, d);
    EXPECT_EQ(d.Count(), first);
}

} // namespace
