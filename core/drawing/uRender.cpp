// Rendering of a drawing onto a device canvas: fit, pens, dashes, fills and texts.
#include "drawing/uRender.h"

#include "base/uText.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace brenvik {

int NInt(double V) {
    if (std::isnan(V))
        return 0;
    constexpr double limit = 1073741824.0; // 2^30
    return static_cast<int>(std::clamp(std::nearbyint(V), -limit, limit));
}

double DrawingAspect(const TDrawing& Drawing) {
    return DrawingAspect(Drawing.GetExtents());
}

double DrawingAspect(const TExtents& e) {
    const double dx = e.MaxX - e.MinX;
    if (!(dx >= 1e-6))
        return 1.0;
    return (e.MaxY - e.MinY) / dx;
}

TPictureSize PictureSize(const TDrawing& Drawing, int WidthPx) {
    return PictureSize(Drawing.GetExtents(), WidthPx);
}

TPictureSize PictureSize(const TExtents& Extents, int WidthPx) {
    constexpr double maxPx = 1e6;
    const double aspect = DrawingAspect(Extents);
    const double height = std::nearbyint(WidthPx * aspect);
    if (WidthPx < 0 || WidthPx > maxPx || !(height >= 0 && height <= maxPx))
        throw std::invalid_argument("Neispravna veličina slike crteža.");
    TPictureSize size;
    size.Width = WidthPx + 2 * RenderMargin;
    size.Height = static_cast<int>(height) + 2 * RenderMargin;
    size.Aspect = static_cast<double>(size.Height) / size.Width;
    return size;
}

TPaperPicture PaperPicture(const TDrawing& Drawing, int WidthPx) {
    TPaperPicture p;
    p.Pixels = PictureSize(Drawing, WidthPx);
    const TExtents e = Drawing.GetExtents();
    const double dx = e.MaxX - e.MinX;
    if (!(dx >= 1e-6) || WidthPx <= 0 || !(Drawing.Scale > 0)) {
        // Nothing to measure: a picture of 96 pixels an inch.
        p.WidthMm = p.Pixels.Width * 25.4 / 96;
        p.HeightMm = p.Pixels.Height * 25.4 / 96;
        return p;
    }
    const double zoom = WidthPx / dx;
    p.Pixels.Height = static_cast<int>(std::ceil((e.MaxY - e.MinY) * zoom)) + 2 * RenderMargin;
    p.Pixels.Aspect = static_cast<double>(p.Pixels.Height) / p.Pixels.Width;
    const double mmPerPx = dx / Drawing.Scale / WidthPx;
    p.WidthMm = p.Pixels.Width * mmPerPx;
    p.HeightMm = p.Pixels.Height * mmPerPx;
    return p;
}

double PictureShown(const TDrawing& Drawing, int WidthPx, double WidthCm) {
    return PictureShown(Drawing, Drawing.GetExtents(), WidthPx, WidthCm);
}

double PictureShown(const TDrawing& Drawing, const TExtents& e, int WidthPx, double WidthCm) {
    const TPictureSize size = PictureSize(e, WidthPx);
    const double dx = e.MaxX - e.MinX;
    const double dy = e.MaxY - e.MinY;
    if (Drawing.Count() == 0 || !(dx >= 1e-6) || !(dy >= 1e-6) || size.Width <= 0) {
        return 1.0;
    }
    // The zoom RenderDrawing takes, in pixels a model unit, then pixels to paper millimetres.
    const double zoom =
        std::min((size.Width - 2.0 * RenderMargin) / dx, (size.Height - 2.0 * RenderMargin) / dy);
    return zoom * WidthCm * 10 / size.Width * Drawing.Scale;
}

int RasterWidth(const TDrawing& Drawing, int WidthPx) {
    const double aspect = DrawingAspect(Drawing);
    const auto pixels = [&](int w) {
        const double h = std::nearbyint(w * aspect);
        return (w + 2.0 * RenderMargin) * (h + 2.0 * RenderMargin);
    };
    if (WidthPx <= 1 || pixels(WidthPx) <= MaxRasterPixels)
        return WidthPx;
    // The pixel count grows with the width: the widest width that fits, found by bisection.
    int lo = 1;
    int hi = WidthPx;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (pixels(mid) <= MaxRasterPixels ? lo : hi) = mid;
    }
    return lo;
}

