// Pictures of the two beam drawings written by brenvik-cli, chosen by the file's extension.
#include "cli/uCliPictures.h"

#include "base/uFileOut.h"
#include "cli/uCliModule.h"
#include "drawing/uDrawing.h"
#include "drawing/uEmf.h"
#include "drawing/uRender.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace brenvik {

bool PictureKindAvailable(TPictureKind Kind) {
    std::error_code ec;
    return !PictureNeedsQt(Kind) || std::filesystem::exists(PicturesModulePath(), ec);
}

TPictureSession::TPictureSession(bool NeedQt) {
    if (NeedQt) {
        module_ = std::make_unique<TPicturesModule>();
    }
}

TPictureSession::~TPictureSession() = default;

int SavePicture(const TPictureSession& Session, const TDrawing& Drawing,
                const std::string& FileName, int WidthPx) {
    const std::optional<TPictureKind> kind = PictureKindOf(FileName);
    if (!kind || !PictureKindAvailable(*kind)) {
        throw std::runtime_error("Nepodržana vrsta slike: " + FileName);
    }
    // The metafile is the core's own; the other kinds are the module's, by the same kind.
    if (!PictureNeedsQt(*kind)) {
        double aspect = 1;
        SaveMetafile(Drawing, FileName, WidthPx, aspect);
        return WidthPx;
    }
    if (!Session.module_) {
        throw std::logic_error("Slike se pišu samo uz otvoreni modul za slike.");
    }
    // A raster picture is narrower where the width asked for would pass the pixel limit.
    const int width = *kind == TPictureKind::Png ? RasterWidth(Drawing, WidthPx) : WidthPx;
    WriteFileAtomic(FileName, Session.module_->Picture(Drawing, *kind, width));
    return width;
}

} // namespace brenvik
