// A project's overview and its one report of all beams.
#include "pipeline/uProject.h"

#include "base/uText.h"
#include "report/uBVReport.h"
#include "report/uStatus.h"

namespace brenvik {

namespace {

// "1 sila", "2 sile", "5 sila": the forces of a beam as its load names them.
std::string ForcesText(std::size_t N) {
    // Two to four forces take "sile" and one or five and more take "sila". OverviewRow asks only
    // for a list that is not empty, so zero never reaches this choice.
    const char* word = N == 1 || N >= 5 ? " sila" : " sile";
    return std::to_string(N) + word;
}

} // namespace

std::string TOverviewRow::LargestText() const {
    // Largest is a ratio, so 0.84 reads "84 %". Rows without a design leave it unset and show the
    // dash.
    return Largest ? FormatNum(*Largest * 100, 0) + " %" : std::string("-");
}

std::string MainBarsText(const TBrenvik& Beam) {
    // Each layer counts as two bars: 4 layers of diameter 12 give "8 Ø12".
    return std::to_string(2 * Beam.Layout.MainLayers) + " Ø" + std::to_string(Beam.Layout.MainDia);
}

// Fills the row in stages and returns as soon as nothing more is known. Size and load come from
// Input alone, so they stand in every row, while the result fields keep their defaults until a
// design is there.
TOverviewRow OverviewRow(const TBVUlaz& Input, const TDesignRun* Run) {
    TOverviewRow row;
    row.Mark = Input.Mark;
    // Input lengths are in mm and shown in m, in the order the table's header names them: 5000,
    // 3000 and 250 give "5,00 × 3,00 × 0,25 m".
    row.Size = FormatNum(Input.Ln / 1000, 2) + " × " + FormatNum(Input.H / 1000, 2) + " × " +
               FormatNum(Input.B / 1000, 2) + " m";
    row.Load = "gk " + FormatNum(Input.Gk, 2) + " + qk " + FormatNum(Input.Qk, 2) + " kN/m";
    if (Input.LoadAtBottom) {
        row.Load += " (donji rub)";
    }
    if (!Input.Forces.empty()) {
        row.Load += " + " + ForcesText(Input.Forces.size());
    }
    if (Run == nullptr) {
        row.Status = OverviewNotCalculated;
        return row;
    }
    const TBrenvik& b = Run->Beam;
    if (!Run->Ok) {
        row.Status = OverviewRefused;
        // A refused design has no checks to name, so the reason for the refusal takes that column.
        row.FirstFailing = b.ErrorText;
        return row;
    }
    const TCheck* failing = b.FirstFailing();
    row.Designed = true;
    // One lookup decides both the verdict and the check named beside it, so the two cannot
    // disagree.
    row.Satisfied = failing == nullptr;
    row.Status = VerdictText(row.Satisfied);
    row.Largest = LargestUtilisation(b);
    row.FirstFailing = failing != nullptr ? failing->Name : std::string();
    row.MainBars = MainBarsText(b);
    row.SteelMass = b.Detailing.SteelMass;
    row.ConcreteVolume = b.Detailing.ConcreteVolume;
    return row;
}

TOverviewTotals OverviewTotals(std::span<const TOverviewRow> Rows) {
    TOverviewTotals t;
    for (const TOverviewRow& r : Rows) {
        ++t.Beams;
        // Beams not calculated or refused count in Beams only. Of three beams, one refused and one
        // failing, the totals are 3 beams, 2 designed, 1 failing.
        if (r.Designed) {
            ++t.Designed;
            t.Failing += r.Satisfied ? 0 : 1;
            t.SteelMass += r.SteelMass;
            t.ConcreteVolume += r.ConcreteVolume;
        }
    }
    return t;
}

std::string ProjectReportTitle(const TProjectInfo& Project) {
    return Project.Project.empty() ? std::string("Proračun projekta brenvik")
                                   : "Proračun projekta " + PlainToMarkup(Project.Project);
}

// Figures receives pointers into the runs, not copies, so the runs must stay alive and in place
// while Figures is used. Nothing is built here: each run needs its report and plan figure views
// made beforehand.
void ProjectReport(const TProjectInfo& Project, std::span<const TOverviewRow> Rows,
                   std::span<const TDesignRun* const> Runs, TReport& Report,
                   std::vector<const TDrawing*>& Figures) {
    Report.Clear();
    Figures.clear();
    Report.AddTitle(Project.Project.empty()
                        ? std::string("PRORAČUN PROJEKTA")
                        : "PRORAČUN PROJEKTA " + PlainToMarkup(Project.Project));
    AddProjectTable(Project, Report);
    const TOverviewTotals totals = OverviewTotals(Rows);
    // The overview on landscape pages: nine columns want the width.
    Report.AddPageBreak(true);
    Report.AddChapter("Pregled nosača");
    Report.AddParagraph("Projekt ima " + std::to_string(totals.Beams) + " nosača; proračunato " +
                        std::to_string(totals.Designed) + ", od toga ne zadovoljava " +
                        std::to_string(totals.Failing) + ".");
    TRepItem& t = Report.AddTable({2.3, 3.4, 4.7, 3.0, 2.5, 3.7, 2.1, 2.0, 1.8}, true);
    t.Rows.push_back("Oznaka|l_{n} × h × b|Opterećenje|Stanje|Iskorištenost|Prva nezadovoljena "
                     "provjera|Glavna armatura|Armatura [kg]|Beton [m^{3}]");
    for (const TOverviewRow& r : Rows) {
        if (r.Status != VerdictText(true)) {
            // Taken before the push, the size is the index of the row about to be added; the
            // header is row 0, so the first beam is row 1. Refused and uncalculated beams are
            // marked too, not only failing ones.
            t.AlertRows.push_back(t.Rows.size());
        }
        t.Rows.push_back(PlainCell(r.Mark) + "|" + PlainCell(r.Size) + "|" + PlainCell(r.Load) +
                         "|" + PlainCell(r.Status) + "|" + PlainCell(r.LargestText()) + "|" +
                         PlainCell(r.FirstFailing) + "|" + PlainCell(r.MainBars) + "|" +
                         (r.Designed ? FormatNum(r.SteelMass, 1) : std::string("-")) + "|" +
                         (r.Designed ? FormatNum(r.ConcreteVolume, 3) : std::string("-")));
    }
    // Six blank cells keep the two sums under the last two of the nine columns.
    t.Rows.push_back("*{Ukupno}| | | | | | |*{" + FormatNum(totals.SteelMass, 1) + "}|*{" +
                     FormatNum(totals.ConcreteVolume, 3) + "}");

    // Each beam's report from a new page, its figures numbered after the earlier beams'.
    for (const TDesignRun* run : Runs) {
        if (run == nullptr || !run->Ok) {
            continue;
        }
        // Must be read before the two pushes: it is the offset for this beam's figures. The static
        // system goes first and the plan second, matching indices 0 and 1 in the beam's own
        // report.
        const auto first = static_cast<std::int32_t>(Figures.size());
        Figures.push_back(&run->System);
        Figures.push_back(&run->PlanFigure);
        Report.AddPageBreak(false);
        for (int i = 0; i < run->Report.Count(); ++i) {
            TRepItem& item = Report.Add(TRepKind::Paragraph, "");
            // The placeholder is overwritten whole by a copy, so the index shift below leaves the
            // run's own report as it was.
            item = run->Report.GetItem(i);
            if (item.Kind == TRepKind::Figure && item.FigureIndex >= 0) {
                // For the second designed beam the offset is 2, so its figure 1 becomes 3.
                // Negative indices stay unshifted.
                item.FigureIndex += first;
            }
        }
    }
}

} // namespace brenvik
