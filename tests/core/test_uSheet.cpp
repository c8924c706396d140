// The plan's drawing sheet read back primitive by primitive, the scale texts of views shown at
// another size, and the paper size of a drawing's picture.
#include "beamdraw/uSheet.h"
#include "calc/uBVCalc.h"
#include "drawing/uRender.h"
#include "drawing/uScale.h"
#include "export/uWordBeam.h"
#include "pipeline/uDesignRun.h"
#include "report/uReportStyle.h"
#include "tests/core/bvdraw_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace brenvik;
using namespace brenvik::probe;

namespace {

TEST(ScaleLabel, TrueStatedOrSaidToBeReduced) {
    struct Row {
        int Stated;
        double Shown;
        const char* Text;
    };
    const Row rows[] = {
        {50, 1.0, "M 1:50"},
        {50, 0.996, "M 1:50"},            // within half a per cent
        {50, 0.5, "M 1:100"},             // lands on the series
        {20, 0.4, "M 1:50"},              //
        {25, 2.5, "M 1:10"},              // enlarged onto the series
        {50, 0.51, "M 1:50 (umanjeno)"},  // 1:98
        {20, 0.488, "M 1:20 (umanjeno)"}, // 1:41
        {200, 0.9, "M 1:200 (umanjeno)"}, // past the series' end
        {25, 1.3, "M 1:25 (uvećano)"},
        {50, 0, "M 1:50"}, // nothing to say
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ScaleLabel(r.Stated, r.Shown), r.Text) << r.Stated << " " << r.Shown;
    }
}

TEST(ScaleBarStep, ARoundLengthOfAtLeastEightMillimetres) {
    const std::pair<int, double> rows[] = {{10, 0.1}, {20, 0.2},  {25, 0.2},
                                           {50, 0.5}, {100, 1.0}, {200, 2.0}};
    for (const auto& [scale, step] : rows) {
        EXPECT_DOUBLE_EQ(ScaleBarStep(scale), step) << scale;
        EXPECT_GE(step * 1000 / scale, 8.0);
    }
}

// A 2000 x 1000 model drawing at 1:10 is 200 x 100 mm of paper: its picture 1000 pixels across
// the drawing is that plus twelve pixels a side.
TEST(PaperPicture, AsLargeAsTheDrawingAtItsScale) {
    TDrawing d;
    d.Scale = 10;
    d.AddRect(0, 1, 0, 0, 2000, 999.5);
    const TPaperPicture p = PaperPicture(d, 1000);
    EXPECT_EQ(p.Pixels.Width, 1024);
    EXPECT_EQ(p.Pixels.Height, 524); // 499,75 rounded up: the width alone sets the zoom
    EXPECT_DOUBLE_EQ(p.WidthMm, 204.8);
    EXPECT_DOUBLE_EQ(p.HeightMm, 104.8);

    // Shown 16 cm wide, the 1024-pixel picture puts 156,25 mm of paper under the drawing's
    // 200: at 0,78125 of its size.
    EXPECT_NEAR(PictureShown(d, 1000, 16), 160.0 * 1000 / 1024 / 200, 1e-3);
    TDrawing empty;
    EXPECT_EQ(PictureShown(empty, 1000, 16), 1.0);
}

TEST(FigureLandscape, FromThePageBreaksBeforeTheFigure) {
    TReport r;
    r.AddFigure(0, "a");
    r.AddPageBreak();
    r.AddFigure(1, "b");
    r.AddPageBreak(false);
    EXPECT_FALSE(FigureLandscape(r, 0));
    EXPECT_TRUE(FigureLandscape(r, 1));
    EXPECT_FALSE(FigureLandscape(r, 2));
}

// The report's figure of the plan says the scale it is shown at; the plan itself keeps its
// true scales for the sheet and CAD.
TEST(PlanFigure, ScaleTextsSayTheSizeTheFigureShows) {
    const TDesignRun run = DesignBeam(TBVUlaz{});
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(Texts(run.Plan, "POGLED  M 1:25").size(), 1u);
    EXPECT_EQ(Texts(run.Plan, "PRESJEK A-A  M 1:20").size(), 1u);

    const bool landscape = FigureLandscape(run.Report, 1);
    const double width =
        FigureLook(PictureSize(run.PlanFigure, FigurePictureWidth[1]).Aspect, landscape).WidthCm;
    const double shown = PictureShown(run.PlanFigure, FigurePictureWidth[1], width);
    ASSERT_LT(shown, 1 - ScaleTolerance);
    const std::string view = "POGLED  " + ScaleLabel(25, shown);
    EXPECT_EQ(Texts(run.PlanFigure, view).size(), 1u) << view;
    EXPECT_EQ(Texts(run.PlanFigure, "PRESJEK A-A  " + ScaleLabel(20, shown)).size(), 1u);
    EXPECT_NE(view.find("(umanjeno)"), std::string::npos);

    // The Word document's picture of the plan is that figure: its text records say so.
    const std::vector<TFigurePicture> pictures = BeamFigurePictures(run);
    ASSERT_EQ(pictures.size(), 2u);
    std::string utf16;
    for (const char c : std::string("(umanjeno)")) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_NE(pictures[1].Data.find(utf16), std::string::npos);
    EXPECT_EQ(pictures[0].Data.find(utf16), std::string::npos);
}

