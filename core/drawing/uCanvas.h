// Abstract device canvas that the drawing renderer draws on (screen, raster, vector, EMF).
#pragma once

#include "drawing/uDrawing.h"

#include <span>
#include <string_view>

namespace brenvik {

// Device pixel point and rectangle (y downwards; Right and Bottom exclusive).
struct TDevPt {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TDevPt&, const TDevPt&) = default;
};

struct TDevRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TDevRect&, const TDevRect&) = default;
};

// A font request in device pixels.
struct TFontSpec {
    int Height = 0;     // negative: character height without internal leading
    int Escapement = 0; // tenths of a degree, counter-clockwise
    int Weight = 400;
    std::string_view Face = "Arial";
};

// Pens are solid and drawn centred on the path with round ends; a brush is either solid or
// clear. Right and bottom of a fill or ellipse box are exclusive.
class TCanvas {
  public:
    virtual ~TCanvas() = default;

    virtual void SetPen(TRgb Color, int Width) = 0;
    virtual void SetBrushColor(TRgb Color) = 0;
    virtual void SetBrushSolid(bool Solid) = 0;

    // Fills with the brush colour, no outline.
    virtual void FillRect(const TDevRect& R) = 0;
    virtual void MoveTo(int X, int Y) = 0;
    virtual void LineTo(int X, int Y) = 0;
    virtual void Polyline(std::span<const TDevPt> Pts) = 0;
    // Outline with the pen, inside with the brush; closes itself.
    virtual void Polygon(std::span<const TDevPt> Pts) = 0;
    virtual void Ellipse(const TDevRect& Box) = 0;
    // Transparent background; (X, Y) is the reference point on the baseline, Align places the
    // text across it.
    virtual void TextOut(int X, int Y, std::u16string_view Text, const TFontSpec& Font, TRgb Color,
                         THAlign Align) = 0;
};

} // namespace brenvik
