// A project of beams: the overview's rows and totals against the designs they come from, and
// the one report of all beams with every beam's figures numbered after the earlier ones.
#include "pipeline/uProject.h"

#include "base/uText.h"
#include "report/uStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace brenvik;

namespace {

std::vector<TBVUlaz> ThreeBeams() {
    TBVUlaz a;
    a.Mark = "A";
    TBVUlaz b;
    b.Mark = "B|1";
    b.Ln = 6000;
    b.Gk = 900; // heavy: fails a check
    b.Forces.push_back(TForce{3300, 100, 50, 300, std::nullopt});
    TBVUlaz r;
    r.Mark = "R";
    r.Ln = 90000;
    r.H = 1000; // refused
    return {a, b, r};
}

TEST(ProjectOverview, RowsAndTotalsFromTheDesigns) {
    const std::vector<TBVUlaz> beams = ThreeBeams();
    std::vector<TDesignRun> runs;
    for (const TBVUlaz& in : beams) {
        runs.push_back(DesignBeam(in));
    }
    ASSERT_TRUE(runs[0].Ok);
    ASSERT_TRUE(runs[1].Ok);
    ASSERT_FALSE(runs[2].Ok);

    const TOverviewRow a = OverviewRow(beams[0], &runs[0]);
    EXPECT_EQ(a.Size, "5,00 × 3,00 × 0,25 m");
    EXPECT_EQ(a.Load, "gk 40,00 + qk 25,00 kN/m");
    EXPECT_EQ(a.Status, "ZADOVOLJAVA");
    EXPECT_EQ(a.MainBars, "8 Ø12");
    EXPECT_EQ(a.SteelMass, runs[0].Beam.Detailing.SteelMass);
    EXPECT_EQ(a.LargestText(), FormatNum(*LargestUtilisation(runs[0].Beam) * 100, 0) + " %");

    const TOverviewRow b = OverviewRow(beams[1], &runs[1]);
    EXPECT_EQ(b.Load, "gk 900,00 + qk 25,00 kN/m + 1 sila");
    EXPECT_EQ(b.Status, "NE ZADOVOLJAVA");
    EXPECT_EQ(b.FirstFailing, runs[1].Beam.FirstFailing()->Name);

    const TOverviewRow r = OverviewRow(beams[2], &runs[2]);
    EXPECT_EQ(r.Status, "odbijen");
    EXPECT_EQ(r.FirstFailing, runs[2].Beam.ErrorText);
    EXPECT_FALSE(r.Designed);
    EXPECT_EQ(OverviewRow(beams[0], nullptr).Status, "nije proračunat");

    const std::vector<TOverviewRow> rows = {a, b, r, OverviewRow(beams[0], nullptr)};
    const TOverviewTotals t = OverviewTotals(rows);
    EXPECT_EQ(t.Beams, 4);
    EXPECT_EQ(t.Designed, 2);
    EXPECT_EQ(t.Failing, 1);
    EXPECT_DOUBLE_EQ(t.SteelMass,
                     runs[0].Beam.Detailing.SteelMass + runs[1].Beam.Detailing.SteelMass);
    EXPECT_DOUBLE_EQ(t.ConcreteVolume,
                     runs[0].Beam.Detailing.ConcreteVolume + runs[1].Beam.Detailing.ConcreteVolume);
}

TEST(ProjectReport, OverviewThenEachBeamFromANewPage) {
    const std::vector<TBVUlaz> beams = ThreeBeams();
    std::vector<TDesignRun> runs;
    std::vector<TOverviewRow> rows;
    for (const TBVUlaz& in : beams) {
        runs.push_back(DesignBeam(in, TProjectInfo{"Toranj", "", "", "", ""}));
    }
    std::vector<const TDesignRun*> pointers;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        rows.push_back(OverviewRow(beams[k], &runs[k]));
        pointers.push_back(&runs[k]);
    }
    TReport report;
    std::vector<const TDrawing*> figures;
    ProjectReport(TProjectInfo{"Toranj", "", "", "", ""}, rows, pointers, report, figures);

    EXPECT_EQ(report.GetItem(0).Text, "PRORAČUN PROJEKTA Toranj");
    // The overview: a heading row, a row per beam (the user's "|" escaped, failing rows
    // marked), the totals.
    const TRepItem* overview = nullptr;
    for (int i = 0; i < report.Count() && overview == nullptr; ++i) {
        if (report.GetItem(i).Kind == TRepKind::Table && report.GetItem(i).Rows.size() == 5) {
            overview = &report.GetItem(i);
        }
    }
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->Rows[2].rfind("B~|1|6,00 × 3,00 × 0,25 m|", 0), 0u) << overview->Rows[2];
    EXPECT_EQ(overview->AlertRows, (std::vector<std::size_t>{2, 3}));
    EXPECT_NE(overview->Rows[4].find(FormatNum(OverviewTotals(rows).SteelMass, 1)),
              std::string::npos);

    // Two designed beams: each starts on a portrait page with its own title; the figures of
    // the second are the third and fourth drawing.
    std::vector<std::string> titles;
    std::vector<int> figureIndices;
    for (int i = 0; i < report.Count(); ++i) {
        const TRepItem& item = report.GetItem(i);
        if (item.Kind == TRepKind::Title) {
            titles.push_back(item.Text);
            if (titles.size() > 1) {
                ASSERT_GT(i, 0);
                EXPECT_EQ(report.GetItem(i - 1).Kind, TRepKind::PageBreak);
                EXPECT_FALSE(report.GetItem(i - 1).Landscape);
            }
        }
        if (item.Kind == TRepKind::Figure) {
            figureIndices.push_back(item.FigureIndex);
        }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"PRORAČUN PROJEKTA Toranj", "PRORAČUN BRENVIK A",
                                                "PRORAČUN BRENVIK B~|1"}));
    EXPECT_EQ(figureIndices, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(figures.size(), 4u);
    EXPECT_EQ(figures[2], &runs[1].System);
    EXPECT_EQ(figures[3], &runs[1].PlanFigure);
    // Title, project table, the overview's landscape page, its chapter, paragraph and table;
    // then each beam's page break and report.
    EXPECT_EQ(report.Count(), 6 + 1 + runs[0].Report.Count() + 1 + runs[1].Report.Count());
}

} // namespace
