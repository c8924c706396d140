// The designed beam as a neutral 3-D model.
#include "pipeline/uBeamModel.h"

#include "base/uVersion.h"
#include "report/uStatus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace brenvik {

namespace {

TTocka3D Sub(const TTocka3D& A, const TTocka3D& B) {
    return {A.X - B.X, A.Y - B.Y, A.Z - B.Z};
}
TTocka3D AddScaled(const TTocka3D& A, const TTocka3D& D, double S) {
    return {A.X + D.X * S, A.Y + D.Y * S, A.Z + D.Z * S};
}
double Dot(const TTocka3D& A, const TTocka3D& B) {
    return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}
TTocka3D Cross(const TTocka3D& A, const TTocka3D& B) {
    return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}
double Norm(const TTocka3D& A) {
    return std::sqrt(Dot(A, A));
}
TTocka3D Unit(const TTocka3D& A) {
    const double n = Norm(A);
    return n > 0 ? TTocka3D{A.X / n, A.Y / n, A.Z / n} : TTocka3D{};
}

// Deflections below this are no corner, and above pi minus this a bar would turn back on itself,
// which no mandrel bends; both stay as they are laid out.
constexpr double AngleTolerance = 1e-9;
// Straights shorter than this (mm) are left out of the path.
constexpr double LengthTolerance = 1e-6;

// One corner to bend: the directions into and out of it and its deflection, and the length of
// the straight that follows it.
struct TCorner {
    TTocka3D In;
    TTocka3D Out;
    double Sin = 0; // of the deflection, from the directions, so that square corners stay exact
    double Cos = 0;
    double Angle = 0;
    double Next = 0;
    bool Bent = false;
    bool Fits = false;
};

// Bars have a few corners: up to this many are worked on the stack, not on the heap.
constexpr std::size_t CornersOnStack = 16;

// Bending shape codes in the style of ISO 4066 and BS 8666.
const char* ShapeCode(std::uint8_t Shape) {
    switch (Shape) {
    case shStraight:
        return "00";
    case shU:
        return "21";
    default:
        return "99"; // a shape the codes above do not name
    }
}

TModelDesign DesignOf(const TBrenvik& Beam, const TLocalTime& Calculated) {
    TModelDesign d;
    d.Ok = Beam.AllChecksOk();
    d.Status = VerdictText(d.Ok);
    d.Warning = d.Ok ? std::string() : std::string(NotForConstruction);
    d.LargestUtilisation = LargestUtilisation(Beam);
    if (const TCheck* first = Beam.FirstFailing()) {
        d.FirstFailing = first->Name + " (" + first->Clause + ")";
    }
    d.Standard = DesignStandard;
    d.Program = std::string("Brenvik ") + ProgramVersion;
    d.Calculated = Calculated;
    return d;
}

TModelPosition PositionOf(const TPozicija& P) {
    TModelPosition m;
    m.Number = P.Number;
    m.Dia = P.Dia;
    m.Count = P.Count;
    m.ShapeCode = ShapeCode(P.Shape);
    m.A = P.A;
    m.B = P.B;
    m.Length = P.Length;
    m.Mandrel = P.Shape == shStraight ? 0.0 : MandrelMin(P.Dia);
    m.Area = BarArea(P.Dia);
    m.BarMass = P.Length / 1000 * BarMass(P.Dia);
    m.TotalLength = PositionLength(P);
    m.Mass = PositionMass(P);
    m.Desc = P.Desc;
    m.BarRole = P.BarRole;
    return m;
}

} // namespace

double CentreLineRadius(double Mandrel, int Dia) {
    return (Mandrel + Dia) / 2;
}

