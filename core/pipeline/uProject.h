// A project of beams: what its overview shows of each beam and in sum, and the one report of
// all of them. The window, the command line and the document exports read the same rows.
#pragma once

#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "pipeline/uDesignRun.h"
#include "report/uReport.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brenvik {

// What the overview's table shows of one beam, as plain text and numbers.
struct TOverviewRow {
    std::string Mark;
    std::string Size;              // clear span × depth × thickness: "5,00 × 3,00 × 0,25 m"
    std::string Load;              // "gk 40,00 + qk 25,00 kN/m", with the forces when there are any
    std::string Status;            // OverviewStatus...
    std::optional<double> Largest; // the largest utilisation (1 for 100 %), where known
    std::string FirstFailing;      // the first failing check, or why the design was refused
    std::string MainBars;          // "8 Ø12"
    double SteelMass = 0;          // kg
    double ConcreteVolume = 0;     // m³
    bool Designed = false;         // a design stands behind the figures
    bool Satisfied = false;        // ... and it satisfies every check

    // The utilisation as shown: "84 %", or "-".
    std::string LargestText() const;
};

inline constexpr const char* OverviewNotCalculated = "nije proračunat";
inline constexpr const char* OverviewRefused = "odbijen";

// The main bars of a design as the overview and the batch summary name them: "8 Ø12".
std::string MainBarsText(const TBrenvik& Beam);

// The row of a beam: from its design where Run holds one (a refused design says why), else
// from its input alone, "nije proračunat".
TOverviewRow OverviewRow(const TBVUlaz& Input, const TDesignRun* Run);

struct TOverviewTotals {
    double SteelMass = 0;      // kg, of the designed beams
    double ConcreteVolume = 0; // m³, of the designed beams
    int Beams = 0;
    int Designed = 0;
    int Failing = 0; // designed but not satisfying every check
};
TOverviewTotals OverviewTotals(std::span<const TOverviewRow> Rows);

// The report of a project: its title and data, the overview of its beams with the totals,
// then each designed beam's own report from a new page. Figures lists the drawings its figures
// show, two for each beam (its static system and its plan as the report shows it), by the
// figures' indices. Runs and Rows are in the project's order; a run that is no design adds no
// report of its own.
void ProjectReport(const TProjectInfo& Project, std::span<const TOverviewRow> Rows,
                   std::span<const TDesignRun* const> Runs, TReport& Report,
                   std::vector<const TDrawing*>& Figures);

// The page header of the project's report, as markup.
std::string ProjectReportTitle(const TProjectInfo& Project);

} // namespace brenvik