namespace {

constexpr TRgb White{255, 255, 255};

// Out-of-range indices come only from hand-made primitives; they fall back to the first
// entry instead of reading past the tables.
TRgb LayerColor(int Layer) {
    return Layer >= 0 && Layer < LayerCount ? LayerColors[static_cast<std::size_t>(Layer)]
                                            : LayerColors[0];
}

double WeightMm(std::uint8_t Weight) {
    return Weight < LineWeights.size() ? LineWeights[Weight] : LineWeights[0];
}

// Model-to-device mapping held for one rendering.
struct TView {
    double MinX = 0;
    double MinY = 0;
    double Zoom = 1;
    double OffX = 0;
    double OffY = 0;

    int DevX(double X) const { return NInt((X - MinX) * Zoom + OffX); }
    int DevY(double Y) const { return NInt(OffY - (Y - MinY) * Zoom); }
    TDevPt Dev(const TPt& P) const { return TDevPt{DevX(P.X), DevY(P.Y)}; }
};

class TRenderer {
  public:
    TRenderer(TCanvas& Canvas, const TDrawing& Drawing, const TView& View)
        : canvas(Canvas), drawing(Drawing), view(View) {}

    void Draw(const TPrim& P) {
        const TRgb color = P.Alert ? AlertColor : LayerColor(P.Layer);
        const int width = std::max(NInt(WeightMm(P.Weight) * drawing.Scale * view.Zoom), 1);
        canvas.SetPen(color, width);
        switch (P.Kind) {
        case pkLine:
            if (P.Pts.size() >= 2)
                Segment(P.Pts[0], P.Pts[1], P.Dashed);
            break;
        case pkPolyline:
            Polyline(P);
            break;
        case pkCircle:
            if (!P.Pts.empty()) {
                canvas.SetBrushSolid(false);
                canvas.Ellipse(Box(P.Pts[0], P.Radius, 1));
            }
            break;
        case pkDot:
            if (!P.Pts.empty()) {
                canvas.SetPen(color, 1);
                canvas.SetBrushSolid(true);
                canvas.SetBrushColor(color);
                canvas.Ellipse(Box(P.Pts[0], P.Radius, 2));
            }
            break;
        case pkText:
            Text(P, color);
            break;
        case pkSolid:
            if (!P.Pts.empty()) {
                Map(P.Pts, false);
                canvas.SetPen(color, 1);
                canvas.SetBrushSolid(true);
                canvas.SetBrushColor(color);
                canvas.Polygon(points);
            }
            break;
        }
    }

  private:
    TCanvas& canvas;
    const TDrawing& drawing;
    const TView& view;
    std::vector<TDevPt> points; // reused for every polyline and polygon

    void Map(std::span<const TPt> Pts, bool Close) {
        points.clear();
        for (const TPt& q : Pts)
            points.push_back(view.Dev(q));
        if (Close && !Pts.empty())
            points.push_back(view.Dev(Pts.front()));
    }

    TDevRect Box(const TPt& C, double R, int Extra) const {
        return TDevRect{view.DevX(C.X - R), view.DevY(C.Y + R), view.DevX(C.X + R) + Extra,
                        view.DevY(C.Y - R) + Extra};
    }

    void Line(const TPt& A, const TPt& B) {
        canvas.MoveTo(view.DevX(A.X), view.DevY(A.Y));
        canvas.LineTo(view.DevX(B.X), view.DevY(B.Y));
    }

    void Segment(const TPt& A, const TPt& B, bool Dashed) {
        if (Dashed)
            DashedLine(A, B);
        else
            Line(A, B);
    }

