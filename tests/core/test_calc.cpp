// The design engine against the figures of hand calculations: the default beam and its variants.
#include "base/uText.h"
#include "calc/uBVCalc.h"
#include "report/uWarnings.h"

#include "tests/common/BeamInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace brenvik;

namespace {

// Compare a value to the digits a hand calculation gives.
#define EXPECT_DIGITS(value, dec, text) EXPECT_EQ(FormatFixed((value), (dec)), (text)) << #value

// The figure belongs to the slender variant: (8000 + 300) / 2500 = 3,32. Changing its span or
// depth changes this text.
const std::string WarnLtoH332 = "l/h = 3,32 ~> 3: prema EC2 5.3.1(3) element nije brenvik; "
                                "rezultate provjeriti proračunom grede.";
const std::string WarnThin = "Debljina b < 120 mm - provjeriti izvedivost i bočnu stabilnost.";
const std::string WarnMesh =
    "Potrebna mrežasta armatura veća je od ~O14/100 - povećati debljinu nosača.";
// 485 mm is the tie zone of the default span and depth, so this text fits only variants that keep
// both.
const std::string WarnMain485 =
    "Glavna armatura ne stane u zonu h_{t} = 485 mm; raspoređena je s minimalnim razmakom "
    "(zona se povećava). Preporuka: povećati debljinu b.";
// The value assumed here is checked by the compression zone test as well: Xc is then a tenth of
// Hef.
const std::string WarnXc = "Mala visina tlačne zone - pretpostavljeno x_{c} = 0,10~.h_{ef}.";
const std::string WarnNode = "Prekoračeno tlačno naprezanje u čvoru - povećati debljinu b, "
                             "širinu oslonca t ili razred betona.";
const std::string WarnStrutWeb = "Prekoračeno tlačno naprezanje u kosom štapu (EC2 6.5.2(2)) - "
                                 "povećati debljinu b ili širinu oslonca t.";
const std::string WarnBend = "U-šipke se ne mogu saviti oko propisanog trna (EC2 8.3) - "
                             "povećati debljinu b ili smanjiti promjer.";
const std::string WarnLoopBend = "Beton u savijanju petlji je preopterećen (EC2 8.3(3)) - "
                                 "povećati debljinu b, razmak slojeva ili smanjiti promjer.";
const std::string ErrGeometry = "Geometrijski podaci moraju biti veći od nule.";
const std::string ErrThickness = "Debljina nosača premala je za zadani zaštitni sloj.";

// Designs the default beam afresh for each test. If the design is refused, the assertion in SetUp
// fails and the test body does not run, so the tests can read the results directly.
class DefaultBeam : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(beam.Calculate()) << beam.ErrorText; }
    TBrenvik beam;
};

// A beam not designed yet has no positions to look up.
TEST(TBrenvikDefaults, BeamNotDesignedHasNoPositions) {
    // Looking up a position before any design must give -1 rather than index an empty list.
    TBrenvik b;
    EXPECT_TRUE(b.Detailing.Positions.empty());
    EXPECT_EQ(b.PositionOf(1), -1);
}

// Areas are in mm2 and masses in kg per metre: a 12 mm bar has 113.097 mm2, and at 7850 kg/m3 that
// is 0.8878 kg/m.
TEST(BarTables, AreaAndMass) {
    EXPECT_DIGITS(BarArea(8), 3, "50.265");
    EXPECT_DIGITS(BarArea(12), 3, "113.097");
    EXPECT_DIGITS(BarArea(25), 3, "490.874");
    EXPECT_DIGITS(BarArea(14), 3, "153.938");
    EXPECT_DIGITS(BarMass(12), 4, "0.8878");
    EXPECT_DIGITS(BarMass(25), 4, "3.8534");
    EXPECT_DIGITS(BarMass(14), 4, "1.2084");
    // Index 0 and index 6 are the ends of the range the beam file accepts for ConcreteClass.
    EXPECT_STREQ(ConcreteName(0), "C20/25");
    EXPECT_STREQ(ConcreteName(6), "C50/60");
    EXPECT_EQ(ConcreteFck(4), 40);
}

TEST_F(DefaultBeam, MaterialsGeometryLoadsAndForces) {
    EXPECT_TRUE(WarningTexts(beam).empty());
    EXPECT_TRUE(beam.ErrorText.empty());
    // 30 / 1.5 = 20.0 and 500 / 1.15 = 434.78. The design tensile strength is 0.7 x 2.896 / 1.5 =
    // 1.352, and the bond strength 2.25 times that, 3.041.
    EXPECT_DIGITS(beam.Materials.Fcd, 1, "20.0");
    EXPECT_DIGITS(beam.Materials.Fyd, 2, "434.78");
    EXPECT_DIGITS(beam.Materials.Fctm, 3, "2.896");
    EXPECT_DIGITS(beam.Materials.Fctd, 3, "1.352");
    EXPECT_DIGITS(beam.Materials.Fbd, 3, "3.041");
    EXPECT_DIGITS(beam.Materials.Nu, 2, "0.88");
    // 5000 + 2 x 300 = 5600 overall and 5000 + 300 = 5300 between the middles of the supports; the
    // ratio is 5300 / 3000 = 1.767.
    EXPECT_DIGITS(beam.Actions.Ltot, 0, "5600");
    EXPECT_DIGITS(beam.Actions.L, 0, "5300");
    EXPECT_DIGITS(beam.Actions.Hef, 0, "3000");
    EXPECT_DIGITS(beam.Actions.LtoH, 3, "1.767");
    // 25 kN/m3 x 0.25 m x 3 m = 18.75 kN/m.
    EXPECT_DIGITS(beam.Actions.Gsw, 2, "18.75");
    EXPECT_DIGITS(beam.Actions.PEd, 4, "116.8125");
    // With the load on top nothing has to be hung up, so this is exactly zero and not merely
    // small.
    EXPECT_EQ(beam.Verdicts.PEdD, 0);
    // A load in kN/m is the same number in N/mm, so the results are in N and mm: 116.8125 x 5300 x
    // 5300 / 8, and for the shear 116.8125 x 5300 / 2.
    EXPECT_DIGITS(beam.Actions.MEd, 1, "410157890.6");
    EXPECT_DIGITS(beam.Actions.VEd, 1, "309553.1");
    // 0.2 x (5300 + 2 x 3000) = 2260. The tie force is the moment over this arm, and 181485.8 /
    // 434.78 = 417.42 mm2 is the steel it needs.
    EXPECT_DIGITS(beam.Model.Z, 0, "2260");
    EXPECT_DIGITS(beam.Model.Ft, 1, "181485.8");
    EXPECT_DIGITS(beam.Model.AsReq, 2, "417.42");
    // 0.25 x 3000 - 0.05 x 5300 = 485 mm, the height in which the tie's layers should fit.
    EXPECT_DIGITS(beam.Model.Ht, 0, "485");
}

