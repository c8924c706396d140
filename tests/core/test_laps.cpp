// Straight bars longer than the stock length, cut into pieces and lapped: the lap length by
// hand, the pieces in the schedule, the laps read back from the bars as laid.
#include "base/uText.h"
#include "calc/uBVCalc.h"
#include "calc/uBVInput.h"
#include "report/uReport.h"
#include "report/uSchedule.h"

#include "tests/common/BarGeometry.h"
#include "tests/common/BeamInputs.h"
#include "tests/common/DesignedReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace brenvik;

namespace {

#define EXPECT_DIGITS(value, dec, text) EXPECT_EQ(FormatFixed((value), (dec)), (text)) << #value

using brenvik::testing::BarsInsideTheCovers;
using brenvik::testing::Design;
using brenvik::testing::Designed;
using brenvik::testing::FourteenMetres;

struct Piece {
    int Pos;
    double From, To;
};

// The bars of one run as laid, read back from the 3-D bars: each line of bars (a layer or a
// mesh bar of one face) with its pieces in order along it. A lapping piece lies on its partner,
// one diameter up or inward, so it belongs to the line it lies nearest to.
std::map<std::pair<int, std::size_t>, std::vector<Piece>> LinesOf(const TBrenvik& b, int Slot) {
    const TBarRun* run = b.RunOf(Slot);
    std::vector<int> positions;
    for (const auto& pattern : run->PiecePos) {
        positions.insert(positions.end(), pattern.begin(), pattern.end());
    }
    const std::vector<double>& places = Slot == psMainTie ? b.Detailing.MainZ
                                        : Slot == psMeshH ? b.Detailing.HZ
                                                          : b.Detailing.VX;
    std::map<std::pair<int, std::size_t>, std::vector<Piece>> lines;
    for (const TSipka& bar : b.Detailing.Bars) {
        if (std::find(positions.begin(), positions.end(), bar.Pos) == positions.end()) {
            continue;
        }
        const TTocka3D& p = bar.Points.front();
        const TTocka3D& q = bar.Points.back();
        const int face = p.Y < b.Input.B / 2 ? 0 : 1;
        const double across = Slot == psMeshV ? p.X : p.Z;
        std::size_t line = 0;
        for (std::size_t k = 1; k < places.size(); ++k) {
            if (std::abs(places[k] - across) < std::abs(places[line] - across)) {
                line = k;
            }
        }
        const double from = Slot == psMeshV ? p.Z : p.X;
        const double to = Slot == psMeshV ? q.Z : q.X;
        lines[{face, line}].push_back({bar.Pos, std::min(from, to), std::max(from, to)});
    }
    for (auto& [key, pieces] : lines) {
        std::sort(pieces.begin(), pieces.end(),
                  [](const Piece& x, const Piece& y) { return x.From < y.From; });
    }
    return lines;
}

// The laps of a line: where consecutive pieces overlap.
std::vector<TSpan> LapsOf(const std::vector<Piece>& Line) {
    std::vector<TSpan> laps;
    for (std::size_t j = 1; j < Line.size(); ++j) {
        laps.push_back({Line[j].From, Line[j - 1].To});
    }
    return laps;
}

double ClearDistance(const std::vector<TSpan>& A, const std::vector<TSpan>& B) {
    double gap = HUGE_VAL;
    for (const TSpan& a : A) {
        for (const TSpan& c : B) {
            gap = std::min(gap, std::max(c.From - a.To, a.From - c.To));
        }
    }
    return gap;
}

TEST(Splices, FourteenMetreBeamWithinTwelveMetreBars) {
    const Designed d = Design(FourteenMetres);
    const TBrenvik& b = d.Beam;
    // p_Ed = 1,35 x (45 + 60) + 1,50 x 30 = 186,75 kN/m; M_Ed = 186,75 x 14,4^2 / 8 = 4840,56 kNm;
    // z = 0,85 x 6 = 5,10 m; A_s,req = 949,13 kN / 434,78 MPa = 2183,0 mm2 in 20 bars of 12 mm
    // (2261,9 mm2): sigma_sd = 434,78 x 2183,0 / 2261,9 = 419,61 MPa.
    EXPECT_EQ(b.Layout.MainDia, 12);
    EXPECT_DIGITS(b.Layout.SigmaSd, 2, "419.61");
    // l_b,rqd = (12/4) x 419,61 / 3,041 = 413,9 mm; l0 = 1,4 x 413,9 = 579,5 mm, more than
    // max(0,3 x 1,4 x 413,9; 15 x 12; 200) (8.11); lapped 580 mm.
    const TBarRun* tie = b.RunOf(psMainTie);
    ASSERT_NE(tie, nullptr);
    EXPECT_TRUE(tie->Lapped);
    EXPECT_TRUE(b.Layout.TieLapped);
    EXPECT_DIGITS(tie->LbRqd, 1, "413.9");
    EXPECT_DIGITS(tie->L0, 1, "579.5");
    EXPECT_EQ(tie->Lap, 580);
    // 14 740 mm in n = ceil((14 740 - 580) / (12 000 - 580)) = 2 pieces of (14 740 + 580) / 2 =
    // 7660 mm; the neighbouring bars' laps 1,3 x 579,5 = 753 mm clear of these, 1340 mm on:
    // 9000 and 6320 mm.
    ASSERT_EQ(tie->Pieces[0].size(), 2u);
    EXPECT_EQ(tie->Pieces[0][0].To - tie->Pieces[0][0].From, 7660);
    EXPECT_EQ(tie->Pieces[0][1].To - tie->Pieces[0][1].From, 7660);
    EXPECT_EQ(tie->Pieces[1][0].To - tie->Pieces[1][0].From, 9000);
    EXPECT_EQ(tie->Pieces[1][1].To - tie->Pieces[1][1].From, 6320);
    EXPECT_EQ(tie->Gap, 760);
    // The horizontal mesh, 10 mm in poor bond at f_yd: l0 = 1,4 x 2,5 x 434,78 / 2,1289 =
    // 714,8 mm.
    const TBarRun* mesh = b.RunOf(psMeshH);
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->Lapped);
    EXPECT_FALSE(mesh->GoodBond);
    EXPECT_DIGITS(mesh->L0, 1, "714.8");
    EXPECT_FALSE(b.RunOf(psMeshV)->Lapped);

