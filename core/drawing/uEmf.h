// Enhanced metafile (EMF) output: a canvas that records EMF records, and SaveMetafile.
#pragma once

#include "drawing/uCanvas.h"
#include "drawing/uDrawing.h"

#include <cstdint>
#include <string>

namespace brenvik {

// Records drawing calls as enhanced-metafile records for a picture of Width x Height pixels
// at 96 pixels per inch. Pens, brushes and the text state are emitted only when a drawing
// call needs them changed.
class TEmfCanvas : public TCanvas {
  public:
    TEmfCanvas(int Width, int Height);

    void SetPen(TRgb Color, int Width) override;
    void SetBrushColor(TRgb Color) override;
    void SetBrushSolid(bool Solid) override;
    void FillRect(const TDevRect& R) override;
    void MoveTo(int X, int Y) override;
    void LineTo(int X, int Y) override;
    void Polyline(std::span<const TDevPt> Pts) override;
    void Polygon(std::span<const TDevPt> Pts) override;
    void Ellipse(const TDevRect& Box) override;
    void TextOut(int X, int Y, std::u16string_view Text, const TFontSpec& Font, TRgb Color,
                 THAlign Align) override;

    // Closes the metafile (end-of-file record, header totals) and returns its bytes.
    std::string Finish();

  private:
    struct TPenState {
        TRgb Color;
        int Width = 1;
        friend bool operator==(const TPenState&, const TPenState&) = default;
    };
    struct TBrushState {
        TRgb Color;
        bool Solid = true;
        friend bool operator==(const TBrushState&, const TBrushState&) = default;
    };

    int width;
    int height;
    std::string bytes;
    std::uint32_t records = 0;
    bool finished = false;

    TPenState pen;                 // requested
    TBrushState brush;             // requested
    TPenState createdPen;          // the pen object in penSlot
    TBrushState createdBrush;      // the brush object in brushSlot
    std::uint32_t penSlot = 0;     // 0: no pen object made yet
    std::uint32_t brushSlot = 0;   // 0: no brush object made yet
    std::uint32_t selectedPen = 0; // object index selected into the context
    std::uint32_t selectedBrush = 0;
    int textAlign = -1;
    std::uint32_t textColor = 0xFFFFFFFF;

    void Begin(std::uint32_t Type, std::uint32_t Size);
    void U32(std::uint32_t V);
    void I32(std::int32_t V);
    void Rect(int L, int T, int R, int B);
    void Simple(std::uint32_t Type, std::uint32_t Value);
    void Select(std::uint32_t Index);
    void RealizePen();
    void RealizeBrush();
    void Poly(std::uint32_t Type, std::span<const TDevPt> Pts);
};

// The drawing as the bytes of an enhanced metafile WidthPx wide inside its margins; Aspect
// receives the picture's height-to-width ratio, margins included.
std::string MetafileBytes(const TDrawing& Drawing, int WidthPx, double& Aspect);

// Writes the drawing as an enhanced metafile; the previous file is replaced only once the
// new one is complete. Errors are thrown as std::runtime_error.
void SaveMetafile(const TDrawing& Drawing, const std::string& FileName, int WidthPx,
                  double& Aspect);

} // namespace brenvik
