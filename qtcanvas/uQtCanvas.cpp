// The drawing canvas over a QPainter.
#include "qtcanvas/uQtCanvas.h"

#include "drawing/uRender.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace brenvik {

namespace {

QColor ToQColor(TRgb C) {
    return QColor(C.R, C.G, C.B);
}

// Pixel (X, Y) of the device grid has its centre half a unit further on in Qt.
QPointF Centre(int X, int Y) {
    return QPointF(X + 0.5, Y + 0.5);
}

QPolygonF Centres(std::span<const TDevPt> Pts) {
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(Pts.size()));
    for (const TDevPt& p : Pts)
        poly << Centre(p.X, p.Y);
    return poly;
}

} // namespace

TQtCanvas::TQtCanvas(QPainter& Painter) : painter(Painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    ApplyBrush();
}

void TQtCanvas::SetPen(TRgb Color, int Width) {
    painter.setPen(
        QPen(ToQColor(Color), std::max(Width, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void TQtCanvas::SetBrushColor(TRgb Color) {
    brushColor = ToQColor(Color);
    ApplyBrush();
}

void TQtCanvas::SetBrushSolid(bool Solid) {
    brushSolid = Solid;
    ApplyBrush();
}

void TQtCanvas::ApplyBrush() {
    painter.setBrush(brushSolid ? QBrush(brushColor) : QBrush(Qt::NoBrush));
}

void TQtCanvas::FillRect(const TDevRect& R) {
    painter.fillRect(QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top), brushColor);
}

void TQtCanvas::MoveTo(int X, int Y) {
    current = QPoint(X, Y);
}

void TQtCanvas::LineTo(int X, int Y) {
    painter.drawLine(Centre(current.x(), current.y()), Centre(X, Y));
    current = QPoint(X, Y);
}

void TQtCanvas::Polyline(std::span<const TDevPt> Pts) {
    if (Pts.size() >= 2)
        painter.drawPolyline(Centres(Pts));
}

void TQtCanvas::Polygon(std::span<const TDevPt> Pts) {
    if (!Pts.empty())
        painter.drawPolygon(Centres(Pts));
}

void TQtCanvas::Ellipse(const TDevRect& Box) {
    // The box's right and bottom are exclusive, as on the Windows canvas.
    painter.drawEllipse(QRectF(Centre(Box.Left, Box.Top), Centre(Box.Right - 1, Box.Bottom - 1)));
}

void TQtCanvas::TextOut(int X, int Y, std::u16string_view Text, const TFontSpec& Font, TRgb Color,
                        TTextAlign Align) {
    if (Text.empty() || Font.Height == 0)
        return;
    QFont font(QString::fromUtf8(Font.Face.data(), static_cast<qsizetype>(Font.Face.size())));
    // A negative height is the character height without internal leading: the pixel size.
    font.setPixelSize(std::abs(Font.Height));
    font.setWeight(Font.Weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    const QString text = QString::fromUtf16(Text.data(), static_cast<qsizetype>(Text.size()));
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    const double dx = Align == taCenter ? -width / 2 : Align == taRight ? -width : 0.0;

    painter.save();
    painter.translate(X, Y);
    painter.rotate(-Font.Escapement / 10.0);
    painter.setFont(font);
    painter.setPen(ToQColor(Color));
    painter.drawText(QPointF(dx, 0), text);
    painter.restore();
}

void RenderToPainter(QPainter& Painter, const QRect& Rect, const TDrawing& Drawing) {
    Painter.save();
    TQtCanvas canvas(Painter);
    // QRect's right and bottom are inclusive; the canvas's are not.
    RenderDrawing(canvas, TDevRect{Rect.left(), Rect.top(), Rect.right() + 1, Rect.bottom() + 1},
                  Drawing);
    Painter.restore();
}

} // namespace brenvik