    // The schedule: three lengths of the tie, numbered in sequence; the mass counts the laps.
    const struct {
        int Number, Dia, Count;
        double A;
        const char* Desc;
    } rows[] = {
        {1, 12, 20, 7660, "glavna vlačna armatura (zatega)"},
        {2, 12, 10, 9000, "glavna vlačna armatura (zatega) (nastavak)"},
        {3, 12, 10, 6320, "glavna vlačna armatura (zatega) (nastavak)"},
        {4, 10, 42, 7720, "horizontalna mreža (obostrano)"},
    };
    for (const auto& r : rows) {
        const TPozicija& p = b.Detailing.Positions[static_cast<std::size_t>(r.Number - 1)];
        EXPECT_EQ(p.Number, r.Number);
        EXPECT_EQ(p.Dia, r.Dia) << r.Number;
        EXPECT_EQ(p.Count, r.Count) << r.Number;
        EXPECT_EQ(p.A, r.A) << r.Number;
        EXPECT_EQ(p.Desc, r.Desc) << r.Number;
    }
    EXPECT_EQ(b.PositionOf(psMainTie), 0);
    EXPECT_EQ(b.PositionOf(psMeshH), 3);
    double tieMass = 0;
    for (int i = 0; i < 3; ++i) {
        tieMass += PositionMass(b.Detailing.Positions[static_cast<std::size_t>(i)]);
    }
    // 20 bars of 14 740 mm and 20 laps of 580 mm: 306,4 m of 12 mm bar.
    EXPECT_DIGITS(tieMass / BarMass(12), 3, "306.400");

    // The plain listing and the report say so under the schedule; the report gives l0.
    EXPECT_EQ(ScheduleLines(b).back(), "Šipke dulje od 12,0 m nastavljene su preklopima.");
    EXPECT_GE(brenvik::testing::Find(d.Report, TRepKind::Paragraph,
                                     "Šipke dulje od 12,0 m "
                                     "nastavljene su preklopima."),
              0);
    const int laps = brenvik::testing::Find(d.Report, TRepKind::Formula, "Poz. 1, 2, 3 ~O12");
    ASSERT_GE(laps, 0);
    EXPECT_TRUE(d.Report.GetItem(laps).Text.ends_with("= 579 mm;  preklop *{580 mm}"))
        << d.Report.GetItem(laps).Text;
    EXPECT_TRUE(b.Satisfied(TCheckId::Splices));
    EXPECT_TRUE(b.AllChecksOk());

