// The formatted report of brenvik-cli as a PDF: the pages the window writes, made by the Qt
// pictures module so that the program itself starts without Qt.
#pragma once

#include "base/uFileOut.h"

#include <string>

namespace brenvik {

struct TDesignRun;
class TPictureSession;

// False when no Qt pictures module stands beside the program.
bool ReportPdfAvailable();

// Writes the report of the designed beam, with both drawings, to FileName; the previous file
// is replaced only once the new one is complete. Throws std::runtime_error when the module
// is of another build or cannot be loaded, or the file cannot be written.
void SaveReportPdfFile(const TDesignRun& Run, const std::string& FileName);

// Hands the drawing sheet of the designed beam, a PDF page made by the pictures module of
// Session (opened for Qt), to Sink. Throws std::runtime_error when the module cannot make it.
void ProduceSheetPdf(const TPictureSession& Session, const TDesignRun& Run, const TChunkSink& Sink);

} // namespace brenvik
