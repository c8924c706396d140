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

// Height-to-width ratio of the drawing's extents; 1.0 when the width is below 1e-6.
double DrawingAspect(const TDrawing& Drawing);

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
