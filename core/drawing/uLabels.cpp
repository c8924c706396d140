// Placement of the texts of a finished drawing: labels moved off other texts, dimensions and
// leaders, long dimension texts put outside their dimension.
#include "drawing/uLabels.h"

#include "base/uText.h"
#include "drawing/uDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace brenvik {

namespace {} // namespace

TExtents LabelBox(const TPrim& Text) {
    if (Text.Pts.empty()) {
        return TExtents{};
    }
    // A character of the drawing's font takes up to about 0,95 h (capitals and digits), most
    // take less; accents reach above h; a little room keeps neighbours from touching.
    const double h = Text.Height;
    const double w = static_cast<double>(Utf8Length(Text.Text)) * 0.9 * h;
    const double margin = 0.05 * h;
    const double u0 = -w * HAlignShare(Text.HAlign) - margin;
    const double u1 = u0 + w + 2 * margin;
    double vLow = -0.3 * h;
    double vHigh = 1.1 * h;
    if (Text.VAlign == TVAlign::Middle) {
        vLow = -0.8 * h;
        vHigh = 0.6 * h;
    } else if (Text.VAlign == TVAlign::Top) {
        vLow = -1.3 * h;
        vHigh = 0.1 * h;
    }
    vLow -= margin;
    vHigh += margin;
    const double a = Text.Angle * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    TExtents box{1e300, 1e300, -1e300, -1e300};
    for (const TPt& q : {Pt(u0, vLow), Pt(u1, vLow), Pt(u1, vHigh), Pt(u0, vHigh)}) {
        const double x = Text.Pts[0].X + q.X * c - q.Y * s;
        const double y = Text.Pts[0].Y + q.X * s + q.Y * c;
        box.MinX = std::min(box.MinX, x);
        box.MinY = std::min(box.MinY, y);
        box.MaxX = std::max(box.MaxX, x);
        box.MaxY = std::max(box.MaxY, y);
    }
    return box;
}

namespace {

bool Overlaps(const TExtents& A, const TExtents& B) {
    return A.MinX < B.MaxX && B.MinX < A.MaxX && A.MinY < B.MaxY && B.MinY < A.MaxY;
}

bool Within(const TExtents& Box, const TExtents& Limits) {
    return Box.MinX >= Limits.MinX && Box.MaxX <= Limits.MaxX && Box.MinY >= Limits.MinY &&
           Box.MaxY <= Limits.MaxY;
}

// Whether the segment passes through the inside of the box (touching its edge does not count).
bool Crosses(const TPt& A, const TPt& B, const TExtents& Box) {
    double t0 = 0;
    double t1 = 1;
    const double dx = B.X - A.X;
    const double dy = B.Y - A.Y;
    const std::array<double, 4> p{-dx, dx, -dy, dy};
    const std::array<double, 4> q{A.X - Box.MinX, Box.MaxX - A.X, A.Y - Box.MinY, Box.MaxY - A.Y};
    for (std::size_t k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] <= 0) {
                return false; // parallel to this edge and outside (or on) it
            }
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    if (!(t0 < t1)) {
        return false;
    }
    // A segment that only runs along an edge does not enter the box.
    const double mx = A.X + dx * (t0 + t1) / 2;
    const double my = A.Y + dy * (t0 + t1) / 2;
    return mx > Box.MinX && mx < Box.MaxX && my > Box.MinY && my < Box.MaxY;
}

// A line of a dimension or leader that labels must keep clear of.
struct TObstacle {
    int Prim;
    int Group;
};

// A stroke of the drawing itself (outlines, bars, hatching...), with its box: a moved label
// prefers a place off these too.
struct TStroke {
    TPt A, B;
    TExtents Box;
    int Group;
};

void AddStroke(std::vector<TStroke>& Out, const TPt& A, const TPt& B, int Group) {
    Out.push_back(
        {A, B,
         TExtents{std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)},
         Group});
}

class TPlacer {
  public:
    explicit TPlacer(TDrawing& Drawing) : d(Drawing), limits(Drawing.GetExtents()) {
        for (int i = 0; i < d.Count(); ++i) {
            const TPrim& p = d.GetPrim(i);
            if (p.Kind == pkLine && p.Pts.size() == 2 && p.Role != prPlain) {
                lines.push_back({i, p.Group});
            }
            CollectStrokes(p);
        }
    }