    // As laid: the tie's laps lie out of the nodes, and neighbouring layers' laps are staggered.
    const auto lines = LinesOf(b, psMainTie);
    ASSERT_EQ(lines.size(), 2 * static_cast<std::size_t>(b.Layout.MainLayers));
    for (const auto& [key, line] : lines) {
        ASSERT_EQ(line.size(), 2u);
        for (const TSpan& lap : LapsOf(line)) {
            EXPECT_GE(lap.To - lap.From, tie->L0);
            EXPECT_GE(lap.From, b.Input.T + b.Layout.Lbd);
            EXPECT_LE(lap.To, b.Actions.Ltot - b.Input.T - b.Layout.Lbd);
        }
    }
}

TEST(Splices, ThirtyMetreBeam) {
    struct Case {
        double H;
        bool VerticalLapped;
    };
    // 12 m deep, the vertical bars are 11,94 m: within a stock bar. At 12,5 m they are lapped,
    // their pieces inward on each other, and the bars inside them keep clear of both.
    for (const Case& c : {Case{12000, false}, Case{12500, true}}) {
        const Designed d = Design([&](TBVUlaz& in) {
            in.Ln = 30000;
            in.H = c.H;
            in.B = 400;
            in.T = 600;
            in.Gk = 200;
        });
        const TBrenvik& b = d.Beam;
        EXPECT_TRUE(b.RunOf(psMainTie)->Lapped) << c.H;
        EXPECT_TRUE(b.RunOf(psMeshH)->Lapped) << c.H;
        EXPECT_EQ(b.RunOf(psMeshV)->Lapped, c.VerticalLapped) << c.H;
        EXPECT_EQ(b.Layout.VZone, (c.VerticalLapped ? 2 : 1) * b.Layout.VDia) << c.H;
        EXPECT_EQ(b.Detailing.YMain1, b.Input.Cnom + b.Layout.VZone + b.Layout.MainDia / 2.0)
            << c.H;
        EXPECT_EQ(b.Verdicts.MainClearAcross,
                  b.Input.B - 2 * (b.Input.Cnom + b.Layout.VZone + b.Layout.MainDia));
        // 30,6 m of tie: three pieces at least.
        EXPECT_GE(b.RunOf(psMainTie)->Pieces[0].size(), 3u);
        EXPECT_TRUE(b.Satisfied(TCheckId::Splices)) << c.H;
        EXPECT_TRUE(BarsInsideTheCovers(b)) << c.H;
        if (c.VerticalLapped) {
            const auto lines = LinesOf(b, psMeshV);
            EXPECT_EQ(lines.size(), 2 * b.Detailing.VX.size());
        }
    }
}

TEST(Splices, StockLengthInput) {
    TBVUlaz in;
    TProjectInfo project;
    EXPECT_EQ(in.StockLength, 12000);
    ASSERT_TRUE(ApplyInputField("stock", "14", in, project));
    EXPECT_EQ(in.StockLength, 14000);
    EXPECT_TRUE(InputDomainError(in).empty());
    for (const double v : {5999.0, 18001.0}) {
        in.StockLength = v;
        EXPECT_EQ(InputDomainError(in), "Najveća duljina šipke mora biti između 6 i 18 m.") << v;
    }
    // With 14 m bars the 14 m beam's tie (14,74 m) is still lapped, its mesh (14,72 m) too; with
    // 15 m bars neither is.
    for (const auto& [stock, lapped] : {std::pair{14000.0, true}, std::pair{15000.0, false}}) {
        const Designed d = Design([&](TBVUlaz& i) {
            FourteenMetres(i);
            i.StockLength = stock;
        });
        EXPECT_EQ(d.Beam.RunOf(psMainTie)->Lapped, lapped) << stock;
        EXPECT_EQ(ScheduleLines(d.Beam).back().starts_with("Šipke dulje od"), lapped) << stock;
    }
}

TEST(Splices, TieThatCannotBeLappedOutsideItsNodesFails) {
    // Supports of 10 m and 12 m bars: the tie's first lap would have to lie within 12 m of its
    // end and beyond 10,6 m, where the next bars' laps find no room to stagger.
    const Designed d = Design([](TBVUlaz& in) {
        in.Ln = 100000;
        in.H = 50000;
        in.B = 5000;
        in.T = 10000;
    });
    const TBrenvik& b = d.Beam;
    EXPECT_FALSE(b.Satisfied(TCheckId::Splices));
    const auto it = std::find_if(b.Verdicts.Checks.begin(), b.Verdicts.Checks.end(),
                                 [](const TCheck& c) { return c.Name == "Nastavci šipki"; });
    ASSERT_NE(it, b.Verdicts.Checks.end());
    EXPECT_EQ(it->Clause, "EC2 8.7.2");
    EXPECT_FALSE(it->Ok);
}

