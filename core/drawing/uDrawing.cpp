// Layered vector drawing: primitives, composite constructors and extents.
#include "drawing/uDrawing.h"

#include "base/uText.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace brenvik {

// Converts to centimetres and drops the decimal when the value lies within 0.05 of a whole number:
// 1200.4 mm gives 120.04 and prints as 120, while 1203 mm gives 120.3 and keeps one decimal.
std::string DimText(double Value) {
    const double v = Value / 10.0;
    const double n = std::nearbyint(v);
    if (std::fabs(v - n) < 0.05)
        return FormatNum(n, 0);
    return FormatNum(v, 1);
}

// Scale survives. The dimension records go together with the primitives because they refer to them
// by group number, and the numbering starts again from 1.
void TDrawing::Clear() {
    Items.clear();
    Dims.clear();
    Groups = 0;
}

void TDrawing::CopyFrom(const TDrawing& Other) {
    if (this == &Other) {
        return;
    }
    Scale = Other.Scale;
    Items.share(Other.Items);
    Dims = Other.Dims;
    // Taking over the counter makes groups added later continue after the copied ones instead of
    // reusing their numbers.
    Groups = Other.Groups;
}

void TDrawing::Truncate(int Count) {
    // The sign is tested before the cast, since a negative count would turn into a huge unsigned
    // value.
    if (Count >= 0 && static_cast<std::size_t>(Count) < Items.size()) {
        Items.shrink_to(static_cast<std::size_t>(Count));
    }
}

// Callers note Count() before adding their parts and call this last, so the range from First to
// the end is exactly the composite. Counting up first keeps 0 free for primitives that belong to
// none.
void TDrawing::MarkGroup(int First, TPrimRole Role) {
    ++Groups;
    for (int i = First; i < Count(); ++i) {
        Items[static_cast<std::size_t>(i)].Role = Role;
        Items[static_cast<std::size_t>(i)].Group = Groups;
    }
}

TPrim& TDrawing::GetPrim(int Index) {
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("TDrawing::GetPrim: index out of range");
    return Items[static_cast<std::size_t>(Index)];
}

const TPrim& TDrawing::GetPrim(int Index) const {
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("TDrawing::GetPrim: index out of range");
    return Items[static_cast<std::size_t>(Index)];
}

TPrim& TDrawing::NewPrim(TPrimKind Kind, int Layer) {
    TPrim& prim = Items.emplace_back();
    prim.Kind = Kind;
    prim.Layer = Layer;
    return prim;
}

void TDrawing::AddLine(int Layer, std::uint8_t Weight, double X1, double Y1, double X2, double Y2,
                       bool Dashed) {
    TPrim& p = NewPrim(pkLine, Layer);
    p.Weight = Weight;
    p.Dashed = Dashed;
    p.Pts = {Pt(X1, Y1), Pt(X2, Y2)};
}

void TDrawing::AddPolyline(std::span<const TPt> Pts, int Layer, std::uint8_t Weight, bool Closed,
                           bool Dashed) {
    TPrim& p = NewPrim(pkPolyline, Layer);
    p.Weight = Weight;
    p.Closed = Closed;
    p.Dashed = Dashed;
    p.Pts.assign(Pts.begin(), Pts.end());
}

void TDrawing::AddPolyline(std::initializer_list<TPt> Pts, int Layer, std::uint8_t Weight,
                           bool Closed, bool Dashed) {
    // The explicit span selects the other overload; handing Pts on as it is would call this one
    // again.
    AddPolyline(std::span<const TPt>(Pts.begin(), Pts.size()), Layer, Weight, Closed, Dashed);
}

void TDrawing::AddRect(int Layer, std::uint8_t Weight, double X1, double Y1, double X2, double Y2) {
    AddPolyline({Pt(X1, Y1), Pt(X2, Y1), Pt(X2, Y2), Pt(X1, Y2)}, Layer, Weight, true, false);
}

void TDrawing::AddDot(int Layer, double X, double Y, double R) {
    TPrim& p = NewPrim(pkDot, Layer);
    p.Pts = {Pt(X, Y)};
    p.Radius = R;
}

void TDrawing::AddSolid(std::span<const TPt> Pts, int Layer) {
    TPrim& p = NewPrim(pkSolid, Layer);
    p.Pts.assign(Pts.begin(), Pts.end());
}

void TDrawing::AddSolid(std::initializer_list<TPt> Pts, int Layer) {
    AddSolid(std::span<const TPt>(Pts.begin(), Pts.size()), Layer);
}

