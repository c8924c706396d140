// A plain surface that paints through a callback on every repaint.
#pragma once

#include <QWidget>

#include <functional>

class QPainter;

namespace brenvik {

class TPaintBox : public QWidget {
  public:
    using PaintFn = std::function<void(QPainter&, const QRect&)>;
    explicit TPaintBox(QWidget* Parent = nullptr) : QWidget(Parent) {}
    void SetPaint(PaintFn Fn) { paint_ = std::move(Fn); }

  protected:
    void paintEvent(QPaintEvent* Event) override;

  private:
    PaintFn paint_;
};

} // namespace brenvik