struct TSheetCase {
    const char* Name;
    double Ln, H, B, T, Cnom, Gk, Qk;
    const char* Format;
    bool Landscape;
    int View;
};

TBVUlaz CaseInput(const TSheetCase& c) {
    TBVUlaz in;
    in.Ln = c.Ln;
    in.H = c.H;
    in.B = c.B;
    in.T = c.T;
    in.Cnom = c.Cnom;
    in.Gk = c.Gk;
    in.Qk = c.Qk;
    if (std::string(c.Name) == "most bars") {
        // The most bars the input allows (8800).
        in.Dg = 4;
        in.GammaS = 0.5;
        in.GammaC = 10;
        in.ConcreteClass = 0;
    }
    return in;
}

const TSheetCase SheetCases[] = {
    {"default", 5000, 3000, 300, 300, 30, 100, 50, "A2", true, 25},
    {"tall", 20000, 20000, 500, 1000, 30, 500, 300, "A2", false, 200},
    {"long", 14000, 6000, 300, 400, 30, 60, 30, "A2", true, 100},
    {"most bars", 100000, 50000, 5000, 10000, 10, 13890, 0, "A0", true, 200},
};

bool Inside(const TExtents& Box, const TExtents& In) {
    return Box.MinX >= In.MinX - 1e-9 && Box.MaxX <= In.MaxX + 1e-9 && Box.MinY >= In.MinY - 1e-9 &&
           Box.MaxY <= In.MaxY + 1e-9;
}

TEST(PlanSheet, ViewsAtTheirScalesInTheFrameClearOfTheTitleBlock) {
    for (const TSheetCase& c : SheetCases) {
        SCOPED_TRACE(c.Name);
        TBrenvik beam;
        beam.Input = CaseInput(c);
        ASSERT_TRUE(beam.Calculate()) << beam.ErrorText;
        const TSheet sheet = DrawPlanSheet(beam, "18.12.2026.");
        const TDrawing& d = sheet.Drawing;
        EXPECT_STREQ(sheet.Format.Name, c.Format);
        EXPECT_EQ(sheet.Landscape, c.Landscape);
        EXPECT_EQ(sheet.ViewScale, c.View);
        EXPECT_EQ(d.Scale, 1);
        const double longer = std::max(sheet.Format.Width, sheet.Format.Height);
        EXPECT_DOUBLE_EQ(sheet.Landscape ? sheet.Width : sheet.Height, longer);

        // The frame: the filing margin on the left, 10 mm elsewhere.
        const TPrim& frame = d.GetPrim(0);
        ASSERT_EQ(frame.Kind, pkPolyline);
        ASSERT_TRUE(frame.Closed);
        const TExtents f = PrimBox(frame);
        EXPECT_DOUBLE_EQ(f.MinX, 20);
        EXPECT_DOUBLE_EQ(f.MinY, 10);
        EXPECT_DOUBLE_EQ(f.MaxX, sheet.Width - 10);
        EXPECT_DOUBLE_EQ(f.MaxY, sheet.Height - 10);

        // The title block in the frame's lower right corner, 180 mm wide.
        const TExtents& t = sheet.TitleBlock;
        EXPECT_DOUBLE_EQ(t.MaxX, f.MaxX);
        EXPECT_DOUBLE_EQ(t.MinY, f.MinY);
        EXPECT_DOUBLE_EQ(t.MaxX - t.MinX, 180);

        // The elevation's outline is the beam at 1:ViewScale.
        const double k = sheet.ViewScale;
        const double ltot = c.Ln + 2 * c.T;
        const auto outline = Prims(d, [&](const TPrim& p) {
            const TExtents e = PrimBox(p);
            return p.Layer == lyKontura && p.Kind == pkPolyline && p.Closed && p.Weight == 2 &&
                   std::fabs(e.MinX - sheet.Origin.X) < 1e-9 &&
                   std::fabs(e.MinY - sheet.Origin.Y) < 1e-9;
        });
        ASSERT_EQ(outline.size(), 1u);
        const TExtents o = PrimBox(*outline[0]);
        EXPECT_NEAR(o.MaxX - o.MinX, ltot / k, 1e-9);
        EXPECT_NEAR(o.MaxY - o.MinY, c.H / k, 1e-9);
        EXPECT_EQ(Texts(d, "POGLED  M 1:" + std::to_string(sheet.ViewScale)).size(), 1u);

        // Every primitive of the plan inside the frame and clear of the title block: those
        // drawn after the frame and before the title block's own.
        int first = 1;
        int last = d.Count();
        for (int i = 1; i < d.Count(); ++i) {
            if (d.GetPrim(i).Layer == lyIskaz && PrimBox(d.GetPrim(i)).MinX >= t.MinX - 1e-9 &&
                PrimBox(d.GetPrim(i)).MaxY <= t.MaxY + 1e-9 && d.GetPrim(i).Weight == 2) {
                last = i; // the title block's border opens its primitives
                break;
            }
        }
        ASSERT_LT(last, d.Count());
        const TExtents inner{f.MinX + SheetViewGap, f.MinY + SheetViewGap, f.MaxX - SheetViewGap,
                             f.MaxY - SheetViewGap};
        for (int i = first; i < last; ++i) {
            const TExtents b = PrimBox(d.GetPrim(i));
            ASSERT_TRUE(Inside(b, inner)) << i;
            ASSERT_FALSE(b.MaxX > t.MinX && b.MinY < t.MaxY) << i;
        }
        for (int i = last; i < d.Count(); ++i) {
            ASSERT_TRUE(Inside(PrimBox(d.GetPrim(i)), t)) << i;
        }

        // The scale bar of the elevation: filled divisions of one step each at 1:ViewScale.
        const auto solids = Of(d, lyIskaz, pkSolid);
        ASSERT_FALSE(solids.empty());
        const TExtents s = PrimBox(*solids[0]);
        EXPECT_NEAR(s.MaxX - s.MinX, ScaleBarStep(sheet.ViewScale) * 1000 / k, 1e-9);
    }
}

