// The formatted report of brenvik-cli as a PDF, through the Qt pictures module.
#include "cli/uCliPdf.h"

#include "base/uFileOut.h"
#include "cli/uCliModule.h"
#include "cli/uCliPictures.h"
#include "export/uReportPdf.h"

namespace brenvik {

bool ReportPdfAvailable() {
    return PictureKindAvailable(TPictureKind::Pdf);
}

void SaveReportPdfFile(const TDesignRun& Run, const std::string& FileName) {
    const TPicturesModule module;
    WriteFileAtomic(FileName, module.ReportPdf(Run, Today()));
}

void ProduceSheetPdf(const TPictureSession& Session, const TDesignRun& Run,
                     const TChunkSink& Sink) {
    if (!Session.module_) {
        throw std::runtime_error("Ova izvedba ne piše nacrt na listu.");
    }
    Sink(Session.module_->SheetPdf(Run, Today()));
}

} // namespace brenvik
