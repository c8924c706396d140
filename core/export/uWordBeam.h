// The whole report-to-document export of one calculated beam: both drawings as metafiles in
// memory, and the report document that shows them.
#pragma once

#include "export/uWord.h"
#include "report/uReportStyle.h"

#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

struct TDesignRun;

// The page header of the report document, as markup: "Proračun brenvik " and the beam mark
// as typed, after the project's name when there is one.
std::string WordTitle(std::string_view Mark, std::string_view Project = {});

// The report's pictures of a designed beam in memory: both drawings as metafiles.
std::vector<TFigurePicture> BeamFigurePictures(const TDesignRun& Run);

// The document of a designed beam, so that no file but the document is ever written: as
// bytes, and written to FileName in one piece (temporary file, then rename).
std::string BeamDocxBytes(const TDesignRun& Run, const TWordClock& Clock = LocalClock);
void SaveBeamDocx(const TDesignRun& Run, const std::string& FileName);

} // namespace brenvik
