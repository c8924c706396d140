// The calculation report of one designed deep beam, as a report model.
#pragma once

#include "calc/uBVCalc.h"
#include "report/uReport.h"

#include <string>

namespace brenvik {

// Fills Report (cleared first) with every chapter of the beam's calculation report.
void WriteReport(const TBrenvik& Beam, TReport& Report);

// A user's plain text as a table cell, shown as typed (its "|" escaped, so the row is not
// split; an empty text a blank, so the cell keeps its place).
std::string PlainCell(const std::string& Text);

// The table of the project's data under a report's title, where there are any.
void AddProjectTable(const TProjectInfo& Project, TReport& Report);

} // namespace brenvik
