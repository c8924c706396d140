// A plain surface that paints through a callback into a cached picture: a repaint copies the
// picture, and the callback runs again only after Invalidate or a change of size or scale.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

class QPainter;

namespace brenvik {

class TPaintBox : public QWidget {
  public:
    using PaintFn = std::function<void(QPainter&, const QRect&)>;
    explicit TPaintBox(QWidget* Parent = nullptr) : QWidget(Parent) {}
    void SetPaint(PaintFn Fn);
    // What the callback paints has changed: paint it anew at the next repaint.
    void Invalidate();
    // How often the callback has painted (the cache was rebuilt).
    int PaintCount() const { return paintCount_; }

  protected:
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;

  private:
    PaintFn paint_;
    QPixmap cache_;
    bool cacheValid_ = false;
    int paintCount_ = 0;
};

} // namespace brenvik
