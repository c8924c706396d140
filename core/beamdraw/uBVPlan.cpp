// Reinforcement plan drawing: elevation with every bar, section A-A and the bar schedule.
#include "beamdraw/uBVDraw.h"
#include "beamdraw/uBVSection.h"

#include "base/uText.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "drawing/uLabels.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>
#include <string>
#include <utility>

namespace brenvik {

namespace {

// The position in a slot, or nullptr when the beam has none there.
const TPozicija* SlotPosition(const TBrenvik& Beam, int Slot) {
    const int i = Beam.PositionOf(Slot);
    if (i < 0 || i >= static_cast<int>(Beam.Positions.size())) {
        return nullptr;
    }
    return &Beam.Positions[static_cast<std::size_t>(i)];
}

std::string Num(int Value) {
    return std::to_string(Value);
}

// Everything both views need, fixed once the scale is known.
struct PlanContext {
    const TBrenvik& Beam;
    TDrawing& D;
    double H, B, T, C, Ltot, S;
};

void DrawConcrete(const PlanContext& p) {
    TDrawing& d = p.D;
    d.AddRect(lyKontura, 2, 0, 0, p.Ltot, p.H);
    for (double x1 : {0.0, p.Ltot - p.T}) {
        d.AddRect(lyKontura, 0, x1, -p.S, x1 + p.T, 0);
        d.AddHatch(lySrafura, x1, -p.S, x1 + p.T, 0, 1.5);
    }
}

// Legs of U-bars seen in elevation: from each end's cover inwards over the leg length.
void DrawEndLegs(const PlanContext& p, double Z, double Leg) {
    p.D.AddLine(lyArmatura, 1, p.C, Z, p.C + Leg, Z);
    p.D.AddLine(lyArmatura, 1, p.Ltot - p.C, Z, p.Ltot - p.C - Leg, Z);
}

void DrawElevationBars(const PlanContext& p) {
    const TBrenvik& b = p.Beam;
    TDrawing& d = p.D;
    for (double x : b.VX) {
        d.AddLine(lyArmatura, 0, x, b.VZ0, x, p.H - b.VZ0);
    }
    for (double z : b.HZ) {
        d.AddLine(lyArmatura, 0, b.HX0, z, p.Ltot - b.HX0, z);
    }
    if (const TPozicija* endU = SlotPosition(b, psEndU)) {
        for (double z : b.HZ) {
            DrawEndLegs(p, z - b.HDia, endU->A);
        }
    }
    for (double z : b.MainZ) {
        d.AddLine(lyArmGlavna, 2, b.MainX0, z, p.Ltot - b.MainX0, z);
    }
    if (const TPozicija* loop = SlotPosition(b, psLoopU)) {
        for (double z : b.MainZ) {
            DrawEndLegs(p, z + b.MainDia, loop->A);
        }
    }
}

void DrawSectionMark(const PlanContext& p) {
    const TBrenvik& b = p.Beam;
    TDrawing& d = p.D;
    const std::size_t n = b.VX.size();
    const double xs = n >= 2 ? b.VX[n / 2] - b.VPitch / 2 : p.Ltot / 2;
    d.AddLine(lyTekst, 2, xs, p.H + d.Paper(1.5), xs, p.H + d.Paper(5));
    d.AddLine(lyTekst, 2, xs, -d.Paper(1.5), xs, -d.Paper(5));
    d.AddText("A", lyTekst, xs + d.Paper(1), p.H + d.Paper(3), 3.5, THAlign::Left, TVAlign::Middle);
    d.AddText("A", lyTekst, xs + d.Paper(1), -d.Paper(3.5), 3.5, THAlign::Left, TVAlign::Middle);
}

void DrawElevationLeaders(const PlanContext& p) {
    const TBrenvik& b = p.Beam;
    TDrawing& d = p.D;
    const double H = p.H;
    const double Ltot = p.Ltot;
    if (const TPozicija* mv = SlotPosition(b, psMeshV); mv && !b.VX.empty()) {
        // Rounded half to even, as the default floating-point rounding does.
        const auto i =
            static_cast<std::size_t>(std::nearbyint(static_cast<double>(b.VX.size() - 1) * 0.3));
        const double xv = b.VX[std::min(i, b.VX.size() - 1)];
        d.AddLeader(Num(mv->Number) + " - " + DiaLabel(b.VDia) + "/" + Num(b.VSpacing) +
                        " obostrano",
                    THAlign::Left, xv, 0.82 * H, xv + d.Paper(4), H + d.Paper(10));
    }
    if (const TPozicija* mh = SlotPosition(b, psMeshH); mh && !b.HZ.empty()) {
        const double z = b.HZ[(b.HZ.size() - 1) / 2];
        d.AddLeader(Num(mh->Number) + " - " + DiaLabel(b.HDia) + "/" + Num(b.HSpacing) +
                        " obostrano",
                    THAlign::Left, 0.62 * Ltot, z, 0.62 * Ltot + d.Paper(4), H + d.Paper(10));
    }
    if (const TPozicija* eu = SlotPosition(b, psEndU); eu && !b.HZ.empty()) {
        d.AddLeader(Num(eu->Number) + " - U " + DiaLabel(b.HDia) + "/" + Num(b.HSpacing),
                    THAlign::Right, Ltot - p.C - eu->A / 2, b.HZ.back() - b.HDia, Ltot - d.Paper(2),
                    H + d.Paper(16));
    }
    if (const TPozicija* mt = SlotPosition(b, psMainTie); mt && !b.MainZ.empty()) {
        d.AddLeader(Num(mt->Number) + " - 2" + "~x" + Num(b.MainLayers) + " " + DiaLabel(b.MainDia),
                    THAlign::Left, 0.4 * Ltot, b.MainZ.front(), 0.4 * Ltot + d.Paper(4),
                    -d.Paper(5));
    }
    if (const TPozicija* lu = SlotPosition(b, psLoopU); lu && !b.MainZ.empty()) {
        d.AddLeader(Num(lu->Number) + " - U " + DiaLabel(b.MainDia) + " (petlje)", THAlign::Right,
                    Ltot - p.C - 0.6 * lu->A, b.MainZ.front() + b.MainDia, Ltot - p.T - d.Paper(4),
                    -d.Paper(5));
    }
}

void DrawElevationDims(const PlanContext& p) {
    TDrawing& d = p.D;
    const double row1 = -p.S - d.Paper(12);
    d.AddDimH("", 0, p.T, row1, -p.S);
    d.AddDimH("", p.T, p.Ltot - p.T, row1, -p.S);
    d.AddDimH("", p.Ltot - p.T, p.Ltot, row1, -p.S);
    d.AddDimH("", 0, p.Ltot, -p.S - d.Paper(20), -p.S);
    d.AddDimV("", 0, p.H, -d.Paper(16), 0);
    d.AddDimV("h_{t}=" + DimText(p.Beam.Ht), 0, p.Beam.Ht, -d.Paper(8), 0);
    d.AddDimV("", p.Beam.Ht, p.H, -d.Paper(8), 0);
}

void DrawSectionOutline(const PlanContext& p, const TPlanSection& s) {
    TDrawing& d = p.D;
    const double xl = s.SectionX(0);
    const double xr = s.SectionX(p.B);
    if (!s.Broken) {
        d.AddRect(lyKontura, 2, xl, s.SectionY(0), xr, s.SectionY(p.H));
        return;
    }
    const double cut = s.SectionY(s.Lower);
    d.AddPolyline({Pt(xl, cut), Pt(xl, s.SectionY(0)), Pt(xr, s.SectionY(0)), Pt(xr, cut)},
                  lyKontura, 2, false, false);
    d.AddPolyline({Pt(xl, s.Gap), Pt(xl, s.SectionY(p.H)), Pt(xr, s.SectionY(p.H)), Pt(xr, s.Gap)},
                  lyKontura, 2, false, false);
    AddBreakLine(d, xl, p.B * s.F, cut);
    AddBreakLine(d, xl, p.B * s.F, s.Gap);
}

// An edge U-bar of the section as scheduled: legs beside the vertical bars, half its outer
// width less half a diameter from the middle, web at height Web.
void DrawEdgeU(const PlanContext& p, const TPlanSection& s, const TPozicija& U, double LegEnd,
               double Web) {
    const double half = (U.B - U.Dia) / 2;
    const double x1 = s.SectionX(p.B / 2 - half);
    const double x2 = s.SectionX(p.B / 2 + half);
    p.D.AddPolyline({Pt(x1, s.SectionY(LegEnd)), Pt(x1, s.SectionY(Web)), Pt(x2, s.SectionY(Web)),
                     Pt(x2, s.SectionY(LegEnd))},
                    lyArmatura, 1, false, false);
}

void DrawSectionBars(const PlanContext& p, const TPlanSection& s) {
    const TBrenvik& b = p.Beam;
    TDrawing& d = p.D;
    SectionBar(d, s, lyArmatura, 0, b.YV1, b.VZ0, p.H - b.VZ0);
    SectionBar(d, s, lyArmatura, 0, b.YV2, b.VZ0, p.H - b.VZ0);
    if (const TPozicija* bu = SlotPosition(b, psBottomU)) {
        const double zt = std::min(p.C + bu->A, s.Broken ? s.Lower : p.H);
        DrawEdgeU(p, s, *bu, zt, p.C + b.VDia / 2.0);
    }
    if (const TPozicija* tu = SlotPosition(b, psTopU)) {
        double zb = p.H - p.C - tu->A;
        if (s.Broken) {
            zb = std::max(zb, p.H - s.Upper);
        }
        DrawEdgeU(p, s, *tu, zb, p.H - p.C - b.VDia / 2.0);
    }
    const double rh = std::max(b.HDia / 2.0 * s.F, d.Paper(0.35));
    for (double z : b.HZ) {
        if (s.SectionVisible(z)) {
            d.AddDot(lyArmatura, s.SectionX(b.YH1), s.SectionY(z), rh);
            d.AddDot(lyArmatura, s.SectionX(b.YH2), s.SectionY(z), rh);
        }
    }
    const double rm = std::max(b.MainDia / 2.0 * s.F, d.Paper(0.5));
    for (double z : b.MainZ) {
        d.AddDot(lyArmGlavna, s.SectionX(b.YMain1), s.SectionY(z), rm);
        d.AddDot(lyArmGlavna, s.SectionX(b.YMain2), s.SectionY(z), rm);
    }
}

void DrawSectionLeaders(const PlanContext& p, const TPlanSection& s) {
    const TBrenvik& b = p.Beam;
    TDrawing& d = p.D;
    const double xr = s.SectionX(p.B) + d.Paper(10);
    const std::string vertical = DiaLabel(b.VDia) + "/" + Num(b.VSpacing);
    if (const TPozicija* tu = SlotPosition(b, psTopU)) {
        d.AddLeader(Num(tu->Number) + " - U " + vertical, THAlign::Left, s.SectionX(p.B / 2),
                    s.SectionY(p.H - p.C - b.VDia / 2.0), xr, s.SectionY(p.H) + d.Paper(5));
    }
    if (const TPozicija* mh = SlotPosition(b, psMeshH); mh && !b.HZ.empty()) {
        const double y = s.SectionY(b.HZ.back());
        d.AddLeader(Num(mh->Number) + " - " + DiaLabel(b.HDia) + "/" + Num(b.HSpacing),
                    THAlign::Left, s.SectionX(b.YH2), y, xr, y - d.Paper(1));
    }
    if (const TPozicija* mv = SlotPosition(b, psMeshV)) {
        const double y = s.SectionY(s.Broken ? 0.85 * s.Lower : 0.5 * p.H);
        d.AddLeader(Num(mv->Number) + " - " + vertical, THAlign::Left, s.SectionX(b.YV2), y, xr, y);
    }
    if (const TPozicija* mt = SlotPosition(b, psMainTie); mt && !b.MainZ.empty()) {
        const double y = s.SectionY(b.MainZ.back());
        d.AddLeader(Num(mt->Number) + " - 2~x" + Num(b.MainLayers) + " " + DiaLabel(b.MainDia),
                    THAlign::Left, s.SectionX(b.YMain2), y, s.SectionX(p.B) + d.Paper(22),
                    y + d.Paper(3));
    }
    if (const TPozicija* bu = SlotPosition(b, psBottomU)) {
        d.AddLeader(Num(bu->Number) + " - U " + vertical, THAlign::Left, s.SectionX(p.B / 2),
                    s.SectionY(p.C + b.VDia / 2.0), xr, s.SectionY(0) - d.Paper(6));
    }
}

// The project's title block at the lower right of the plan, beside the schedule: one row per
// item, label and value, framed like the schedule table. Only when the beam has project data.
void DrawTitleBlock(const TBrenvik& Beam, TDrawing& d, double TableRight) {
    const TProjectInfo& info = Beam.Project;
    if (info.Empty()) {
        return;
    }
    const std::pair<const char*, std::string> rows[] = {
        {"Projekt", info.Project},   {"Investitor", info.Client}, {"Projektant", info.Engineer},
        {"Revizija", info.Revision}, {"Datum", info.Date},        {"Nosač", Beam.Input.Mark},
    };
    const double text = 2.5;
    const double row = d.Paper(6);
    const double labelWidth = d.Paper(24);
    // Wide enough for the longest value, as the drawing's text boxes estimate it.
    double valueWidth = d.Paper(66);
    for (const auto& [label, value] : rows) {
        valueWidth = std::max(
            valueWidth, d.Paper(0.75 * text) * static_cast<double>(Utf8Length(value)) + d.Paper(4));
    }
    const TExtents e = d.GetExtents();
    const double x1 = std::max(e.MaxX, TableRight + d.Paper(10) + labelWidth + valueWidth);
    const double x0 = x1 - labelWidth - valueWidth;
    const double y0 = e.MinY;
    const double y1 = y0 + row * static_cast<double>(std::size(rows));
    d.AddRect(lyIskaz, 1, x0, y0, x1, y1);
    d.AddLine(lyIskaz, 0, x0 + labelWidth, y0, x0 + labelWidth, y1);
    double y = y1;
    for (const auto& [label, value] : rows) {
        if (y < y1) {
            d.AddLine(lyIskaz, 0, x0, y, x1, y);
        }
        const double yc = y - row / 2;
        d.AddText(label, lyIskaz, x0 + d.Paper(2), yc, text, THAlign::Left, TVAlign::Middle).Role =
            prFixed;
        // The mark is written in the report's markup; the other items are plain text.
        d.AddText(label == rows[5].first ? value : PlainToMarkup(value), lyIskaz,
                  x0 + labelWidth + d.Paper(2), yc, text, THAlign::Left, TVAlign::Middle)
            .Role = prFixed;
        y -= row;
    }
}

} // namespace

int PlanScaleFor(double Ltot, double H) {
    int k = 200;
    for (auto it = PlanScales.rbegin(); it != PlanScales.rend(); ++it) {
        if (Ltot / *it <= 230 && H / *it <= 140) {
            k = *it;
        }
    }
    return k;
}

void DrawReinforcementPlan(const TBrenvik& Beam, TDrawing& Drawing, bool PlaceTexts) {
    TDrawing& d = Drawing;
    const TBVUlaz& in = Beam.Input;

    d.Clear();
    const int k = PlanScaleFor(Beam.Ltot, in.H);
    d.Scale = k;

    const PlanContext p{Beam, d, in.H, in.B, in.T, in.Cnom, Beam.Ltot, d.Paper(5)};

    // A failing design is marked right under the title, which moves up to make room, so that
    // its plan never reaches a site unmarked.
    const bool failing = !Beam.AllChecksOk();
    d.AddText(PlanTitle(Beam), lyTekst, 0, p.H + d.Paper(failing ? 37 : 30), PlanTitleHeight,
              THAlign::Left, TVAlign::Baseline);
    if (failing) {
        d.AddText("NE ZADOVOLJAVA - nije za izvedbu", lyTekst, 0, p.H + d.Paper(30), 3.5,
                  THAlign::Left, TVAlign::Baseline)
            .Alert = true;
    }
    d.AddText("POGLED  M 1:" + Num(k), lyTekst, 0, p.H + d.Paper(23), 3.5, THAlign::Left,
              TVAlign::Baseline);

    DrawConcrete(p);
    DrawElevationBars(p);
    DrawSectionMark(p);
    DrawElevationLeaders(p);
    DrawElevationDims(p);

    const TPlanSection s = PlanSection(Beam, d);
    DrawSectionOutline(p, s);
    DrawSectionBars(p, s);
    DrawSectionLeaders(p, s);

    d.AddDimH(DimText(p.B), s.SectionX(0), s.SectionX(p.B), s.SectionY(0) - d.Paper(12),
              s.SectionY(0));
    d.AddDimV(DimText(p.H), s.SectionY(0), s.SectionY(p.H), s.SectionX(0) - d.Paper(8),
              s.SectionX(0));
    d.AddText("PRESJEK A-A  M 1:" + Num(static_cast<int>(std::lround(k / s.F))), lyTekst,
              s.SectionX(0) - d.Paper(8), s.SectionY(p.H) + d.Paper(12), 3.5, THAlign::Left,
              TVAlign::Baseline);

    DrawScheduleTable(Beam, d, 0, -p.S - d.Paper(42));
    DrawTitleBlock(
        Beam, d, d.Paper(std::accumulate(ScheduleColWidths.begin(), ScheduleColWidths.end(), 0.0)));
    if (PlaceTexts) {
        PlaceLabels(d);
    }
}

} // namespace brenvik