    // Paper dashes of 5 mm with gaps of 2.5 mm, each drawn as its own solid stroke; the
    // pattern starts with a dash at A and the last dash is cut at B.
    void DashedLine(const TPt& A, const TPt& B) {
        const double L = std::hypot(B.X - A.X, B.Y - A.Y);
        if (!(L >= 1e-9))
            return;
        const double dash = 5.0 * drawing.Scale;
        const double gap = 2.5 * drawing.Scale;
        // A pattern too fine to count (or a scale that is not positive) reads as solid.
        if (!(dash > 0) || L / (dash + gap) > 100000) {
            Line(A, B);
            return;
        }
        const double ux = (B.X - A.X) / L;
        const double uy = (B.Y - A.Y) / L;
        for (long i = 0;; ++i) {
            const double t = static_cast<double>(i) * (dash + gap);
            if (!(t < L))
                break;
            const double e = std::min(t + dash, L);
            Line(Pt(A.X + ux * t, A.Y + uy * t), Pt(A.X + ux * e, A.Y + uy * e));
        }
    }

    void Polyline(const TPrim& P) {
        const std::size_t n = P.Pts.size();
        if (n == 0)
            return;
        if (P.Dashed) {
            for (std::size_t i = 0; i + 1 < n; ++i)
                DashedLine(P.Pts[i], P.Pts[i + 1]);
            if (P.Closed)
                DashedLine(P.Pts[n - 1], P.Pts[0]);
            return;
        }
        Map(P.Pts, P.Closed);
        canvas.Polyline(points);
    }

    void Text(const TPrim& P, TRgb Color) {
        if (P.Pts.empty() || !(P.Height * view.Zoom >= 2.0))
            return;
        TFontSpec font;
        font.Height = -NInt(P.Height * view.Zoom / 0.72);
        font.Escapement = NInt(P.Angle * 10);
        // Move the reference point from the insertion point down to the baseline.
        const double f = P.VAlign == TVAlign::Middle ? 0.5 : P.VAlign == TVAlign::Top ? 1.0 : 0.0;
        const double a = P.Angle * std::numbers::pi / 180.0;
        const double x = P.Pts[0].X + std::sin(a) * P.Height * f;
        const double y = P.Pts[0].Y - std::cos(a) * P.Height * f;
        canvas.TextOut(view.DevX(x), view.DevY(y), MarkupToWide(TMarkupView(P.Text)), font, Color,
                       P.HAlign);
    }
};

} // namespace

void RenderDrawingAt(TCanvas& Canvas, const TDrawing& Drawing, double MinX, double MaxY,
                     double Zoom) {
    TView view;
    view.MinX = MinX;
    view.MinY = MaxY;
    view.Zoom = Zoom;
    TRenderer renderer(Canvas, Drawing, view);
    for (int i = 0; i < Drawing.Count(); ++i)
        renderer.Draw(Drawing.GetPrim(i));
    Canvas.SetBrushSolid(true);
}

void RenderDrawing(TCanvas& Canvas, const TDevRect& Rect, const TDrawing& Drawing) {
    const TExtents e = Drawing.GetExtents();
    const double dx = e.MaxX - e.MinX;
    const double dy = e.MaxY - e.MinY;
    if (!(dx >= 1e-6) || !(dy >= 1e-6))
        return;
    const double W = static_cast<double>(Rect.Right) - Rect.Left;
    const double H = static_cast<double>(Rect.Bottom) - Rect.Top;
    const double zoom = std::min((W - 2 * RenderMargin) / dx, (H - 2 * RenderMargin) / dy);
    if (!(zoom > 0))
        return;
    TView view;
    view.MinX = e.MinX;
    view.MinY = e.MinY;
    view.Zoom = zoom;
    view.OffX = (W - zoom * dx) / 2 + Rect.Left;
    view.OffY = Rect.Bottom - (H - zoom * dy) / 2;

    Canvas.SetBrushSolid(true);
    Canvas.SetBrushColor(White);
    Canvas.FillRect(Rect);

    TRenderer renderer(Canvas, Drawing, view);
    for (int i = 0; i < Drawing.Count(); ++i)
        renderer.Draw(Drawing.GetPrim(i));
    Canvas.SetBrushSolid(true);
}

} // namespace brenvik