    void Run() {
        const int n = d.Count(); // lines added for moved labels are not labels themselves
        for (int i = 0; i < n; ++i) {
            if (d.GetPrim(i).Kind == pkText && !d.GetPrim(i).Pts.empty()) {
                Place(i);
            }
        }
    }

  private:
    TDrawing& d;
    const TExtents limits;
    std::vector<TObstacle> lines;
    std::vector<TExtents> placed;
    std::vector<TStroke> strokes;
    bool strict = false; // while set, a place must also be off the drawing's own strokes

    void CollectStrokes(const TPrim& P) {
        const std::size_t n = P.Pts.size();
        switch (P.Kind) {
        case pkLine:
        case pkPolyline:
        case pkSolid:
            for (std::size_t k = 0; k + 1 < n; ++k) {
                AddStroke(strokes, P.Pts[k], P.Pts[k + 1], P.Group);
            }
            if (n > 2 && (P.Closed || P.Kind == pkSolid)) {
                AddStroke(strokes, P.Pts[n - 1], P.Pts[0], P.Group);
            }
            break;
        case pkCircle:
        case pkDot:
            if (n > 0) {
                const TPt c = P.Pts[0];
                AddStroke(strokes, Pt(c.X - P.Radius, c.Y), Pt(c.X + P.Radius, c.Y), P.Group);
                AddStroke(strokes, Pt(c.X, c.Y - P.Radius), Pt(c.X, c.Y + P.Radius), P.Group);
            }
            break;
        case pkText:
            break;
        }
    }

    bool ClearOfStrokes(const TExtents& Box, int Group) const {
        if (!strict) {
            return true;
        }
        return std::none_of(strokes.begin(), strokes.end(), [&](const TStroke& s) {
            return (Group == 0 || s.Group != Group) && Overlaps(s.Box, Box) &&
                   Crosses(s.A, s.B, Box);
        });
    }

    // A new or moved leader line in the strict pass: it crosses no other leader or dimension.
    bool LeaderClear(const TPt& A, const TPt& B, int Group) const {
        if (!SegmentClear(A, B)) {
            return false;
        }
        if (!strict) {
            return true;
        }
        return std::none_of(lines.begin(), lines.end(), [&](const TObstacle& o) {
            if (o.Group == Group) {
                return false;
            }
            const TPrim& p = d.GetPrim(o.Prim);
            return SegmentsCross(A, B, p.Pts[0], p.Pts[1]);
        });
    }

