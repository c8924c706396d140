// The files one designed beam can be written to.
#include "cli/uOutputs.h"
#include "report/uBVReport.h"

#include "base/uFileOut.h"
#include "beamdraw/uBVDraw.h"
#include "drawing/uDrawing.h"
#include "export/uDxf.h"
#include "export/uWordBeam.h"
#include "report/uReport.h"

#include <filesystem>

namespace brenvik {

std::string ReportText(const TBrenvik& Beam) {
    TReport report;
    WriteReport(Beam, report);
    std::string text;
    for (const std::string& line : report.RenderText()) {
        text += line;
        text += '\n';
    }
    return text;
}

void SavePlanDxf(const TBrenvik& Beam, const std::string& FileName) {
    TDrawing plan;
    DrawReinforcementPlan(Beam, plan);
    SaveDxf(plan, FileName);
}

void SaveReportDocx(const TBrenvik& Beam, const std::string& FileName) {
    const std::filesystem::path target = std::filesystem::absolute(FileName);
    const TPrivateFolder pictures;
    ExportBeamToWord(Beam, target.string(), pictures.Path());
}

} // namespace brenvik
