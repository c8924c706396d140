// Designing a list of beams from a CSV file: every row's outputs and a summary in one folder.
#pragma once

#include "export/uBeamFile.h"
#include "export/uOutputs.h"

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

// Reads CsvFile (a header row of option names without dashes, then one beam per row; a missing
// column or an empty cell keeps the value of Base), designs every row and writes its outputs
// and "summary.csv" into OutDir. A bad row never stops the others. Progress goes to Progress
// (a bar when Tty). Returns 0 when every row was designed, 2 when a row was refused or invalid
// (or the list itself cannot be read), 1 when a file could not be written.
int RunBatch(const std::string& CsvFile, const std::string& OutDir, const TBeamFile& Base,
             const TBatchOutputs& Outputs, std::ostream& Progress, bool Tty);

} // namespace brenvik
