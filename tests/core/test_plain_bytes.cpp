// Drawings, reports and the report's PDF request as plain bytes: what is read back is what was
// written, field by field, and bytes that are no such data are refused, never half read.
#include "base/uBytes.h"
#include "drawing/uDrawingBytes.h"
#include "export/uReportPdf.h"
#include "pipeline/uDesignRun.h"
#include "report/uReportBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

using namespace brenvik;

namespace {

void ExpectSameDrawing(const TDrawing& A, const TDrawing& B) {
    EXPECT_EQ(A.Scale, B.Scale);
    ASSERT_EQ(A.Count(), B.Count());
    for (int i = 0; i < A.Count(); ++i) {
        EXPECT_TRUE(A.GetPrim(i) == B.GetPrim(i)) << "primitive " << i;
    }
}

void ExpectSameReport(const TReport& A, const TReport& B) {
    ASSERT_EQ(A.Count(), B.Count());
    for (int i = 0; i < A.Count(); ++i) {
        EXPECT_TRUE(A.GetItem(i) == B.GetItem(i)) << "item " << i;
    }
}

// Every kind of primitive, with every field away from its default somewhere, and numbers that
// only an exact copy keeps.
TDrawing Sample() {
    TDrawing d;
    d.Scale = 37.5;
    d.AddLine(lyKontura, 2, 0.1, -0.0, 1e300, std::numeric_limits<double>::denorm_min(), true);
    d.AddPolyline({Pt(0, 0), Pt(1, 2), Pt(3, 5)}, lySrafura, 0, true, true);
    d.AddDot(lyArmatura, 4, 5, 0.25);
    d.AddSolid({Pt(0, 0), Pt(1, 0), Pt(0, 1)}, lyOpterecenje);
    TPrim& text =
        d.AddText("~a Ø12/150 ¤ \"x\"", lyIskaz, 1, 2, 3.5, THAlign::Right, TVAlign::Top, -90);
    text.Alert = true;
    d.AddDimH("", 0, 1234, -50, 0);
    d.AddLeader("N-1", THAlign::Centre, 0, 0, 10, 10);
    TPrim& circle = d.NewPrim(pkCircle, LayerCount - 1);
    circle.Pts = {Pt(7, 7)};
    circle.Radius = 3;
    circle.Role = prFixed;
    circle.Group = -7;
    return d;
}

TEST(DrawingBytes, ReadBackFieldByFieldAndByteForByte) {
    const TDrawing empty;
    const TDesignRun run = DesignBeam(TBVUlaz{});
    ASSERT_TRUE(run.Ok);
    for (const TDrawing* d : {&empty, &run.System, &run.Plan}) {
        const std::string bytes = DrawingBytes(*d);
        const TDrawing back = DrawingFromBytes(bytes);
        ExpectSameDrawing(*d, back);
        EXPECT_EQ(DrawingBytes(back), bytes);
    }
    const TDrawing sample = Sample();
    const std::string bytes = DrawingBytes(sample);
    const TDrawing back = DrawingFromBytes(bytes);
    ExpectSameDrawing(sample, back);
    EXPECT_TRUE(std::signbit(back.GetPrim(0).Pts[0].Y)) << "-0 stays -0";
    EXPECT_EQ(DrawingBytes(back), bytes);
}

TEST(DrawingBytes, EveryCutAndEveryOverlongTailIsRefused) {
    TDrawing d;
    d.AddLine(lyKote, 1, 0, 0, 1, 1);
    d.AddText("ab", lyTekst, 0, 0, 2);
    const std::string bytes = DrawingBytes(d);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_THROW(DrawingFromBytes(bytes.substr(0, n)), std::runtime_error) << n << " bytes";
    }
    EXPECT_THROW(DrawingFromBytes(bytes + '\0'), std::runtime_error);
}

