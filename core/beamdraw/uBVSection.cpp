// Section A-A of the reinforcement plan: mapping, break line and cut bars.
#include "beamdraw/uBVSection.h"

#include "base/uText.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "drawing/uScale.h"

#include <algorithm>
#include <cmath>

namespace brenvik {

double SectionHeight(const TPlanSection& S) {
    return S.Broken ? S.SectionY(S.H) : S.H * S.F;
}

std::string PlanTitle(const TBrenvik& Beam) {
    return "BRENVIK " + PlainToMarkup(Beam.Input.Mark) + " - PLAN ARMATURE";
}

int SectionScale(const TPlanSection& S, const TDrawing& Drawing) {
    return static_cast<int>(std::lround(Drawing.Scale / S.F));
}

TPlanSection PlanSection(const TBrenvik& Beam, const TDrawing& Drawing) {
    TPlanSection s;
    const double k = Drawing.Scale;
    s.H = Beam.Input.H;
    // Beside the elevation; a long plan title does not push it away but rises above its title
    // (DrawReinforcementPlan).
    s.X0 = Beam.Actions.Ltot + Drawing.Paper(45);
    const double topMain =
        Beam.Detailing.MainZ.empty() ? Beam.Model.Ht : Beam.Detailing.MainZ.back();
    const double pitch = std::max(Beam.Detailing.HPitch, 100.0);
    s.Lower = std::max(Beam.Model.Ht, topMain) + 2 * pitch + 100;
    s.Upper = 2 * pitch + 150;
    // The most detailed scale of the series, from 1:10 (1:20 beside a coarse elevation), at
    // which the section stands no taller than the elevation; at the elevation's own scale it
    // always does. A tall section is broken where that makes it shorter.
    const double first = k >= 40 ? 20 : 10;
    for (const int scale : IsoScales) {
        if (scale < first) {
            continue;
        }
        s.F = scale >= k ? 1.0 : k / scale;
        s.Broken = s.Lower + s.Upper + 400 < s.H &&
                   (s.Lower + s.Upper) * s.F + Drawing.Paper(14) < s.H * s.F;
        s.Gap = s.Broken ? s.Lower * s.F + Drawing.Paper(14) : 0;
        if (s.F == 1.0 || SectionHeight(s) <= s.H) {
            break;
        }
    }
    return s;
}

void SectionBar(TDrawing& Drawing, const TPlanSection& S, int Layer, std::uint8_t Weight, double Y,
                double Z1, double Z2) {
    const double x = S.SectionX(Y);
    if (!S.Broken) {
        Drawing.AddLine(Layer, Weight, x, S.SectionY(Z1), x, S.SectionY(Z2));
        return;
    }
    if (Z1 < S.Lower) {
        Drawing.AddLine(Layer, Weight, x, S.SectionY(Z1), x, S.SectionY(std::min(S.Lower, Z2)));
    }
    const double top = S.H - S.Upper;
    if (Z2 > top) {
        Drawing.AddLine(Layer, Weight, x, S.SectionY(std::max(top, Z1)), x, S.SectionY(Z2));
    }
}

void AddBreakLine(TDrawing& Drawing, double X, double Len, double Y) {
    const double m2 = Drawing.Paper(2);
    const double m15 = Drawing.Paper(1.5);
    Drawing.AddPolyline({Pt(X - m2, Y), Pt(X + 0.4 * Len, Y), Pt(X + 0.47 * Len, Y + m15),
                         Pt(X + 0.53 * Len, Y - m15), Pt(X + 0.6 * Len, Y), Pt(X + Len + m2, Y)},
                        0, 0, false, false);
}

} // namespace brenvik
