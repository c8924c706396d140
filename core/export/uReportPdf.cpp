// The formatted report's PDF pages as one request of plain data.
#include "export/uReportPdf.h"

#include "base/uBytes.h"
#include "base/uClock.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawingBytes.h"
#include "export/uWordBeam.h"
#include "pipeline/uDesignRun.h"
#include "report/uReportBytes.h"

namespace brenvik {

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
    WriteDrawingBytes(out, Run.Plan);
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

} // namespace brenvik
