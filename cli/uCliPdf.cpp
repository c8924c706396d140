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

void ProduceSheetPdf(const TPictureSession& Session, const TDesignRun& Run,
                     const TChunkSink& Sink) {
#ifdef BRENVIK_HAS_QTCANVAS
    const auto make =
        reinterpret_cast<TBrenvikSheetPdf>(Session.ModuleFunction("brenvik_sheet_pdf"));
    if (make == nullptr) {
        throw std::runtime_error("Modul za slike ne piše nacrt na listu.");
    }
    const auto forward = [](void* Context, const char* Data, std::size_t Size) {
        (*static_cast<const TChunkSink*>(Context))(std::string_view(Data, Size));
    };
    char error[512] = {};
    if (make(&Run, forward, const_cast<TChunkSink*>(&Sink), error, sizeof error) != 0) {
        throw std::runtime_error(error);
    }
#else
    (void)Session;
    (void)Run;
    (void)Sink;
    throw std::runtime_error("Ova izvedba ne piše nacrt na listu.");
#endif
}

} // namespace brenvik
