// A plain surface that paints through a callback into a cached picture.
#include "app/uPaintBox.h"

#include <QEvent>
#include <QPainter>

namespace brenvik {

void TPaintBox::SetPaint(PaintFn Fn) {
    paint_ = std::move(Fn);
    Invalidate();
}

void TPaintBox::Invalidate() {
    cacheValid_ = false;
    update();
}

void TPaintBox::paintEvent(QPaintEvent* /*Event*/) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (!cacheValid_ || cache_.size() != pixels || cache_.devicePixelRatioF() != ratio) {
        cache_ = QPixmap(pixels);
        cache_.setDevicePixelRatio(ratio);
        QPainter painter(&cache_);
        painter.fillRect(rect(), palette().base());
        if (paint_) {
            paint_(painter, rect());
        }
        cacheValid_ = true;
        ++paintCount_;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, cache_);
}

void TPaintBox::changeEvent(QEvent* Event) {
    // The background comes from the palette.
    if (Event->type() == QEvent::PaletteChange) {
        Invalidate();
    }
    QWidget::changeEvent(Event);
}

} // namespace brenvik