TPrim& TDrawing::AddText(std::string_view Text, int Layer, double X, double Y, double Height,
                         THAlign HAlign, TVAlign VAlign, double Angle) {
    TPrim& p = NewPrim(pkText, Layer);
    p.Pts = {Pt(X, Y)};
    // Drawn texts reach SVG and DXF files, which cannot hold control characters.
    p.Text = DropControlChars(StripGroups(Text));
    // From paper to model units: a 2.5 mm text at scale 50 is stored as 125.
    p.Height = Paper(Height);
    p.HAlign = HAlign;
    p.VAlign = VAlign;
    p.Angle = Angle;
    return p;
}

void TDrawing::AddHatch(int Layer, double X1, double Y1, double X2, double Y2, double Spacing) {
    if (X1 > X2)
        std::swap(X1, X2);
    if (Y1 > Y2)
        std::swap(Y1, Y2);
    const double d = std::numbers::sqrt2 * Paper(Spacing);
    // Written as a negation so that NaN is turned away along with zero and negative spacing.
    if (!(d > 0))
        return;
    // Lines y = x - c, from half a step below the upper-left corner to the lower-right one.
    // The offset is computed from the step count so that a tiny step cannot stall the loop.
    const double first = X1 - Y2 + d / 2;
    const double last = X2 - Y1;
    for (long i = 0;; ++i) {
        const double c = first + static_cast<double>(i) * d;
        if (!(c < last))
            break;
        // Clips the line to the box: it enters at the left side or the bottom and leaves at the
        // right side or the top. For a box (0, 0)-(100, 50) and c = 20, x runs from 20 to 70,
        // giving (20, 0)-(70, 50).
        const double xa = std::max(X1, Y1 + c);
        const double xb = std::min(X2, Y2 + c);
        if (xb > xa)
            AddLine(Layer, 0, xa, xa - c, xb, xb - c);
    }
}

TPrim& TDrawing::AddDimH(std::string_view Text, double X1, double X2, double Y, double YRef) {
    const int first = Count();
    // The side of the reference on which the dimension line lies. With scale 50 and YRef = 0, the
    // extension lines run from 50 to 575 for Y = 500, and from -50 to -575 for Y = -500.
    const double s = Y >= YRef ? 1.0 : -1.0;
    const double ext = Paper(1.5);
    const double clear = Paper(1.0);
    const double tick = Paper(0.9);
    // The overruns point outwards for X1 <= X2; the printed length takes either order.
    AddLine(lyKote, 0, X1 - ext, Y, X2 + ext, Y);
    AddLine(lyKote, 0, X1, YRef + s * clear, X1, Y + s * ext);
    AddLine(lyKote, 0, X2, YRef + s * clear, X2, Y + s * ext);
    AddLine(lyKote, 1, X1 - tick, Y - tick, X1 + tick, Y + tick);
    AddLine(lyKote, 1, X2 - tick, Y - tick, X2 + tick, Y + tick);
    const std::string text = Text.empty() ? DimText(std::fabs(X2 - X1)) : std::string(Text);
    const int label = Count();
    AddText(text, lyKote, (X1 + X2) / 2, Y + Paper(0.8), 2.5, THAlign::Centre, TVAlign::Baseline,
            0);
    MarkGroup(first, prDimension);
    // Recorded after MarkGroup, when Groups holds the number of this very composite.
    Dims.push_back({Groups, false, Pt(X1, YRef), Pt(X2, YRef), Y});
    return GetPrim(label);
}

TPrim& TDrawing::AddDimV(std::string_view Text, double Y1, double Y2, double X, double XRef) {
    const int first = Count();
    const double s = X >= XRef ? 1.0 : -1.0;
    const double ext = Paper(1.5);
    const double clear = Paper(1.0);
    const double tick = Paper(0.9);
    AddLine(lyKote, 0, X, Y1 - ext, X, Y2 + ext);
    AddLine(lyKote, 0, XRef + s * clear, Y1, X + s * ext, Y1);
    AddLine(lyKote, 0, XRef + s * clear, Y2, X + s * ext, Y2);
    AddLine(lyKote, 1, X - tick, Y1 - tick, X + tick, Y1 + tick);
    AddLine(lyKote, 1, X - tick, Y2 - tick, X + tick, Y2 + tick);
    const std::string text = Text.empty() ? DimText(std::fabs(Y2 - Y1)) : std::string(Text);
    const int label = Count();
    // Turned by 90 degrees, the text has its upper side towards smaller x, so it stands to the
    // left of the dimension line and reads upwards.
    AddText(text, lyKote, X - Paper(0.8), (Y1 + Y2) / 2, 2.5, THAlign::Centre, TVAlign::Baseline,
            90);
    MarkGroup(first, prDimension);
    Dims.push_back({Groups, true, Pt(XRef, Y1), Pt(XRef, Y2), X});
    return GetPrim(label);
}

