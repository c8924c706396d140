// The neutral 3-D model of a designed beam: bars bent round their mandrels, positions with their
// shape codes and weights, the quantities, the verdict and the project.
#include "calc/uBVCalc.h"
#include "pipeline/uBeamModel.h"
#include "pipeline/uDesignRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace brenvik;

namespace {

const TLocalTime Calculated{2026, 3, 5, 14, 7, 9};

double Distance(const TTocka3D& A, const TTocka3D& B) {
    return std::hypot(A.X - B.X, A.Y - B.Y, A.Z - B.Z);
}

// The point of a bend at an angle from its start: round the axis the right-hand way.
TTocka3D OnBend(const TModelBend& B, double Angle) {
    const TTocka3D& n = B.Axis;
    const TTocka3D& u = B.RefDir;
    const TTocka3D v{n.Y * u.Z - n.Z * u.Y, n.Z * u.X - n.X * u.Z, n.X * u.Y - n.Y * u.X};
    const double c = std::cos(Angle) * B.Radius;
    const double s = std::sin(Angle) * B.Radius;
    return {B.Centre.X + c * u.X + s * v.X, B.Centre.Y + c * u.Y + s * v.Y,
            B.Centre.Z + c * u.Z + s * v.Z};
}

// Every bend of a bar: its start, middle and end on its circle where the path has them, and the
// straights before and after it along its tangents.
void ExpectConsistent(const TModelBar& Bar) {
    std::size_t k = 0;
    for (std::size_t s = 0; s < Bar.Segments.size(); ++s) {
        const TModelSegment& seg = Bar.Segments[s];
        if (s > 0) {
            const TModelSegment& before = Bar.Segments[s - 1];
            EXPECT_EQ(seg.First, before.First + (before.Arc ? 2 : 1)) << "the pieces follow on";
        }
        if (!seg.Arc) {
            continue;
        }
        ASSERT_LT(k, Bar.Bends.size());
        const TModelBend& b = Bar.Bends[k++];
        EXPECT_NEAR(Distance(OnBend(b, 0), Bar.Path[seg.First]), 0, 1e-9);
        EXPECT_NEAR(Distance(OnBend(b, b.Angle / 2), Bar.Path[seg.First + 1]), 0, 1e-9);
        EXPECT_NEAR(Distance(OnBend(b, b.Angle), Bar.Path[seg.First + 2]), 0, 1e-9);
    }
    EXPECT_EQ(k, Bar.Bends.size());
    if (!Bar.Segments.empty()) {
        const TModelSegment& last = Bar.Segments.back();
        EXPECT_EQ(last.First + (last.Arc ? 3 : 2), Bar.Path.size());
    }
}

struct BendCase {
    const char* Name;
    std::vector<TTocka3D> Corners;
    double Radius;
    double MinRadius;
    std::vector<bool> Arcs;    // the segments, an arc or a straight each
    std::vector<double> Radii; // of the bends
    double Angle;              // of each bend
};

void PrintTo(const BendCase& c, std::ostream* os) {
    *os << c.Name;
}

class Bends : public ::testing::TestWithParam<BendCase> {};

constexpr double Quarter = std::numbers::pi / 2;

INSTANTIATE_TEST_SUITE_P(
    Corners, Bends,
    ::testing::Values(
        BendCase{"Straight", {{0, 0, 0}, {1000, 0, 0}}, 20, 4, {false}, {}, 0},
        BendCase{"U",
                 {{500, 0, 0}, {0, 0, 0}, {0, 100, 0}, {500, 100, 0}},
                 20,
                 4,
                 {false, true, false, true, false},
                 {20, 20},
                 Quarter},
        BendCase{"UStandingInXZ",
                 {{0, 50, 600}, {0, 50, 0}, {0, 250, 0}, {0, 50 + 200, 600}},
                 56,
                 8,
                 {false, true, false, true, false},
                 {56, 56},
                 Quarter},
        // Sixty degrees: the bend reaches R tan 30° along each straight.
        BendCase{"Obtuse",
                 {{0, 0, 0}, {100, 0, 0}, {100 + 100 * 0.5, 100 * std::sqrt(3.0) / 2, 0}},
                 30,
                 4,
                 {false, true, false},
                 {30},
                 std::numbers::pi / 3},
        // A web shorter than two radii: the bends share it and meet in its middle.
        BendCase{"SqueezedWeb",
                 {{300, 0, 0}, {0, 0, 0}, {0, 30, 0}, {300, 30, 0}},
                 40,
                 4,
                 {false, true, true, false},
                 {15, 15},
                 Quarter},
        // A leg shorter than the radius: the bend takes all of it.
        BendCase{
            "ShortLeg", {{10, 0, 0}, {0, 0, 0}, {0, 200, 0}}, 20, 4, {true, false}, {10}, Quarter},
        // Without room for even the bar's own radius both corners stay sharp.
        BendCase{"TooTight",
                 {{300, 0, 0}, {0, 0, 0}, {0, 15, 0}, {300, 15, 0}},
                 100,
                 12.5,
                 {false, false, false},
                 {},
                 0},
        // Points on one line are no corner.
        BendCase{
            "Collinear", {{0, 0, 0}, {100, 0, 0}, {300, 0, 0}}, 20, 4, {false, false}, {}, 0}));

TEST_P(Bends, FollowTheCornersAtTheirRadius) {
    const BendCase& c = GetParam();
    TModelBar bar;
    BendCorners(c.Corners, c.Radius, c.MinRadius, bar);
    EXPECT_EQ(bar.Corners.size(), c.Corners.size());
    ASSERT_EQ(bar.Segments.size(), c.Arcs.size());
    for (std::size_t i = 0; i < c.Arcs.size(); ++i) {
        EXPECT_EQ(bar.Segments[i].Arc, c.Arcs[i]) << i;
    }
    ASSERT_EQ(bar.Bends.size(), c.Radii.size());
    for (std::size_t i = 0; i < c.Radii.size(); ++i) {
        EXPECT_NEAR(bar.Bends[i].Radius, c.Radii[i], 1e-9) << i;
        EXPECT_NEAR(bar.Bends[i].Angle, c.Angle, 1e-12) << i;
    }
    EXPECT_NEAR(Distance(bar.Path.front(), c.Corners.front()), 0, 1e-12);
    EXPECT_NEAR(Distance(bar.Path.back(), c.Corners.back()), 0, 1e-12);
    ExpectConsistent(bar);
}

TEST(Bends, OfASquareCornerAreExact) {
    TModelBar bar;
    BendCorners({{680, 44, 600}, {34, 44, 600}, {34, 206, 600}, {680, 206, 600}}, 20, 4, bar);
    ASSERT_EQ(bar.Path.size(), 8u);
    EXPECT_EQ(bar.Path[1].X, 54);
    EXPECT_EQ(bar.Path[1].Y, 44);
    EXPECT_EQ(bar.Path[3].X, 34);
    EXPECT_EQ(bar.Path[3].Y, 64);
    EXPECT_EQ(bar.Bends[0].Centre.X, 54);
    EXPECT_EQ(bar.Bends[0].Centre.Y, 64);
    EXPECT_EQ(bar.Bends[0].Radius, 20);
}

TEST(Bends, OfNoCornersLeaveNothingOut) {
    TModelBar bar;
    BendCorners({}, 20, 4, bar);
    EXPECT_TRUE(bar.Path.empty());
    EXPECT_TRUE(bar.Segments.empty());
    BendCorners({{1, 2, 3}}, 20, 4, bar);
    EXPECT_EQ(bar.Path.size(), 1u);
    EXPECT_TRUE(bar.Segments.empty());
}

TEST(BeamModel, OfTheDefaultBeam) {
    TBrenvik beam;
    ASSERT_TRUE(beam.Calculate());
    beam.Project.Project = "Zgrada A";
    const TBeamModel m = BuildBeamModel(beam, Calculated);
    EXPECT_EQ(m.Project.Mark, "BV-1");
    EXPECT_EQ(m.Project.Project, "Zgrada A");
    EXPECT_EQ(m.Body.Length, 5600);
    EXPECT_EQ(m.Body.Width, 250);
    EXPECT_EQ(m.Body.Height, 3000);
    EXPECT_EQ(m.Body.Span, 5000);
    EXPECT_EQ(m.Materials.Concrete, "C30/37");
    EXPECT_EQ(m.Materials.Exposure, "XC1");
    EXPECT_EQ(m.Materials.StructuralClass, "S4");
    EXPECT_EQ(m.Materials.Steel, "B500B");
    EXPECT_EQ(m.Materials.Cover, 30);
    EXPECT_EQ(m.Materials.CoverMain, 38); // inside the vertical bars of 8 mm
    EXPECT_DOUBLE_EQ(m.Quantities.ConcreteVolume, 4.2);
    EXPECT_DOUBLE_EQ(m.Quantities.SteelMass, beam.Detailing.SteelMass);
    EXPECT_DOUBLE_EQ(m.Quantities.ReinforcementRatio, beam.Detailing.SteelMass / 4.2);
    EXPECT_TRUE(m.Design.Ok);
    EXPECT_EQ(m.Design.Status, "ZADOVOLJAVA");
    EXPECT_EQ(m.Design.Warning, "");
    EXPECT_EQ(m.Design.FirstFailing, "");
    ASSERT_TRUE(m.Design.LargestUtilisation);
    EXPECT_GT(*m.Design.LargestUtilisation, 0.5);
    EXPECT_LE(*m.Design.LargestUtilisation, 1.0);
    EXPECT_EQ(m.Design.Standard, "HRN EN 1992-1-1:2013");
    EXPECT_EQ(m.Design.Calculated.Day, 5);

    ASSERT_EQ(m.Positions.size(), beam.Detailing.Positions.size());
    ASSERT_EQ(m.Bars.size(), beam.Detailing.Bars.size());
    double mass = 0;
    for (std::size_t i = 0; i < m.Positions.size(); ++i) {
        const TModelPosition& p = m.Positions[i];
        const TPozicija& e = beam.Detailing.Positions[i];
        EXPECT_EQ(p.ShapeCode, e.Shape == shU ? "21" : "00") << p.Number;
        EXPECT_EQ(p.Mandrel, e.Shape == shU ? MandrelMin(e.Dia) : 0.0) << p.Number;
        EXPECT_DOUBLE_EQ(p.Mass, PositionMass(e));
        mass += p.Mass;
    }
    EXPECT_NEAR(mass, beam.Detailing.SteelMass, 1e-9);
    // Each bar as laid out, numbered within its position, its U-bends at the mandrel radius.
    std::vector<int> ordinal(m.Positions.size(), 0);
    double barMass = 0;
    for (std::size_t i = 0; i < m.Bars.size(); ++i) {
        const TModelBar& b = m.Bars[i];
        const TModelPosition& p = m.Positions[static_cast<std::size_t>(b.Pos)];
        EXPECT_EQ(b.Ordinal, ++ordinal[static_cast<std::size_t>(b.Pos)]);
        EXPECT_EQ(b.Corners.size(), beam.Detailing.Bars[i].Points.size());
        ASSERT_EQ(b.Bends.size(), p.ShapeCode == "21" ? 2u : 0u) << i;
        for (const TModelBend& bend : b.Bends) {
            EXPECT_DOUBLE_EQ(bend.Radius, (MandrelMin(b.Dia) + b.Dia) / 2);
        }
        ExpectConsistent(b);
        barMass += p.BarMass;
    }
    for (std::size_t i = 0; i < m.Positions.size(); ++i) {
        EXPECT_EQ(ordinal[i], m.Positions[i].Count) << "every bar of the schedule is modelled";
    }
    EXPECT_NEAR(barMass, beam.Detailing.SteelMass, 1e-9);
}

TEST(BeamModel, OfAFailingDesignSaysSo) {
    TBrenvik beam;
    beam.Input.B = 100;
    beam.Input.Cnom = 20;
    beam.Input.Gk = 1500;
    beam.Input.Qk = 1000;
    ASSERT_TRUE(beam.Calculate());
    ASSERT_FALSE(beam.AllChecksOk());
    const TBeamModel m = BuildBeamModel(beam, Calculated);
    EXPECT_FALSE(m.Design.Ok);
    EXPECT_EQ(m.Design.Status, "NE ZADOVOLJAVA");
    EXPECT_EQ(m.Design.Warning, "NE ZADOVOLJAVA - nije za izvedbu");
    const TCheck* first = beam.FirstFailing();
    EXPECT_EQ(m.Design.FirstFailing, first->Name + " (" + first->Clause + ")");
    ASSERT_TRUE(m.Design.LargestUtilisation);
    EXPECT_GT(*m.Design.LargestUtilisation, 1.0);
}

// Positions and bars beyond those the engine makes today, such as a bar laid in several lapped
// pieces, come into the model as they stand.
TEST(BeamModel, TakesAnyPositionsAndPolylines) {
    TBrenvik beam;
    ASSERT_TRUE(beam.Calculate());
    TPozicija piece;
    piece.Number = static_cast<int>(beam.Detailing.Positions.size()) + 1;
    piece.Dia = 20;
    piece.Count = 3;
    piece.Shape = shStraight;
    piece.A = piece.Length = 1200;
    piece.Desc = "nastavak";
    beam.Detailing.Positions.push_back(piece);
    const int pos = static_cast<int>(beam.Detailing.Positions.size()) - 1;
    for (int k = 0; k < 3; ++k) {
        beam.Detailing.Bars.push_back(
            {pos, 20, {Tocka3D(100 + 1000 * k, 60, 60), Tocka3D(1300 + 1000 * k, 60, 60)}});
    }
    // And a bar of three corners, bent in space.
    beam.Detailing.Bars.push_back({pos,
                                   20,
                                   {Tocka3D(100, 60, 60), Tocka3D(400, 60, 60),
                                    Tocka3D(400, 260, 60), Tocka3D(400, 260, 600)}});
    const TBeamModel m = BuildBeamModel(beam, Calculated);
    ASSERT_EQ(m.Positions.size(), beam.Detailing.Positions.size());
    EXPECT_EQ(m.Positions.back().ShapeCode, "00");
    EXPECT_EQ(m.Positions.back().Mandrel, 0);
    ASSERT_EQ(m.Bars.size(), beam.Detailing.Bars.size());
    EXPECT_EQ(m.Bars[m.Bars.size() - 2].Ordinal, 3);
    const TModelBar& bent = m.Bars.back();
    EXPECT_EQ(bent.Ordinal, 4);
    ASSERT_EQ(bent.Bends.size(), 2u);
    // Table 8.1N: 7 diameters round a bar above 16 mm; the centre line half a bar further.
    EXPECT_DOUBLE_EQ(bent.Bends[0].Radius, (7 * 20 + 20) / 2.0);
    // The first bend in the plan, the second standing up: their axes are square to each other.
    const TTocka3D& a = bent.Bends[0].Axis;
    const TTocka3D& b = bent.Bends[1].Axis;
    EXPECT_NEAR(a.X * b.X + a.Y * b.Y + a.Z * b.Z, 0, 1e-12);
    ExpectConsistent(bent);
}

TEST(BeamModel, IsBuiltByThePipeline) {
    TBVUlaz in;
    TProjectInfo project;
    project.Client = "Grad";
    const TDesignRun run = DesignBeam(in, project);
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(run.Model.Project.Client, "Grad");
    EXPECT_EQ(run.Model.Bars.size(), run.Beam.Detailing.Bars.size());
    const TDesignRun refused = DesignBeam([] {
        TBVUlaz bad;
        bad.Ln = 20000;
        bad.H = 800;
        return bad;
    }());
    ASSERT_FALSE(refused.Ok);
    EXPECT_TRUE(refused.Model.Bars.empty());
}

} // namespace
