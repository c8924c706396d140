// A drawing surface that can be zoomed and panned. It paints through a callback that draws the
// whole drawing fitted into a rectangle: zoomed, that rectangle grows beyond the surface and
// the drawing is drawn anew as vectors, never a scaled picture. What was painted is kept for
// the current view, so a repaint only copies it.
#pragma once

#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <functional>

class QPainter;

namespace brenvik {

class TPaintBox : public QWidget {
  public:
    using PaintFn = std::function<void(QPainter&, const QRect&)>;
    explicit TPaintBox(QWidget* Parent = nullptr);
    void SetPaint(PaintFn Fn);
    // What the callback paints has changed: paint it anew at the next repaint.
    void Invalidate();
    // How often the callback has painted (the kept picture was made anew).
    int PaintCount() const { return paintCount_; }

    // The view: 1 shows the whole drawing; the view rectangle is the surface scaled by the
    // zoom and moved by the pan.
    static constexpr double MinZoom = 1;
    static constexpr double MaxZoom = 64;
    static constexpr double ZoomStep = 1.25;
    double Zoom() const { return zoom_; }
    QPointF Pan() const { return pan_; }
    QRect ViewRect() const;
    // Zooms by Factor keeping the drawing's point under At (surface coordinates) in place.
    void ZoomAt(double Factor, QPointF At);
    void ZoomIn();  // about the centre
    void ZoomOut(); // about the centre
    void Fit();     // the whole drawing again

    // Stale results are shown dimmed.
    void SetStale(bool Stale);
    bool Stale() const { return stale_; }

  protected:
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

  private:
    void SetView(double Zoom, QPointF Pan);

    PaintFn paint_;
    QPixmap cache_;
    bool cacheValid_ = false;
    double cacheZoom_ = 1;
    QPointF cachePan_;
    int paintCount_ = 0;
    double zoom_ = 1;
    QPointF pan_;
    bool stale_ = false;
    bool dragging_ = false;
    QPointF dragFrom_;
    QPointF panFrom_;
};

} // namespace brenvik
