// The formatted report of brenvik-cli as a PDF: the pages the window writes, made by the Qt
// pictures module so that the program itself starts without Qt.
#pragma once

#include <string>

namespace brenvik {

struct TDesignRun;

// False when no Qt pictures module stands beside the program.
bool ReportPdfAvailable();

// Writes the report of the designed beam, with both drawings, to FileName; the previous file
// is replaced only once the new one is complete. Throws std::runtime_error when the module
// is of another build or cannot be loaded, or the file cannot be written.
void SaveReportPdfFile(const TDesignRun& Run, const std::string& FileName);

} // namespace brenvik