TEST_F(DefaultBeam, MainBarsAndNodes) {
    EXPECT_EQ(beam.Layout.MainDia, 12);
    // Four layers with a bar at each face are 8 x 113.097 = 904.78 mm2.
    EXPECT_EQ(beam.Layout.MainLayers, 4);
    EXPECT_EQ(beam.Layout.MainPitch, 145);
    // Cover 30, a mesh bar of 8 and half the main bar, 6, make 44. The fourth layer then lies at
    // 44 + 3 x 145 = 479, still within 485, and the centroid at (44 + 479) / 2 = 261.5.
    EXPECT_EQ(beam.Layout.MainFirst, 44);
    EXPECT_FALSE(beam.Layout.MainOverflow);
    EXPECT_DIGITS(beam.Layout.AsProv, 2, "904.78");
    EXPECT_DIGITS(beam.Layout.Zt, 1, "261.5");
    // In radians: the strut rises 2260 over a quarter of the span, 1325 mm.
    EXPECT_DIGITS(beam.Model.Theta, 4, "1.0405");
    EXPECT_DIGITS(beam.Verdicts.W, 1, "523.3");
    // Half the load on the full length, 116.8125 x 5600 / 2, unlike the shear, which uses the 5300
    // mm span. Over the 300 x 250 mm support it gives 4.36 N/mm2.
    EXPECT_DIGITS(beam.Actions.REd, 2, "327075.00");
    EXPECT_DIGITS(beam.Model.SigmaEd, 2, "4.36");
    EXPECT_DIGITS(beam.Model.PTrans, 2, "4.13");
    // The three limits share 0.88 x 20 = 17.6 and differ in their factor: 0.6 for the strut, 0.85
    // for the node with the tie and 1 at the top.
    EXPECT_DIGITS(beam.Model.SigmaRdStrut, 2, "10.56");
    EXPECT_DIGITS(beam.Model.SigmaRdNode, 2, "14.96");
    EXPECT_DIGITS(beam.Verdicts.SigmaC, 2, "2.74");
    // Twice what is left above the lever arm: 2 x (3000 - 261.5 - 2260) = 957.
    EXPECT_DIGITS(beam.Verdicts.Xc, 0, "957");
    EXPECT_DIGITS(beam.Verdicts.SigmaCT, 2, "0.76");
    EXPECT_DIGITS(beam.Model.SigmaRdTop, 1, "17.6");
    EXPECT_TRUE(beam.Satisfied(TCheckId::Bearing));
    EXPECT_TRUE(beam.Satisfied(TCheckId::StrutNode));
    EXPECT_TRUE(beam.Satisfied(TCheckId::Chord));
}

TEST_F(DefaultBeam, MeshAnchorageAndLaps) {
    // A thousandth of the section per metre and face, 0.001 x 250 x 1000. The spacing limit is the
    // smaller of 2 x 250 and 300.
    EXPECT_DIGITS(beam.Model.AsDbMin, 0, "250");
    EXPECT_DIGITS(beam.Model.SMax, 0, "300");
    EXPECT_EQ(beam.Layout.HDia, 8);
    EXPECT_EQ(beam.Layout.HSpacing, 200);
    EXPECT_EQ(beam.Layout.VDia, 8);
    EXPECT_EQ(beam.Layout.VSpacing, 200);
    // 50.265 x 1000 / 200 = 251.33 mm2 per metre, just above the 250 required.
    EXPECT_DIGITS(beam.Layout.AshProv, 2, "251.33");
    EXPECT_DIGITS(beam.Layout.AsvProv, 2, "251.33");
    // The yield stress scaled by required over provided steel: 434.78 x 417.42 / 904.78.
    EXPECT_DIGITS(beam.Layout.SigmaSd, 2, "200.59");
    EXPECT_DIGITS(beam.Layout.LbRqd, 2, "197.86");
    EXPECT_DIGITS(beam.Model.Alpha5, 3, "0.835");
    EXPECT_DIGITS(beam.Layout.LbMin, 0, "120");
    // 197.86 x 0.835 = 165.20 fits in the 300 - 30 = 270 mm behind the support's edge, which is
    // why no loops are needed and their lengths stay zero.
    EXPECT_DIGITS(beam.Layout.Lbd, 2, "165.20");
    EXPECT_DIGITS(beam.Model.LbAvail, 0, "270");
    EXPECT_FALSE(beam.Layout.NeedLoops);
    EXPECT_EQ(beam.Layout.L0Loop, 0);
    EXPECT_EQ(beam.Layout.LoopLeg, 0);
    // 0.7 is the bond factor for horizontal bars, so they need 285.92 / 0.7 = 408.46. The lap is
    // 1.5 times that, 612.69, and the leg is rounded up to the next 50 mm.
    EXPECT_DIGITS(beam.Layout.LbRqdH, 2, "408.46");
    EXPECT_DIGITS(beam.Layout.L0H, 2, "612.69");
    EXPECT_EQ(beam.Layout.ULegH, 650);
    EXPECT_DIGITS(beam.Layout.LbRqdV, 2, "285.92");
    EXPECT_DIGITS(beam.Layout.L0V, 2, "428.88");
    EXPECT_EQ(beam.Layout.ULegV, 450);
}

