// The formatted report of brenvik-cli as a PDF, through the Qt pictures module.
#include "cli/uCliPdf.h"

#include "cli/uCliPictures.h"

#ifdef BRENVIK_HAS_QTCANVAS
#include "qtcanvas/uPicturesModule.h"
#endif

#include <stdexcept>

namespace brenvik {

bool ReportPdfAvailable() {
    return PictureKindAvailable(TPictureKind::Pdf);
}

void SaveReportPdfFile(const TDesignRun& Run, const std::string& FileName) {
#ifdef BRENVIK_HAS_QTCANVAS
    const TPictureSession session(true);
    const auto write =
        reinterpret_cast<TBrenvikReportPdf>(session.ModuleFunction("brenvik_report_pdf"));
    if (write == nullptr) {
        throw std::runtime_error("Modul za slike ne piše PDF izvještaj.");
    }
    char error[512] = {};
    if (write(&Run, FileName.c_str(), error, sizeof error) != 0) {
        throw std::runtime_error(error);
    }
#else
    (void)Run;
    throw std::runtime_error("Ova izvedba ne piše PDF izvještaj: " + FileName);
#endif
}

} // namespace brenvik
