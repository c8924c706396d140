// The reinforcement plan on an ISO 5457 drawing sheet: choice of sheet, frame, title block
// and scale bars.
#include "beamdraw/uSheet.h"

#include "base/uText.h"
#include "beamdraw/uBVDraw.h"
#include "beamdraw/uBVSection.h"
#include "calc/uBVCalc.h"
#include "drawing/uScale.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace brenvik {

namespace {

constexpr double LabelWidth = 30;   // the title block's label column
constexpr double RowHeight = 6;     // a row of the title block
constexpr double HeadHeight = 10;   // its heading row
constexpr double AlertHeight = 8;   // the failing design's row
constexpr double BarRowHeight = 14; // the row of scale bars
constexpr double TextHeight = 2.5;  // the title block's texts
constexpr double MinTextHeight = 1.8;
constexpr int BarSteps = 4; // divisions of a scale bar
constexpr double BarHeight = 2;

bool Overlap(const TExtents& A, const TExtents& B) {
    return A.MinX < B.MaxX && B.MinX < A.MaxX && A.MinY < B.MaxY && B.MinY < A.MaxY;
}

TExtents Grown(TExtents E, double By) {
    E.MinX -= By;
    E.MinY -= By;
    E.MaxX += By;
    E.MaxY += By;
    return E;
}

// A user's text for a cell Width mm wide: smaller down to MinTextHeight when it is long, and
// cut with an ellipsis when even that does not hold it (widths as the drawing estimates them).
std::pair<std::string, double> FitText(std::string_view Plain, double Width) {
    const auto chars = static_cast<double>(Utf8Length(Plain));
    // A character's width a millimetre of height, as the drawing estimates a text's box.
    TPrim one;
    one.Kind = pkText;
    one.Pts = {Pt(0, 0)};
    one.Text = "M";
    one.Height = 1;
    const TExtents box = TextBox(one);
    const double perChar = box.MaxX - box.MinX;
    if (chars * perChar * TextHeight <= Width) {
        return {PlainToMarkup(Plain), TextHeight};
    }
    const double height = std::max(MinTextHeight, Width / (chars * perChar));
    const auto room = static_cast<std::size_t>(Width / (perChar * height));
    if (static_cast<std::size_t>(chars) <= room) {
        return {PlainToMarkup(Plain), height};
    }
    // Keep whole characters: a UTF-8 continuation byte never starts the cut.
    std::size_t kept = 0;
    std::size_t end = 0;
    while (end < Plain.size() && kept + 1 < room) {
        ++end;
        while (end < Plain.size() && (static_cast<unsigned char>(Plain[end]) & 0xC0) == 0x80) {
            ++end;
        }
        ++kept;
    }
    return {PlainToMarkup(Plain.substr(0, end)) + "…", height};
}

// A number of metres for a scale bar's tick: "0", "0,5", "2".
std::string Metres(double V) {
    const double n = std::nearbyint(V);
    return std::fabs(V - n) < 1e-9 ? FormatNum(n, 0) : FormatNum(V, 1);
}

class TSheetBuilder {
  public:
    TSheetBuilder(const TBrenvik& Beam, std::string_view Date) : beam(Beam), date(Date) {}

    TSheet Build() {
        TPlanLook look;
        look.TitleBlock = false;
        DrawReinforcementPlan(beam, plan, true, look);
        sheet.ViewScale = static_cast<int>(std::lround(plan.Scale));
        sheet.SectionScale = SectionScale(PlanSection(beam, plan), plan);
        extents = plan.GetExtents();
        for (int i = 0; i < plan.Count(); ++i) {
            boxes.push_back(PrimBox(plan.GetPrim(i)));
        }
        sectionB = HasSectionB();
        if (!Place()) {
            throw std::runtime_error("Nacrt armature ne stane ni na list A0.");
        }
        TDrawing& d = sheet.Drawing;
        d.Scale = 1;
        d.AddRect(lyKontura, 2, SheetFilingMargin, SheetMargin, sheet.Width - SheetMargin,
                  sheet.Height - SheetMargin);
        CopyPlan();
        DrawTitleBlock();
        return std::move(sheet);
    }

  private:
    const TBrenvik& beam;
    std::string date;
    TDrawing plan;
    TExtents extents;
    std::vector<TExtents> boxes; // every primitive's box, model units
    bool sectionB = false;
    TSheet sheet;

    double PlanWidth() const { return (extents.MaxX - extents.MinX) / plan.Scale; }
    double PlanHeight() const { return (extents.MaxY - extents.MinY) / plan.Scale; }

    bool HasSectionB() const {
        for (int i = 0; i < plan.Count(); ++i) {
            const TPrim& p = plan.GetPrim(i);
            if (p.Kind == pkText && p.Text.rfind("PRESJEK B-B", 0) == 0) {
                return true;
            }
        }
        return false;
    }