// A value out of its range would index a table past its end where the drawing is painted.
TEST(DrawingBytes, FieldsOutOfTheirRangeAreRefused) {
    TDrawing d;
    d.AddLine(lyKote, 1, 0, 0, 1, 1);
    const std::string bytes = DrawingBytes(d);
    // After the scale (8) and the count (4): kind, layer, weight, dashed, closed, alert, role,
    // across, along.
    const struct {
        std::size_t At;
        unsigned char Value;
    } cases[] = {{12, pkSolid + 1}, {13, LayerCount},  {14, 3}, {15, 2}, {16, 2},
                 {17, 2},           {18, prFixed + 1}, {19, 3}, {20, 4}};
    for (const auto& c : cases) {
        std::string bad = bytes;
        bad[c.At] = static_cast<char>(c.Value);
        EXPECT_THROW(DrawingFromBytes(bad), std::runtime_error) << "byte " << c.At;
    }
    // A count larger than the bytes that follow could hold is refused before anything is made.
    std::string huge = bytes;
    huge.replace(8, 4, "\xff\xff\xff\x7f");
    EXPECT_THROW(DrawingFromBytes(huge), std::runtime_error);
}

TEST(ReportBytes, ReadBackItemByItem) {
    TReport sample;
    sample.AddTitle("T_{1}");
    sample.AddCheck("a ~< b", false);
    TRepItem& table = sample.AddTable({2.5, 3}, true);
    table.Rows = {"a|b", "1|2", "3|4"};
    table.AlertRows = {2};
    sample.AddFigure(1, "Slika");
    sample.AddPageBreak(false);
    sample.AddWarning("Pazi");
    const TDesignRun run = DesignBeam(TBVUlaz{});
    const TReport* reports[] = {&sample, &run.Report};
    for (const TReport* r : reports) {
        TByteWriter out;
        WriteReportBytes(out, *r);
        const std::string bytes = out.Take();
        TByteReader in(bytes);
        ExpectSameReport(*r, ReadReportBytes(in));
        in.End();
    }
}

TEST(ReportPdfRequest, CarriesTheReportBothDrawingsTheTitleAndTheDate) {
    TBVUlaz input;
    input.Mark = "N-1";
    TProjectInfo project;
    project.Project = "Most";
    const TDesignRun run = DesignBeam(input, project);
    ASSERT_TRUE(run.Ok);
    const std::string bytes = ReportPdfRequest(run, {2031, 4, 9});
    const TReportPdfData d = ReadReportPdfRequest(bytes);
    EXPECT_EQ(d.Title, ReportTitle(run.Beam));
    EXPECT_NE(d.Title.find("N-1"), std::string::npos);
    EXPECT_NE(d.Title.find("Most"), std::string::npos);
    EXPECT_EQ(d.Date.Year, 2031);
    EXPECT_EQ(d.Date.Month, 4);
    EXPECT_EQ(d.Date.Day, 9);
    ExpectSameReport(run.Report, d.Report);
    ExpectSameDrawing(run.System, d.System);
    ExpectSameDrawing(run.PlanFigure, d.Plan); // the plan as the report's figure shows it
    EXPECT_THROW(ReadReportPdfRequest(bytes.substr(0, bytes.size() - 1)), std::runtime_error);
    EXPECT_THROW(ReadReportPdfRequest(bytes + "x"), std::runtime_error);
}

TEST(SheetPdfRequest, CarriesTheSheetItsSizeAndTitle) {
    TBVUlaz input;
    input.Mark = "A_{1}";
    const TDesignRun run = DesignBeam(input, {});
    ASSERT_TRUE(run.Ok);
    const TSheet sheet = BeamSheet(run, {2031, 4, 9});
    const std::string bytes = SheetPdfRequest(sheet, SheetTitle(run.Beam));
    const TSheetPdfData d = ReadSheetPdfRequest(bytes);
    EXPECT_EQ(d.Title, SheetTitle(run.Beam));
    EXPECT_STREQ(d.Sheet.Format.Name, sheet.Format.Name);
    EXPECT_EQ(d.Sheet.Format.Width, sheet.Format.Width);
    EXPECT_EQ(d.Sheet.Landscape, sheet.Landscape);
    EXPECT_EQ(d.Sheet.Width, sheet.Width);
    EXPECT_EQ(d.Sheet.Height, sheet.Height);
    ExpectSameDrawing(sheet.Drawing, d.Sheet.Drawing);
    EXPECT_THROW(ReadSheetPdfRequest(bytes.substr(0, bytes.size() - 1)), std::runtime_error);
    // A sheet no build knows is refused, not drawn on some page.
    std::string other = bytes;
    other.replace(other.find(sheet.Format.Name), 2, "B9");
    EXPECT_THROW(ReadSheetPdfRequest(other), std::runtime_error);
}

} // namespace
