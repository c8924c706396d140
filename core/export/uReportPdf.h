// The formatted report's PDF pages as one request of plain data, for the writer that paints
// them apart from the program (the Qt pictures module): the report, both drawings, the page
// header and the date. And that header and date, the same wherever a beam's report is paged.
#pragma once

#include "beamdraw/uSheet.h"
#include "drawing/uDrawing.h"
#include "report/uReport.h"
#include "report/uReportStyle.h"

#include <string>
#include <string_view>

namespace brenvik {

class TBrenvik;
struct TDesignRun;

// The page header of a beam's report (report markup) and the date it carries.
std::string ReportTitle(const TBrenvik& Beam);
TReportDate Today();

// What the pages show.
struct TReportPdfData {
    TReport Report;
    TDrawing System;
    TDrawing Plan;
    std::string Title;
    TReportDate Date;
};

// The request for a designed beam's pages, dated Date.
std::string ReportPdfRequest(const TDesignRun& Run, const TReportDate& Date);
// Throws std::runtime_error for bytes that are no such request.
TReportPdfData ReadReportPdfRequest(std::string_view Bytes);

// The drawing sheet of a designed beam, its title block dated Date where the project gives
// none. Throws std::runtime_error for a refused design or a plan no sheet holds.
TSheet BeamSheet(const TDesignRun& Run, const TReportDate& Date);
// The title of its PDF page (report markup).
std::string SheetTitle(const TBrenvik& Beam);

// What the sheet's PDF page shows: the sheet and the page's title.
struct TSheetPdfData {
    TSheet Sheet;
    std::string Title;
};

// The request for a sheet's page.
std::string SheetPdfRequest(const TSheet& Sheet, std::string_view Title);
// Throws std::runtime_error for bytes that are no such request.
TSheetPdfData ReadSheetPdfRequest(std::string_view Bytes);

} // namespace brenvik