TEST_F(DefaultBeam, BarCoordinates) {
    EXPECT_EQ(beam.Detailing.MainZ, (std::vector<double>{44, 189, 334, 479}));
    // The mesh starts one pitch above the top tie layer at 479 and ends at 3000 - 42 = 2958: (2958
    // - 479) / 13 = 190.69.
    EXPECT_EQ(beam.Detailing.HCount, 13);
    EXPECT_DIGITS(beam.Detailing.HPitch, 2, "190.69");
    // Must be fatal, since front and back of an empty list are undefined.
    ASSERT_EQ(beam.Detailing.HZ.size(), 13u);
    EXPECT_DIGITS(beam.Detailing.HZ.front(), 2, "669.69");
    EXPECT_DIGITS(beam.Detailing.HZ.back(), 2, "2958.00");
    EXPECT_EQ(beam.Detailing.VCount, 29);
    // 29 bars have 28 gaps between 34 and 5566: 5532 / 28 = 197.57, within the chosen spacing of
    // 200.
    EXPECT_DIGITS(beam.Detailing.VPitch, 2, "197.57");
    ASSERT_EQ(beam.Detailing.VX.size(), 29u);
    EXPECT_DIGITS(beam.Detailing.VX.front(), 2, "34.00");
    EXPECT_DIGITS(beam.Detailing.VX.back(), 2, "5566.00");
    // From the face inwards: cover 30, vertical bar centred at 34, horizontal bar at 42, main bar
    // at 38 + 6 = 44. The second face mirrors this about the thickness of 250, so each pair adds
    // up to 250.
    EXPECT_EQ(beam.Detailing.YV1, 34);
    EXPECT_EQ(beam.Detailing.YH1, 42);
    EXPECT_EQ(beam.Detailing.YMain1, 44);
    EXPECT_EQ(beam.Detailing.YV2, 216);
    EXPECT_EQ(beam.Detailing.YH2, 208);
    EXPECT_EQ(beam.Detailing.YMain2, 206);
}

TEST_F(DefaultBeam, SchedulePositions) {
    struct Row {
        int Dia, Count;
        std::uint8_t Shape;
        double A, B, Length, Spacing;
        TBarRole Role;
        const char* Desc;
    };
    // Both meshes count two faces: 2 x 13 = 26 and 2 x 29 = 58. End U-bars go to each horizontal
    // level at both ends, edge U-bars to each vertical line. A U-bar's length is two legs and the
    // back, 2 x 650 + 170 = 1470.
    const Row rows[] = {
        {12, 8, shStraight, 5540, 0, 5540, 0, TBarRole::Main, "glavna vlačna armatura (zatega)"},
        // 5600 - 2 x 38 = 5524 mm between the covers, rounded down.
        {8, 26, shStraight, 5520, 0, 5520, 200, TBarRole::Mesh, "horizontalna mreža (obostrano)"},
        {8, 58, shStraight, 2940, 0, 2940, 200, TBarRole::Mesh, "vertikalna mreža (obostrano)"},
        // 250 - 2 x (30 + 8) = 174 mm inside the vertical bars, rounded down.
        {8, 26, shU, 650, 170, 1470, 200, TBarRole::Edge, "U-vilice na krajevima nosača"},
        {8, 29, shU, 450, 190, 1090, 200, TBarRole::Edge, "U-vilice gornjeg ruba"},
        {8, 29, shU, 450, 190, 1090, 200, TBarRole::Edge, "U-vilice donjeg ruba"},
    };
    // Fatal, because the loop indexes six positions.
    ASSERT_EQ(beam.Detailing.Positions.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const TPozicija& p = beam.Detailing.Positions[i];
        const Row& r = rows[i];
        // Numbers start at 1 while the bars refer to positions by index from 0.
        EXPECT_EQ(p.Number, static_cast<int>(i) + 1);
        EXPECT_EQ(p.Dia, r.Dia) << i;
        EXPECT_EQ(p.Count, r.Count) << i;
        EXPECT_EQ(p.Shape, r.Shape) << i;
        EXPECT_EQ(p.A, r.A) << i;
        EXPECT_EQ(p.B, r.B) << i;
        EXPECT_EQ(p.Length, r.Length) << i;
        EXPECT_EQ(p.Spacing, r.Spacing) << i;
        EXPECT_EQ(p.BarRole, r.Role) << i;
        EXPECT_EQ(p.Desc, r.Desc) << i;
    }
    // Slots turns a fixed slot constant into an index in Positions, with -1 for a position the
    // beam does not have. Lookups outside the table, 8 and -1 here, must also give -1.
    EXPECT_EQ(beam.Detailing.Slots, (std::vector<int>{-1, 0, 1, 2, 3, 4, 5, -1}));
    EXPECT_EQ(beam.PositionOf(8), -1);
    EXPECT_EQ(beam.PositionOf(-1), -1);
    EXPECT_EQ(beam.PositionOf(psTopU), 4);
}

