// The files one designed beam can be written to.
#include "cli/uOutputs.h"

#include "base/uFileOut.h"
#include "export/uWordBeam.h"
#include "pipeline/uDesignRun.h"
#include "report/uReport.h"

#include <filesystem>

namespace brenvik {

std::string ReportText(const TReport& Report) {
    std::string text;
    for (const std::string& line : Report.RenderText()) {
        text += line;
        text += '\n';
    }
    return text;
}

void SaveReportDocx(const TDesignRun& Run, const std::string& FileName) {
    const std::filesystem::path target = std::filesystem::absolute(FileName);
    const TPrivateFolder pictures;
    ExportBeamToWord(Run, target.string(), pictures.Path());
}

} // namespace brenvik
