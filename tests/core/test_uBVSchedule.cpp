// Bar schedule table read back: rows, sketches, totals per diameter, frame and notes.
#include "base/uText.h"
#include "beamdraw/uBVDraw.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "tests/core/bvdraw_probe.h"

#include <gtest/gtest.h>

using namespace brenvik;
using namespace brenvik::probe;

namespace {

// The table at (0, 0) at scale 1, so coordinates read as paper mm.
class ScheduleTable : public ::testing::Test {
  protected:
    // Sets the scale and puts the table's top left corner at the origin, so every y below the top
    // edge is negative. It doesn't calculate the beam: a test either calls Calculate first or
    // fills Detailing.Positions by hand.
    void Draw() {
        d.Scale = 1;
        DrawScheduleTable(beam, d, 0, 0);
    }
    // Bottom of the frame: the lower end of its left edge.
    double FrameBottom() const {
        // The weight tells the frame edge from the thin separators. Pts[1] counts as the lower
        // end, so this relies on the edge being drawn from top to bottom.
        for (const TPrim* p : Of(d, 10, pkLine)) {
            if (p->Weight == 1 && p->Pts[0].X == 0 && p->Pts[1].X == 0) {
                return p->Pts[1].Y;
            }
        }
        // No frame edge found gives 0, which fails every expectation here, as they are all
        // negative.
        return 0;
    }
    // Texts whose insertion point lies in the row centred at yc.
    std::vector<std::string> Row(double yc) const {
        // Texts come back in drawing order, so the expected lists also fix the order of the
        // columns. The layer filter keeps out texts drawn at the same height on another layer.
        std::vector<std::string> out;
        for (const TPrim* p : Prims(d, [&](const TPrim& q) {
                 return q.Kind == pkText && q.Layer == 10 && std::abs(q.Pts[0].Y - yc) < 1e-9;
             })) {
            out.push_back(p->Text);
        }
        return out;
    }
    TBrenvik beam;
    TDrawing d;
};

// A straight bar's cut length is its single dimension A. Both are in mm, while the table prints
// lengths in m and sketch dimensions in cm.
TPozicija Straight(int number, int dia, int count, double a) {
    TPozicija p;
    p.Number = number;
    p.Dia = dia;
    p.Count = count;
    p.Shape = shStraight;
    p.A = a;
    p.Length = a;
    return p;
}

TEST_F(ScheduleTable, DefaultBeam) {
    ASSERT_TRUE(beam.Calculate());
    Draw();
    // 9 for the heading, 6 * 14 for the positions, 2 * 7 for the two diameters and 7 for the grand
    // total make 114.
    EXPECT_DOUBLE_EQ(FrameBottom(), -114);
    ASSERT_EQ(Texts(d, "ISKAZ ARMATURE - B500B").size(), 1u);
    EXPECT_EQ(Texts(d, "ISKAZ ARMATURE - B500B")[0]->Pts[0].Y, 3);

    // Heading, then the first position row.
    EXPECT_EQ(Row(-4.5),
              (std::vector<std::string>{"Poz.", "~O [mm]", "Oblik i mjere [cm]", "n [kom]", "l [m]",
                                        "L [m]", "kg/m", "Masa [kg]"}));
    // Centre of the first row: 9 + 14 / 2 = 16. The mass rests on unrounded values, since the
    // printed 44,32 * 0,888 would give 39,36.
    EXPECT_EQ(Row(-16),
              (std::vector<std::string>{"1", "12", "8", "5,54", "44,32", "0,888", "39,35"}));
    // Summary rows after six positions: 9 + 6 * 14 = 93.
    EXPECT_EQ(Row(-96.5), (std::vector<std::string>{"Ukupno ~O8", "415,48", "0,395", "163,94"}));
    EXPECT_EQ(Row(-103.5), (std::vector<std::string>{"Ukupno ~O12", "44,32", "0,888", "39,35"}));
    EXPECT_EQ(Row(-110.5), (std::vector<std::string>{"UKUPNO ARMATURA B500B", "203,29"}));

    // The U-bar of position 4: 65 on both legs, 17 at the web (174 mm rounded down).
    const double yc4 = -9 - 3 * 14 - 7;
    // Here yc4 is -58, so the window runs from -65 to -51. There is no layer filter; the text
    // height of 2.2 singles out the sketch dimensions from the other cells of the row.
    const auto sketch = Prims(d, [&](const TPrim& p) {
        return p.Kind == pkText && p.Pts[0].Y > yc4 - 7 && p.Pts[0].Y < yc4 + 7 && p.Height == 2.2;
    });
    ASSERT_EQ(sketch.size(), 3u);
    EXPECT_EQ(sketch[0]->Text, "65");
    EXPECT_EQ(sketch[1]->Text, "65");
    EXPECT_EQ(sketch[2]->Text, "17");
    EXPECT_EQ(sketch[2]->HAlign, THAlign::Right);
    EXPECT_EQ(Of(d, lyIskazSkice, pkPolyline).size(), 3u); // three U-shaped positions
    EXPECT_EQ(Of(d, lyIskazSkice, pkLine).size(), 3u);     // three straight ones

    // The consumption is total mass over volume, 203,29 / 4,2 = 48,4. The two lines stand 7 and 12
    // below the frame bottom at -114.
    const auto notes = Of(d, 4, pkText);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]->Text, StripGroups("Beton: C30/37,  V = 4,200 m~3;   Oplata: 36,35 m~2;   "
                                          "Potrošnja armature: 48,4 kg/m~3"));
    EXPECT_DOUBLE_EQ(notes[0]->Pts[0].Y, -121);
    EXPECT_EQ(notes[1]->Text, StripGroups("Armatura: B500B;   zaštitni sloj c_{nom} = 30 mm;   "
                                          "mjere u iskazu su vanjske mjere šipki u cm."));
    EXPECT_DOUBLE_EQ(notes[1]->Pts[0].Y, -126);
}

