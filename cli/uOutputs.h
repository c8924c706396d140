// The files one designed beam can be written to, shared by a single run and a batch.
#pragma once

#include <string>

namespace brenvik {

class TReport;
struct TDesignRun;

// The calculation report in its plain-text layout, one line per line.
std::string ReportText(const TReport& Report);

// The report document with both drawings; their metafiles live in a private folder that is
// gone afterwards.
void SaveReportDocx(const TDesignRun& Run, const std::string& FileName);

} // namespace brenvik
