// The calculation report as a formatted word-processor document (.docx) with both drawings.
#pragma once

#include "export/uDocx.h"
#include "report/uReport.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

// Local date and time of the export: the date line of the title and the package's stamps.
using TWordClock = std::function<TDocxStamp()>;
TDocxStamp LocalClock();

// Centimetres to points.
double CmToPt(double Cm);

// The report typed into a document. Pictures are file names indexed by a figure's
// FigureIndex (0 static system, 1 reinforcement drawing), Aspects their height-to-width
// ratios; Title (report markup) becomes the page header. Throws std::exception with a
// Croatian message when the document cannot be built.
void TypeReport(TWordDocument& Doc, const TReport& Report, const std::vector<std::string>& Pictures,
                const std::vector<double>& Aspects, std::string_view Title, const TDocxStamp& Now);

// The .docx bytes of the report.
std::string WordReportBytes(const TReport& Report, const std::vector<std::string>& Pictures,
                            const std::vector<double>& Aspects, std::string_view Title,
                            const TWordClock& Clock = LocalClock);

// Writes the report document to FileName in one piece (temporary file, then rename).
void ExportToWord(const TReport& Report, const std::vector<std::string>& Pictures,
                  const std::vector<double>& Aspects, std::string_view Title,
                  const std::string& FileName, const TWordClock& Clock = LocalClock);

} // namespace brenvik