TEST_F(ScheduleTable, DiametersAreSummedAndSorted) {
    // Diameter 10 occurs twice, not side by side and after 12, so both merging and sorting are
    // exercised: 4 * 1,00 + 1 * 0,50 = 4,50 m.
    beam.Detailing.Positions = {Straight(1, 12, 2, 2450), Straight(2, 10, 4, 1000),
                                Straight(3, 16, 1, 3000), Straight(4, 10, 1, 500)};
    Draw();
    // 9 + 4 * 14 + 3 * 7 + 7 = 93.
    EXPECT_DOUBLE_EQ(FrameBottom(), -93);
    // Summary rows start below 9 + 4 * 14 = 65.
    EXPECT_EQ(Row(-68.5), (std::vector<std::string>{"Ukupno ~O10", "4,50", "0,617", "2,77"}));
    EXPECT_EQ(Row(-75.5), (std::vector<std::string>{"Ukupno ~O12", "4,90", "0,888", "4,35"}));
    EXPECT_EQ(Row(-82.5), (std::vector<std::string>{"Ukupno ~O16", "3,00", "1,578", "4,74"}));
    // The sketch of position 1 shows 2450 mm as 245 cm.
    EXPECT_EQ(Texts(d, "245").size(), 1u);
}

TEST_F(ScheduleTable, SeparatorsStopAboveTheSummaryLabels) {
    beam.Detailing.Positions = {Straight(1, 12, 2, 2450)};
    Draw();
    const double bottom = FrameBottom(); // 9 + 14 + 7 + 7
    EXPECT_DOUBLE_EQ(bottom, -37);
    // Each x in edges pairs with the y in ends where that separator stops: -23 is the bottom of
    // the position row (9 + 14), -37 the frame bottom. With 90 and 104 stopping early, the summary
    // label has an undivided cell from 24 to 122.
    const double edges[] = {12, 24, 90, 104, 122, 142, 158};
    const double ends[] = {-23, -37, -23, -23, -37, -37, -37};
    for (std::size_t j = 0; j < 7; ++j) {
        const auto sep = Prims(d, [&](const TPrim& p) {
            return p.Kind == pkLine && p.Layer == 10 && p.Weight == 0 && p.Pts[0].X == edges[j] &&
                   p.Pts[1].X == edges[j];
        });
        ASSERT_EQ(sep.size(), 1u) << j;
        EXPECT_DOUBLE_EQ(sep[0]->Pts[1].Y, ends[j]) << j;
    }
}

TEST_F(ScheduleTable, EmptyScheduleStillHasItsFrameAndTotal) {
    beam.Detailing.Positions.clear();
    Draw();
    // Only the heading and the grand total remain: 9 + 7 = 16.
    EXPECT_DOUBLE_EQ(FrameBottom(), -16);
    EXPECT_EQ(Texts(d, "UKUPNO ARMATURA B500B").size(), 1u);
    // No concrete volume: the consumption reads zero instead of dividing by it.
    EXPECT_NE(Of(d, 4, pkText)[0]->Text.find("0,0 kg/m"), std::string::npos);
}

} // namespace