TEST(PlanSheet, TitleBlockHoldsTheProjectTheBeamTheScalesAndTheVerdict) {
    TBrenvik beam;
    beam.Project = {"Zgrada A", "Grad Zagreb", "I. Horvat", "R2", "01.12.2026."};
    beam.Input.Mark = "BV-7";
    ASSERT_TRUE(beam.Calculate());
    const TSheet sheet = DrawPlanSheet(beam, "18.12.2026.");
    const std::vector<std::string> texts = AllTexts(sheet.Drawing);
    const auto has = [&](const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    for (const char* t :
         {"NACRT ARMATURE", "Projekt", "Zgrada A", "Investitor", "Grad Zagreb", "Projektant",
          "I. Horvat", "Revizija", "R2", "Datum", "01.12.2026.", "Nosač", "BV-7", "Mjerila",
          "POGLED M 1:25, PRESJECI M 1:20", "List", "A2 (594~x420 mm)", "M 1:25", "M 1:20"}) {
        EXPECT_TRUE(has(t)) << t;
    }
    EXPECT_FALSE(has("18.12.2026.")) << "the project's own date";
    EXPECT_FALSE(has("NE ZADOVOLJAVA - nije za izvedbu"));

    // A failing design says so in the title block too, in red; without a project date the
    // sheet carries the day it was drawn.
    beam.Project = {};
    beam.Input.T = 600;
    beam.Input.Gk = 350;
    beam.Input.Qk = 175;
    ASSERT_TRUE(beam.Calculate());
    ASSERT_FALSE(beam.AllChecksOk());
    const TSheet failing = DrawPlanSheet(beam, "18.12.2026.");
    const auto notes = Texts(failing.Drawing, "NE ZADOVOLJAVA - nije za izvedbu");
    ASSERT_EQ(notes.size(), 2u); // under the plan's title and in the title block
    EXPECT_TRUE(Inside(PrimBox(*notes[1]), failing.TitleBlock));
    EXPECT_TRUE(notes[1]->Alert);
    EXPECT_EQ(Texts(failing.Drawing, "18.12.2026.").size(), 1u);
}

TEST(PlanSheet, LongTextsAreFittedIntoTheirCells) {
    TBrenvik beam;
    beam.Project.Project = std::string(90, 'P');
    beam.Project.Client = std::string(300, 'K') + "Ž";
    ASSERT_TRUE(beam.Calculate());
    const TSheet sheet = DrawPlanSheet(beam, "18.12.2026.");
    const auto project = Texts(sheet.Drawing, std::string(90, 'P'));
    ASSERT_EQ(project.size(), 1u);
    EXPECT_LT(project[0]->Height, 2.5);
    EXPECT_GE(project[0]->Height, 1.8);
    const auto client = Prims(sheet.Drawing, [](const TPrim& p) {
        return p.Kind == pkText && p.Text.rfind("KKK", 0) == 0;
    });
    ASSERT_EQ(client.size(), 1u);
    EXPECT_TRUE(client[0]->Text.ends_with("K…"));
    for (const TPrim* p : {project[0], client[0]}) {
        EXPECT_TRUE(Inside(TextBox(*p), sheet.TitleBlock));
    }
}

} // namespace