TEST_F(DefaultBeam, BarsAndTotals) {
    // The sum of the counts in the schedule: 8 + 26 + 58 + 26 + 29 + 29.
    ASSERT_EQ(beam.Detailing.Bars.size(), 176u);
    EXPECT_DIGITS(beam.Detailing.SteelMass, 2, "203.29");
    // 5.6 x 3 x 0.25 m. The formwork is two sides of 16.8 m2, two ends of 0.75 and the underside
    // over the clear span, 5 x 0.25 = 1.25: together 36.35.
    EXPECT_DIGITS(beam.Detailing.ConcreteVolume, 1, "4.2");
    EXPECT_DIGITS(beam.Detailing.FormworkArea, 2, "36.35");
    // Per diameter, smallest first: the mesh and U-bars of 8 mm, then the tie of 12 mm.
    const std::vector<TDiaTotal> totals = DiameterTotals(beam);
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0].Dia, 8);
    // 143,52 + 170,52 + 38,22 + 2 x 31,61 m.
    EXPECT_DIGITS(totals[0].Length, 2, "415.48");
    EXPECT_DIGITS(totals[0].Mass, 2, "163.94");
    EXPECT_EQ(totals[1].Dia, 12);
    // 8 x 5.54 m; times 0.8878 kg/m gives 39.35 kg. Both diameters together make the 203.29 kg
    // above.
    EXPECT_DIGITS(totals[1].Length, 2, "44.32");
    EXPECT_DIGITS(totals[1].Mass, 2, "39.35");
    // Main bars first, straight from the cover to the cover.
    const TSipka& main0 = beam.Detailing.Bars[0];
    EXPECT_EQ(main0.Pos, 0);
    EXPECT_EQ(main0.Dia, 12);
    ASSERT_EQ(main0.Points.size(), 2u);
    EXPECT_EQ(main0.Points[0].X, 30);
    EXPECT_EQ(main0.Points[1].X, 5570);
    EXPECT_EQ(main0.Points[0].Y, 44);
    EXPECT_EQ(beam.Detailing.Bars[1].Points[0].Y, 206);
    // Every bar of a position exists, with its diameter copied.
    std::vector<int> perPos(beam.Detailing.Positions.size(), 0);
    for (const TSipka& s : beam.Detailing.Bars) {
        ++perPos[static_cast<std::size_t>(s.Pos)];
        EXPECT_EQ(s.Dia, beam.Detailing.Positions[static_cast<std::size_t>(s.Pos)].Dia);
        // A U-bar is drawn with its two leg ends and two corners, a straight bar with its ends
        // alone.
        EXPECT_EQ(s.Points.size(),
                  beam.Detailing.Positions[static_cast<std::size_t>(s.Pos)].Shape == shU ? 4u : 2u);
    }
    EXPECT_EQ(perPos, (std::vector<int>{8, 26, 58, 26, 29, 29}));
    // The top and bottom U-bars alternate; the last pair sits left of the last vertical bar.
    const TSipka& lastTop = beam.Detailing.Bars[beam.Detailing.Bars.size() - 2];
    const TSipka& lastBottom = beam.Detailing.Bars.back();
    EXPECT_EQ(lastTop.Pos, 4);
    EXPECT_EQ(lastBottom.Pos, 5);
    // The U-bars stand beside the vertical bar and touch it: 5566 less one diameter of 8.
    EXPECT_DOUBLE_EQ(lastTop.Points[0].X, 5558);
    EXPECT_DOUBLE_EQ(lastBottom.Points[0].X, 5558);
    // The points run from a leg's free end to the bend. The leg is measured from the cover, while
    // the back is the bar's centre line, half a diameter of 4 mm inside it.
    EXPECT_DOUBLE_EQ(lastTop.Points[0].Z, 3000 - 30 - 450);
    EXPECT_DOUBLE_EQ(lastTop.Points[1].Z, 3000 - 30 - 4);
    EXPECT_DOUBLE_EQ(lastBottom.Points[0].Z, 30 + 450);
    // End U-bars lie flat just below their horizontal bar.
    const TSipka& endU = beam.Detailing.Bars[8 + 26 + 58];
    EXPECT_EQ(endU.Pos, 3);
    EXPECT_DOUBLE_EQ(endU.Points[0].X, 30 + 650);
    EXPECT_DOUBLE_EQ(endU.Points[1].X, 34);
    // One diameter below the lowest horizontal bar: 669.69 - 8 = 661.69.
    EXPECT_DIGITS(endU.Points[0].Z, 2, "661.69");
}

// One row per variant: the input change and what must follow.
struct Variant {
    const char* Name;
    // Edits a default input, so a row states just what differs from the default beam.
    std::function<void(TBVUlaz&)> Change;
    // Receives the outcome too, because some variants expect a refusal; the shared test body
    // therefore cannot demand success itself.
    std::function<void(const TBrenvik&, bool)> Check;
};

// GoogleTest finds this function by the argument's type and prints the name on failure instead of
// the raw bytes of the struct.
void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.Name;
}

class Variants : public ::testing::TestWithParam<Variant> {};

TEST_P(Variants, DesignFollows) {
    TBrenvik b;
    GetParam().Change(b.Input);
    const bool ok = b.Calculate();
    // An ASSERT inside Check leaves only that function, so nothing that relies on it may follow
    // here.
    GetParam().Check(b, ok);
}

