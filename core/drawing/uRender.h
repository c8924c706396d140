// Rendering of a drawing onto a device canvas, fitted into a pixel rectangle.
#pragma once

#include "drawing/uCanvas.h"
#include "drawing/uDrawing.h"

namespace brenvik {

// Margin in pixels kept free on every side of a fitted drawing.
inline constexpr int RenderMargin = 12;

// Draws the whole drawing fitted into Rect with one uniform zoom and 12-pixel margins.
// Draws nothing at all (not even the background) when the extents or the room are degenerate.
void RenderDrawing(TCanvas& Canvas, const TDevRect& Rect, const TDrawing& Drawing);

// Draws the drawing at Zoom device pixels per model unit, with the model point (MinX, MaxY) at
// the device's origin: nothing is fitted and no background painted (a drawing sheet on paper).
void RenderDrawingAt(TCanvas& Canvas, const TDrawing& Drawing, double MinX, double MaxY,
                     double Zoom);

// Height-to-width ratio of the drawing's extents; 1.0 when the width is below 1e-6.
double DrawingAspect(const TDrawing& Drawing);
double DrawingAspect(const TExtents& Extents);

// Size of a picture of the drawing that is WidthPx wide inside its margins, and the
// height-to-width ratio of the whole picture, margins included.
struct TPictureSize {
    int Width = 0;
    int Height = 0;
    double Aspect = 1.0;
};

// Throws std::invalid_argument for a negative width or a picture of more than a million
// pixels in either direction.
TPictureSize PictureSize(const TDrawing& Drawing, int WidthPx);
// The same of a drawing whose extents the caller has at hand.
TPictureSize PictureSize(const TExtents& Extents, int WidthPx);

// A vector picture of the drawing at its scale: WidthPx pixels across the drawing (the
// picture's margins beside it), its height rounded up so that the width alone sets the zoom,
// and the picture's size in paper millimetres at the drawing's Scale. Throws as PictureSize.
struct TPaperPicture {
    TPictureSize Pixels;
    double WidthMm = 0;
    double HeightMm = 0;
};
TPaperPicture PaperPicture(const TDrawing& Drawing, int WidthPx);

// The size, against its scale, at which a picture WidthPx wide (as PictureSize makes it) shows
// the drawing when the whole picture is WidthCm wide on paper.
double PictureShown(const TDrawing& Drawing, int WidthPx, double WidthCm);
// The same of a drawing whose extents the caller has at hand.
double PictureShown(const TDrawing& Drawing, const TExtents& Extents, int WidthPx, double WidthCm);

// Most pixels a raster picture of a drawing may have, margins included (160 MB in memory):
// the height follows the drawing, so a tall drawing at a large width would ask for gigabytes.
inline constexpr double MaxRasterPixels = 40e6;

// The raster width for a requested WidthPx: WidthPx itself when the picture stays within
// MaxRasterPixels, else the largest width whose picture does.
int RasterWidth(const TDrawing& Drawing, int WidthPx);

// Nearest integer, ties to even; NaN gives 0 and far values are held to +-2^30 so that
// device arithmetic on the result cannot overflow.
int NInt(double V);

} // namespace brenvik