// A seeded sweep over long beams and stock lengths: no piece longer than a stock bar, every lap
// at least l0, neighbouring laps staggered, the tie's laps out of the nodes, every bar inside the
// covers, and the schedule's mass that of the bars as laid.
TEST(LapSweep, PiecesLapsAndStagger) {
    std::mt19937 rng(221216);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    int lapped = 0;
    int staggered = 0;
    for (int k = 0; k < 120; ++k) {
        TBrenvik b;
        TBVUlaz& in = b.Input;
        in.H = std::round(uniform(1500, 20000));
        in.T = std::round(uniform(200, 900));
        in.Ln = std::round(std::max(uniform(0.8, 2.9) * in.H - in.T, 500.0));
        in.B = std::round(uniform(200, 600));
        in.Cnom = std::round(uniform(25, 50));
        in.Gk = std::round(std::pow(10, uniform(1, 3)));
        in.Qk = std::round(uniform(0, 0.5) * in.Gk);
        in.StockLength = std::round(uniform(6000, 18000) / 100) * 100;
        in.LoadAtBottom = uniform(0, 1) < 0.3;
        if (!b.Calculate()) {
            continue;
        }
        const std::string at = "beam " + std::to_string(k);
        const double stock = FloorTo(in.StockLength, 10);
        EXPECT_TRUE(BarsInsideTheCovers(b)) << at;
        double mass = 0;
        for (const TSipka& bar : b.Detailing.Bars) {
            const TPozicija& p = b.Detailing.Positions[static_cast<std::size_t>(bar.Pos)];
            if (p.Shape == shStraight) {
                const TTocka3D& u = bar.Points.front();
                const TTocka3D& v = bar.Points.back();
                const double length = std::hypot(v.X - u.X, v.Y - u.Y, v.Z - u.Z);
                EXPECT_NEAR(length, p.Length, 1e-6) << at;
                EXPECT_LE(length, std::max(stock, 0.0) + 1e-6)
                    << at << (b.Satisfied(TCheckId::Splices) ? "" : " (splices failing)");
            }
            mass += BarMass(p.Dia) * p.Length / 1000;
        }
        EXPECT_NEAR(mass, b.Detailing.SteelMass, 1e-6 * b.Detailing.SteelMass) << at;
        for (const TBarRun& run : b.Detailing.Runs) {
            if (!run.Lapped) {
                continue;
            }
            ++lapped;
            const auto lines = LinesOf(b, run.Slot);
            for (const auto& [key, line] : lines) {
                for (const TSpan& lap : LapsOf(line)) {
                    EXPECT_GE(lap.To - lap.From, run.L0 - 1e-6) << at;
                    if (run.Slot == psMainTie && b.Satisfied(TCheckId::Splices)) {
                        EXPECT_GE(lap.From, in.T + b.Layout.Lbd - 1e-6) << at;
                        EXPECT_LE(lap.To, b.Actions.Ltot - in.T - b.Layout.Lbd + 1e-6) << at;
                    }
                }
            }
            if (!b.Satisfied(TCheckId::Splices)) {
                continue;
            }
            ++staggered;
            // Neighbours: the next line of the same face, and the same line of the other face.
            std::vector<std::pair<int, std::size_t>> keys;
            for (const auto& [key, line] : lines) {
                keys.push_back(key);
            }
            for (std::size_t i = 0; i < keys.size(); ++i) {
                for (std::size_t j = i + 1; j < keys.size(); ++j) {
                    const bool nextInFace =
                        keys[i].first == keys[j].first && keys[j].second == keys[i].second + 1;
                    const bool acrossFaces = keys[i].second == keys[j].second;
                    if (!nextInFace && !acrossFaces) {
                        continue;
                    }
                    EXPECT_GE(ClearDistance(LapsOf(lines.at(keys[i])), LapsOf(lines.at(keys[j]))),
                              LapStagger * run.L0 - 1e-6)
                        << at << " run " << run.Slot;
                }
            }
        }
    }
    EXPECT_GE(lapped, 60);
    EXPECT_GE(staggered, 40);
}

} // namespace
