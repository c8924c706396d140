// A plain surface that paints through a callback on every repaint.
#include "app/uPaintBox.h"

#include <QPainter>

namespace brenvik {

void TPaintBox::paintEvent(QPaintEvent* /*Event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    if (paint_) {
        paint_(painter, rect());
    }
}

} // namespace brenvik
