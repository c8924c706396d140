// The formatted report's PDF pages and the drawing sheet as requests of plain data.
#include "export/uReportPdf.h"

#include "base/uBytes.h"
#include "base/uClock.h"
#include "base/uText.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawingBytes.h"
#include "export/uWordBeam.h"
#include "pipeline/uDesignRun.h"
#include "report/uReportBytes.h"

#include <algorithm>
#include <stdexcept>

namespace brenvik {

// Turns a designed beam's report and its drawing sheet into flat byte requests, and such bytes
// back into data. Each reader takes the fields in the very order its writer put them, so a field
// added, dropped or moved on one side needs the same change on the other. The report request
// carries a title, a date, the report and two drawings; the sheet request a title, the paper
// format, the sheet's measures and one drawing.
std::string ReportTitle(const TBrenvik& Beam) {
    return WordTitle(Beam.Input.Mark, Beam.Project.Project);
}

TReportDate Today() {
    const TLocalTime now = LocalTimeNow();
    return {now.Year, now.Month, now.Day};
}

std::string ReportPdfRequest(const TDesignRun& Run, const TReportDate& Date) {
    TByteWriter out;
    out.Text(ReportTitle(Run.Beam));
    out.I32(Date.Year);
    out.I32(Date.Month);
    out.I32(Date.Day);
    WriteReportBytes(out, Run.Report);
    WriteDrawingBytes(out, Run.System);
    WriteDrawingBytes(out, Run.PlanFigure);
    return out.Take();
}

TReportPdfData ReadReportPdfRequest(std::string_view Bytes) {
    TByteReader in(Bytes);
    TReportPdfData d;
    d.Title = in.Text();
    d.Date.Year = in.I32();
    d.Date.Month = in.I32();
    d.Date.Day = in.I32();
    d.Report = ReadReportBytes(in);
    d.System = ReadDrawingBytes(in);
    d.Plan = ReadDrawingBytes(in);
    in.End();
    return d;
}

TSheet BeamSheet(const TDesignRun& Run, const TReportDate& Date) {
    // Tested before any drawing starts, so a refused beam ends here with its own error text.
    if (!Run.Ok) {
        throw std::runtime_error("Nosač nije proračunat: " + Run.Beam.ErrorText);
    }
    return DrawPlanSheet(Run.Beam, DateText(Date));
}

std::string SheetTitle(const TBrenvik& Beam) {
    // The title is markup but the mark is plain text, so the mark alone is converted.
    return "Nacrt armature " + PlainToMarkup(Beam.Input.Mark);
}

std::string SheetPdfRequest(const TSheet& Sheet, std::string_view Title) {
    TByteWriter out;
    out.Text(Title);
    out.Text(Sheet.Format.Name);
    out.F64(Sheet.Format.Width);
    out.F64(Sheet.Format.Height);
    out.U8(Sheet.Landscape ? 1 : 0);
    out.F64(Sheet.Width);
    out.F64(Sheet.Height);
    WriteDrawingBytes(out, Sheet.Drawing);
    return out.Take();
}

TSheetPdfData ReadSheetPdfRequest(std::string_view Bytes) {
    TByteReader in(Bytes);
    TSheetPdfData d;
    d.Title = in.Text();
    // The format by its name, so that the page keeps the name of a sheet of this build.
    const std::string name = in.Text();
    const auto format = std::find_if(SheetFormats.begin(), SheetFormats.end(),
                                     [&name](const TSheetFormat& f) { return name == f.Name; });
    if (format == SheetFormats.end()) {
        throw std::runtime_error("Nepoznat format lista: " + name);
    }
    d.Sheet.Format = *format;
    // The measures sent replace those of the table's entry; from that entry only the name has to
    // match. Both must be read here in any case, since the next fields follow them in the bytes.
    d.Sheet.Format.Width = in.F64();
    d.Sheet.Format.Height = in.F64();
    d.Sheet.Landscape = in.U8() != 0;
    d.Sheet.Width = in.F64();
    d.Sheet.Height = in.F64();
    d.Sheet.Drawing = ReadDrawingBytes(in);
    in.End();
    return d;
}

} // namespace brenvik
