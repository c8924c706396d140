// PNG, SVG and PDF pictures of a drawing, sized as its metafile would be.
#pragma once

#include "drawing/uDrawing.h"
#include "drawing/uPictureKind.h"
#include "drawing/uRender.h"

#include <QImage>

#include <string>

namespace brenvik {

// A white picture of (WidthPx + 24) x (height + 24) pixels with the drawing fitted into it;
// narrower when that many pixels would pass MaxRasterPixels (RasterWidth).
QImage RenderToImage(const TDrawing& Drawing, int WidthPx);

// Each writes the whole file through a temporary file and a rename, and returns the picture
// size; failures throw std::runtime_error (std::invalid_argument for an impossible size).
// The PNG is narrower than asked when RasterWidth says so.
TPictureSize SavePng(const TDrawing& Drawing, const std::string& FileName, int WidthPx);
// The SVG and PDF pictures are as large as the drawing at its scale (PaperPicture): the SVG's
// width and height in millimetres, the PDF's page in millimetres.
TPictureSize SaveSvg(const TDrawing& Drawing, const std::string& FileName, int WidthPx);
TPictureSize SavePdf(const TDrawing& Drawing, const std::string& FileName, int WidthPx);

// Writes Drawing as a picture of the kind through its writer above (the metafile through
// SaveMetafile), the same way for the window and the command line's pictures module.
TPictureSize SavePicture(TPictureKind Kind, const TDrawing& Drawing, const std::string& FileName,
                         int WidthPx);

} // namespace brenvik
