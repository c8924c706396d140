// The drawing canvas over a QPainter.
#include "qtcanvas/uQtCanvas.h"

#include "drawing/uRender.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QTransform>
#include <QVector>

#include <algorithm>
#include <cstdlib>
#include <utility>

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

TQtCanvas::TQtCanvas(QPainter& Painter, bool Screen) : painter(Painter), screen(Screen) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    ApplyBrush();
}

TQtCanvas::~TQtCanvas() {
    FlushLines();
}

void TQtCanvas::FlushLines() {
    if (lines.empty())
        return;
    // One opaque colour: the order of the strokes does not change the result.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    QVector<QLineF> strokes;
    strokes.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& l : lines)
        strokes.append(QLineF(Centre(l[0], l[1]), Centre(l[2], l[3])));
    painter.drawLines(strokes);
    lines.clear();
}

void TQtCanvas::SetPen(TRgb Color, int Width) {
    const QColor color = ToQColor(Color);
    if (screen && color == penColor && Width == penWidth)
        return;
    FlushLines();
    penColor = color;
    penWidth = Width;
    painter.setPen(QPen(color, std::max(Width, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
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
    FlushLines();
    painter.fillRect(QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top), brushColor);
}

void TQtCanvas::MoveTo(int X, int Y) {
    current = QPoint(X, Y);
}

void TQtCanvas::LineTo(int X, int Y) {
    if (screen) {
        std::array<int, 4> line{current.x(), current.y(), X, Y};
        if (std::pair(X, Y) < std::pair(current.x(), current.y()))
            line = {X, Y, current.x(), current.y()};
        lines.push_back(line);
    } else {
        painter.drawLine(Centre(current.x(), current.y()), Centre(X, Y));
    }
    current = QPoint(X, Y);
}

void TQtCanvas::Polyline(std::span<const TDevPt> Pts) {
    FlushLines();
    if (Pts.size() >= 2)
        painter.drawPolyline(Centres(Pts));
}

void TQtCanvas::Polygon(std::span<const TDevPt> Pts) {
    FlushLines();
    if (!Pts.empty())
        painter.drawPolygon(Centres(Pts));
}

void TQtCanvas::Ellipse(const TDevRect& Box) {
    FlushLines();
    // A dot or circle of a few pixels looks the same as a filled square, at a fraction of
    // the cost of an antialiased ellipse.
    const int w = Box.Right - Box.Left;
    const int h = Box.Bottom - Box.Top;
    if (screen && w <= 3 && h <= 3) {
        if (w > 0 && h > 0)
            painter.fillRect(QRect(Box.Left, Box.Top, w, h), penColor);
        return;
    }
    // The box's right and bottom are exclusive, as on the Windows canvas.
    painter.drawEllipse(QRectF(Centre(Box.Left, Box.Top), Centre(Box.Right - 1, Box.Bottom - 1)));
}

QFont CanvasFont(const TFontSpec& Font) {
    QFont font(QString::fromUtf8(Font.Face.data(), static_cast<qsizetype>(Font.Face.size())));
    // A negative height is the character height without internal leading: the pixel size.
    font.setPixelSize(std::abs(Font.Height));
    font.setWeight(Font.Weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

namespace {

// Where a text starts along its baseline: left of the reference point by its whole or half
// width for right or centred alignment.
double AlignedStart(const QFontMetricsF& Metrics, const QString& Text, THAlign Align) {
    const double width = Metrics.horizontalAdvance(Text);
    return Align == THAlign::Centre ? -width / 2 : Align == THAlign::Right ? -width : 0.0;
}

// The placement TextOut gives a text: moved to (X, Y), turned by the escapement.
QTransform TextPlacement(int X, int Y, const TFontSpec& Font) {
    QTransform t;
    t.translate(X, Y);
    t.rotate(-Font.Escapement / 10.0);
    return t;
}

} // namespace

QRectF TextOutBounds(int X, int Y, std::u16string_view Text, const TFontSpec& Font, THAlign Align,
                     QPaintDevice* Device) {
    if (Text.empty() || Font.Height == 0)
        return {};
    const QString text = QString::fromUtf16(Text.data(), static_cast<qsizetype>(Text.size()));
    const QFontMetricsF metrics(CanvasFont(Font), Device);
    QRectF box = metrics.boundingRect(text);
    box.translate(AlignedStart(metrics, text, Align), 0);
    return TextPlacement(X, Y, Font).mapRect(box);
}

void TQtCanvas::TextOut(int X, int Y, std::u16string_view Text, const TFontSpec& Font, TRgb Color,
                        THAlign Align) {
    FlushLines();
    if (Text.empty() || Font.Height == 0)
        return;
    const QFont font = CanvasFont(Font);
    const QString text = QString::fromUtf16(Text.data(), static_cast<qsizetype>(Text.size()));
    const double dx = AlignedStart(QFontMetricsF(font, painter.device()), text, Align);

    painter.save();
    painter.translate(X, Y);
    painter.rotate(-Font.Escapement / 10.0);
    painter.setFont(font);
    painter.setPen(ToQColor(Color));
    painter.drawText(QPointF(dx, 0), text);
    painter.restore();
}

void RenderToPainter(QPainter& Painter, const QRect& Rect, const TDrawing& Drawing, bool Screen) {
    Painter.save();
    {
        TQtCanvas canvas(Painter, Screen);
        // QRect's right and bottom are inclusive; the canvas's are not.
        RenderDrawing(canvas,
                      TDevRect{Rect.left(), Rect.top(), Rect.right() + 1, Rect.bottom() + 1},
                      Drawing);
    }
    Painter.restore();
}

} // namespace brenvik