    double TitleBlockHeight() const {
        return (beam.AllChecksOk() ? 0 : AlertHeight) + HeadHeight + 8 * RowHeight + BarRowHeight;
    }

    // Whether the plan with its lower left extents corner at (X, Y) keeps clear of the title
    // block on this sheet.
    bool ClearOfTitleBlock(double X, double Y, const TExtents& Block) const {
        const TExtents guard = Grown(Block, SheetViewGap);
        for (const TExtents& b : boxes) {
            const TExtents s{
                X + (b.MinX - extents.MinX) / plan.Scale, Y + (b.MinY - extents.MinY) / plan.Scale,
                X + (b.MaxX - extents.MinX) / plan.Scale, Y + (b.MaxY - extents.MinY) / plan.Scale};
            if (Overlap(s, guard)) {
                return false;
            }
        }
        return true;
    }

    // The plan's place on a sheet of Width x Height, if it has one: above the title block,
    // beside it, or in the frame's upper left with the title block in a free corner of the
    // plan.
    std::optional<TPt> PlaceOn(double Width, double Height, const TExtents& Block) const {
        const double w = PlanWidth();
        const double h = PlanHeight();
        const double left = SheetFilingMargin + SheetViewGap;
        const double right = Width - SheetMargin - SheetViewGap;
        const double bottom = SheetMargin + SheetViewGap;
        const double top = Height - SheetMargin - SheetViewGap;
        const auto centred = [&](double X0, double Y0, double X1, double Y1) -> std::optional<TPt> {
            if (w <= X1 - X0 && h <= Y1 - Y0) {
                return Pt(X0 + (X1 - X0 - w) / 2, Y0 + (Y1 - Y0 - h) / 2);
            }
            return std::nullopt;
        };
        if (auto p = centred(left, Block.MaxY + SheetViewGap, right, top)) {
            return p;
        }
        if (auto p = centred(left, bottom, Block.MinX - SheetViewGap, top)) {
            return p;
        }
        if (w <= right - left && h <= top - bottom && ClearOfTitleBlock(left, top - h, Block)) {
            return Pt(left, top - h);
        }
        return std::nullopt;
    }

    bool Place() {
        const double block = TitleBlockHeight();
        for (const TSheetFormat& f : SheetFormats) {
            // A4 stands upright as ISO 5457 has it; the larger sheets lie first.
            const bool upright = f.Width == SheetFormats[0].Width;
            for (const bool landscape : {!upright, upright}) {
                const double width = landscape ? f.Height : f.Width;
                const double height = landscape ? f.Width : f.Height;
                const double x1 = width - SheetMargin;
                const TExtents titleBlock{x1 - TitleBlockWidth, SheetMargin, x1,
                                          SheetMargin + block};
                if (const std::optional<TPt> at = PlaceOn(width, height, titleBlock)) {
                    sheet.Format = f;
                    sheet.Landscape = landscape;
                    sheet.Width = width;
                    sheet.Height = height;
                    sheet.TitleBlock = titleBlock;
                    sheet.Origin =
                        Pt(at->X - extents.MinX / plan.Scale, at->Y - extents.MinY / plan.Scale);
                    return true;
                }
            }
        }
        return false;
    }

    TPt ToSheet(const TPt& P) const {
        return Pt(sheet.Origin.X + P.X / plan.Scale, sheet.Origin.Y + P.Y / plan.Scale);
    }

    void CopyPlan() {
        TDrawing& d = sheet.Drawing;
        for (int i = 0; i < plan.Count(); ++i) {
            const TPrim& p = plan.GetPrim(i);
            TPrim& q = d.NewPrim(p.Kind, p.Layer);
            q = p;
            for (TPt& pt : q.Pts) {
                pt = ToSheet(pt);
            }
            q.Radius = p.Radius / plan.Scale;
            q.Height = p.Height / plan.Scale;
        }
    }

    TPrim& Text(std::string_view Markup, double X, double Y, double Height,
                THAlign Align = THAlign::Left) {
        TPrim& t = sheet.Drawing.AddText(Markup, lyIskaz, X, Y, Height, Align, TVAlign::Middle);
        t.Role = prFixed;
        return t;
    }

