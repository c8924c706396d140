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

// A picture's file, made whole in memory, and its size.
struct TPictureBytes {
    std::string Bytes;
    TPictureSize Size;
};

// Failures throw std::runtime_error (std::invalid_argument for an impossible size). The PNG is
// narrower than asked when RasterWidth says so.
TPictureBytes PngBytes(const TDrawing& Drawing, int WidthPx);
TPictureBytes SvgBytes(const TDrawing& Drawing, int WidthPx);
// One page of the picture's size at 96 pixels per inch.
TPictureBytes PdfBytes(const TDrawing& Drawing, int WidthPx);

// A picture of the kind through its maker above (the metafile through the core's writer), the
// same way for the window and the command line's pictures module.
TPictureBytes PictureBytes(TPictureKind Kind, const TDrawing& Drawing, int WidthPx);

// Each writes the whole file through a temporary file and a rename (WriteFileAtomic) and
// returns the picture size.
TPictureSize SavePng(const TDrawing& Drawing, const std::string& FileName, int WidthPx);
// The SVG and PDF pictures are as large as the drawing at its scale (PaperPicture): the SVG's
// width and height in millimetres, the PDF's page in millimetres.
TPictureSize SaveSvg(const TDrawing& Drawing, const std::string& FileName, int WidthPx);
TPictureSize SavePdf(const TDrawing& Drawing, const std::string& FileName, int WidthPx);
TPictureSize SavePicture(TPictureKind Kind, const TDrawing& Drawing, const std::string& FileName,
                         int WidthPx);

} // namespace brenvik
