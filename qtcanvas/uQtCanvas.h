// The drawing canvas over a QPainter: screen paint boxes, raster, SVG and PDF pictures.
#pragma once

#include "drawing/uCanvas.h"
#include "drawing/uDrawing.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRectF>

#include <array>
#include <vector>

class QPainter;
class QPaintDevice;
class QRect;

namespace brenvik {

// Device pixels of the canvas are the painter's logical units; lines are drawn through
// pixel centres so that odd widths stay crisp.
// On a screen canvas, lines drawn one after another with the same pen are stroked together and
// a line that falls on the same pixels as one before it is stroked once; dots and circles of at
// most 3 x 3 pixels are filled squares: for the window's picture of a drawing with thousands of
// bars, many of them closer together than a pixel. Files keep every stroke and true ellipses.
class TQtCanvas : public TCanvas {
  public:
    explicit TQtCanvas(QPainter& Painter, bool Screen = false);
    ~TQtCanvas() override;
    TQtCanvas(const TQtCanvas&) = delete;
    TQtCanvas& operator=(const TQtCanvas&) = delete;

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

    // Strokes the lines gathered on a screen canvas.
    void FlushLines();

  private:
    QPainter& painter;
    bool screen;
    QColor brushColor{Qt::white};
    bool brushSolid = true;
    QPoint current;
    QColor penColor;
    int penWidth = -1;
    std::vector<std::array<int, 4>> lines; // device end points, the lesser first

    void ApplyBrush();
};

// The font of a canvas text.
QFont CanvasFont(const TFontSpec& Font);

// The device rectangle that TextOut's glyphs cover for these arguments on Device.
QRectF TextOutBounds(int X, int Y, std::u16string_view Text, const TFontSpec& Font, THAlign Align,
                     QPaintDevice* Device);

// Draws the drawing fitted into Rect; the painter's state is restored afterwards. Screen: the
// faster screen canvas (see TQtCanvas).
void RenderToPainter(QPainter& Painter, const QRect& Rect, const TDrawing& Drawing,
                     bool Screen = false);

} // namespace brenvik