void BendCorners(const std::vector<TTocka3D>& Corners, double Radius, double MinRadius,
                 TModelBar& Bar) {
    Bar.Corners = Corners;
    Bar.Path.clear();
    Bar.Segments.clear();
    Bar.Bends.clear();
    if (Corners.empty()) {
        return;
    }
    const std::size_t n = Corners.size();
    // The corners to bend, then how much of each straight the bends at its ends may take.
    std::array<TCorner, CornersOnStack> onStack{};
    std::vector<TCorner> onHeap(n > CornersOnStack ? n : 0);
    const std::span<TCorner> corners =
        n > CornersOnStack ? std::span<TCorner>(onHeap) : std::span<TCorner>(onStack.data(), n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        corners[i].Next = Norm(Sub(Corners[i + 1], Corners[i]));
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        TCorner& c = corners[i];
        c.In = Unit(Sub(Corners[i], Corners[i - 1]));
        c.Out = Unit(Sub(Corners[i + 1], Corners[i]));
        c.Sin = Norm(Cross(c.In, c.Out));
        c.Cos = Dot(c.In, c.Out);
        c.Angle = std::atan2(c.Sin, c.Cos);
        c.Bent = Radius > 0 && corners[i - 1].Next > 0 && c.Next > 0 && c.Angle > AngleTolerance &&
                 c.Angle < std::numbers::pi - AngleTolerance;
    }
    auto share = [&](std::size_t Straight) {
        const int bends = (corners[Straight].Bent ? 1 : 0) + (corners[Straight + 1].Bent ? 1 : 0);
        return bends > 0 ? corners[Straight].Next / bends : 0.0;
    };
    // How far each bend reaches along its straights: as far as its radius asks, at most its
    // share of each straight.
    auto tangent = [&](std::size_t i) {
        const TCorner& c = corners[i];
        return std::min({Radius * c.Sin / (1 + c.Cos), share(i - 1), share(i)});
    };
    // A corner without room for a bend of even the bar's own radius would fold the bar onto
    // itself: it stays as laid out. Each corner is judged by its share of its straights, so the
    // corners of a symmetric bar stay alike.
    std::size_t bends = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        TCorner& c = corners[i];
        c.Fits = c.Bent && tangent(i) * (1 + c.Cos) / c.Sin >= MinRadius;
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        corners[i].Bent = corners[i].Fits;
        bends += corners[i].Bent ? 1 : 0;
    }
    // A bend adds a straight's end, its middle and its end to the path.
    Bar.Path.reserve(n + 2 * bends);
    Bar.Segments.reserve(n + bends);
    Bar.Bends.reserve(bends);

    Bar.Path.push_back(Corners.front());
    auto lineTo = [&](const TTocka3D& P) {
        if (Norm(Sub(P, Bar.Path.back())) > LengthTolerance) {
            Bar.Segments.push_back({false, Bar.Path.size() - 1});
            Bar.Path.push_back(P);
        }
    };
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const TCorner& c = corners[i];
        if (!c.Bent) {
            lineTo(Corners[i]);
            continue;
        }
        const double reach = tangent(i);
        const double r = reach * (1 + c.Cos) / c.Sin;
        const TTocka3D start = AddScaled(Corners[i], c.In, -reach);
        const TTocka3D end = AddScaled(Corners[i], c.Out, reach);
        // Towards the centre from the start, square to the way in, in the plane of the corner.
        const TTocka3D inward = Unit(AddScaled(c.Out, c.In, -Dot(c.In, c.Out)));
        TModelBend bend;
        bend.Centre = AddScaled(start, inward, r);
        bend.Axis = Unit(Cross(c.In, c.Out));
        bend.RefDir = {-inward.X, -inward.Y, -inward.Z};
        bend.Radius = r;
        bend.Angle = c.Angle;
        const double half = c.Angle / 2;
        const TTocka3D mid = AddScaled(AddScaled(bend.Centre, bend.RefDir, r * std::cos(half)),
                                       c.In, r * std::sin(half));
        lineTo(start);
        Bar.Segments.push_back({true, Bar.Path.size() - 1});
        Bar.Path.push_back(mid);
        Bar.Path.push_back(end);
        Bar.Bends.push_back(bend);
    }
    if (n > 1) {
        lineTo(Corners.back());
    }
}

TBeamModel BuildBeamModel(const TBrenvik& Beam, const TLocalTime& Calculated) {
    TBeamModel m;
    const TBVUlaz& in = Beam.Input;
    m.Project = {in.Mark,
                 Beam.Project.Project,
                 Beam.Project.Client,
                 Beam.Project.Engineer,
                 Beam.Project.Revision,
                 Beam.Project.Date};
    m.Body = {Beam.Actions.Ltot, in.B, in.H, in.Ln};
    m.Materials.Concrete = ConcreteName(in.ConcreteClass);
    m.Materials.Exposure = ExposureName(in.Exposure);
    m.Materials.StructuralClass = CoverStructuralClass;
    m.Materials.Steel = SteelGradeName(in.Fyk);
    m.Materials.Cover = in.Cnom;
    m.Materials.CoverMain = Beam.Detailing.YMain1 - Beam.Layout.MainDia / 2.0;
    m.Quantities.ConcreteVolume = Beam.Detailing.ConcreteVolume;
    m.Quantities.FormworkArea = Beam.Detailing.FormworkArea;
    m.Quantities.CrossSection = in.B * in.H;
    m.Quantities.OuterSurface = 2 * (in.B + in.H) * Beam.Actions.Ltot;
    m.Quantities.SteelMass = Beam.Detailing.SteelMass;
    m.Quantities.ReinforcementRatio = Beam.Detailing.ConcreteVolume > 0
                                          ? Beam.Detailing.SteelMass / Beam.Detailing.ConcreteVolume
                                          : 0.0;
    m.Design = DesignOf(Beam, Calculated);

    m.Positions.reserve(Beam.Detailing.Positions.size());
    for (const TPozicija& p : Beam.Detailing.Positions) {
        m.Positions.push_back(PositionOf(p));
    }
    std::vector<int> ordinals(Beam.Detailing.Positions.size(), 0);
    m.Bars.reserve(Beam.Detailing.Bars.size());
    for (const TSipka& s : Beam.Detailing.Bars) {
        const auto pos = static_cast<std::size_t>(s.Pos);
        TModelBar bar;
        bar.Pos = s.Pos;
        bar.Ordinal = ++ordinals.at(pos);
        bar.Dia = s.Dia;
        // Every corner of a bar goes round the mandrel its diameter needs (EC2 Table 8.1N).
        BendCorners(s.Points, CentreLineRadius(MandrelMin(s.Dia), s.Dia), s.Dia / 2.0, bar);
        m.Bars.push_back(std::move(bar));
    }
    return m;
}

} // namespace brenvik
