// The files one designed beam can be written to, shared by a single run and a batch.
#pragma once

#include "calc/uBVCalc.h"

#include <string>

namespace brenvik {

// The calculation report in its plain-text layout, one line per line.
std::string ReportText(const TBrenvik& Beam);

// The reinforcement plan as DXF.
void SavePlanDxf(const TBrenvik& Beam, const std::string& FileName);

// The report document with both drawings; their metafiles live in a private folder that is
// gone afterwards.
void SaveReportDocx(const TBrenvik& Beam, const std::string& FileName);

} // namespace brenvik
