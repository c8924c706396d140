// The report as text, shared by a single run and a batch.
#pragma once

#include <string>

namespace brenvik {

class TReport;

// The calculation report in its plain-text layout, one line per line.
std::string ReportText(const TReport& Report);

} // namespace brenvik
