// The drawing canvas over a QPainter: screen paint boxes, raster, SVG and PDF pictures.
#pragma once

#include "drawing/uCanvas.h"
#include "drawing/uDrawing.h"

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QPoint>

class QPainter;
class QRect;

namespace brenvik {

// Device pixels of the canvas are the painter's logical units; lines are drawn through
// pixel centres so that odd widths stay crisp.
class TQtCanvas : public TCanvas {
  public:
    explicit TQtCanvas(QPainter& Painter);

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
                 TTextAlign Align) override;

  private:
    QPainter& painter;
    QColor brushColor{Qt::white};
    bool brushSolid = true;
    QPoint current;

    void ApplyBrush();
};

// Draws the drawing fitted into Rect; the painter's state is restored afterwards.
void RenderToPainter(QPainter& Painter, const QRect& Rect, const TDrawing& Drawing);

} // namespace brenvik