    // A scale bar for 1:Scale with its left end at (X, Y): divisions alternately filled, the
    // metres under their ticks. Returns its right end, its labels included.
    double ScaleBar(double X, double Y, int Scale) {
        TDrawing& d = sheet.Drawing;
        Text("M 1:" + std::to_string(Scale), X, Y + BarHeight / 2, TextHeight);
        const double x0 = X + 14;
        const double step = ScaleBarStep(Scale);
        const double len = step * 1000 / Scale;
        for (int i = 0; i < BarSteps; ++i) {
            const double a = x0 + i * len;
            if (i % 2 == 0) {
                d.AddSolid(
                    {Pt(a, Y), Pt(a + len, Y), Pt(a + len, Y + BarHeight), Pt(a, Y + BarHeight)},
                    lyIskaz);
            }
            d.AddRect(lyIskaz, 0, a, Y, a + len, Y + BarHeight);
        }
        for (int i = 0; i <= BarSteps; ++i) {
            const std::string text = Metres(step * i) + (i == BarSteps ? " m" : "");
            Text(text, x0 + i * len, Y - 3, 2, i == BarSteps ? THAlign::Left : THAlign::Centre);
        }
        return x0 + BarSteps * len + 8;
    }

    void DrawTitleBlock() {
        TDrawing& d = sheet.Drawing;
        const TExtents& b = sheet.TitleBlock;
        d.AddRect(lyIskaz, 2, b.MinX, b.MinY, b.MaxX, b.MaxY);
        double y = b.MaxY;
        if (!beam.AllChecksOk()) {
            Text("NE ZADOVOLJAVA - nije za izvedbu", b.MinX + 2, y - AlertHeight / 2, 3.5).Alert =
                true;
            y -= AlertHeight;
            d.AddLine(lyIskaz, 1, b.MinX, y, b.MaxX, y);
        }
        Text("NACRT ARMATURE", b.MinX + 2, y - HeadHeight / 2, 5);
        Text("Brenvik", b.MaxX - 2, y - HeadHeight / 2, TextHeight, THAlign::Right);
        y -= HeadHeight;
        d.AddLine(lyIskaz, 1, b.MinX, y, b.MaxX, y);

        const TProjectInfo& info = beam.Project;
        const std::string scales = "POGLED " + ScaleLabel(sheet.ViewScale) +
                                   (sectionB ? ", PRESJECI " : ", PRESJEK ") +
                                   ScaleLabel(sheet.SectionScale);
        // The user's texts plain, to be fitted into their cells; the sheet's own as markup.
        struct TRow {
            const char* Label;
            std::string Value;
            bool User;
        };
        const TRow rows[] = {
            {"Projekt", info.Project, true},
            {"Investitor", info.Client, true},
            {"Projektant", info.Engineer, true},
            {"Revizija", info.Revision, true},
            {"Datum", info.Date.empty() ? date : info.Date, true},
            {"Nosač", beam.Input.Mark, true},
            {"Mjerila", scales, false},
            {"List", SheetSizeText(sheet), false},
        };
        const double rowsTop = y;
        const double valueWidth = TitleBlockWidth - LabelWidth - 4;
        for (const TRow& row : rows) {
            const double yc = y - RowHeight / 2;
            Text(row.Label, b.MinX + 2, yc, TextHeight);
            const auto [text, height] =
                row.User ? FitText(row.Value, valueWidth) : std::pair{row.Value, TextHeight};
            Text(text, b.MinX + LabelWidth + 2, yc, height);
            y -= RowHeight;
            d.AddLine(lyIskaz, 0, b.MinX, y, b.MaxX, y);
        }
        d.AddLine(lyIskaz, 0, b.MinX + LabelWidth, rowsTop, b.MinX + LabelWidth, y);

        // The scale bars: the elevation's, and the sections' where theirs differs.
        const double barY = b.MinY + BarRowHeight / 2;
        const double x = ScaleBar(b.MinX + 2, barY, sheet.ViewScale);
        if (sheet.SectionScale != sheet.ViewScale) {
            ScaleBar(x, barY, sheet.SectionScale);
        }
    }
};

} // namespace

TExtents PrimBox(const TPrim& P) {
    if (P.Kind == pkText) {
        return TextBox(P);
    }
    TExtents e{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const TPt& q : P.Pts) {
        e.MinX = std::min(e.MinX, q.X - P.Radius);
        e.MinY = std::min(e.MinY, q.Y - P.Radius);
        e.MaxX = std::max(e.MaxX, q.X + P.Radius);
        e.MaxY = std::max(e.MaxY, q.Y + P.Radius);
    }
    return e;
}

std::string SheetSizeText(const TSheet& Sheet) {
    return std::string(Sheet.Format.Name) + " (" + FormatNum(Sheet.Width, 0) + "~x" +
           FormatNum(Sheet.Height, 0) + " mm)";
}

double ScaleBarStep(int Scale) {
    for (const double step : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
        if (step * 1000 / Scale >= 8 - 1e-9) {
            return step;
        }
    }
    return 100;
}

TSheet DrawPlanSheet(const TBrenvik& Beam, std::string_view Date) {
    return TSheetBuilder(Beam, Date).Build();
}

} // namespace brenvik
