// Reinforcement plan drawing: elevation with every bar, section A-A and the bar schedule.
#include "beamdraw/uBVDraw.h"
#include "beamdraw/uBVSection.h"

#include "base/uText.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "drawing/uLabels.h"
#include "drawing/uScale.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brenvik {

namespace {

// The position in a slot, or nullptr when the beam has none there.
const TPozicija* SlotPosition(const TBrenvik& Beam, int Slot) {
    const int i = Beam.PositionOf(Slot);
    if (i < 0 || i >= static_cast<int>(Beam.Detailing.Positions.size())) {
        return nullptr;
    }
    return &Beam.Detailing.Positions[static_cast<std::size_t>(i)];
}

std::string Num(int Value) {
    return std::to_string(Value);
}

// The beam's bars of each slot, in the beam's order: the sections look for a slot's bars many
// times, and a large beam has thousands of bars of other slots to pass over each time.
using TSlotBars = std::array<std::vector<const TSipka*>, SlotCount>;

// Everything both views need, fixed once the scale is known.
struct PlanContext {
    const TBrenvik& Beam;
    TDrawing& D;
    double H, B, T, C, Ltot, S;
    const TSlotBars& Bars;
};

void DrawConcrete(const PlanContext& p) {
    TDrawing& d = p.D;
    d.AddRect(lyKontura, 2, 0, 0, p.Ltot, p.H);
    for (double x1 : {0.0, p.Ltot - p.T}) {
        d.AddRect(lyKontura, 0, x1, -p.S, x1 + p.T, 0);
        d.AddHatch(lySrafura, x1, -p.S, x1 + p.T, 0, 1.5);
    }
}

// The bearing of each concentrated load: a hatched plate on the top edge, its length
// dimensioned above it.
void DrawBearings(const PlanContext& p) {
    TDrawing& d = p.D;
    const double plate = d.Paper(2);
    for (const TForce& f : p.Beam.Input.Forces) {
        const double x1 = f.X - f.A / 2;
        const double x2 = f.X + f.A / 2;
        d.AddRect(lyKontura, 0, x1, p.H, x2, p.H + plate);
        d.AddHatch(lySrafura, x1, p.H, x2, p.H + plate, 1.5);
        d.AddDimH(DimText(f.A), x1, x2, p.H + plate + d.Paper(6), p.H + plate);
    }
}

// Legs of U-bars seen in elevation: from each end's cover inwards over the leg length.
void DrawEndLegs(const PlanContext& p, double Z, double Leg) {
    p.D.AddLine(lyArmatura, 1, p.C, Z, p.C + Leg, Z);
    p.D.AddLine(lyArmatura, 1, p.Ltot - p.C, Z, p.Ltot - p.C - Leg, Z);
}

// How far a lapping piece is drawn off its partner: its diameter, or enough to be seen.
double LapLift(const TDrawing& d, int Dia) {
    return std::max(static_cast<double>(Dia), d.Paper(0.6));
}

// The pieces of one bar of a straight run as the elevation shows it (the near face): along x at
// height At, or along z at distance At for the vertical bars; each lapping piece drawn on its
// partner.
void DrawRunBar(const PlanContext& p, const TBarRun& Run, std::size_t Index, double At, int Dia,
                int Layer, std::uint8_t Weight) {
    const std::vector<TSpan>& pieces = Run.Pieces[static_cast<std::size_t>(Run.Pattern(Index, 0))];
    const double lift = LapLift(p.D, Dia);
    for (std::size_t j = 0; j < pieces.size(); ++j) {
        const double at = j % 2 == 1 ? At + lift : At;
        if (Run.Slot == psMeshV) {
            p.D.AddLine(Layer, Weight, at, pieces[j].From, at, pieces[j].To);
        } else {
            p.D.AddLine(Layer, Weight, pieces[j].From, at, pieces[j].To, at);
        }
    }
}

void DrawElevationBars(const PlanContext& p) {
    const TBrenvik& b = p.Beam;
    if (const TBarRun* vertical = b.RunOf(psMeshV)) {
        for (std::size_t k = 0; k < b.Detailing.VX.size(); ++k) {
            DrawRunBar(p, *vertical, k, b.Detailing.VX[k], b.Layout.VDia, lyArmatura, 0);
        }
    }
    if (const TBarRun* horizontal = b.RunOf(psMeshH)) {
        for (std::size_t i = 0; i < b.Detailing.HZ.size(); ++i) {
            DrawRunBar(p, *horizontal, i, b.Detailing.HZ[i], b.Layout.HDia, lyArmatura, 0);
        }
    }
    if (const TPozicija* endU = SlotPosition(b, psEndU)) {
        for (double z : b.Detailing.HZ) {
            DrawEndLegs(p, z - b.Layout.HDia, endU->A);
        }
    }
    const TBarRun* tie = b.RunOf(psMainTie);
    if (tie == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < b.Detailing.MainZ.size(); ++i) {
        DrawRunBar(p, *tie, i, b.Detailing.MainZ[i], b.Layout.MainDia, lyArmGlavna, 2);
    }
    if (const TPozicija* loop = SlotPosition(b, psLoopU)) {
        // Each loop lies on the piece it anchors, the far one perhaps lapped on its partner.
        const double far = tie->Pieces[0].size() % 2 == 0 ? LapLift(p.D, b.Layout.MainDia) : 0;
        for (double z : b.Detailing.MainZ) {
            p.D.AddLine(lyArmatura, 1, p.C, z + b.Layout.MainDia, p.C + loop->A,
                        z + b.Layout.MainDia);
            p.D.AddLine(lyArmatura, 1, p.Ltot - p.C, z + b.Layout.MainDia + far,
                        p.Ltot - p.C - loop->A, z + b.Layout.MainDia + far);
        }
    }
}

// One lap of each lapped run dimensioned with its length: the tie's below the beam, the
// horizontal mesh's above it, the vertical bars' beside the beam's far end.
void DrawLapDims(const PlanContext& p) {
    const TBrenvik& b = p.Beam;
    TDrawing& d = p.D;
    for (const TBarRun& run : b.Detailing.Runs) {
        if (!run.Lapped) {
            continue;
        }
        const bool vertical = run.Slot == psMeshV;
        const std::vector<double>& lines = vertical                ? b.Detailing.VX
                                           : run.Slot == psMainTie ? b.Detailing.MainZ
                                                                   : b.Detailing.HZ;
        if (lines.empty()) {
            continue;
        }
        const std::size_t index = vertical ? lines.size() - 1 : 0;
        const auto& pieces = run.Pieces[static_cast<std::size_t>(run.Pattern(index, 0))];
        if (pieces.size() < 2) {
            continue;
        }
        const double from = pieces[1].From;
        const double to = pieces[0].To;
        const std::string text = "l_{0}=" + DimText(run.Lap);
        if (vertical) {
            d.AddDimV(text, from, to, p.Ltot + d.Paper(16), b.Detailing.VX.back());
        } else if (run.Slot == psMainTie) {
            d.AddDimH(text, from, to, -d.Paper(3), b.Detailing.MainZ.front());
        } else {
            d.AddDimH(text, from, to, p.H + d.Paper(4), b.Detailing.HZ.back());
        }
    }
}

// The main layers' heights as the fixer sets them: the cover to the first layer's axis, then
// the pitch, repeated ("3×14,5"), beside the bars at X.
void DrawLayerChain(TDrawing& d, const TBrenvik& b, double X, double XRef,
                    const std::function<double(double)>& Y) {
    if (b.Detailing.MainZ.empty()) {
        return;
    }
    d.AddDimV(DimText(b.Detailing.MainZ.front()), Y(0), Y(b.Detailing.MainZ.front()), X, XRef);
    const std::size_t pitches = b.Detailing.MainZ.size() - 1;
    if (pitches > 0) {
        const std::string text =
            pitches == 1 ? DimText(b.Layout.MainPitch)
                         : Num(static_cast<int>(pitches)) + "~x" + DimText(b.Layout.MainPitch);
        d.AddDimV(text, Y(b.Detailing.MainZ.front()), Y(b.Detailing.MainZ.back()), X, XRef);
    }
}

// Where section A-A cuts: midway between the vertical bars nearest midspan.
double SectionACut(const PlanContext& p) {
    const TBrenvik& b = p.Beam;
    const std::size_t n = b.Detailing.VX.size();
    return n >= 2 ? b.Detailing.VX[n / 2] - b.Detailing.VPitch / 2 : p.Ltot / 2;
}

// Where section B-B cuts through the anchorage zone, when the beam has loops or end U-bars:
// over the support, within the shorter of their legs, clear of their bends.
std::optional<double> SectionBCut(const PlanContext& p) {
    const TBrenvik& b = p.Beam;
    const TPozicija* loop = SlotPosition(b, psLoopU);
    const TPozicija* endU = SlotPosition(b, psEndU);
    if (loop == nullptr && endU == nullptr) {
        return std::nullopt;
    }
    double legs = HUGE_VAL;
    double dia = 0;
    for (const TPozicija* u : {loop, endU}) {
        if (u != nullptr) {
            legs = std::min(legs, u->A);
            dia = std::max(dia, static_cast<double>(u->Dia));
        }
    }
    return std::clamp(p.T / 2, p.C + 2 * dia, std::max(p.C + 2 * dia, p.C + legs - dia));
}

void DrawSectionMark(const PlanContext& p, double X, const char* Name) {
    TDrawing& d = p.D;
    d.AddLine(lyTekst, 2, X, p.H + d.Paper(1.5), X, p.H + d.Paper(5));
    d.AddLine(lyTekst, 2, X, -d.Paper(1.5), X, -d.Paper(5));
    d.AddText(Name, lyTekst, X + d.Paper(1), p.H + d.Paper(3), 3.5, THAlign::Left, TVAlign::Middle);
    d.AddText(Name, lyTekst, X + d.Paper(1), -d.Paper(3.5), 3.5, THAlign::Left, TVAlign::Middle);
}

void DrawElevationLeaders(const PlanContext& p) {
    const TBrenvik& b = p.Beam;
    TDrawing& d = p.D;
    const double H = p.H;
    const double Ltot = p.Ltot;
    if (const TPozicija* mv = SlotPosition(b, psMeshV); mv && !b.Detailing.VX.empty()) {
        // Rounded half to even, as the default floating-point rounding does.
        const auto i = static_cast<std::size_t>(
            std::nearbyint(static_cast<double>(b.Detailing.VX.size() - 1) * 0.3));
        const double xv = b.Detailing.VX[std::min(i, b.Detailing.VX.size() - 1)];
        d.AddLeader(Num(mv->Number) + " - " + DiaLabel(b.Layout.VDia) + "/" +
                        Num(b.Layout.VSpacing) + " obostrano",
                    THAlign::Left, xv, 0.82 * H, xv + d.Paper(4), H + d.Paper(10));
    }
    if (const TPozicija* mh = SlotPosition(b, psMeshH); mh && !b.Detailing.HZ.empty()) {
        const double z = b.Detailing.HZ[(b.Detailing.HZ.size() - 1) / 2];
        d.AddLeader(Num(mh->Number) + " - " + DiaLabel(b.Layout.HDia) + "/" +
                        Num(b.Layout.HSpacing) + " obostrano",
                    THAlign::Left, 0.62 * Ltot, z, 0.62 * Ltot + d.Paper(4), H + d.Paper(10));
    }
    if (const TPozicija* eu = SlotPosition(b, psEndU); eu && !b.Detailing.HZ.empty()) {
        d.AddLeader(Num(eu->Number) + " - U " + DiaLabel(b.Layout.HDia) + "/" +
                        Num(b.Layout.HSpacing),
                    THAlign::Right, Ltot - p.C - eu->A / 2, b.Detailing.HZ.back() - b.Layout.HDia,
                    Ltot - d.Paper(2), H + d.Paper(16));
    }
    if (const TPozicija* mt = SlotPosition(b, psMainTie); mt && !b.Detailing.MainZ.empty()) {
        d.AddLeader(Num(mt->Number) + " - 2" + "~x" + Num(b.Layout.MainLayers) + " " +
                        DiaLabel(b.Layout.MainDia),
                    THAlign::Left, 0.2 * Ltot, b.Detailing.MainZ.front(), 0.2 * Ltot + d.Paper(4),
                    -d.Paper(5));
    }
    if (const TPozicija* lu = SlotPosition(b, psLoopU); lu && !b.Detailing.MainZ.empty()) {
        d.AddLeader(Num(lu->Number) + " - U " + DiaLabel(b.Layout.MainDia) + " (petlje)",
                    THAlign::Right, Ltot - p.C - 0.9 * lu->A,
                    b.Detailing.MainZ.front() + b.Layout.MainDia, Ltot - p.T - d.Paper(4),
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
    // The tie zone the bars occupy: wider than h_t where the layers overflow it.
    const TBrenvik& b = p.Beam;
    const bool wider = b.Detailing.TieZone > b.Model.Ht + 0.5;
    const double zone = wider ? b.Detailing.TieZone : b.Model.Ht;
    d.AddDimV("h_{t}=" + DimText(zone) + (wider ? " (prošireno)" : ""), 0, zone, -d.Paper(8), 0);
    d.AddDimV("", zone, p.H, -d.Paper(8), 0);
    DrawLayerChain(d, b, p.Ltot + d.Paper(8), p.Ltot, [](double z) { return z; });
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
                    lyPresjekArmatura, 1, false, false);
}

// The positions of a slot: a straight run's pieces, or the slot's own position.
std::vector<int> SlotPositions(const TBrenvik& b, int Slot) {
    std::vector<int> positions;
    if (SlotPosition(b, Slot) == nullptr) {
        return positions;
    }
    if (const TBarRun* run = b.RunOf(Slot)) {
        for (const std::vector<int>& pattern : run->PiecePos) {
            positions.insert(positions.end(), pattern.begin(), pattern.end());
        }
    } else if (b.PositionOf(Slot) >= 0) {
        positions.push_back(b.PositionOf(Slot));
    }
    return positions;
}

// The bars of a slot that the cut at X passes through, as dots: every piece along the beam
// that spans the cut, lapping pieces and the legs of U-bars too.
TSlotBars BarsBySlot(const TBrenvik& Beam) {
    // Each position's slots by number, so that each bar is looked up at once.
    std::vector<std::uint8_t> slotsOf;
    static_assert(SlotCount <= 8, "a slot is a bit of a byte");
    for (int slot = 0; slot < SlotCount; ++slot) {
        for (const int pos : SlotPositions(Beam, slot)) {
            if (pos >= 0) {
                const auto i = static_cast<std::size_t>(pos);
                slotsOf.resize(std::max(slotsOf.size(), i + 1), 0);
                slotsOf[i] = static_cast<std::uint8_t>(slotsOf[i] | (1u << slot));
            }
        }
    }
    TSlotBars bars;
    for (const TSipka& bar : Beam.Detailing.Bars) {
        if (bar.Pos < 0 || static_cast<std::size_t>(bar.Pos) >= slotsOf.size()) {
            continue;
        }
        for (unsigned mask = slotsOf[static_cast<std::size_t>(bar.Pos)]; mask != 0;
             mask &= mask - 1) {
            bars[static_cast<std::size_t>(std::countr_zero(mask))].push_back(&bar);
        }
    }
    return bars;
}

void SectionDots(const PlanContext& p, const TPlanSection& s, double X, int Slot, int Layer,
                 double R) {
    for (const TSipka* of : p.Bars[static_cast<std::size_t>(Slot)]) {
        const TSipka& bar = *of;
        for (std::size_t k = 1; k < bar.Points.size(); ++k) {
            const TTocka3D& a = bar.Points[k - 1];
            const TTocka3D& c = bar.Points[k];
            if (a.Y == c.Y && a.Z == c.Z && std::min(a.X, c.X) < X && X < std::max(a.X, c.X) &&
                s.SectionVisible(a.Z)) {
                p.D.AddDot(Layer, s.SectionX(a.Y), s.SectionY(a.Z), R);
            }
        }
    }
}

// The vertical bar nearest the cut, both faces, seen beyond it: its pieces, each lapping one
// on its partner inward.
void SectionVerticals(const PlanContext& p, const TPlanSection& s, double X) {
    const TBrenvik& b = p.Beam;
    const TBarRun* run = b.RunOf(psMeshV);
    if (run == nullptr || b.Detailing.VX.empty()) {
        return;
    }
    std::size_t k = 0;
    for (std::size_t i = 1; i < b.Detailing.VX.size(); ++i) {
        if (std::abs(b.Detailing.VX[i] - X) < std::abs(b.Detailing.VX[k] - X)) {
            k = i;
        }
    }
    for (int face = 0; face < 2; ++face) {
        const auto& pieces = run->Pieces[static_cast<std::size_t>(run->Pattern(k, face))];
        const double y = face == 0 ? b.Detailing.YV1 : b.Detailing.YV2;
        const double inward = face == 0 ? b.Layout.VDia : -b.Layout.VDia;
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            SectionBar(p.D, s, lyPresjekArmatura, 0, j % 2 == 1 ? y + inward : y, pieces[j].From,
                       pieces[j].To);
        }
    }
}

void DrawSectionBars(const PlanContext& p, const TPlanSection& s, double X) {
    const TBrenvik& b = p.Beam;
    TDrawing& d = p.D;
    SectionVerticals(p, s, X);
    if (const TPozicija* bu = SlotPosition(b, psBottomU)) {
        const double zt = std::min(p.C + bu->A, s.Broken ? s.Lower : p.H);
        DrawEdgeU(p, s, *bu, zt, p.C + b.Layout.VDia / 2.0);
    }
    if (const TPozicija* tu = SlotPosition(b, psTopU)) {
        double zb = p.H - p.C - tu->A;
        if (s.Broken) {
            zb = std::max(zb, p.H - s.Upper);
        }
        DrawEdgeU(p, s, *tu, zb, p.H - p.C - b.Layout.VDia / 2.0);
    }
    const double rh = std::max(b.Layout.HDia / 2.0 * s.F, d.Paper(0.35));
    const double rm = std::max(b.Layout.MainDia / 2.0 * s.F, d.Paper(0.5));
    SectionDots(p, s, X, psMeshH, lyPresjekArmatura, rh);
    SectionDots(p, s, X, psMainTie, lyPresjekGlavna, rm);
    SectionDots(p, s, X, psEndU, lyPresjekArmatura, rh);
    SectionDots(p, s, X, psLoopU, lyPresjekGlavna, rm);
}

// Section B-B looks at the anchorage zone: beyond its cut lie the backs of the loops and of the
// end U-bars, drawn across between their legs.
void DrawSectionBacks(const PlanContext& p, const TPlanSection& s) {
    for (const int slot : {psEndU, psLoopU}) {
        for (const TSipka* of : p.Bars[static_cast<std::size_t>(slot)]) {
            const TSipka& bar = *of;
            if (bar.Points.size() == 4 && bar.Points[1].X < p.Ltot / 2 &&
                s.SectionVisible(bar.Points[1].Z)) {
                p.D.AddLine(slot == psLoopU ? lyPresjekGlavna : lyPresjekArmatura, 1,
                            s.SectionX(bar.Points[1].Y), s.SectionY(bar.Points[1].Z),
                            s.SectionX(bar.Points[2].Y), s.SectionY(bar.Points[2].Z));
            }
        }
    }
}

void DrawSectionLeaders(const PlanContext& p, const TPlanSection& s) {
    const TBrenvik& b = p.Beam;
    TDrawing& d = p.D;
    const double xr = s.SectionX(p.B) + d.Paper(10);
    const std::string vertical = DiaLabel(b.Layout.VDia) + "/" + Num(b.Layout.VSpacing);
    if (const TPozicija* tu = SlotPosition(b, psTopU)) {
        d.AddLeader(Num(tu->Number) + " - U " + vertical, THAlign::Left, s.SectionX(p.B / 2),
                    s.SectionY(p.H - p.C - b.Layout.VDia / 2.0), xr, s.SectionY(p.H) + d.Paper(5));
    }
    if (const TPozicija* mh = SlotPosition(b, psMeshH); mh && !b.Detailing.HZ.empty()) {
        const double y = s.SectionY(b.Detailing.HZ.back());
        d.AddLeader(Num(mh->Number) + " - " + DiaLabel(b.Layout.HDia) + "/" +
                        Num(b.Layout.HSpacing),
                    THAlign::Left, s.SectionX(b.Detailing.YH2), y, xr, y - d.Paper(1));
    }
    if (const TPozicija* mv = SlotPosition(b, psMeshV)) {
        const double y = s.SectionY(s.Broken ? 0.85 * s.Lower : 0.5 * p.H);
        d.AddLeader(Num(mv->Number) + " - " + vertical, THAlign::Left, s.SectionX(b.Detailing.YV2),
                    y, xr, y);
    }
    if (const TPozicija* mt = SlotPosition(b, psMainTie); mt && !b.Detailing.MainZ.empty()) {
        const double y = s.SectionY(b.Detailing.MainZ.back());
        d.AddLeader(Num(mt->Number) + " - 2~x" + Num(b.Layout.MainLayers) + " " +
                        DiaLabel(b.Layout.MainDia),
                    THAlign::Left, s.SectionX(b.Detailing.YMain2), y, s.SectionX(p.B) + d.Paper(22),
                    y + d.Paper(3));
    }
    if (const TPozicija* bu = SlotPosition(b, psBottomU)) {
        d.AddLeader(Num(bu->Number) + " - U " + vertical, THAlign::Left, s.SectionX(p.B / 2),
                    s.SectionY(p.C + b.Layout.VDia / 2.0), xr, s.SectionY(0) - d.Paper(6));
    }
}

// Section B-B's labels: the loops, the end U-bars and the tie it cuts.
void DrawSectionBLeaders(const PlanContext& p, const TPlanSection& s) {
    const TBrenvik& b = p.Beam;
    TDrawing& d = p.D;
    const double xr = s.SectionX(p.B) + d.Paper(10);
    auto legOf = [&](const TPozicija& u) { return p.B / 2 + (u.B - u.Dia) / 2; };
    if (const TPozicija* lu = SlotPosition(b, psLoopU); lu && !b.Detailing.MainZ.empty()) {
        const double y = s.SectionY(b.Detailing.MainZ.back() + b.Layout.MainDia);
        d.AddLeader(Num(lu->Number) + " - U " + DiaLabel(b.Layout.MainDia) + " (petlje)",
                    THAlign::Left, s.SectionX(legOf(*lu)), y, xr, y + d.Paper(8));
    }
    if (const TPozicija* eu = SlotPosition(b, psEndU); eu && !b.Detailing.HZ.empty()) {
        double z = b.Detailing.HZ.front() - b.Layout.HDia;
        for (double zh : b.Detailing.HZ) {
            if (s.SectionVisible(zh - b.Layout.HDia)) {
                z = zh - b.Layout.HDia;
            }
        }
        d.AddLeader(Num(eu->Number) + " - U " + DiaLabel(b.Layout.HDia) + "/" +
                        Num(b.Layout.HSpacing),
                    THAlign::Left, s.SectionX(legOf(*eu)), s.SectionY(z), xr, s.SectionY(z));
    }
    if (const TPozicija* mt = SlotPosition(b, psMainTie); mt && !b.Detailing.MainZ.empty()) {
        const double y = s.SectionY(b.Detailing.MainZ.front());
        d.AddLeader(Num(mt->Number) + " - 2~x" + Num(b.Layout.MainLayers) + " " +
                        DiaLabel(b.Layout.MainDia),
                    THAlign::Left, s.SectionX(b.Detailing.YMain2), y, xr,
                    s.SectionY(0) - d.Paper(6));
    }
}

// The titles that state a scale, up to the scale's text: the elevation's and the sections'.
constexpr const char* ViewTitle = "POGLED  ";

std::string SectionTitle(const char* Name) {
    return std::string("PRESJEK ") + Name + "-" + Name + "  ";
}

// A title that states a scale (its text up to the scale's) and the scale it states.
struct TScaleTitle {
    std::string Title;
    int Scale;
};

// The plan's titles that state a scale: the elevation's, then the sections', whose scale comes
// from the section.
std::array<TScaleTitle, 3> ScaleTitles(const TPlanSection& S, const TDrawing& D) {
    const int view = static_cast<int>(std::lround(D.Scale));
    const int section = SectionScale(S, D);
    return {{{ViewTitle, view}, {SectionTitle("A"), section}, {SectionTitle("B"), section}}};
}

// A title that states a scale, with room for the widest scale text it may come to say, so that
// the plan's layout and labels are the same at whatever size it is shown (ShowPlanAt). Returns
// the text's index.
int AddScaleTitle(TDrawing& d, const TScaleTitle& Title, double X, double Y) {
    d.AddText(Title.Title + WidestScaleLabel(Title.Scale), lyTekst, X, Y, 3.5, THAlign::Left,
              TVAlign::Baseline)
        .Role = prFixed;
    return d.Count() - 1;
}

// The section's width and depth dimensioned.
void DrawSectionDims(const PlanContext& p, const TPlanSection& s) {
    TDrawing& d = p.D;
    d.AddDimH(DimText(p.B), s.SectionX(0), s.SectionX(p.B), s.SectionY(0) - d.Paper(12),
              s.SectionY(0));
    d.AddDimV(DimText(p.H), s.SectionY(0), s.SectionY(p.H), s.SectionX(0) - d.Paper(8),
              s.SectionX(0));
}

// A section's title above it; returns its index.
int AddSectionTitle(const PlanContext& p, const TPlanSection& s, const TScaleTitle& Title) {
    TDrawing& d = p.D;
    return AddScaleTitle(d, Title, s.SectionX(0) - d.Paper(8), s.SectionY(p.H) + d.Paper(12));
}

// The scale text a title says at the given size, in place of what it said.
void SayScale(TPrim& Text, const TScaleTitle& Title, double Shown) {
    Text.Text = Title.Title + ScaleLabel(Title.Scale, Shown);
}

// The project's title block at the lower right of the plan, beside the schedule: one row per
// item, label and value, framed like the schedule table. Always there, so that a plan sent out
// as it is has its place for the project's data.
// e: the extents of the plan without it.
void DrawTitleBlock(const TBrenvik& Beam, TDrawing& d, double TableRight, const TExtents& e) {
    const TProjectInfo& info = Beam.Project;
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
    const double x1 = std::max(e.MaxX, TableRight + d.Paper(10) + labelWidth + valueWidth);
    const double x0 = x1 - labelWidth - valueWidth;
    const double y0 = e.MinY;
    const double y1 = y0 + row * static_cast<double>(std::size(rows));
    d.AddRect(lyOkvir, 1, x0, y0, x1, y1);
    d.AddLine(lyOkvir, 0, x0 + labelWidth, y0, x0 + labelWidth, y1);
    double y = y1;
    for (const auto& [label, value] : rows) {
        if (y < y1) {
            d.AddLine(lyOkvir, 0, x0, y, x1, y);
        }
        const double yc = y - row / 2;
        d.AddText(label, lyOkvir, x0 + d.Paper(2), yc, text, THAlign::Left, TVAlign::Middle).Role =
            prFixed;
        if (!value.empty()) {
            d.AddText(PlainToMarkup(value), lyOkvir, x0 + labelWidth + d.Paper(2), yc, text,
                      THAlign::Left, TVAlign::Middle)
                .Role = prFixed;
        }
        y -= row;
    }
}

} // namespace

