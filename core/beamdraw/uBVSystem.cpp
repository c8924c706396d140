// Static system drawing: beam on its supports, loads, strut-and-tie model, dimensions and
// moment diagram.
#include "beamdraw/uBVDraw.h"

#include "base/uText.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "drawing/uLabels.h"

#include <algorithm>
#include <numbers>
#include <vector>

namespace brenvik {

namespace {

// 17 arrows leave 16 equal gaps and 41 points give 40 segments. Both counts are odd so that one
// arrow and one curve point fall exactly at midspan, where the parabola is deepest.
constexpr int ArrowCount = 17;
constexpr int ParabolaPoints = 41;
constexpr int OrdinateSteps = 16;

// A support block from x1 to x2, hanging a depth s below the beam's underside at y = 0.
void AddSupport(TDrawing& d, double x1, double x2, double s) {
    d.AddRect(lyKontura, 0, x1, -s, x2, 0);
    d.AddHatch(lySrafura, x1, -s, x2, 0, 1.5);
}

// The concentrated loads: each an arrow with its characteristic sum above its plate, its
// position dimensioned from the left end; support B's strut and reaction; and the moment
// diagram as the loads give it, its ordinates to the same depth at M_Ed. yq is the uniform
// load's line, yb the diagram's base line and m its depth.
void AddForces(const TBrenvik& Beam, TDrawing& d, double yq, double yb, double m) {
    const TBVUlaz& in = Beam.Input;
    const TActions& a = Beam.Actions;
    const double H = in.H;
    const double xA = in.T / 2;
    const double xB = a.Ltot - in.T / 2;
    const double top = yq + d.Paper(12);
    for (std::size_t i = 0; i < in.Forces.size(); ++i) {
        const TForce& f = in.Forces[i];
        d.AddRect(lyOpterecenje, 1, f.X - f.A / 2, H, f.X + f.A / 2, H + d.Paper(1.5));
        d.AddArrow(lyOpterecenje, 2, f.X, top, f.X, H + d.Paper(1.5));
        d.AddText("G+Q = " + FormatNum(f.Gk + f.Qk, 1) + " kN", lyOpterecenje, f.X + d.Paper(1),
                  top, 2.5, THAlign::Left, TVAlign::Top);
        d.AddDimH(DimText(f.X), 0, f.X, top + d.Paper(6 + 6.0 * static_cast<double>(i)), H);
    }
    const double yT = Beam.Layout.Zt;
    const double yC = Beam.Layout.Zt + Beam.Model.Z;
    const double xD = xB - Beam.Model.AS[SupportB];
    d.AddText("F_{c,B} = " + FormatNum(Beam.Model.FcS[SupportB] / 1000, 1) + " kN", lyModel,
              (xB + xD) / 2 - d.Paper(2), (yT + yC) / 2, 2.5, THAlign::Right, TVAlign::Middle);
    d.AddText("~t_{B} = " + FormatNum(Beam.Model.ThetaS[SupportB] * 180 / std::numbers::pi, 1) +
                  "~o",
              lyModel, xB - d.Paper(6), yT + d.Paper(5.5), 2.5, THAlign::Right, TVAlign::Baseline);
    d.AddText("R_{B} = " + FormatNum(a.RS[SupportB] / 1000, 1) + " kN", lyTekst, xB - d.Paper(6),
              yT + d.Paper(1.5), 2.5, THAlign::Right, TVAlign::Baseline);

    // M(x) from the left support's shear; sampled finely, and at each force where it kinks.
    const auto moment = [&](double x) {
        double mx = a.VS[SupportA] * x - a.PEd * x * x / 2;
        for (std::size_t i = 0; i < a.FEd.size(); ++i) {
            mx -= x > a.XF[i] ? a.FEd[i] * (x - a.XF[i]) : 0;
        }
        return mx;
    };
    const double depth = a.MEd > 0 ? m / a.MEd : 0;
    std::vector<double> xs;
    for (int i = 0; i < ParabolaPoints; ++i) {
        xs.push_back(a.L * i / (ParabolaPoints - 1));
    }
    xs.insert(xs.end(), a.XF.begin(), a.XF.end());
    xs.push_back(a.XM);
    std::sort(xs.begin(), xs.end());
    d.AddLine(lyDijagram, 1, xA, yb, xB, yb);
    std::vector<TPt> curve;
    for (double x : xs) {
        curve.push_back(Pt(xA + x, yb - depth * moment(x)));
    }
    d.AddPolyline(std::span<const TPt>(curve), lyDijagram, 1, false, false);
    for (int i = 1; i < OrdinateSteps; ++i) {
        const double x = a.L * i / OrdinateSteps;
        d.AddLine(lyDijagram, 0, xA + x, yb, xA + x, yb - depth * moment(x));
    }
    d.AddText("M_{Ed} = " + FormatNum(a.MEd / 1000000, 1) +
                  " kNm (x = " + FormatNum(a.XM / 1000, 2) + " m)",
              lyDijagram, xA + a.XM + d.Paper(2), yb - m - d.Paper(3.5), 2.5, THAlign::Left,
              TVAlign::Top);
    d.AddText("M", lyDijagram, xA - d.Paper(3), yb, 3, THAlign::Right, TVAlign::Middle);
}

} // namespace

void DrawStaticSystem(const TBrenvik& Beam, TDrawing& Drawing, bool PlaceTexts) {
    TDrawing& d = Drawing;
    const TBVUlaz& in = Beam.Input;
    const double H = in.H;
    const double T = in.T;
    const double Ltot = Beam.Actions.Ltot;

    d.Clear();
    d.Scale = std::max(Ltot, 1.6 * H) / 150;

    const double xA = T / 2;
    const double xB = Ltot - T / 2;
    const double xC = xA + Beam.Model.AS[SupportA];
    const double xD = xB - Beam.Model.AS[SupportB];
    const double yT = Beam.Layout.Zt;
    const double yC = Beam.Layout.Zt + Beam.Model.Z;
    const double s = d.Paper(6);
    const double yq = H + d.Paper(9);
    const double yl = in.LoadAtBottom ? -s - d.Paper(14) : -s - d.Paper(8);
    const double yd = yl - d.Paper(8);
    const double yb = yd - d.Paper(10);
    const double m = d.Paper(16);

    // Beam and supports.
    d.AddRect(lyKontura, 1, 0, 0, Ltot, H);
    AddSupport(d, 0, T, s);
    AddSupport(d, Ltot - T, Ltot, s);
    for (double x : {xA, xB}) {
        d.AddLine(lyOsi, 0, x, -s - d.Paper(3), x, H + d.Paper(4), true);
    }

    // Loads on the top edge, and the hanging load when there is one.
    for (int i = 0; i < ArrowCount; ++i) {
        const double x = xA + (xB - xA) * i / (ArrowCount - 1);
        d.AddArrow(lyOpterecenje, 0, x, yq, x, H);
    }
    d.AddLine(lyOpterecenje, 1, xA, yq, xB, yq);
    if (in.LoadAtBottom) {
        d.AddText(
            "g_{Ed,sw} = ~g_{G}~.g_{sw} = " + FormatNum(in.GammaG * Beam.Actions.Gsw, 2) + " kN/m",
            lyOpterecenje, Ltot / 2, yq + d.Paper(1.2), 2.5, THAlign::Centre, TVAlign::Baseline);
        for (int i = 0; i < ArrowCount; ++i) {
            const double x = T + (Ltot - 2 * T) * i / (ArrowCount - 1);
            d.AddArrow(lyOpterecenje, 0, x, 0, x, -d.Paper(7));
        }
        d.AddText("p_{Ed,d} = " + FormatNum(Beam.Verdicts.PEdD, 2) + " kN/m", lyOpterecenje,
                  Ltot / 2, -d.Paper(10.5), 2.5, THAlign::Centre, TVAlign::Baseline);
    } else {
        d.AddText("p_{Ed} = " + FormatNum(Beam.Actions.PEd, 2) + " kN/m", lyOpterecenje, Ltot / 2,
                  yq + d.Paper(1.2), 2.5, THAlign::Centre, TVAlign::Baseline);
    }

    // Strut-and-tie model. Where the model does not fit the beam, its struts are drawn as far
    // as the top edge and its chord, which would lie above the beam, is left out.
    const bool chordInBeam = yC <= H;
    const double reach = chordInBeam || !(yC > yT) ? 1.0 : (H - yT) / (yC - yT);
    const double xCe = xA + (xC - xA) * reach;
    const double xDe = xB - (xB - xD) * reach;
    const double yCe = yT + (yC - yT) * reach;
    d.AddLine(lyArmGlavna, 2, xA, yT, xB, yT);
    d.AddLine(lyModel, 2, xA, yT, xCe, yCe, true);
    if (chordInBeam) {
        d.AddLine(lyModel, 2, xC, yC, xD, yC, true);
    }
    d.AddLine(lyModel, 2, xDe, yCe, xB, yT, true);
    const double r = d.Paper(1);
    d.AddDot(lyModel, xA, yT, r);
    d.AddDot(lyModel, xB, yT, r);
    if (chordInBeam) {
        d.AddDot(lyModel, xC, yC, r);
        d.AddDot(lyModel, xD, yC, r);
    }

    // Forces and the strut angle; the chord carries the tie force.
    const std::string tie = FormatNum(Beam.Model.Ft / 1000, 1);
    d.AddText("F_{t} = " + tie + " kN", lyArmGlavna, 0.6 * Ltot, yT + d.Paper(1.2), 2.5,
              THAlign::Centre, TVAlign::Baseline);
    if (chordInBeam) {
        d.AddText("F_{c} = " + tie + " kN", lyModel, Ltot / 2, yC - d.Paper(1.2), 2.5,
                  THAlign::Centre, TVAlign::Top);
    }
    // With forces each support has its own strut, named by its support as the report names it.
    const bool forces = Beam.Actions.HasForces();
    d.AddText((forces ? "F_{c,A} = " : "F_{c} = ") + FormatNum(Beam.Model.Fc / 1000, 1) + " kN",
              lyModel, (xA + xCe) / 2 + d.Paper(2), (yT + yCe) / 2, 2.5, THAlign::Left,
              TVAlign::Middle);
    d.AddText((forces ? "~t_{A} = " : "~t = ") +
                  FormatNum(Beam.Model.Theta * 180 / std::numbers::pi, 1) + "~o",
              lyModel, xA + d.Paper(6), yT + d.Paper(5.5), 2.5, THAlign::Left, TVAlign::Baseline);
    d.AddText((forces ? "R_{A} = " : "R_{Ed} = ") + FormatNum(Beam.Actions.REd / 1000, 1) + " kN",
              lyTekst, xA + d.Paper(6), yT + d.Paper(1.5), 2.5, THAlign::Left, TVAlign::Baseline);

    // Dimensions.
    d.AddDimV("z = " + DimText(Beam.Model.Z), yT, yC, Ltot + d.Paper(9), Ltot);
    // z_t is short beside its value: the value stands below the dimension, reading away from it.
    TPrim& zt = d.AddDimV("z_{t} = " + DimText(yT), 0, yT, Ltot + d.Paper(9), Ltot);
    zt.Pts[0].Y = -d.Paper(2.3);
    zt.HAlign = THAlign::Right;
    d.AddDimV("h = " + DimText(H), 0, H, -d.Paper(9), 0);
    d.AddDimH("l = " + DimText(Beam.Actions.L), xA, xB, yl, -s);
    d.AddDimH(DimText(T), 0, T, yd, -s);
    d.AddDimH("l_{n} = " + DimText(in.Ln), T, Ltot - T, yd, -s);
    d.AddDimH(DimText(T), Ltot - T, Ltot, yd, -s);

    if (Beam.Actions.HasForces()) {
        AddForces(Beam, d, yq, yb, m);
        if (PlaceTexts) {
            PlaceLabels(d);
        }
        return;
    }

    // Moment diagram: a parabola of fixed depth, hanging below its base line.
    auto depthAt = [m](double t) { return 4 * m * t * (1 - t); };
    d.AddLine(lyDijagram, 1, xA, yb, xB, yb);
    std::vector<TPt> curve;
    curve.reserve(ParabolaPoints);
    for (int i = 0; i < ParabolaPoints; ++i) {
        const double t = static_cast<double>(i) / (ParabolaPoints - 1);
        curve.push_back(Pt(xA + (xB - xA) * t, yb - depthAt(t)));
    }
    d.AddPolyline(std::span<const TPt>(curve), lyDijagram, 1, false, false);
    for (int i = 1; i < OrdinateSteps; ++i) {
        const double t = static_cast<double>(i) / OrdinateSteps;
        const double x = xA + (xB - xA) * t;
        d.AddLine(lyDijagram, 0, x, yb, x, yb - depthAt(t));
    }
    d.AddText("M_{Ed} = " + FormatNum(Beam.Actions.MEd / 1000000, 1) + " kNm", lyDijagram,
              Ltot / 2 + d.Paper(2), yb - m - d.Paper(3.5), 2.5, THAlign::Left, TVAlign::Top);
    d.AddText("M", lyDijagram, xA - d.Paper(3), yb, 3, THAlign::Right, TVAlign::Middle);
    if (PlaceTexts) {
        PlaceLabels(d);
    }
}

} // namespace brenvik