const Variant VariantRows[] = {
    {"ShortSupportNeedsLoops", [](TBVUlaz& in) { in.T = 150; },
     [](const TBrenvik& b, bool ok) {
         // The support leaves 150 - 30 = 120 mm, less than the 132.5 needed, and that brings in
         // the loops.
         ASSERT_TRUE(ok);
         EXPECT_DIGITS(b.Model.LbAvail, 0, "120");
         EXPECT_DIGITS(b.Layout.Lbd, 1, "132.5");
         EXPECT_TRUE(b.Layout.NeedLoops);
         EXPECT_DIGITS(b.Layout.L0Loop, 1, "284.0");
         EXPECT_EQ(b.Layout.LoopLeg, 300);
         // 5300 - 2 x 42 = 5216 mm between the loops' bends, scheduled 5210 and centred.
         EXPECT_EQ(b.Detailing.Positions[0].A, 5210);
         // Overall length 5300 less the bar's 5210 leaves 90, 45 at each end.
         EXPECT_EQ(b.Detailing.Bars[0].Points[0].X, 45);
         EXPECT_EQ(b.Detailing.Bars[0].Points[1].X, b.Actions.Ltot - 45);
         ASSERT_EQ(b.Detailing.Positions.size(), 7u);
         const TPozicija& loop = b.Detailing.Positions[6];
         EXPECT_EQ(b.PositionOf(psLoopU), 6);
         // Four layers, each with one loop at both ends.
         EXPECT_EQ(loop.Count, 8);
         EXPECT_EQ(loop.Dia, 12);
         EXPECT_EQ(loop.Shape, shU);
         EXPECT_EQ(loop.A, 300);
         EXPECT_EQ(loop.BarRole, TBarRole::Main);
         EXPECT_EQ(loop.Desc, "U-petlje za sidrenje glavne armature");
         // Loops sit just above their layer, legs from the end cover inwards.
         const TSipka& first = b.Detailing.Bars[b.Detailing.Bars.size() - 8];
         EXPECT_EQ(first.Pos, 6);
         EXPECT_DOUBLE_EQ(first.Points[0].X, 30 + 300);
         // Cover plus half the 12 mm bar. The loop lies one bar diameter above the first layer at
         // 44, so the two touch.
         EXPECT_DOUBLE_EQ(first.Points[1].X, 36);
         EXPECT_DOUBLE_EQ(first.Points[0].Z, 44 + 12);
     }},
    {"HeavyLoadFallsBackToPhi25",
     [](TBVUlaz& in) {
         // No diameter fits the 485 mm zone under this load. The design is still accepted, with
         // the overflow marked and the largest bar spread upwards.
         in.Gk = 1500;
         in.Qk = 1000;
     },
     [](const TBrenvik& b, bool ok) {
         ASSERT_TRUE(ok);
         EXPECT_TRUE(b.Layout.MainOverflow);
         EXPECT_EQ(b.Layout.MainDia, 25);
         EXPECT_EQ(b.Layout.MainLayers, 13);
         // The bars need loops: each layer's loop lies on it, so the layers keep the clear
         // distance of laps side by side, 2 x 25 + max(2 x 25; 16 + 5; 20) = 100 mm.
         EXPECT_TRUE(b.Layout.NeedLoops);
         EXPECT_EQ(b.Layout.MainPitch, 100);
         // 30 + 8 + 12.5 = 50.5. With 13 layers 100 mm apart the centroid is at the seventh, 50.5
         // + 600 = 650.5.
         EXPECT_EQ(b.Layout.MainFirst, 50.5);
         EXPECT_DIGITS(b.Layout.Zt, 1, "650.5");
         EXPECT_TRUE(b.Satisfied(TCheckId::LapSpacing));
         // Compares the complete list, so an extra warning or a changed order fails too.
         EXPECT_EQ(WarningTexts(b), (std::vector<std::string>{WarnMain485, WarnNode, WarnStrutWeb,
                                                              WarnBend, WarnLoopBend}));
     }},
    // 12 layers of 14 mm would fit 40 mm apart, but these bars need loops, whose laps need
    // 2 x 14 + 28 = 56 mm; 16 mm bars need 64 of 45 mm. 6 layers of 20 mm, 85 mm apart, keep
    // 2 x 20 + 40 = 80 mm.
    {"LoopedLayersSpacedForTheirLaps",
     [](TBVUlaz& in) {
         in.Gk = 400;
         in.Qk = 300;
     },
     [](const TBrenvik& b, bool ok) {
         ASSERT_TRUE(ok);
         EXPECT_TRUE(b.Layout.NeedLoops);
         EXPECT_EQ(b.Layout.MainDia, 20);
         EXPECT_EQ(b.Layout.MainLayers, 6);
         EXPECT_EQ(b.Layout.MainPitch, 85);
         // The pitch less the two bars lapped side by side: 85 - 2 x 20 = 45.
         EXPECT_EQ(b.Verdicts.LapClear, 45);
         EXPECT_EQ(b.Verdicts.LapClearMin, 40);
         EXPECT_TRUE(b.Satisfied(TCheckId::LapSpacing));
         // Failed checks do not refuse the design: Calculate succeeds and the verdicts carry the
         // failure.
         EXPECT_FALSE(b.Satisfied(TCheckId::Bearing));
         EXPECT_FALSE(b.Satisfied(TCheckId::StrutNode));
     }},
    {"Thickness100Refused", [](TBVUlaz& in) { in.B = 100; },
     [](const TBrenvik& b, bool ok) {
         EXPECT_FALSE(ok);
         // With the default cover of 30 mm, 100 mm is the last whole millimetre refused; the next
         // variant shows 101 accepted.
         EXPECT_EQ(b.ErrorText, ErrThickness);
         EXPECT_TRUE(WarningTexts(b).empty());
     }},
    {"Thickness101Warns", [](TBVUlaz& in) { in.B = 101; },
     [](const TBrenvik& b, bool ok) {
         ASSERT_TRUE(ok);
         ASSERT_FALSE(WarningTexts(b).empty());
         EXPECT_EQ(WarningTexts(b).front(), WarnThin);
     }},
    {"ZeroSpanRefusedFirst",
     [](TBVUlaz& in) {
         // Both values are unacceptable, which shows that the geometry check comes before the one
         // on thickness.
         in.Ln = 0;
         in.B = 50;
     },
     [](const TBrenvik& b, bool ok) {
         EXPECT_FALSE(ok);
         EXPECT_EQ(b.ErrorText, ErrGeometry);
     }},
    {"UnknownConcreteClassIsC30", [](TBVUlaz& in) { in.ConcreteClass = 9; },
     [](const TBrenvik& b, bool ok) {
         ASSERT_TRUE(ok);
         // The replacement is written back to the input, so what is shown beside the results is
         // the class they were designed with.
         EXPECT_EQ(b.Input.ConcreteClass, 2);
         EXPECT_EQ(b.Materials.Fck, 30);
         EXPECT_EQ(b.Detailing.Bars.size(), 176u);
     }},
    {"LoadHungFromBottom",
     [](TBVUlaz& in) {
         in.LoadAtBottom = true;
         in.Gk = 300;
         in.Qk = 200;
     },
     [](const TBrenvik& b, bool ok) {
         ASSERT_TRUE(ok);
         // 1,35 x 300 + 1,50 x 200 = 705 kN/m at the bottom, and the wall below the chord:
         // 1,35 x 25 x 0,25 x (0,260 + 2,260) = 21,2625 kN/m. 726,2625 / 434,78 / 2.
         EXPECT_DIGITS(b.Verdicts.PEdDSelf, 4, "21.2625");
         EXPECT_DIGITS(b.Verdicts.PEdD, 4, "726.2625");
         EXPECT_DIGITS(b.Layout.Zt, 1, "260.0");
         EXPECT_DIGITS(b.Verdicts.AsvReq, 2, "835.20");
         // 113.097 x 1000 / 125 = 904.78 covers the 835.20 needed per face and metre. The
         // horizontal mesh carries no hung load and stays as in the default beam.
         EXPECT_EQ(b.Layout.VDia, 12);
         EXPECT_EQ(b.Layout.VSpacing, 125);
         EXPECT_DIGITS(b.Layout.AsvProv, 2, "904.78");
         EXPECT_EQ(b.Layout.HDia, 8);
         EXPECT_EQ(b.Layout.HSpacing, 200);
         EXPECT_EQ(b.Layout.ULegV, 650);
     }},
    {"VeryThickMeshFallsBackTwice", [](TBVUlaz& in) { in.B = 2000; },
     [](const TBrenvik& b, bool ok) {
         ASSERT_TRUE(ok);
         // The strongest mesh, 14 mm at 100, gives 1539.4 of the 2000 required, so the warning
         // comes once for each direction.
         EXPECT_DIGITS(b.Model.AsDbMin, 0, "2000");
         EXPECT_EQ(b.Layout.HDia, 14);
         EXPECT_EQ(b.Layout.HSpacing, 100);
         EXPECT_EQ(b.Layout.VDia, 14);
         EXPECT_EQ(b.Layout.VSpacing, 100);
         EXPECT_DIGITS(b.Layout.AshProv, 1, "1539.4");
         ASSERT_GE(WarningTexts(b).size(), 2u);
         EXPECT_EQ(WarningTexts(b)[0], WarnMesh);
         EXPECT_EQ(WarningTexts(b)[1], WarnMesh);
     }},
    {"ShallowBeamCapsVerticalLegs",
     [](TBVUlaz& in) {
         in.H = 800;
         in.Ln = 1500;
     },
     [](const TBrenvik& b, bool ok) {
         ASSERT_TRUE(ok);
         // The two legs meet in the middle at most: (800 - 2 x 30) / 2 = 370 instead of 450.
         EXPECT_EQ(b.Layout.ULegV, 370);
     }},
    {"ShortBeamCapsEndLegs",
     [](TBVUlaz& in) {
         in.Ln = 600;
         in.T = 200;
     },
     [](const TBrenvik& b, bool ok) {
         ASSERT_TRUE(ok);
         // The same cap along the beam: 600 + 2 x 200 = 1000 mm overall, and (1000 - 2 x 30) / 2 =
         // 470 instead of 650.
         EXPECT_EQ(b.Layout.ULegH, 470);
     }},
    {"Thickness130", [](TBVUlaz& in) { in.B = 130; },
     [](const TBrenvik& b, bool ok) {
         ASSERT_TRUE(ok);
         // Below 150 mm thickness 2 x b governs instead of 300. Here 260 still admits a spacing of
         // 250, while 240 in the next variant forces 200.
         EXPECT_DIGITS(b.Model.SMax, 0, "260");
         EXPECT_EQ(b.Layout.HDia, 8);
         EXPECT_EQ(b.Layout.HSpacing, 250);
         EXPECT_DIGITS(b.Layout.AshProv, 2, "201.06");
     }},
    {"Thickness120", [](TBVUlaz& in) { in.B = 120; },
     [](const TBrenvik& b, bool ok) {
         ASSERT_TRUE(ok);
         EXPECT_DIGITS(b.Model.SMax, 0, "240");
         EXPECT_EQ(b.Layout.HDia, 8);
         EXPECT_EQ(b.Layout.HSpacing, 200);
     }},
    {"SlenderBeamWarnsLtoH",
     [](TBVUlaz& in) {
         in.Ln = 8000;
         in.H = 2500;
     },
     [](const TBrenvik& b, bool ok) {
         ASSERT_TRUE(ok);
         ASSERT_FALSE(WarningTexts(b).empty());
         EXPECT_EQ(WarningTexts(b).front(), WarnLtoH332);
     }},
    {"NoHorizontalBars", brenvik::testing::NoHorizontalBars,
     [](const TBrenvik& b, bool ok) {
         ASSERT_TRUE(ok) << b.ErrorText;
         EXPECT_EQ(b.Detailing.HCount, 0);
         EXPECT_EQ(b.Detailing.HPitch, 0);
         EXPECT_EQ(b.PositionOf(psMeshH), -1);
         EXPECT_EQ(b.PositionOf(psEndU), -1);
         // With no horizontal mesh the vertical one moves up to index 1 and number 2, so the
         // schedule has no gap. Code that needs a position must look it up by slot and not assume
         // a fixed index.
         EXPECT_EQ(b.PositionOf(psMeshV), 1);
         EXPECT_EQ(b.Detailing.Positions[1].Number, 2);
         EXPECT_EQ(b.Detailing.Positions[1].Desc, "vertikalna mreža (obostrano)");
     }},
};

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Calculate, Variants, ::testing::ValuesIn(VariantRows),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Calculate, CompressionZoneWarningComesBeforeNodeWarning) {
    // A shallow, heavily loaded beam: the tie's centroid and the lever arm leave too little
    // compression zone, and the nodes are overstressed.
    TBrenvik b;
    b.Input.Ln = 6000;
    b.Input.H = 2000;
    b.Input.Gk = 1500;
    b.Input.Qk = 1000;
    ASSERT_TRUE(b.Calculate()) << b.ErrorText;
    const std::vector<std::string> warnings = WarningTexts(b);
    const auto xc = std::find(warnings.begin(), warnings.end(), WarnXc);
    const auto node = std::find(warnings.begin(), warnings.end(), WarnNode);
    // Both must be found first; otherwise the comparison of places below could pass against the
    // end of the list.
    ASSERT_NE(xc, warnings.end());
    ASSERT_NE(node, warnings.end());
    EXPECT_LT(xc, node);
    EXPECT_DOUBLE_EQ(b.Verdicts.Xc, 0.1 * b.Actions.Hef);
}