void ShowPlanAt(const TBrenvik& Beam, TDrawing& Plan, double Shown) {
    const auto titles = ScaleTitles(PlanSection(Beam, Plan), Plan);
    std::size_t left = titles.size();
    // The plan's titles come first of all (DrawReinforcementPlan). They are found through a
    // view that changes nothing: a plan shared with its copy (the figure) then copies only the
    // blocks of the texts it says again.
    const TDrawing& view = Plan;
    for (int i = 0; i < view.Count() && left > 0; ++i) {
        const TPrim& p = view.GetPrim(i);
        if (p.Kind != pkText || p.Role != prFixed || p.Layer != lyTekst) {
            break;
        }
        for (const TScaleTitle& title : titles) {
            if (p.Text.starts_with(title.Title + "M 1:")) {
                SayScale(Plan.GetPrim(i), title, Shown);
                --left;
                break;
            }
        }
    }
}

int PlanScaleFor(double Ltot, double H) {
    int k = 200;
    for (auto it = PlanScales.rbegin(); it != PlanScales.rend(); ++it) {
        if (Ltot / *it <= 230 && H / *it <= 140) {
            k = *it;
        }
    }
    return k;
}

TExtents DrawReinforcementPlan(const TBrenvik& Beam, TDrawing& Drawing, bool PlaceTexts,
                               const TPlanLook& Look) {
    TDrawing& d = Drawing;
    const TBVUlaz& in = Beam.Input;

    d.Clear();
    const int k = PlanScaleFor(Beam.Actions.Ltot, in.H);
    d.Scale = k;

    const TSlotBars bars = BarsBySlot(Beam);
    const PlanContext p{Beam, d, in.H, in.B, in.T, in.Cnom, Beam.Actions.Ltot, d.Paper(5), bars};

    // A failing design is marked right under the title, which moves up to make room, so that
    // its plan never reaches a site unmarked.
    const bool failing = !Beam.AllChecksOk();
    const TPlanSection s = PlanSection(Beam, d);
    TPrim& title = d.AddText(PlanTitle(Beam), lyTekst, 0, p.H + d.Paper(failing ? 37 : 30),
                             PlanTitleHeight, THAlign::Left, TVAlign::Baseline);
    // A title long enough to reach the sections' column stands above their titles (3,5 mm high,
    // 12 mm over the section) instead of pushing the sections away.
    if (TextBox(title).MaxX > s.SectionX(0) - d.Paper(12)) {
        title.Pts[0].Y = std::max(
            title.Pts[0].Y, s.SectionY(p.H) + d.Paper(12 + 1.1 * 3.5 + 4 + 0.3 * PlanTitleHeight));
    }
    // The titles stand where the layout puts them; labels keep clear of them.
    title.Role = prFixed;
    if (failing) {
        TPrim& mark = d.AddText("NE ZADOVOLJAVA - nije za izvedbu", lyTekst, 0, p.H + d.Paper(30),
                                3.5, THAlign::Left, TVAlign::Baseline);
        mark.Alert = true;
        mark.Role = prFixed;
    }
    // Section A-A at midspan; B-B through the anchorage zone beside it.
    const double cutA = SectionACut(p);
    const std::optional<double> cutB = SectionBCut(p);
    // Each title that states a scale with its index, said at the size shown once all is laid
    // out. The titles come first of all (ShowPlanAt).
    const auto titles = ScaleTitles(s, d);
    std::vector<std::pair<int, TScaleTitle>> scaleTitles;
    scaleTitles.emplace_back(AddScaleTitle(d, titles[0], 0, p.H + d.Paper(23)), titles[0]);
    const int titleA = AddSectionTitle(p, s, titles[1]);
    scaleTitles.emplace_back(titleA, titles[1]);
    // B-B stands 60 mm right of A-A, or farther where A-A's title, as long as it may come to
    // be (a figure's "(umanjeno)"), would run into B-B's: 5 mm between them.
    TPlanSection sb = s;
    sb.X0 =
        std::max(s.SectionX(p.B) + d.Paper(60), TextBox(d.GetPrim(titleA)).MaxX + d.Paper(5 + 8));
    if (cutB) {
        scaleTitles.emplace_back(AddSectionTitle(p, sb, titles[2]), titles[2]);
    }

    DrawConcrete(p);
    DrawElevationBars(p);
    DrawSectionMark(p, cutA, "A");
    if (cutB) {
        DrawSectionMark(p, *cutB, "B");
    }
    DrawElevationLeaders(p);
    DrawElevationDims(p);
    DrawBearings(p);
    DrawLapDims(p);

    // Section A-A with the main layers' chain, then B-B.
    DrawSectionOutline(p, s);
    DrawSectionBars(p, s, cutA);
    DrawSectionLeaders(p, s);
    DrawSectionDims(p, s);
    DrawLayerChain(d, Beam, s.SectionX(0) - d.Paper(16), s.SectionX(0),
                   [&s](double z) { return s.SectionY(z); });
    if (cutB) {
        DrawSectionOutline(p, sb);
        DrawSectionBars(p, sb, *cutB);
        DrawSectionBacks(p, sb);
        DrawSectionBLeaders(p, sb);
        DrawSectionDims(p, sb);
    }

    DrawScheduleTable(Beam, d, 0, -p.S - d.Paper(42));
    // The title block stands by the extents of all the rest; placement reads those anyway.
    const auto titleBlock = [&](const TExtents& Rest) {
        if (Look.TitleBlock) {
            DrawTitleBlock(
                Beam, d,
                d.Paper(std::accumulate(ScheduleColWidths.begin(), ScheduleColWidths.end(), 0.0)),
                Rest);
        }
    };
    TExtents e;
    if (PlaceTexts) {
        e = PlaceLabels(d, titleBlock);
    } else {
        titleBlock(d.GetExtents());
        e = d.GetExtents();
    }
    for (const auto& [index, title] : scaleTitles) {
        SayScale(d.GetPrim(index), title, Look.Shown);
    }
    // A frame around everything, so that the plan is a sheet whatever it is printed on: then
    // it is the plan's extents. Without it the titles may have said something shorter.
    if (!Look.TitleBlock) {
        return d.GetExtents();
    }
    const double margin = d.Paper(PlanFrameMarginMm);
    const TExtents framed{e.MinX - margin, e.MinY - margin, e.MaxX + margin, e.MaxY + margin};
    d.AddRect(lyOkvir, 2, framed.MinX, framed.MinY, framed.MaxX, framed.MaxY);
    return framed;
}

} // namespace brenvik
