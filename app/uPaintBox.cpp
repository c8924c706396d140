// A drawing surface that can be zoomed and panned.
#include "app/uPaintBox.h"

#include "app/uReportView.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace brenvik {

TPaintBox::TPaintBox(QWidget* Parent) : QWidget(Parent) {
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::OpenHandCursor);
}

void TPaintBox::SetPaint(PaintFn Fn) {
    paint_ = std::move(Fn);
    Invalidate();
}

void TPaintBox::Invalidate() {
    cacheValid_ = false;
    update();
}

QRect TPaintBox::ViewRect() const {
    return QRectF(pan_, QSizeF(size()) * zoom_).toAlignedRect();
}

void TPaintBox::SetView(double Zoom, QPointF Pan) {
    if (Zoom == zoom_ && Pan == pan_) {
        return;
    }
    zoom_ = Zoom;
    pan_ = Pan;
    update();
}

void TPaintBox::ZoomAt(double Factor, QPointF At) {
    const double zoom = std::clamp(zoom_ * Factor, MinZoom, MaxZoom);
    if (zoom == MinZoom) {
        // All of the drawing again: nothing is left to pan.
        SetView(zoom, QPointF());
        return;
    }
    const double f = zoom / zoom_;
    SetView(zoom, At - (At - pan_) * f);
}

void TPaintBox::ZoomIn() {
    ZoomAt(ZoomStep, QRectF(rect()).center());
}

void TPaintBox::ZoomOut() {
    ZoomAt(1 / ZoomStep, QRectF(rect()).center());
}

void TPaintBox::Fit() {
    SetView(1, QPointF());
}

void TPaintBox::SetStale(bool Stale) {
    if (stale_ != Stale) {
        stale_ = Stale;
        update();
    }
}

void TPaintBox::paintEvent(QPaintEvent* /*Event*/) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    const bool sameView = cacheZoom_ == zoom_ && cachePan_ == pan_;
    QPainter painter(this);
    if (dragging_ && cacheValid_ && cacheZoom_ == zoom_ && cache_.size() == pixels) {
        // While the drawing is dragged the kept picture moves along; it is drawn anew when the
        // drag ends.
        painter.fillRect(rect(), palette().base());
        painter.drawPixmap(pan_ - cachePan_, cache_);
    } else {
        if (!cacheValid_ || !sameView || cache_.size() != pixels ||
            cache_.devicePixelRatioF() != ratio) {
            cache_ = QPixmap(pixels);
            cache_.setDevicePixelRatio(ratio);
            QPainter cachePainter(&cache_);
            cachePainter.fillRect(rect(), palette().base());
            if (paint_) {
                cachePainter.setClipRect(rect());
                paint_(cachePainter, ViewRect());
            }
            cacheValid_ = true;
            cacheZoom_ = zoom_;
            cachePan_ = pan_;
            ++paintCount_;
        }
        painter.drawPixmap(0, 0, cache_);
    }
    painter.end();
    if (stale_) {
        PaintStaleVeil(this);
    }
}

void TPaintBox::changeEvent(QEvent* Event) {
    // The background comes from the palette.
    if (Event->type() == QEvent::PaletteChange) {
        Invalidate();
    }
    QWidget::changeEvent(Event);
}

void TPaintBox::wheelEvent(QWheelEvent* Event) {
    const double steps = Event->angleDelta().y() / 120.0;
    if (steps != 0) {
        ZoomAt(std::pow(ZoomStep, steps), Event->position());
    }
    Event->accept();
}

void TPaintBox::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton) {
        dragging_ = true;
        dragFrom_ = Event->position();
        panFrom_ = pan_;
        setCursor(Qt::ClosedHandCursor);
    }
    QWidget::mousePressEvent(Event);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* Event) {
    if (dragging_) {
        pan_ = panFrom_ + (Event->position() - dragFrom_);
        update();
    }
    QWidget::mouseMoveEvent(Event);
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* Event) {
    if (dragging_ && Event->button() == Qt::LeftButton) {
        dragging_ = false;
        setCursor(Qt::OpenHandCursor);
        update(); // the drawing anew for the view where the drag ended
    }
    QWidget::mouseReleaseEvent(Event);
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton) {
        Fit();
    }
    QWidget::mouseDoubleClickEvent(Event);
}

} // namespace brenvik