TEST(Calculate, RefusalLeavesTheLastDesignWithItsOwnInput) {
    TBrenvik b;
    ASSERT_TRUE(b.Calculate());
    b.Input.B = 100;
    EXPECT_FALSE(b.Calculate());
    EXPECT_EQ(b.ErrorText, ErrThickness);
    // The results of the first design are still there in full, not emptied or half replaced.
    EXPECT_EQ(b.Detailing.Bars.size(), 176u);
    EXPECT_DIGITS(b.Detailing.SteelMass, 2, "203.29");
    EXPECT_EQ(b.Input.B, 250); // never the refused input beside the old results
    // A refusal found only after the bars were sized keeps the old design too.
    b.Input.Ln = 20000;
    b.Input.H = 800;
    // This refusal comes late, when new bars have already been chosen, so it shows that
    // intermediate results do not reach the members before the design is accepted.
    EXPECT_FALSE(b.Calculate());
    EXPECT_EQ(b.Detailing.Bars.size(), 176u);
    EXPECT_EQ(b.Layout.MainDia, 12);
    EXPECT_EQ(b.Input.Ln, 5000);
    EXPECT_EQ(b.Input.H, 3000);
    // Corrected input designs again.
    b.Input.Ln = 5000;
    b.Input.H = 3000;
    EXPECT_TRUE(b.Calculate());
    // A successful design also clears the message of the refusal before it.
    EXPECT_TRUE(b.ErrorText.empty());
}