void TDrawing::AddArrow(int Layer, std::uint8_t Weight, double X1, double Y1, double X2,
                        double Y2) {
    const double L = std::hypot(X2 - X1, Y2 - Y1);
    // Guards the divisions by L below, and turns away NaN too.
    if (!(L >= 1e-9))
        return;
    const double ux = (X2 - X1) / L;
    const double uy = (Y2 - Y1) / L;
    // The head is 2.5 paper mm long but at most 60 % of the arrow: at scale 50 that is 125, or 60
    // for an arrow of length 100.
    const double a = std::min(Paper(2.5), 0.6 * L);
    const double w = 0.35 * a;
    const double nx = -uy;
    const double ny = ux;
    // The shaft ends inside the head, 0.2 a beyond its base, so no gap shows between them and the
    // line's width does not blunt the tip.
    AddLine(Layer, Weight, X1, Y1, X2 - 0.8 * a * ux, Y2 - 0.8 * a * uy);
    const double bx = X2 - a * ux;
    const double by = Y2 - a * uy;
    AddSolid({Pt(X2, Y2), Pt(bx + w * nx, by + w * ny), Pt(bx - w * nx, by - w * ny)}, Layer);
}

void TDrawing::AddLeader(std::string_view Text, THAlign HAlign, double X1, double Y1, double X2,
                         double Y2) {
    const int first = Count();
    AddDot(lyTekst, X1, Y1, Paper(0.6));
    AddLine(lyTekst, 0, X1, Y1, X2, Y2);
    // The text continues away from the dot. Below the line end, the drop of 3.2 covers the text
    // height of 2.5 and leaves a gap of 0.7 paper mm.
    const double ty = Y2 >= Y1 ? Y2 + Paper(0.6) : Y2 - Paper(3.2);
    AddText(Text, lyTekst, X2, ty, 2.5, HAlign, TVAlign::Baseline, 0);
    MarkGroup(first, prLeader);
}

TExtents TextBox(const TPrim& p) {
    if (p.Pts.empty())
        return TExtents{};
    return TextBox(p, p.Pts[0]);
}

TExtents TextBox(const TPrim& p, const TPt& At) {
    TExtentsOf box;
    const double H = p.Height;
    // Each character counts as three quarters of the height: four characters of height 100 make a
    // width of 300.
    const double w = static_cast<double>(Utf8Length(p.Text)) * H * 0.75;
    const double u0 = -w * HAlignShare(p.HAlign);
    const double u1 = u0 + w;
    // Each alignment spans 1.3 H, descenders included, and only shifts against the reference
    // point; Bottom shares the values of Baseline.
    double vLow = -0.3 * H;
    double vHigh = H;
    if (p.VAlign == TVAlign::Middle) {
        vLow = -0.8 * H;
        vHigh = 0.5 * H;
    } else if (p.VAlign == TVAlign::Top) {
        vLow = -1.3 * H;
        vHigh = 0;
    }
    double c = 1;
    double s = 0;
    CosSinDegrees(p.Angle, c, s);
    const TPt corners[4] = {Pt(u0, vLow), Pt(u1, vLow), Pt(u1, vHigh), Pt(u0, vHigh)};
    // Each corner is turned about the reference point and then moved to At; the box around all
    // four holds at whatever angle.
    for (const TPt& q : corners)
        box.AddPoint(At.X + q.X * c - q.Y * s, At.Y + q.X * s + q.Y * c);
    return box.Result();
}

TExtents TDrawing::GetExtents() const {
    TExtentsOf box;
    // The walk is read-only, so blocks shared with a copy stay shared.
    for (const TPrim& p : Items) {
        box.Add(p);
    }
    return box.Result();
}

void TDrawing::GetExtents(double& MinX, double& MinY, double& MaxX, double& MaxY) const {
    const TExtents e = GetExtents();
    MinX = e.MinX;
    MinY = e.MinY;
    MaxX = e.MaxX;
    MaxY = e.MaxY;
}

} // namespace brenvik
