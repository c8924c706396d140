// Renderer: fit, pens, dashes, polylines, fills and texts, read back from a recording canvas.
#include "drawing/uPictureKind.h"
#include "drawing/uRender.h"

#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace brenvik;
using brenvik::testing::TRecordingCanvas;
using Log = std::vector<std::string>;

namespace {

// Draws into a new recording canvas per call and hands back its log, so log indexes start at 0 for
// the drawing under test. Tests that look at one sort of call, or at the converted texts, keep
// their own canvas instead.
Log Render(const TDrawing& d, TDevRect r) {
    TRecordingCanvas c;
    RenderDrawing(c, r, d);
    return c.Log;
}

// A line without width or without height gives no usable zoom, so not even the white background is
// painted. The margins are 12 pixels a side: a rectangle 24 wide leaves 24 - 2 * 12 = 0 for the
// drawing, while 25 leaves one pixel and is enough.
TEST(RenderDrawing, DegenerateExtentsOrRoomDrawNothing) {
    TDrawing vertical;
    vertical.AddLine(0, 1, 5, 0, 5, 100);
    EXPECT_TRUE(Render(vertical, {0, 0, 500, 500}).empty());

    TDrawing flat;
    flat.AddLine(0, 1, 0, 5, 100, 5);
    EXPECT_TRUE(Render(flat, {0, 0, 500, 500}).empty());

    TDrawing box;
    box.AddRect(0, 1, 0, 0, 100, 100);
    EXPECT_TRUE(Render(box, {0, 0, 24, 500}).empty());
    EXPECT_TRUE(Render(box, {0, 0, 500, 24}).empty());
    EXPECT_TRUE(Render(box, {10, 10, 0, 0}).empty());
    EXPECT_FALSE(Render(box, {0, 0, 25, 25}).empty());
}

// A drawing without primitives is a different case from one whose extents are flat: the background
// still appears. The closing "brush solid" ends the log here too, so the canvas is left with a
// solid brush.
TEST(RenderDrawing, EmptyDrawingIsAWhiteRectangle) {
    TDrawing d;
    EXPECT_EQ(Render(d, {0, 0, 100, 80}),
              (Log{"brush solid", "brushcolor 255,255,255", "fill 0,0,100,80", "brush solid"}));
}

TEST(RenderDrawing, FitCentresWithUniformZoomAndMargins) {
    TDrawing wide;
    wide.Scale = 1;
    wide.AddLine(0, 0, 0, 0, 200, 100);
    // zoom = min(200 / 200, 200 / 100) = 1; spare height shared above and below.
    EXPECT_EQ(Render(wide, {0, 0, 224, 224}),
              (Log{"brush solid", "brushcolor 255,255,255", "fill 0,0,224,224", "pen 0,0,0 w1",
                   "move 12,162", "line 212,62", "brush solid"}));
    // The rectangle's own offset moves everything.
    const Log moved = Render(wide, {100, 50, 324, 274});
    // Entries 0 to 2 are the background and entry 3 the pen, so the line's two calls stand at 4
    // and 5. They equal the points above plus (100, 50): 12 + 100 = 112 and 162 + 50 = 212.
    EXPECT_EQ(moved[3 + 1], "move 112,212");
    EXPECT_EQ(moved[3 + 2], "line 312,112");

    TDrawing tall;
    tall.Scale = 1;
    tall.AddLine(0, 0, 0, 0, 100, 200);
    // The spare room is now sideways: zoom = min(400 / 100, 200 / 200) = 1 leaves 400 - 100 = 300
    // pixels, 150 a side, so x starts at 12 + 150 = 162. Canvas y grows downwards, which puts
    // model y 0 at 212 and y 200 at 12.
    const Log t = Render(tall, {0, 0, 424, 224});
    EXPECT_EQ(t[4], "move 162,212");
    EXPECT_EQ(t[5], "line 262,12");
}

// The width in pixels is the weight's paper millimetres times Scale times zoom, rounded, and at
// least one pixel.
TEST(RenderDrawing, PenWidthFollowsPaperWeightScaleAndZoom) {
    TDrawing d; // Scale 50
    d.AddLine(3, 0, 0, 0, 2000, 1000);
    d.AddLine(3, 1, 0, 0, 2000, 1000);
    d.AddLine(3, 2, 0, 0, 2000, 1000);
    // zoom 0.1: 0.18 * 5 = 0.9 -> 1; 0.35 * 5 = 1.75 -> 2; 0.70 * 5 = 3.5 -> 4 (ties to even)
    TRecordingCanvas c;
    RenderDrawing(c, {0, 0, 224, 124}, d);
    EXPECT_EQ(c.With("pen"), (Log{"pen 32,96,32 w1", "pen 32,96,32 w2", "pen 32,96,32 w4"}));

    // At Scale 1 the same weight and zoom give 0.18 * 1 * 0.1 = 0.018, which would round to
    // nothing. The width is held at 1 so that the line stays visible.
    TDrawing thin;
    thin.Scale = 1;
    thin.AddLine(1, 0, 0, 0, 2000, 1000);
    TRecordingCanvas t;
    RenderDrawing(t, {0, 0, 224, 124}, thin);
    EXPECT_EQ(t.With("pen"), (Log{"pen 208,32,32 w1"}));
}

TEST(RenderDrawing, DashesOfFiveAndTwoAndAHalfPaperMm) {
    TDrawing d;
    d.Scale = 1;
    d.AddLine(0, 1, 0, 0, 12, 0, true);  // dashes over [0, 5] and [7.5, 12]
    d.AddLine(0, 1, 0, 5, 3, 5, true);   // shorter than one dash: drawn whole
    d.AddLine(0, 1, 0, 10, 0, 10, true); // zero length: nothing
    TRecordingCanvas c;
    RenderDrawing(c, {0, 0, 36, 34}, d); // zoom 1, origin at (12, 22)
    // The second dash starts at 12 + 7.5 = 19.5, recorded as 20, and its end is cut at the line's
    // own end, 12 + 12 = 24. The short line lies 5 above the origin, hence y 22 - 5 = 17.
    EXPECT_EQ(c.With("move"), (Log{"move 12,22", "move 20,22", "move 12,17"}));
    EXPECT_EQ(c.With("line"), (Log{"line 17,22", "line 24,22", "line 15,17"}));
}

// A closed polyline repeats its first point at the end of the call, an open one doesn't, and one
// without points makes no call. A dashed one is broken into separate lines, so it never reaches
// the polyline call.
TEST(RenderDrawing, PolylinesClosedOpenDashedAndEmpty) {
    TDrawing d;
    d.Scale = 1;
    d.AddPolyline({Pt(0, 0), Pt(10, 0), Pt(10, 10)}, 0, 1, true);
    d.AddPolyline({Pt(0, 0), Pt(10, 0), Pt(10, 10)}, 0, 1, false);
    d.NewPrim(pkPolyline, 0);
    TRecordingCanvas c;
    RenderDrawing(c, {0, 0, 34, 34}, d); // zoom 1, origin at (12, 22)
    EXPECT_EQ(c.With("polyline"),
              (Log{"polyline 12,22 22,22 22,12 12,22", "polyline 12,22 22,22 22,12"}));

    TDrawing dashed;
    dashed.Scale = 1;
    dashed.AddPolyline({Pt(0, 0), Pt(10, 0), Pt(10, 10)}, 0, 1, true, true);
    TRecordingCanvas cd;
    RenderDrawing(cd, {0, 0, 34, 34}, dashed);
    EXPECT_TRUE(cd.With("polyline").empty());
    // Two dashes on each side, the closing side included; each side starts afresh.
    EXPECT_EQ(cd.With("move"), (Log{"move 12,22", "move 20,22", "move 22,22", "move 22,14",
                                    "move 22,12", "move 17,17"}));
}

// The whole log is compared, so the order of pen and brush calls counts as well as the shapes. The
// circle needs the clear brush set before its ellipse, or its inside would be filled; the dot and
// the solid set a solid brush in their own pen colour. The circle's box runs from 17 - 5 = 12 to
// 17 + 5 + 1 = 23, one past its last pixel.
TEST(RenderDrawing, CirclesDotsAndSolids) {
    TDrawing d;
    d.Scale = 1;
    d.NewPrim(pkCircle, 7).Pts = {Pt(5, 5)};
    d.GetPrim(0).Radius = 5;
    d.AddDot(8, 5, 5, 2);
    d.AddSolid({Pt(0, 0), Pt(10, 0), Pt(5, 10)}, 9);
    TRecordingCanvas c;
    RenderDrawing(c, {0, 0, 34, 34}, d);
    EXPECT_EQ(c.Log,
              (Log{"brush solid", "brushcolor 255,255,255", "fill 0,0,34,34", "pen 0,80,192 w1",
                   "brush clear", "ellipse 12,12,23,23", "pen 160,0,160 w1", "pen 160,0,160 w1",
                   "brush solid", "brushcolor 160,0,160", "ellipse 15,15,21,21", "pen 224,96,0 w1",
                   "pen 224,96,0 w1", "brush solid", "brushcolor 224,96,0",
                   "polygon 12,22 22,22 17,12", "brush solid"}));
}

TEST(RenderDrawing, TextHeightRuleAlignmentAndShift) {
    TDrawing d;
    d.Scale = 1;
    d.AddRect(0, 0, 0, 0, 100, 100); // zoom 1 in 124 x 124, origin at (12, 112)
    // Exactly 2 px: drawn; below 2 px: skipped.
    d.AddText("~O12 f_{ck}", 4, 50, 50, 2, THAlign::Centre, TVAlign::Baseline, 0);
    d.AddText("skip", 4, 50, 50, 1.99, THAlign::Left, TVAlign::Baseline, 0);
    // Top at the insertion point: shifted along +x when turned by 90 degrees.
    d.AddText("AB", 7, 50, 50, 10, THAlign::Left, TVAlign::Top, 90);
    // Middle: down by half the height.
    d.AddText("mid", 3, 40, 20, 10, THAlign::Right, TVAlign::Middle, 0);
    // Bottom reads as the baseline.
    d.AddText("one", 3, 70, 80, 10, THAlign::Left, TVAlign::Bottom, 0);
    // With the origin at (12, 112), the point (50, 50) lands on (62, 62). Turned by 90 degrees,
    // the top-aligned text moves by its full height of 10 to x 72, and the angle is logged in
    // tenths of a degree. The middle-aligned one starts from y 112 - 20 = 92 and goes down 5 to
    // 97. The number after "a" is 0 for left, 1 for centre and 2 for right.
    TRecordingCanvas c;
    RenderDrawing(c, {0, 0, 124, 124}, d);
    EXPECT_EQ(c.With("text"),
              (Log{"text 62,62 h-3 esc0 a1 0,0,0", "text 72,62 h-14 esc900 a0 0,80,192",
                   "text 52,97 h-14 esc0 a2 32,96,32", "text 82,32 h-14 esc0 a0 32,96,32"}));
    // Four of the five texts reach the canvas, the skipped one leaving no entry. The canvas
    // receives text with its markup already converted: the code becomes a character and the
    // subscript braces vanish.
    ASSERT_EQ(c.Texts.size(), 4u);
    EXPECT_EQ(c.Texts[0], u"\u00D812 fck");
}

// The requested width covers the drawing alone, and 24 pixels of margin are added to both sides of
// the result: 1800 + 24 = 1824 and 1800 * 1000 / 2000 + 24 = 924. Aspect is height over width with
// the margins included.
TEST(PictureSize, MarginsAndAspect) {
    TDrawing d;
    d.AddRect(0, 1, 0, 0, 2000, 1000);
    const TPictureSize s = PictureSize(d, 1800);
    EXPECT_EQ(s.Width, 1824);
    EXPECT_EQ(s.Height, 924);
    EXPECT_DOUBLE_EQ(s.Aspect, 924.0 / 1824.0);

    // Without a width to divide by, the picture falls back to a square: the empty drawing and the
    // vertical line are as high as they are wide. A flat line has a true height of 0, so its
    // margins alone remain.
    TDrawing empty;
    const TPictureSize e = PictureSize(empty, 1800);
    EXPECT_EQ(e.Width, 1824);
    EXPECT_EQ(e.Height, 1824);
    EXPECT_EQ(e.Aspect, 1.0);

    TDrawing vertical;
    vertical.AddLine(0, 1, 5, 0, 5, 100);
    EXPECT_EQ(PictureSize(vertical, 100).Height, 124);
    TDrawing flat;
    flat.AddLine(0, 1, 0, 5, 100, 5);
    EXPECT_EQ(PictureSize(flat, 100).Height, 24);

    // A negative width is refused, and so is a height that no int can hold: the needle would need
    // 1800 * 1e6 / 1e-5 = 1.8e14 pixels.
    EXPECT_THROW(PictureSize(d, -1), std::invalid_argument);
    TDrawing needle;
    needle.AddLine(0, 1, 0, 0, 1e-5, 1e6);
    EXPECT_THROW(PictureSize(needle, 1800), std::invalid_argument);
}

TEST(RasterWidth, KeepsTheWidthUnlessThePixelsPassTheLimit) {
    TDrawing wide;
    wide.AddRect(0, 1, 0, 0, 2000, 1000);
    EXPECT_EQ(RasterWidth(wide, 1800), 1800);
    EXPECT_EQ(RasterWidth(wide, 8000), 8000); // 8024 x 4024: just within
    // Counts the picture's pixels with its margins, multiplying as double so that a large picture
    // can't overflow int.
    const auto pixels = [](const TDrawing& d, int w) {
        const TPictureSize s = PictureSize(d, w);
        return static_cast<double>(s.Width) * s.Height;
    };
    // A drawing forty times as tall as wide: the widest picture within the limit.
    TDrawing tall;
    tall.AddRect(0, 1, 0, 0, 100, 4000);
    // The result must be the largest width that fits: w stays within the limit and w + 1 passes
    // it. Asking again with w gives w back, so a width that has been reduced isn't reduced
    // further.
    const int w = RasterWidth(tall, 10000);
    EXPECT_LT(w, 10000);
    EXPECT_LE(pixels(tall, w), MaxRasterPixels);
    EXPECT_GT(pixels(tall, w + 1), MaxRasterPixels);
    EXPECT_EQ(RasterWidth(tall, w), w);
}

// The picture kind comes from the last extension of the file's own name, in any letter case.
TEST(PictureKind, FromTheFileNamesExtension) {
    // A dot in a folder's name doesn't count, so "mapa.png/nacrt" has no kind, and a trailing
    // blank belongs to the extension and makes it unknown.
    const std::pair<const char*, std::optional<TPictureKind>> cases[] = {
        {"a.emf", TPictureKind::Emf},
        {"A.PNG", TPictureKind::Png},
        {"mapa.svg/nacrt.Svg", TPictureKind::Svg},
        {"x.png.pdf", TPictureKind::Pdf},
        {"nacrt", std::nullopt},
        {"mapa.png/nacrt", std::nullopt},
        {"nacrt.jpg", std::nullopt},
        {"nacrt.png ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(PictureKindOf(name), kind) << name;
    }
    EXPECT_FALSE(PictureNeedsQt(TPictureKind::Emf));
    for (const TPictureKind k : {TPictureKind::Png, TPictureKind::Svg, TPictureKind::Pdf}) {
        EXPECT_TRUE(PictureNeedsQt(k));
    }
}

} // namespace
