// Pictures of the two beam drawings written by brenvik-cli, chosen by the file's extension.
#pragma once

#include "base/uFileOut.h"
#include "drawing/uPictureKind.h"

#include <memory>
#include <string>

namespace brenvik {

class TDrawing;
class TPicturesModule;
struct TDesignRun;

// False for the raster and vector kinds when no Qt pictures module stands beside the program.
bool PictureKindAvailable(TPictureKind Kind);

// Keeps what the picture writers need alive while pictures are written: for PNG, SVG and PDF
// the Qt pictures module, loaded from beside the program, with its Qt application object (on
// the offscreen platform unless the user chose another one). Throws std::runtime_error when
// the module is needed and is of another build or cannot be loaded.
class TPictureSession {
  public:
    explicit TPictureSession(bool NeedQt);
    ~TPictureSession();
    TPictureSession(const TPictureSession&) = delete;
    TPictureSession& operator=(const TPictureSession&) = delete;

  private:
    std::unique_ptr<TPicturesModule> module_;
    friend int SavePicture(const TPictureSession&, const TDrawing&, const std::string&, int);
    friend void ProduceSheetPdf(const TPictureSession&, const TDesignRun&, const TChunkSink&);
};

// Writes Drawing as a picture WidthPx wide inside its margins; the previous file is replaced
// only once the new one is complete. A PNG is made narrower where that width would pass the
// raster limit (RasterWidth). Session must have been opened for Qt when the kind needs it.
// Returns the width written. Throws std::runtime_error when the file cannot be written.
int SavePicture(const TPictureSession& Session, const TDrawing& Drawing,
                const std::string& FileName, int WidthPx);

} // namespace brenvik
