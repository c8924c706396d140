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

// A figure's picture in memory: its bytes, their kind ("emf", "png" or "jpeg") and the
// picture's height-to-width ratio. A picture without bytes leaves its figure out.
struct TFigurePicture {
    std::string Data;
    std::string Extension;
    double Aspect = 1;
};

// The report as a document. Pictures are indexed by a figure's FigureIndex (0 static system,
// 1 reinforcement drawing); a figure without one is left out. Title (report markup) becomes
// the page header, Now the date line.
docx::TDocument ReportDocument(const TReport& Report, const std::vector<TFigurePicture>& Pictures,
                               std::string_view Title, const TDocxStamp& Now);

// The .docx bytes of the report. Throws std::exception with a Croatian message when the
// document cannot be made.
std::string WordReportBytes(const TReport& Report, const std::vector<TFigurePicture>& Pictures,
                            std::string_view Title, const TWordClock& Clock = LocalClock);

} // namespace brenvik