    static bool SegmentsCross(const TPt& A, const TPt& B, const TPt& C, const TPt& D) {
        auto side = [](const TPt& P, const TPt& Q, const TPt& R) {
            return (Q.X - P.X) * (R.Y - P.Y) - (Q.Y - P.Y) * (R.X - P.X);
        };
        const double d1 = side(C, D, A);
        const double d2 = side(C, D, B);
        const double d3 = side(A, B, C);
        const double d4 = side(A, B, D);
        return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) &&
               ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
    }

    bool ClearOfTexts(const TExtents& Box) const {
        return std::none_of(placed.begin(), placed.end(),
                            [&](const TExtents& b) { return Overlaps(Box, b); });
    }

    bool ClearOfLines(const TExtents& Box, int Group) const {
        return std::none_of(lines.begin(), lines.end(), [&](const TObstacle& o) {
            if (Group != 0 && o.Group == Group) {
                return false;
            }
            const TPrim& p = d.GetPrim(o.Prim);
            return Crosses(p.Pts[0], p.Pts[1], Box);
        });
    }

    bool SegmentClear(const TPt& A, const TPt& B) const {
        return std::none_of(placed.begin(), placed.end(),
                            [&](const TExtents& b) { return Crosses(A, B, b); });
    }

    // The leader line of a leader's text, or nullptr.
    TPrim* LeaderLine(const TPrim& Text) {
        if (Text.Role != prLeader) {
            return nullptr;
        }
        for (const TObstacle& o : lines) {
            if (o.Group == Text.Group) {
                return &d.GetPrim(o.Prim);
            }
        }
        return nullptr;
    }

    // A long dimension text goes outside its dimension, beyond the end nearer the edge of the
    // drawing, reading away from the dimension.
    void PutDimensionTextOutside(TPrim& T) {
        const TPrim* dim = nullptr;
        for (const TObstacle& o : lines) {
            if (o.Group == T.Group) {
                dim = &d.GetPrim(o.Prim); // the dimension line comes first
                break;
            }
        }
        if (dim == nullptr || !(T.Angle == 0 || T.Angle == 90)) {
            return;
        }
        const bool vertical = T.Angle == 90;
        const double ext = d.Paper(1.5);
        const double gap = d.Paper(0.8);
        const double a = vertical ? dim->Pts[0].Y : dim->Pts[0].X;
        const double b = vertical ? dim->Pts[1].Y : dim->Pts[1].X;
        const double lo = std::min(a, b) + ext;
        const double hi = std::max(a, b) - ext;
        const TExtents box = LabelBox(T);
        const double length = vertical ? box.MaxY - box.MinY : box.MaxX - box.MinX;
        if (length <= hi - lo) {
            return;
        }
        auto beyond = [&](bool Low) {
            TPrim moved = T;
            (vertical ? moved.Pts[0].Y : moved.Pts[0].X) = Low ? lo - ext - gap : hi + ext + gap;
            moved.HAlign = Low ? THAlign::Right : THAlign::Left;
            return moved;
        };
        // The outer end of a chain of dimensions first (the side that no collinear dimension
        // continues), else the end nearer the drawing's edge; an end where the text would land
        // on another label is passed over for the other one.
        const double across = vertical ? dim->Pts[0].X : dim->Pts[0].Y;
        auto continued = [&](double From, double To) {
            return std::any_of(lines.begin(), lines.end(), [&](const TObstacle& o) {
                const TPrim& p = d.GetPrim(o.Prim);
                if (o.Group == T.Group || p.Role != prDimension) {
                    return false;
                }
                const double c0 = vertical ? p.Pts[0].X : p.Pts[0].Y;
                const double c1 = vertical ? p.Pts[1].X : p.Pts[1].Y;
                const double a0 = vertical ? p.Pts[0].Y : p.Pts[0].X;
                const double a1 = vertical ? p.Pts[1].Y : p.Pts[1].X;
                return std::abs(c0 - across) < ext && std::abs(c1 - across) < ext &&
                       std::max(a0, a1) > From && std::min(a0, a1) < To;
            });
        };
        const bool lowContinues = continued(lo - length, lo - ext);
        const bool highContinues = continued(hi + ext, hi + length);
        const double toLow = lo - (vertical ? limits.MinY : limits.MinX);
        const double toHigh = (vertical ? limits.MaxY : limits.MaxX) - hi;
        const bool lowFirst = lowContinues != highContinues ? highContinues : toLow <= toHigh;
        const TPrim ends[2] = {beyond(lowFirst), beyond(!lowFirst)};
        for (const TPrim& moved : ends) {
            const TExtents b = LabelBox(moved);
            if (Within(TextBox(moved), limits) && ClearOfTexts(b) && ClearOfLines(b, T.Group)) {
                T = moved;
                return;
            }
        }
        if (Within(TextBox(ends[0]), limits)) {
            T = ends[0];
        }
    }

    // The text shifted by (Dx, Dy), and whether its box is free there.
    bool FreeAfterShift(const TPrim& T, double Dx, double Dy, TPrim& Moved, TExtents& Box) const {
        Moved = T;
        Moved.Pts[0].X += Dx;
        Moved.Pts[0].Y += Dy;
        Box = LabelBox(Moved);
        return Within(TextBox(Moved), limits) && ClearOfTexts(Box) && ClearOfLines(Box, T.Group) &&
               ClearOfStrokes(Box, T.Group);
    }

    bool TryShift(TPrim& T, TPrim* Leader, double Dx, double Dy) {
        TPrim moved;
        TExtents box;
        if (!FreeAfterShift(T, Dx, Dy, moved, box)) {
            return false;
        }
        if (Leader != nullptr) {
            const TPt end = Pt(Leader->Pts[1].X + Dx, Leader->Pts[1].Y + Dy);
            if (!LeaderClear(Leader->Pts[0], end, T.Group)) {
                return false;
            }
            Leader->Pts[1] = end;
        }
        T = moved;
        return true;
    }

    // Moves the text to a free place farther away and draws a line back to where it stood.
    bool TryAway(TPrim& T, double Dx, double Dy) {
        TPrim moved;
        TExtents box;
        if (!FreeAfterShift(T, Dx, Dy, moved, box)) {
            return false;
        }
        const TExtents old = TextBox(T);
        const TPt from = Pt((old.MinX + old.MaxX) / 2, (old.MinY + old.MaxY) / 2);
        const TPt to =
            Pt(std::clamp(from.X, box.MinX, box.MaxX), std::clamp(from.Y, box.MinY, box.MaxY));
        if (!LeaderClear(from, to, T.Group)) {
            return false;
        }
        T = moved;
        const int layer = T.Layer;
        const int group = T.Group;
        d.AddLine(layer, 0, from.X, from.Y, to.X, to.Y);
        TPrim& line = d.GetPrim(d.Count() - 1);
        line.Role = prLeader;
        line.Group = group;
        lines.push_back({d.Count() - 1, group});
        return true;
    }

    void Place(int Index) {
        TPrim& t = d.GetPrim(Index);
        if (t.Role == prFixed) {
            placed.push_back(LabelBox(t)); // a table's cell stays; others keep clear of it
            return;
        }
        if (t.Role == prDimension) {
            PutDimensionTextOutside(t);
        }
        const TExtents box = LabelBox(t);
        if (ClearOfTexts(box) && ClearOfLines(box, t.Group)) {
            placed.push_back(box);
            return;
        }
        // First a place near by and off the drawing's strokes as well, then one near by off
        // the texts, dimensions and leaders only; only then farther away, again first off the
        // strokes. A label drawn over bars is better than one far from what it names.
        const double near = 12 * t.Height;
        const double span = std::hypot(limits.MaxX - limits.MinX, limits.MaxY - limits.MinY);
        const std::pair<bool, double> stages[] = {
            {true, near}, {false, near}, {true, span}, {false, span}};
        for (const auto& [clearOfStrokes, reach] : stages) {
            strict = clearOfStrokes;
            if (Search(t, reach)) {
                placed.push_back(LabelBox(t));
                return;
            }
        }
        placed.push_back(box); // nowhere better: it stays, and later texts keep clear of it
    }

    // The places of a label in order: near ones (above or below, left or right, along its
    // leader), then farther ones up to Reach from where it stands.
    bool Search(TPrim& T, double Reach) {
        const double h = T.Height;
        if (!(h > 0)) {
            return false;
        }
        TPrim* leader = LeaderLine(T);
        const TExtents box = LabelBox(T);
        const double width = box.MaxX - box.MinX;
        const double step = 0.5 * h;
        // Above or below, then left or right, a little farther each time.
        for (int k = 1; k <= 10; ++k) {
            if (TryShift(T, leader, 0, k * step) || TryShift(T, leader, 0, -k * step)) {
                return true;
            }
        }
        const double stepX = std::max(step, width / 5);
        for (int k = 1; k <= 10; ++k) {
            if (TryShift(T, leader, -k * stepX, 0) || TryShift(T, leader, k * stepX, 0)) {
                return true;
            }
        }
        // Along its leader, which grows with it.
        if (leader != nullptr) {
            const double lx = leader->Pts[1].X - leader->Pts[0].X;
            const double ly = leader->Pts[1].Y - leader->Pts[0].Y;
            const double len = std::hypot(lx, ly);
            if (len > 0) {
                for (int k = 1; k <= 24; ++k) {
                    const double t = k * h;
                    if (TryShift(T, leader, lx / len * t, ly / len * t)) {
                        return true;
                    }
                }
            }
        }
        // Farther away in every direction, with a line back to its place; the distance grows
        // until the whole drawing is covered.
        for (double r = 2 * h; r <= Reach; r *= 1.3) {
            for (int k = 0; k < 16; ++k) {
                const double a = k * std::numbers::pi / 8;
                const bool ok = leader != nullptr
                                    ? TryShift(T, leader, r * std::cos(a), r * std::sin(a))
                                    : TryAway(T, r * std::cos(a), r * std::sin(a));
                if (ok) {
                    return true;
                }
            }
        }
        return false;
    }
};

} // namespace

void PlaceLabels(TDrawing& Drawing) {
    TPlacer(Drawing).Run();
}

} // namespace brenvik
