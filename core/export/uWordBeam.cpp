// The whole report-to-document export of one calculated beam.
#include "export/uWordBeam.h"

#include "base/uFileOut.h"
#include "base/uText.h"
#include "drawing/uEmf.h"
#include "pipeline/uDesignRun.h"

namespace brenvik {

std::string WordTitle(std::string_view Mark, std::string_view Project) {
    const std::string title = "Proračun brenvik " + PlainToMarkup(Mark);
    return Project.empty() ? title : PlainToMarkup(Project) + " - " + title;
}

std::vector<TFigurePicture> BeamFigurePictures(const TDesignRun& Run) {
    std::vector<TFigurePicture> pictures(2);
    const TDrawing* drawings[2] = {&Run.System, &Run.PlanFigure};
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        pictures[k].Extension = "emf";
        pictures[k].Data = MetafileBytes(*drawings[k], FigurePictureWidth[k], pictures[k].Aspect);
    }
    return pictures;
}

std::string BeamDocxBytes(const TDesignRun& Run, const TWordClock& Clock) {
    return WordReportBytes(Run.Report, BeamFigurePictures(Run),
                           WordTitle(Run.Beam.Input.Mark, Run.Beam.Project.Project), Clock);
}

void SaveBeamDocx(const TDesignRun& Run, const std::string& FileName) {
    WriteFileAtomic(FileName, BeamDocxBytes(Run));
}

} // namespace brenvik