TEST(Calculate, MainLayersAboveTheTopCoverAreRefused) {
    TBrenvik b;
    b.Input.Ln = 20000;
    b.Input.H = 800;
    EXPECT_FALSE(b.Calculate());
    // Only part of the message is sought, then the height in it, which is written with a decimal
    // comma.
    EXPECT_NE(b.ErrorText.find("Glavna armatura ne stane u visinu nosača"), std::string::npos)
        << b.ErrorText;
    EXPECT_NE(b.ErrorText.find("900,5 mm"), std::string::npos) << b.ErrorText;
    EXPECT_TRUE(WarningTexts(b).empty());
}

TEST(Calculate, BarsThatWouldLeaveTheConcreteAreRefused) {
    struct Case {
        double Ln, H, Cnom, B, Gk, T;
        const char* Needle;
    };
    // Several rows break more than one limit, so the order of the checks matters: the span is
    // named before depth and support, and the thickness before cover and support.
    const Case cases[] = {
        // Slivers whose bars would cross over past the ends or out of the faces (a beam
        // shorter than its covers, a 1 mm cover) lie below the input domain's minimums.
        {10, 3000, 30, 250, 40, 10, "Svijetli raspon mora biti između 0,5 i 100 m."},
        {10, 120, 1, 101, 0, 1, "Svijetli raspon mora biti između 0,5 i 100 m."},
        {1500, 800, 1, 42.5, 1500, 1, "Debljina nosača mora biti između 8 i 500 cm."},
        {1500, 3000, 1, 90, 60000, 100, "Zaštitni sloj mora biti između 1 i 20 cm."},
        // A cover thinner than a main bar: the top U-loop would reach out of the top face.
        {4500, 2370, 10, 360, 10000, 190, "U-petlje glavne armature ne stanu u visinu nosača"},
    };
    for (const Case& c : cases) {
        TBrenvik b;
        b.Input.Ln = c.Ln;
        b.Input.H = c.H;
        b.Input.Cnom = c.Cnom;
        b.Input.B = c.B;
        b.Input.Gk = c.Gk;
        b.Input.T = c.T;
        EXPECT_FALSE(b.Calculate()) << c.Needle;
        EXPECT_NE(b.ErrorText.find(c.Needle), std::string::npos) << b.ErrorText;
        EXPECT_TRUE(WarningTexts(b).empty());
    }
}

struct DomainCase {
    // A pointer to a member lets one table address different fields of the input, set below with
    // the .* operator.
    double TBVUlaz::*Field;
    double Value;
    const char* Needle; // part of the message that names the value
};

TEST(Calculate, InputOutsideTheDomainIsRefused) {
    // Most limits are tried just beyond their edge, 100001 against 100 m or 499 against 0,5 m.
    // Every comparison with NaN is false, so a check that only looks for too small or too large
    // would let it through; the NaN row guards against that.
    const DomainCase cases[] = {
        {&TBVUlaz::Ln, 100001, "Svijetli raspon"},
        {&TBVUlaz::Ln, 1e300, "Svijetli raspon"},
        {&TBVUlaz::H, 50001, "Visina"},
        {&TBVUlaz::B, 5001, "Debljina"},
        {&TBVUlaz::T, 1e7, "Širina oslonca"},
        {&TBVUlaz::Cnom, 201, "Zaštitni sloj"},
        {&TBVUlaz::Gk, -1, "Stalno opterećenje"},
        {&TBVUlaz::Gk, 1e6, "Stalno opterećenje"},
        {&TBVUlaz::Qk, NAN, "Promjenjivo opterećenje"},
        {&TBVUlaz::Dg, 0.5, "zrno"},
        // The minimums, each named in its message.
        {&TBVUlaz::Ln, 499, "Svijetli raspon mora biti između 0,5 i 100 m."},
        {&TBVUlaz::H, 499, "Visina nosača mora biti između 0,5 i 50 m."},
        {&TBVUlaz::B, 79, "Debljina nosača mora biti između 8 i 500 cm."},
        {&TBVUlaz::T, 4.9e-324, "Širina oslonca mora biti između 5 i 1000 cm."},
        {&TBVUlaz::Cnom, 9.9, "Zaštitni sloj mora biti između 1 i 20 cm."},
        {&TBVUlaz::Dg, 3.9, "Najveće zrno agregata mora biti između 4 i 200 mm."},
        {&TBVUlaz::GammaC, 1e-300, "gama,c"},
        {&TBVUlaz::GammaS, 100, "gama,s"},
        {&TBVUlaz::GammaG, INFINITY, "gama,G"},
        {&TBVUlaz::GammaQ, 0.001, "gama,Q"},
    };
    for (const DomainCase& c : cases) {
        TBrenvik b;
        b.Input.*c.Field = c.Value;
        // A cover of 201 mm does not fit the default 250 mm thickness, and that refusal would come
        // before the one tested here.
        if (c.Field == &TBVUlaz::Cnom) {
            b.Input.B = 1000;
        }
        if (c.Field == &TBVUlaz::B) {
            b.Input.Cnom = 10; // else too thin for its cover, which is refused first
        }
        EXPECT_FALSE(b.Calculate()) << c.Needle;
        EXPECT_NE(b.ErrorText.find(c.Needle), std::string::npos) << b.ErrorText;
    }
    TBrenvik nanGeometry;
    // A NaN depth already fails the test for being greater than zero, so it gets the general
    // geometry message and not the one with the range.
    nanGeometry.Input.H = NAN;
    EXPECT_FALSE(nanGeometry.Calculate());
    EXPECT_EQ(nanGeometry.ErrorText, ErrGeometry);
}

