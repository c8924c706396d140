// The outputs of brenvik-cli, bound to this build.
#include "cli/uCliOutputs.h"

#include "base/uText.h"
#include "cli/uCliModule.h"
#include "cli/uCliPdf.h"
#include "drawing/uRender.h"
#include "export/uWordBeam.h"
#include "pipeline/uDesignRun.h"

#include <filesystem>
#include <stdexcept>

namespace brenvik {

const TPictureSession& TCliPictures::Session(bool NeedQt) {
    if (!session_ || (NeedQt && !qt_)) {
        session_.reset(); // at most one session at a time
        session_ = std::make_unique<TPictureSession>(NeedQt);
        qt_ = NeedQt;
    }
    return *session_;
}

namespace {

// A module of another build is refused before anything is written.
void CheckModule(const std::string&) {
    CheckPicturesModule(PicturesModulePath());
}

void CheckPictureName(const std::string& File) {
    const std::optional<TPictureKind> kind = PictureKindOf(File);
    if (!kind) {
        throw std::invalid_argument("Nepoznata vrsta slike (.png, .svg, .pdf, .emf): " + File);
    }
    if (!PictureKindAvailable(*kind)) {
        throw std::invalid_argument("Ova izvedba piše samo .emf slike: " + File);
    }
    if (PictureNeedsQt(*kind)) {
        CheckModule(File);
    }
}

void BindPicture(TOutput& Output, bool Plan, TCliPictures& Pictures, std::ostream& Warnings) {
    Output.Check = CheckPictureName;
    Output.Write = [Plan, &Pictures, &Warnings](const TDesignRun& Run, const std::string& Path,
                                                const TOutputRequest& Request) {
        const int asked = Request.Width > 0 ? Request.Width : FigurePictureWidth[Plan ? 1 : 0];
        const std::optional<TPictureKind> kind = PictureKindOf(Path);
        const bool qt = kind && PictureNeedsQt(*kind);
        const int width =
            SavePicture(Pictures.Session(qt), Plan ? Run.Plan : Run.System, Path, asked);
        if (width < asked) {
            Warnings << "Slika " << Path << " smanjena je na širinu " << width
                     << " piksela: slika smije imati najviše "
                     << FormatNum(MaxRasterPixels / 1e6, 0) << " milijuna piksela.\n";
        }
    };
}

} // namespace

TOutputs CliOutputs(TCliPictures& Pictures, std::ostream& Warnings) {
    TOutputs outputs = StandardOutputs();
    BindPicture(*FindOutput(outputs, "system"), false, Pictures, Warnings);
    BindPicture(*FindOutput(outputs, "plan"), true, Pictures, Warnings);
    if (ReportPdfAvailable()) {
        TOutput& pdf = *FindOutput(outputs, "pdf");
        pdf.Check = CheckModule;
        pdf.Write = [](const TDesignRun& Run, const std::string& Path, const TOutputRequest&) {
            SaveReportPdfFile(Run, std::filesystem::absolute(Path).string());
        };
        FindOutput(outputs, "sheet")->Produce =
            [&Pictures](const TDesignRun& Run, const TOutputRequest&, const TChunkSink& Sink) {
                ProduceSheetPdf(Pictures.Session(true), Run, Sink);
            };
    }
    return outputs;
}

} // namespace brenvik
