// The whole report-to-document export of one calculated beam: both drawings as metafiles,
// then the report document that shows them.
#pragma once

#include "export/uWord.h"
#include "report/uReportStyle.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

class TDrawing;
struct TDesignRun;

// The metafiles the report's figures show, by figure index, with their aspect ratios.
struct TWordPictures {
    std::vector<std::string> Files;
    std::vector<double> Aspects;
};

// Writes the static system as "bv_shema.emf" at 1800 pixels and the reinforcement plan as
// "bv_nacrt.emf" at 2600 pixels into Folder, replacing earlier ones.
TWordPictures SaveWordPictures(const TDrawing& System, const TDrawing& Plan,
                               const std::filesystem::path& Folder);

// The page header of the report document (markup): "Proračun brenvik " and the beam mark, after the
// project's name when there is one.
std::string WordTitle(std::string_view Mark, std::string_view Project = {});

// The metafiles (into PictureFolder) and the document (FileName) of a designed beam.
void ExportBeamToWord(const TDesignRun& Run, const std::string& FileName,
                      const std::filesystem::path& PictureFolder,
                      const TWordClock& Clock = LocalClock);

// The report's pictures of a designed beam in memory: both drawings as metafiles.
std::vector<TFigurePicture> BeamFigurePictures(const TDesignRun& Run);

// The document alone, its pictures made in memory, so that no file but the document is ever
// written: as bytes, and written to FileName.
std::string BeamDocxBytes(const TDesignRun& Run, const TWordClock& Clock = LocalClock);
void SaveBeamDocx(const TDesignRun& Run, const std::string& FileName);

} // namespace brenvik