// The largest beams the input domain accepts are designed, with a bounded number of bars and
// finite results: the largest geometry, and the beam with the most bars (smallest cover and
// aggregate, weakest concrete, the load that still fits one layer pitch).
TEST(Calculate, LargestAcceptedBeamsStayBounded) {
    struct Case {
        const char* Name;
        double Cnom, Dg, GammaS, GammaC, Gk;
        int ConcreteClass;
        // An exact count, so any change in how bars are spaced or lapped at this size shows up
        // here.
        std::size_t Bars;
    };
    const Case cases[] = {
        // 120 m long and 50 m deep: every straight bar is lapped within 12 m stock bars.
        {"largest geometry", 30, 16, 1.15, 1.5, 40, 2, 35332},
        // Steel as strong as 1000 MPa needs laps longer than half a stock bar: the bars stay
        // whole, and the design fails its splices.
        {"most bars", 10, 4, 0.5, 10, 13890, 0, 8800},
    };
    for (const Case& c : cases) {
        TBrenvik b;
        // These four are the upper ends of their ranges; together they give the 100 + 2 x 10 = 120
        // m of the first case.
        b.Input.Ln = 100000;
        b.Input.H = 50000;
        b.Input.B = 5000;
        b.Input.T = 10000;
        b.Input.Cnom = c.Cnom;
        b.Input.Dg = c.Dg;
        b.Input.GammaS = c.GammaS;
        b.Input.GammaC = c.GammaC;
        b.Input.Gk = c.Gk;
        b.Input.ConcreteClass = c.ConcreteClass;
        ASSERT_TRUE(b.Calculate()) << c.Name << ": " << b.ErrorText;
        EXPECT_EQ(b.Detailing.Bars.size(), c.Bars) << c.Name;
        // An overflow or a division by zero would pass on silently as infinity or NaN, so the
        // figures drawn from different stages are tested one by one.
        for (const double v :
             {b.Model.AsReq, b.Layout.AsProv, b.Detailing.SteelMass, b.Model.SigmaEd,
              b.Verdicts.SigmaCT, b.Layout.Lbd, b.Verdicts.SigmaSK, b.Verdicts.KCrack}) {
            EXPECT_TRUE(std::isfinite(v)) << c.Name;
        }
        for (const TCheck& check : b.Verdicts.Checks) {
            // Eta is optional: a check without a utilisation has no number to test.
            EXPECT_TRUE(!check.Eta || std::isfinite(*check.Eta)) << c.Name << ": " << check.Name;
        }
    }
}

// Every accepted design keeps every bar inside the concrete, across a sweep of odd inputs.
// A bar is a round section swept along its centre line: each straight piece reaches half a
// diameter to either side of its line, but not beyond its end points along it.
TEST(Calculate, EveryBarLiesInsideTheConcrete) {
    // 5 x 5 x 2 x 5 x 5 x 4 = 5000 inputs. The lists include the ends of the accepted range for
    // span and depth, and the smallest cover, thickness and support.
    const double spans[] = {500, 1500, 5000, 20000, 100000};
    const double depths[] = {500, 800, 3000, 12000, 50000};
    const double covers[] = {30, 10};
    const double thicknesses[] = {80, 101, 160, 250, 900};
    const double loads[] = {0, 40, 400, 1500, 60000};
    const double supports[] = {50, 150, 300, 2000};
    int accepted = 0;
    for (double ln : spans) {
        for (double h : depths) {
            for (double c : covers) {
                for (double bw : thicknesses) {
                    for (double g : loads) {
                        for (double t : supports) {
                            TBrenvik b;
                            b.Input.Ln = ln;
                            b.Input.H = h;
                            b.Input.Cnom = c;
                            b.Input.B = bw;
                            b.Input.Gk = g;
                            b.Input.T = t;
                            if (!b.Calculate()) {
                                // A refusal is a valid outcome in this sweep, but it must say why.
                                EXPECT_FALSE(b.ErrorText.empty());
                                continue;
                            }
                            ++accepted;
                            // The concrete as a box from the origin: X along the beam, Y through
                            // its thickness, Z upwards.
                            const double size[3] = {b.Actions.Ltot, bw, h};
                            for (const TSipka& s : b.Detailing.Bars) {
                                const double r = s.Dia / 2.0;
                                for (std::size_t i = 0; i + 1 < s.Points.size(); ++i) {
                                    const TTocka3D& p = s.Points[i];
                                    const TTocka3D& q = s.Points[i + 1];
                                    const double lo[3] = {std::min(p.X, q.X), std::min(p.Y, q.Y),
                                                          std::min(p.Z, q.Z)};
                                    const double hi[3] = {std::max(p.X, q.X), std::max(p.Y, q.Y),
                                                          std::max(p.Z, q.Z)};
                                    for (int k = 0; k < 3; ++k) {
                                        // Half the diameter is added only on axes where the piece
                                        // does not extend. The 12 mm main bar from X 30 to 5570 at
                                        // Y 44 reaches 38 to 50 in Y but stays 30 to 5570 in X.
                                        // This is exact for pieces parallel to an axis.
                                        const double across = hi[k] > lo[k] ? 0 : r;
                                        // The margin of 1e-9 mm allows for rounding. The assertion
                                        // is fatal so that one misplaced layer does not report
                                        // thousands of bars.
                                        ASSERT_TRUE(lo[k] - across >= -1e-9 &&
                                                    hi[k] + across <= size[k] + 1e-9)
                                            << "Ln " << ln << " H " << h << " c " << c << " B "
                                            << bw << " Gk " << g << " T " << t
                                            << " bar of position " << s.Pos << " piece " << i
                                            << " axis " << k << " from " << lo[k] << " to "
                                            << hi[k];
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    // Refused inputs are skipped, so without this floor the sweep could pass having examined
    // hardly any bars.
    EXPECT_GT(accepted, 500);
}

} // namespace
