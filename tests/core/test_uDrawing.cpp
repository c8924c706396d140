// Drawing model: primitives, composite constructors, dimension text and extents.
#include "drawing/uDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <utility>

using namespace brenvik;

namespace {

// Both coordinates use the non-fatal EXPECT form, so a wrong X does not hide a wrong Y. The
// default tolerance only absorbs floating-point noise; callers whose expected values are rounded
// to two decimals pass a wider one.
void ExpectPt(const TPt& p, double x, double y, double tol = 1e-9) {
    EXPECT_NEAR(p.X, x, tol);
    EXPECT_NEAR(p.Y, y, tol);
}

// Takes one GetExtents result and compares its four sides in the order left, bottom, right, top.
// It also relies on GetExtents being callable on an empty drawing.
void ExpectExtents(const TDrawing& d, double x0, double y0, double x1, double y1,
                   double tol = 1e-9) {
    const TExtents e = d.GetExtents();
    EXPECT_NEAR(e.MinX, x0, tol);
    EXPECT_NEAR(e.MinY, y0, tol);
    EXPECT_NEAR(e.MaxX, x1, tol);
    EXPECT_NEAR(e.MaxY, y1, tol);
}

// Lengths go in as millimetres and come out as centimetres with a decimal comma. The cases agree
// with rounding to a tenth of a centimetre and dropping a zero decimal: 1204.4 is 120.44 cm and
// gives "120,4", while 1199.6 is 119.96 cm and gives "120".
TEST(DimText, RoundsToWholeCentimetresWithinTolerance) {
    const struct {
        double L;
        const char* Text;
    } cases[] = {
        {1200, "120"}, {1234, "123,4"}, {1199.6, "120"},   {1195, "119,5"}, {2500, "250"},
        {0, "0"},      {1200.4, "120"}, {1204.4, "120,4"}, {1205, "120,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DimText(c.L), c.Text) << c.L;
}

TEST(TDrawing, NewPrimKeepsItsPlaceAsPrimitivesAreAdded) {
    TDrawing d;
    EXPECT_EQ(d.Scale, 50.0);
    EXPECT_EQ(d.Count(), 0);
    TPrim& p = d.NewPrim(pkCircle, 7);
    EXPECT_EQ(p.Kind, pkCircle);
    EXPECT_EQ(p.Layer, 7);
    // The reference survives later additions, over several of the list's blocks.
    for (int i = 0; i < 1000; ++i)
        d.AddLine(0, 1, 0, 0, i, i);
    p.Radius = 5;
    EXPECT_EQ(d.GetPrim(0).Radius, 5);
    const TPrim* middle = &d.GetPrim(300);
    EXPECT_EQ(middle->Pts[1].X, 299);

    EXPECT_THROW(d.GetPrim(-1), std::out_of_range);
    EXPECT_THROW(d.GetPrim(d.Count()), std::out_of_range);
    EXPECT_EQ(d.Count(), 1001);
    int walked = 0;
    for (const TPrim& q : d.Prims()) {
        EXPECT_EQ(&q, &d.GetPrim(walked));
        ++walked;
    }
    EXPECT_EQ(walked, 1001);

    // Dropped from the end, then grown again: the new ones start afresh, the kept stay put;
    // points beyond those held in place go with their primitive.
    d.AddPolyline({Pt(0, 0), Pt(1, 0), Pt(2, 0), Pt(3, 0), Pt(4, 0), Pt(5, 0)}, 0, 1);
    d.Truncate(400);
    EXPECT_EQ(d.Count(), 400);
    TPrim& again = d.NewPrim(pkText, 3);
    EXPECT_TRUE(again.Pts.empty());
    EXPECT_EQ(again.Radius, 0);
    EXPECT_EQ(&d.GetPrim(300), middle);
    // A drawing moved elsewhere keeps its primitives where they were.
    TDrawing moved = std::move(d);
    EXPECT_EQ(&moved.GetPrim(300), middle);
    EXPECT_EQ(moved.Count(), 401);
    EXPECT_EQ(d.Count(), 0);
    d = std::move(moved);
    EXPECT_EQ(&d.GetPrim(300), middle);

    d.Scale = 20;
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.Scale, 20.0);
}

// A copy holds the original's primitives until one of them changes: each change, addition or
// cut of either is its own, whichever block it falls in, and reading copies nothing.
TEST(TDrawing, CopyIsItsOwnOnceEitherChanges) {
    TDrawing original;
    original.Scale = 25;
    for (int i = 0; i < 600; ++i) // three blocks, the last one part full
        original.AddLine(0, 1, 0, 0, i, i);
    TDrawing copy;
    copy.AddDot(1, 9, 9, 1); // what a copy held before goes
    copy.CopyFrom(original);
    ASSERT_EQ(copy.Count(), 600);
    EXPECT_EQ(copy.Scale, 25.0);
    const TDrawing& read = copy;
    EXPECT_EQ(&read.GetPrim(10), &std::as_const(original).GetPrim(10)); // shared while unchanged

    copy.GetPrim(10).Pts[1].X = -1;  // a full block
    copy.GetPrim(599).Pts[1].X = -2; // the last block
    EXPECT_EQ(original.GetPrim(10).Pts[1].X, 10);
    EXPECT_EQ(original.GetPrim(599).Pts[1].X, 599);
    original.GetPrim(300).Radius = 3; // the middle block, shared still
    EXPECT_EQ(copy.GetPrim(300).Radius, 0);
    EXPECT_EQ(original.GetPrim(10).Pts[1].X, 10);

    original.AddLine(0, 1, 0, 0, -5, -5); // into the shared last block
    EXPECT_EQ(copy.Count(), 600);
    EXPECT_EQ(copy.GetPrim(599).Pts[1].X, -2);
    copy.Truncate(200); // into a block the original holds too
    copy.AddText("T", 0, 0, 0, 2.5);
    EXPECT_EQ(original.Count(), 601);
    EXPECT_EQ(original.GetPrim(200).Kind, pkLine);
    EXPECT_EQ(original.GetPrim(600).Pts[1].X, -5);
    EXPECT_EQ(copy.GetPrim(200).Kind, pkText);

    TDrawing second;
    second.CopyFrom(copy);
    copy.Clear(); // the second copy keeps all it shared
    EXPECT_EQ(copy.Count(), 0);
    ASSERT_EQ(second.Count(), 201);
    EXPECT_EQ(second.GetPrim(10).Pts[1].X, -1);
    EXPECT_EQ(second.GetPrim(200).Text, "T");
    original.Clear();
    for (int i = 0; i < 300; ++i) // a cleared drawing starts again on its own blocks
        original.AddDot(0, i, 0, 1);
    EXPECT_EQ(second.GetPrim(150).Kind, pkLine);
    EXPECT_EQ(original.GetPrim(150).Kind, pkDot);
}

TEST(TDrawing, SimpleOperationsFillTheirFields) {
    TDrawing d;
    // Argument order differs between these calls: line, rectangle and dot start with the layer,
    // while polyline and solid start with the points. Swapping layer and weight would still
    // compile, which is why both are checked below.
    d.AddLine(2, 2, 1, 2, 3, 4, true);
    d.AddPolyline({Pt(0, 0), Pt(1, 0), Pt(1, 1)}, 5, 0, true, true);
    d.AddRect(0, 1, 10, 20, 30, 40);
    d.AddDot(1, 5, 6, 7);
    d.AddSolid({Pt(0, 0), Pt(2, 0), Pt(1, 1)}, 9);
    // Fatal on purpose: the checks below fetch primitives 0 to 4 by index, in the order they were
    // added, and GetPrim throws on a missing one.
    ASSERT_EQ(d.Count(), 5);

    const TPrim& line = d.GetPrim(0);
    EXPECT_EQ(line.Kind, pkLine);
    EXPECT_EQ(line.Layer, 2);
    EXPECT_EQ(line.Weight, 2);
    EXPECT_TRUE(line.Dashed);
    ASSERT_EQ(line.Pts.size(), 2u);
    ExpectPt(line.Pts[1], 3, 4);

    const TPrim& poly = d.GetPrim(1);
    EXPECT_EQ(poly.Kind, pkPolyline);
    EXPECT_TRUE(poly.Closed);
    EXPECT_TRUE(poly.Dashed);
    EXPECT_EQ(poly.Weight, 0);
    EXPECT_EQ(poly.Pts.size(), 3u);

    // A rectangle is stored as a closed polyline of four corners. The first corner is not repeated
    // at the end, because Closed supplies the last edge.
    const TPrim& rect = d.GetPrim(2);
    EXPECT_EQ(rect.Kind, pkPolyline);
    EXPECT_TRUE(rect.Closed);
    EXPECT_FALSE(rect.Dashed);
    ASSERT_EQ(rect.Pts.size(), 4u);
    ExpectPt(rect.Pts[0], 10, 20);
    ExpectPt(rect.Pts[1], 30, 20);
    ExpectPt(rect.Pts[2], 30, 40);
    ExpectPt(rect.Pts[3], 10, 40);

    // The last argument of AddDot is stored as the radius unchanged by the scale, and the weight
    // becomes 1 without being passed.
    const TPrim& dot = d.GetPrim(3);
    EXPECT_EQ(dot.Kind, pkDot);
    EXPECT_EQ(dot.Radius, 7);
    EXPECT_EQ(dot.Weight, 1);

    const TPrim& solid = d.GetPrim(4);
    EXPECT_EQ(solid.Kind, pkSolid);
    EXPECT_EQ(solid.Layer, 9);
    EXPECT_EQ(solid.Pts.size(), 3u);
}

TEST(TDrawing, TextHeightFollowsScaleAndGroupsAreStripped) {
    TDrawing d;
    d.Scale = 50;
    // The height is given in paper millimetres and stored in drawing units: 2.5 * 50 = 125. The
    // group marks "_{" and "}" are removed at this point, but the symbol code "~O" stays in the
    // stored text for the output code to translate.
    d.AddText("f_{ck} ~O12", 4, 100, 200, 2.5, THAlign::Right, TVAlign::Top, 45);
    const TPrim& t = d.GetPrim(0);
    EXPECT_EQ(t.Kind, pkText);
    EXPECT_EQ(t.Height, 125);
    EXPECT_EQ(t.Text, "fck ~O12");
    EXPECT_EQ(t.HAlign, THAlign::Right);
    EXPECT_EQ(t.VAlign, TVAlign::Top);
    EXPECT_EQ(t.Angle, 45);
    ExpectPt(t.Pts[0], 100, 200);
    EXPECT_EQ(d.Paper(2), 100);
}

TEST(TDrawing, EmptyExtents) {
    TDrawing d;
    // With nothing to measure the result is a unit box rather than a point, so width and height
    // are not zero. A polyline without points counts as a primitive but adds nothing to the box.
    ExpectExtents(d, 0, 0, 1, 1);
    d.AddPolyline(std::span<const TPt>(), 0, 1);
    ExpectExtents(d, 0, 0, 1, 1);
    // The first point replaces the start values even when it lies inside them.
    d.AddLine(0, 1, 0.5, 0.25, 0.75, 0.5);
    ExpectExtents(d, 0.5, 0.25, 0.75, 0.5);
}

// Extents gathered in parts and joined are those of the whole; a part with no point adds
// nothing.
TEST(TDrawing, ExtentsJoinedFromParts) {
    TDrawing d;
    d.Scale = 1;
    d.AddLine(0, 1, -3, 2, 5, 7);
    d.AddDot(0, 10, 20, 2);
    d.AddText("AB", 4, 0, -10, 10);
    TExtentsOf first;
    TExtentsOf rest;
    TExtentsOf none;
    for (int i = 0; i < d.Count(); ++i) {
        (i == 0 ? first : rest).Add(d.GetPrim(i));
    }
    first.Add(none);
    first.Add(rest);
    const TExtents joined = first.Result();
    const TExtents whole = d.GetExtents();
    EXPECT_EQ(joined.MinX, whole.MinX);
    EXPECT_EQ(joined.MinY, whole.MinY);
    EXPECT_EQ(joined.MaxX, whole.MaxX);
    EXPECT_EQ(joined.MaxY, whole.MaxY);
    TExtentsOf empty;
    empty.Add(none);
    const TExtents nothing = empty.Result();
    EXPECT_EQ(nothing.MinX, 0);
    EXPECT_EQ(nothing.MaxY, 1);
}

TEST(TDrawing, ExtentsOfDotsAndTexts) {
    TDrawing d;
    d.Scale = 1;
    // A dot extends by its radius on each side of its centre: 10 ± 2 and 20 ± 2.
    d.AddDot(0, 10, 20, 2);
    ExpectExtents(d, 8, 18, 12, 22);

    // A centred 4-character text of height 10.
    TDrawing t;
    t.Scale = 1;
    // Text width is estimated as 0.75 of the height per character: 4 * 7.5 = 30, centred on 100,
    // gives 85 to 115. Vertically the box reaches 10 above the baseline and 3 below it for
    // descenders.
    t.AddText("ABCD", 4, 100, 50, 10, THAlign::Centre, TVAlign::Baseline, 0);
    ExpectExtents(t, 85, 47, 115, 60);

    // Symbol codes count as two characters; middle alignment; right alignment.
    TDrawing m;
    m.Scale = 1;
    // Two characters give a width of 15, which lies wholly to the left of a right-aligned point.
    // Middle alignment puts the top at +5 and the foot at -5, and the descender allowance of 3
    // lowers that to -8.
    m.AddText("~O", 4, 0, 0, 10, THAlign::Right, TVAlign::Middle, 0);
    ExpectExtents(m, -15, -8, 0, 5);

    // Top alignment turned through 90 degrees: u runs up, v runs to the left.
    TDrawing r;
    r.Scale = 1;
    // Before turning, the box is 15 wide and hangs 13 below the point (10 + 3). After 90 degrees
    // the width runs up to Y = 15 and the hanging part lies to the right, up to X = 13.
    r.AddText("AB", 4, 0, 0, 10, THAlign::Left, TVAlign::Top, 90);
    ExpectExtents(r, 0, 0, 13, 15, 1e-9);
}

TEST(TDrawing, DimHAboveAndBelow) {
    TDrawing d;
    d.Scale = 10;
    // The arguments after the text are both X ends, the Y of the dimension line and the Y of the
    // object. The six primitives come in a fixed order: dimension line, two extension lines, two
    // ticks, text. The checks below depend on it.
    d.AddDimH("", 0, 2500, 300, 100);
    ASSERT_EQ(d.Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d.GetPrim(i).Layer, 3);
    // The dimension line runs 1.5 mm on paper past each end, which is 15 units at 1:10.
    ExpectPt(d.GetPrim(0).Pts[0], -15, 300);
    ExpectPt(d.GetPrim(0).Pts[1], 2515, 300);
    EXPECT_EQ(d.GetPrim(0).Weight, 0);
    // Extension lines start 1 mm on paper clear of the object (100 + 10) and pass the dimension
    // line by 1.5 mm (300 + 15).
    ExpectPt(d.GetPrim(1).Pts[0], 0, 110);
    ExpectPt(d.GetPrim(1).Pts[1], 0, 315);
    ExpectPt(d.GetPrim(2).Pts[0], 2500, 110);
    ExpectPt(d.GetPrim(2).Pts[1], 2500, 315);
    EXPECT_EQ(d.GetPrim(3).Weight, 1);
    // Ticks are 45-degree strokes reaching 0.9 mm on paper, here 9 units, to either side of the
    // crossing.
    ExpectPt(d.GetPrim(3).Pts[0], -9, 291);
    ExpectPt(d.GetPrim(3).Pts[1], 9, 309);
    ExpectPt(d.GetPrim(4).Pts[0], 2491, 291);
    const TPrim& text = d.GetPrim(5);
    EXPECT_EQ(text.Kind, pkText);
    EXPECT_EQ(text.Text, "250");
    // An empty text argument means the measured length, 2500, is formatted by DimText. The text
    // stands at the middle of the span, 0.8 mm on paper above the line: 300 + 8.
    ExpectPt(text.Pts[0], 1250, 308);
    EXPECT_EQ(text.Height, 25);
    EXPECT_EQ(text.HAlign, THAlign::Centre);
    EXPECT_EQ(text.VAlign, TVAlign::Baseline);
    EXPECT_EQ(text.Angle, 0);

    // Under the object: extension lines run downwards; the text stays above the line.
    TDrawing b;
    b.Scale = 10;
    // The side is taken from the dimension line's position relative to the object: -300 lies below
    // 0, so the gap and the overshoot change sign. The text offset does not, giving -300 + 8 =
    // -292. A given text replaces the measured one.
    b.AddDimH("l_{eff} = 2,5 m", 0, 2500, -300, 0);
    ExpectPt(b.GetPrim(1).Pts[0], 0, -10);
    ExpectPt(b.GetPrim(1).Pts[1], 0, -315);
    ExpectPt(b.GetPrim(2).Pts[1], 2500, -315);
    EXPECT_EQ(b.GetPrim(5).Text, "leff = 2,5 m");
    ExpectPt(b.GetPrim(5).Pts[0], 1250, -292);
}

TEST(TDrawing, DimVLeftAndRight) {
    TDrawing d;
    d.Scale = 10;
    // The vertical form uses the same paper distances with the axes exchanged. The text is turned
    // by 90 degrees and its upward side is then the left, hence -200 - 8 = -208 at mid-height 617.
    d.AddDimV("", 0, 1234, -200, 0);
    ASSERT_EQ(d.Count(), 6);
    ExpectPt(d.GetPrim(0).Pts[0], -200, -15);
    ExpectPt(d.GetPrim(0).Pts[1], -200, 1249);
    ExpectPt(d.GetPrim(1).Pts[0], -10, 0);
    ExpectPt(d.GetPrim(1).Pts[1], -215, 0);
    ExpectPt(d.GetPrim(2).Pts[0], -10, 1234);
    ExpectPt(d.GetPrim(3).Pts[0], -209, -9);
    ExpectPt(d.GetPrim(3).Pts[1], -191, 9);
    ExpectPt(d.GetPrim(4).Pts[1], -191, 1243);
    const TPrim& text = d.GetPrim(5);
    EXPECT_EQ(text.Text, "123,4");
    EXPECT_EQ(text.Angle, 90);
    ExpectPt(text.Pts[0], -208, 617);

    TDrawing r;
    r.Scale = 10;
    // With the line to the right of the object the extension lines run rightwards, from 310 to
    // 515, but the text still stands to the left of the line at 500 - 8.
    r.AddDimV("", 0, 1000, 500, 300);
    ExpectPt(r.GetPrim(1).Pts[0], 310, 0);
    ExpectPt(r.GetPrim(1).Pts[1], 515, 0);
    ExpectPt(r.GetPrim(5).Pts[0], 492, 500);
}

TEST(TDrawing, ArrowHeadShrinksOnShortArrows) {
    TDrawing d;
    d.Scale = 1;
    // The full head of 2.5 would be longer than this arrow of length 2, so it is limited to 0.6 of
    // the length, 1.2. Its half-width is 0.35 of that, 0.42. The shaft stops 0.8 of the head
    // length before the tip, so it overlaps the head's base without showing at the point.
    d.AddArrow(9, 2, 0, 0, 2, 0);
    ASSERT_EQ(d.Count(), 2);
    const TPrim& shaft = d.GetPrim(0);
    EXPECT_EQ(shaft.Kind, pkLine);
    EXPECT_EQ(shaft.Weight, 2);
    ExpectPt(shaft.Pts[1], 2 - 0.8 * 1.2, 0);
    const TPrim& head = d.GetPrim(1);
    EXPECT_EQ(head.Kind, pkSolid);
    EXPECT_EQ(head.Layer, 9);
    ASSERT_EQ(head.Pts.size(), 3u);
    ExpectPt(head.Pts[0], 2, 0);
    ExpectPt(head.Pts[1], 0.8, 0.42);
    ExpectPt(head.Pts[2], 0.8, -0.42);

    // A long downward arrow at 1:50: head 2.5 mm = 125; left-hand normal of (0, -1) is (1, 0).
    TDrawing l;
    l.AddArrow(9, 1, 0, 1000, 0, 0);
    ExpectPt(l.GetPrim(0).Pts[1], 0, 100);
    ExpectPt(l.GetPrim(1).Pts[1], 43.75, 125);
    ExpectPt(l.GetPrim(1).Pts[2], -43.75, 125);

    TDrawing z;
    // A length of 1e-10 gives no usable direction, so neither shaft nor head is added.
    z.AddArrow(0, 1, 5, 5, 5, 5 + 1e-10);
    EXPECT_EQ(z.Count(), 0);
}

TEST(TDrawing, LeaderTextAboveOrBelowItsEnd) {
    TDrawing d;
    d.Scale = 10;
    // The dot radius and the text offset are both 0.6 mm on paper, 6 units here. A level leader
    // counts as "above".
    d.AddLeader("1 ~O12", THAlign::Left, 0, 0, 100, 0);
    ASSERT_EQ(d.Count(), 3);
    EXPECT_EQ(d.GetPrim(0).Kind, pkDot);
    EXPECT_EQ(d.GetPrim(0).Radius, 6);
    EXPECT_EQ(d.GetPrim(1).Kind, pkLine);
    EXPECT_EQ(d.GetPrim(1).Weight, 0);
    const TPrim& t = d.GetPrim(2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d.GetPrim(i).Layer, 4);
    ExpectPt(t.Pts[0], 100, 6);
    EXPECT_EQ(t.Height, 25);

    TDrawing f;
    f.Scale = 10;
    // When the end lies lower than the start, the text goes 3.2 mm on paper below it: -50 - 32 =
    // -82.
    f.AddLeader("x", THAlign::Right, 0, 0, 100, -50);
    ExpectPt(f.GetPrim(2).Pts[0], 100, -82);
    EXPECT_EQ(f.GetPrim(2).HAlign, THAlign::Right);
}

TEST(TDrawing, HatchOfASquare) {
    TDrawing d;
    d.Scale = 10;
    // A spacing of 2 mm at 1:10 is 20 units between lines, or 28.28 along an edge. The first line
    // lies half a step, 14.14, from the top left corner, and seven lines fit before the next would
    // miss the square.
    d.AddHatch(6, 100, 100, 0, 0, 2); // corners in any order
    ASSERT_EQ(d.Count(), 7);
    for (int i = 0; i < d.Count(); ++i) {
        const TPrim& p = d.GetPrim(i);
        EXPECT_EQ(p.Kind, pkLine);
        EXPECT_EQ(p.Layer, 6);
        EXPECT_EQ(p.Weight, 0);
        EXPECT_FALSE(p.Dashed);
        // Every line has slope +1 and stays inside the square.
        EXPECT_NEAR(p.Pts[1].X - p.Pts[0].X, p.Pts[1].Y - p.Pts[0].Y, 1e-9);
        for (const TPt& q : p.Pts) {
            EXPECT_GE(q.X, 0);
            EXPECT_LE(q.X, 100);
            EXPECT_GE(q.Y, 0);
            EXPECT_LE(q.Y, 100);
        }
    }
    ExpectPt(d.GetPrim(0).Pts[0], 0, 85.86, 0.005);
    ExpectPt(d.GetPrim(0).Pts[1], 14.14, 100, 0.005);
    ExpectPt(d.GetPrim(6).Pts[0], 83.85, 0, 0.005);
    ExpectPt(d.GetPrim(6).Pts[1], 100, 16.15, 0.005);

    TDrawing none;
    // Zero or negative spacing would never advance across the square. NaN needs its own case
    // because each ordered comparison with it is false, so a guard written as "spacing <= 0" would
    // let it through.
    none.AddHatch(6, 0, 0, 100, 100, 0);
    none.AddHatch(6, 0, 0, 100, 100, -1);
    none.AddHatch(6, 0, 0, 100, 100, std::nan(""));
    EXPECT_EQ(none.Count(), 0);
}

// The screen colours of the layers and the pen weights; their DXF names and colours are
// checked in the written file (and by ezdxf).
TEST(Layers, ScreenColoursAndThreeWeights) {
    // The row number is the layer number, so inserting a layer in the middle shifts each row after
    // it. The static_assert below catches a changed layer count at compile time, not a changed
    // order.
    const TRgb colours[] = {
        {0, 0, 0},     {208, 32, 32},   {168, 0, 0},  {32, 96, 32},  {0, 0, 0},
        {0, 128, 128}, {144, 144, 144}, {0, 80, 192}, {160, 0, 160}, {224, 96, 0},
        {0, 0, 0},     {208, 32, 32},   {168, 0, 0},  {168, 0, 0},   {0, 0, 0},
    };
    static_assert(std::size(colours) == LayerCount);
    for (int i = 0; i < LayerCount; ++i) {
        EXPECT_EQ(LayerColors[i], colours[i]) << LayerNames[i];
    }
    // A primitive's Weight is an index into this table: 0, 1 and 2 select 0.18, 0.35 and 0.70 mm.
    EXPECT_EQ(LineWeights, (std::array<double, 3>{0.18, 0.35, 0.70}));
}

} // namespace
