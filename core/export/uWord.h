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

// A figure's picture in memory: its bytes, their kind ("emf", "png" ...) and the picture's
// height-to-width ratio. A picture without bytes leaves its figure out.
struct TFigurePicture {
    std::string Data;
    std::string Extension;
    double Aspect = 1;
};

// The pictures of files, by figure index: a file that does not exist leaves its figure out.
// Throws std::runtime_error when an existing file cannot be read.
std::vector<TFigurePicture> FigurePicturesOfFiles(const std::vector<std::string>& Files,
                                                  const std::vector<double>& Aspects);

// The report typed into a document, its figures showing Pictures by figure index.
void TypeReport(TWordDocument& Doc, const TReport& Report,
                const std::vector<TFigurePicture>& Pictures, std::string_view Title,
                const TDocxStamp& Now);

// The .docx bytes of the report with pictures in memory.
std::string WordReportBytes(const TReport& Report, const std::vector<TFigurePicture>& Pictures,
                            std::string_view Title, const TWordClock& Clock = LocalClock);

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
