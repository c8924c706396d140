// Designing a list of beams from a CSV file: every row's outputs and a summary in one folder.
#pragma once

#include "export/uBeamFile.h"
#include "export/uOutputs.h"

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace brenvik {

// The outputs of the table (every name leaves room for the longest suffix among them) and the
// ones written for every designed row, each named from the row's mark and its suffix.
struct TBatchOutputs {
    std::span<const TOutput> All;
    std::vector<const TOutput*> Wanted;
};

// The rows of a batch, counted from 1: how many, each one's own mark (for the summary, even of
// a row that cannot be read) and its beam (EInputError for a row that cannot be read).
struct TBatchRows {
    std::size_t Count = 0;
    std::function<std::string(std::size_t)> Mark;
    std::function<TBeamFile(std::size_t)> Beam;
};

// Reads CsvFile (a header row of option names without dashes, then one beam per row; a missing
// column or an empty cell keeps the value of Base), designs every row and writes its outputs
// and "summary.csv" into OutDir. A bad row never stops the others. Progress goes to Progress
// (a bar when Tty). Returns 0 when every row was designed, 2 when a row was refused or invalid
// (or the list itself cannot be read), 1 when a file could not be written.
// Where ProjectFile is named, the rows that could be read are saved there as a project too, in
// the list's order (a mark met again numbered " (2)" ...), its data the first row's.
int RunBatch(const std::string& CsvFile, const std::string& OutDir, const TBeamFile& Base,
             const TBatchOutputs& Outputs, std::ostream& Progress, bool Tty,
             const std::string& ProjectFile = {});

// Every beam of a project, as a batch designs the rows of a list: each beam's outputs named
// from its mark and "summary.csv" in OutDir. Override sets what the command line gave over
// each beam. ProjectPath is the project's file, which no output may replace.
int RunProject(const TProjectFile& Project, const std::string& ProjectPath,
               const std::function<void(TBeamFile&)>& Override, const std::string& OutDir,
               const TBatchOutputs& Outputs, std::ostream& Progress, bool Tty);

} // namespace brenvik
