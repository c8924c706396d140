// The report as text.
#include "cli/uOutputs.h"

#include "report/uReport.h"

namespace brenvik {

std::string ReportText(const TReport& Report) {
    std::string text;
    for (const std::string& line : Report.RenderText()) {
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace brenvik
