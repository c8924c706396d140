// Placement of the texts of a finished drawing: labels moved off other texts, off the drawing's
// lines and off dimensions and leaders; leaders kept from crossing one another, the dimensions
// and the supports; long dimension texts put outside their dimension.
#include "drawing/uLabels.h"

#include "base/uText.h"
#include "drawing/uDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <span>
#include <type_traits>
#include <vector>

namespace brenvik {

TExtents LabelBox(const TPrim& Text) {
    if (Text.Pts.empty()) {
        return TExtents{};
    }
    return LabelBox(Text, Text.Pts[0]);
}

TExtents LabelBox(const TPrim& Text, const TPt& At) {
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
    double c = 1;
    double s = 0;
    CosSinDegrees(Text.Angle, c, s);
    TExtents box{1e300, 1e300, -1e300, -1e300};
    for (const TPt& q : {Pt(u0, vLow), Pt(u1, vLow), Pt(u1, vHigh), Pt(u0, vHigh)}) {
        const double x = At.X + q.X * c - q.Y * s;
        const double y = At.Y + q.X * s + q.Y * c;
        box.MinX = std::min(box.MinX, x);
        box.MinY = std::min(box.MinY, y);
        box.MaxX = std::max(box.MaxX, x);
        box.MaxY = std::max(box.MaxY, y);
    }
    return box;
}

namespace {

// The least room between two texts in a row, in text heights.
constexpr double TextGap = 0.5;

bool Overlaps(const TExtents& A, const TExtents& B) {
    return A.MinX < B.MaxX && B.MinX < A.MaxX && A.MinY < B.MaxY && B.MinY < A.MaxY;
}

bool Within(const TExtents& Box, const TExtents& Limits) {
    return Box.MinX >= Limits.MinX && Box.MaxX <= Limits.MaxX && Box.MinY >= Limits.MinY &&
           Box.MaxY <= Limits.MaxY;
}

TExtents SegmentBox(const TPt& A, const TPt& B) {
    return TExtents{std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
}

// Whether two boxes are apart, with room between them: a segment in one then neither enters the
// other nor crosses a segment in it, so the exact tests can be skipped.
bool Apart(const TExtents& A, const TExtents& B) {
    return A.MaxX < B.MinX || B.MaxX < A.MinX || A.MaxY < B.MinY || B.MaxY < A.MinY;
}

void Grow(TExtents& Box, const TExtents& By) {
    Box.MinX = std::min(Box.MinX, By.MinX);
    Box.MinY = std::min(Box.MinY, By.MinY);
    Box.MaxX = std::max(Box.MaxX, By.MaxX);
    Box.MaxY = std::max(Box.MaxY, By.MaxY);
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

// Whether two segments cross at a point inside both (a shared end does not count).
bool SegmentsCross(const TPt& A, const TPt& B, const TPt& C, const TPt& D) {
    auto side = [](const TPt& P, const TPt& Q, const TPt& R) {
        return (Q.X - P.X) * (R.Y - P.Y) - (Q.Y - P.Y) * (R.X - P.X);
    };
    const double d1 = side(C, D, A);
    const double d2 = side(C, D, B);
    const double d3 = side(A, B, C);
    const double d4 = side(A, B, D);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// A line of a dimension or leader: labels keep clear of it, and leaders do not cross it. Its
// ends and box are kept beside it for the many questions asked of it, and taken again from the
// drawing when a leader's line follows its text (Follow).
struct TObstacle {
    TObstacle(TPrim* L, int G) : Line(L), Group(G) { Follow(); }
    TPrim* Line; // a primitive stays where it is as lines are added (TPrimList)
    int Group;
    TPt A, B;
    TExtents Box;
    void Follow() {
        A = Line->Pts[0];
        B = Line->Pts[1];
        Box = SegmentBox(A, B);
    }
};

// A stroke of the drawing itself (outlines, bars, hatching, arrows...).
// A circle's (or dot's) two diameters, across and upright, are one stroke of its own kind: A is
// its centre and B.X its radius.
struct TStroke {
    TPt A, B;
    int Group;
    bool Circle;
};

// The diameters of a circle's stroke, as the circle gives them.
TPt Across0(const TStroke& S) {
    return Pt(S.A.X - S.B.X, S.A.Y);
}
TPt Across1(const TStroke& S) {
    return Pt(S.A.X + S.B.X, S.A.Y);
}
TPt Upright0(const TStroke& S) {
    return Pt(S.A.X, S.A.Y - S.B.X);
}
TPt Upright1(const TStroke& S) {
    return Pt(S.A.X, S.A.Y + S.B.X);
}

// The box around a stroke (both diameters of a circle).
TExtents StrokeBox(const TStroke& S) {
    if (S.Circle) {
        return TExtents{Across0(S).X, Upright0(S).Y, Across1(S).X, Upright1(S).Y};
    }
    return SegmentBox(S.A, S.B);
}

// Whether the stroke (either diameter of a circle) passes through the inside of the box.
bool StrokeCrosses(const TStroke& S, const TExtents& Box) {
    if (S.Circle) {
        return Crosses(Across0(S), Across1(S), Box) || Crosses(Upright0(S), Upright1(S), Box);
    }
    return Crosses(S.A, S.B, Box);
}

// The drawing's strokes in a uniform grid, in flat arrays (cell starts and stroke indices), so
// that asking about a box looks at the strokes near it only, whatever the number of bars. A
// long level or plumb stroke (a bar along the beam or up its depth) is listed once, in its row
// or column of cells, instead of in every cell it passes.
class TStrokeGrid {
  public:
    static constexpr int GridMax = 32;

    TStrokeGrid(std::unique_ptr<TStroke[]> Strokes, std::size_t Count, const TExtents& Area)
        : owned(std::move(Strokes)), strokes(owned.get(), Count) {
        const double w = std::max(Area.MaxX - Area.MinX, 1e-9);
        const double h = std::max(Area.MaxY - Area.MinY, 1e-9);
        // About sixteen strokes a cell on average, at most 32 x 32 cells.
        const double cells = std::clamp(static_cast<double>(strokes.size()) / 16, 1.0, 4096.0);
        const double side = std::sqrt(w * h / cells);
        nx = std::clamp(static_cast<int>(std::ceil(w / side)), 1, GridMax);
        ny = std::clamp(static_cast<int>(std::ceil(h / side)), 1, GridMax);
        x0 = Area.MinX;
        y0 = Area.MinY;
        // Cells are found by multiplying, not dividing: any monotonic mapping lists and finds a
        // stroke in the same cells, so what is found stays the same.
        perX = nx / w;
        perY = ny / h;
        lastX = nx - 1;
        lastY = ny - 1;
        // Two passes over the strokes, one to count and one to fill; the first finds where
        // each stroke goes and keeps it in four bytes for the second. A long level or plumb
        // stroke goes to its row or column; the cells' counts are kept per row as where each
        // run of cells begins and ends, then summed along the rows.
        const auto cols = static_cast<std::size_t>(nx);
        const std::size_t cellCount = cols * static_cast<std::size_t>(ny);
        std::vector<std::int32_t> runs((cols + 1) * static_cast<std::size_t>(ny), 0);
        std::vector<std::uint32_t> places(strokes.size());
        rows.Begin(static_cast<std::size_t>(ny));
        columns.Begin(cols);
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            const TPlace at = Place(strokes[i]);
            places[i] = Packed(at);
            if (at.Kind == TPlace::Level) {
                rows.Count(at.Span.J0, at.Box.MinX, at.Box.MaxX);
            } else if (at.Kind == TPlace::Plumb) {
                columns.Count(at.Span.I0, at.Box.MinY, at.Box.MaxY);
            } else {
                for (int j = at.Span.J0; j <= at.Span.J1; ++j) {
                    std::int32_t* row = runs.data() + static_cast<std::size_t>(j) * (cols + 1);
                    ++row[at.Span.I0];
                    --row[at.Span.I1 + 1];
                }
            }
        }
        start.assign(cellCount + 1, 0);
        std::uint32_t total = 0;
        for (std::size_t j = 0; j < static_cast<std::size_t>(ny); ++j) {
            std::int32_t inRow = 0;
            for (std::size_t i = 0; i < cols; ++i) {
                inRow += runs[j * (cols + 1) + i];
                total += static_cast<std::uint32_t>(inRow);
                start[j * cols + i + 1] = total;
            }
        }
        items.resize(start.back());
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        rows.Counted();
        columns.Counted();
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            const TStroke& s = strokes[i];
            const std::uint32_t place = places[i];
            const TCellSpan span = Unpacked(place);
            const auto index = static_cast<std::uint32_t>(i);
            const std::uint32_t kind = place >> KindShift;
            if (kind == TPlace::Level) {
                const TExtents b = SegmentBox(s.A, s.B); // a level or plumb stroke is no circle
                rows.Add(span.J0, {b.MinX, b.MaxX, s.A.Y, s.Group, index});
            } else if (kind == TPlace::Plumb) {
                const TExtents b = SegmentBox(s.A, s.B);
                columns.Add(span.I0, {b.MinY, b.MaxY, s.A.X, s.Group, index});
            } else {
                ForSpan(span, [&](std::size_t c) { items[fill[c]++] = index; });
            }
        }
    }

    // Whether a stroke not of the group (any stroke when Group is 0) runs through the box.
    bool AnyThrough(const TExtents& Box, int Group) const {
        bool found = false;
        const TCellSpan span = Span(Box);
        ForSpan(span, [&](std::size_t c) {
            for (std::uint32_t k = start[c]; k < start[c + 1] && !found; ++k) {
                const TStroke& s = strokes[items[k]];
                const TExtents b = StrokeBox(s);
                // A stroke listed in several cells is asked about in one: the cell holding the
                // lower left corner of where it meets the box.
                found = Overlaps(b, Box) &&
                        Cell(std::max(b.MinX, Box.MinX), std::max(b.MinY, Box.MinY)) == c &&
                        (Group == 0 || s.Group != Group) && StrokeCrosses(s, Box);
            }
            return found;
        });
        // A level stroke runs through the box only at a height strictly inside it, a plumb one
        // only at an x strictly inside it (Crosses).
        auto through = [&](const TRuns& Runs, int From, int To, double Lo, double Hi,
                           double AcrossLo, double AcrossHi) {
            for (int r = From; r <= To && !found; ++r) {
                const auto line = static_cast<std::size_t>(r);
                if (!(Runs.Hi[line] > Lo && Runs.Lo[line] < Hi)) {
                    continue;
                }
                for (std::uint32_t k = Runs.Start[line]; k < Runs.Start[line + 1] && !found; ++k) {
                    const TRun& run = Runs.Items[k];
                    if (run.At > AcrossLo && run.At < AcrossHi && run.Hi > Lo && run.Lo < Hi &&
                        (Group == 0 || run.Group != Group)) {
                        const TStroke& s = strokes[run.Stroke];
                        found = Crosses(s.A, s.B, Box);
                    }
                }
            }
        };
        through(rows, span.J0, span.J1, Box.MinX, Box.MaxX, Box.MinY, Box.MaxY);
        through(columns, span.I0, span.I1, Box.MinY, Box.MaxY, Box.MinX, Box.MaxX);
        return found;
    }

  private:
    // A level stroke through this many more cells than its first (or a plumb one) is long.
    static constexpr int LongRun = 2;

    // The cells a box touches, columns I0 to I1 and rows J0 to J1.
    struct TCellSpan {
        int I0, I1, J0, J1;
    };

    // A long stroke in its row (or column): its extent along it, where it stands across it.
    struct TRun {
        double Lo, Hi, At;
        int Group;
        std::uint32_t Stroke;
    };

    // The long strokes of each row (or column), in flat arrays, with the extent each row's
    // strokes cover, so that a box beside them all passes the row over at once. Counted, then
    // filled.
    struct TRuns {
        std::vector<std::uint32_t> Start;
        std::vector<TRun> Items;
        std::vector<double> Lo, Hi;
        std::vector<std::uint32_t> Fill;

        void Begin(std::size_t Lines) {
            Start.assign(Lines + 1, 0);
            Lo.assign(Lines, 1e300);
            Hi.assign(Lines, -1e300);
        }
        void Count(int Line, double From, double To) {
            const auto line = static_cast<std::size_t>(Line);
            ++Start[line + 1];
            Lo[line] = std::min(Lo[line], From);
            Hi[line] = std::max(Hi[line], To);
        }
        void Counted() {
            for (std::size_t l = 1; l < Start.size(); ++l) {
                Start[l] += Start[l - 1];
            }
            Items.resize(Start.back());
            Fill.assign(Start.begin(), Start.end() - 1);
        }
        void Add(int Line, const TRun& Run) { Items[Fill[static_cast<std::size_t>(Line)]++] = Run; }
    };

    // Where a stroke is listed: in its cells, or once in its row or column.
    struct TPlace {
        enum { Cells, Level, Plumb } Kind;
        TExtents Box;
        TCellSpan Span;
    };

    // Always inlined: called as a function, its result goes back through memory, and each
    // stroke then waits on reading back the fields just stored.
    [[gnu::always_inline]] TPlace Place(const TStroke& S) const {
        const TExtents box = StrokeBox(S);
        const TCellSpan span = Span(box);
        if (!S.Circle && S.A.Y == S.B.Y && span.I1 - span.I0 >= LongRun) {
            return {TPlace::Level, box, span};
        }
        if (!S.Circle && S.A.X == S.B.X && span.J1 - span.J0 >= LongRun) {
            return {TPlace::Plumb, box, span};
        }
        return {TPlace::Cells, box, span};
    }

    // A place in four bytes: its kind above the span's four cell indices, five bits each.
    static constexpr int IndexBits = 5;
    static constexpr int KindShift = 4 * IndexBits;
    static_assert(GridMax <= (1 << IndexBits), "a cell index fits its bits");
    static std::uint32_t Packed(const TPlace& At) {
        const auto bits = [](int V, int Slot) {
            return static_cast<std::uint32_t>(V) << (Slot * IndexBits);
        };
        return bits(At.Span.I0, 0) | bits(At.Span.I1, 1) | bits(At.Span.J0, 2) |
               bits(At.Span.J1, 3) | static_cast<std::uint32_t>(At.Kind) << KindShift;
    }
    static TCellSpan Unpacked(std::uint32_t Place) {
        constexpr std::uint32_t mask = (1u << IndexBits) - 1;
        const auto index = [Place](int Slot) {
            return static_cast<int>((Place >> (Slot * IndexBits)) & mask);
        };
        return {index(0), index(1), index(2), index(3)};
    }

    std::unique_ptr<TStroke[]> owned;
    std::span<const TStroke> strokes;
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> items;
    TRuns rows;
    TRuns columns;
    double x0 = 0, y0 = 0, perX = 1, perY = 1; // cells per model unit
    int nx = 1, ny = 1;
    double lastX = 0, lastY = 0; // the last column and row

    // The floor of the cell coordinate, within 0 ... Last (clamped before it is cut to an
    // integer, which then is the floor); Last is the last cell as a double, so that the clamps
    // need no branch.
    static int Index(double V, double Origin, double PerUnit, double Last) {
        const double c = (V - Origin) * PerUnit;
        const double low = c > 0 ? c : 0;
        return static_cast<int>(low < Last ? low : Last);
    }

    TCellSpan Span(const TExtents& Box) const {
        return {Index(Box.MinX, x0, perX, lastX), Index(Box.MaxX, x0, perX, lastX),
                Index(Box.MinY, y0, perY, lastY), Index(Box.MaxY, y0, perY, lastY)};
    }

    std::size_t Cell(double X, double Y) const {
        return static_cast<std::size_t>(Index(Y, y0, perY, lastY)) * static_cast<std::size_t>(nx) +
               static_cast<std::size_t>(Index(X, x0, perX, lastX));
    }

    template <class F> void ForSpan(const TCellSpan& S, F&& Each) const {
        for (int j = S.J0; j <= S.J1; ++j) {
            for (int i = S.I0; i <= S.I1; ++i) {
                const auto c = static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) +
                               static_cast<std::size_t>(i);
                if constexpr (std::is_same_v<decltype(Each(c)), bool>) {
                    if (Each(c)) {
                        return;
                    }
                } else {
                    Each(c);
                }
            }
        }
    }
};

// The strokes of a primitive, for the grid (a circle's two diameters as one): every primitive's
// but the lines of dimensions and leaders, which are asked about as they stand (TObstacle).
template <class F> void ForStrokes(const TPrim& P, F&& Each) {
    const std::size_t n = P.Pts.size();
    switch (P.Kind) {
    case pkLine:
    case pkPolyline:
    case pkSolid:
        if (P.Kind == pkLine && n == 2 && P.Role != prPlain) {
            return;
        }
        for (std::size_t k = 0; k + 1 < n; ++k) {
            Each(P.Pts[k], P.Pts[k + 1], false);
        }
        if (n > 2 && (P.Closed || P.Kind == pkSolid)) {
            Each(P.Pts[n - 1], P.Pts[0], false);
        }
        break;
    case pkCircle:
    case pkDot:
        if (n > 0) {
            Each(P.Pts[0], Pt(P.Radius, P.Radius), true); // both diameters (TStroke)
        }
        break;
    case pkText:
        break;
    }
}

// What placement reads of a drawing, gathered in one walk over its primitives: the texts to
// place and those fixed, the lines of dimensions and leaders, the supports, how many strokes
// the grid takes, and the extents of all of it and of what placement never moves. The walk
// may stop where the drawing ends so far and go on over what is added after (Extend).
struct TLayout {
    std::vector<int> Fixed;
    std::vector<int> Order;
    std::vector<std::pair<int, int>> Lines; // dimension and leader lines with their groups
    std::vector<TExtents> Supports;         // each run of hatch lines is one hatched area
    std::size_t Strokes = 0;
    int Texts = 0;
    TExtentsOf Still;  // all but the texts to place and the lines of dimensions and leaders
    TExtentsOf Moving; // those texts and lines
    int Walked = 0;    // the primitives read so far

    explicit TLayout(const TDrawing& D) {
        for (const TPrim& p : D.Prims()) {
            Take(p);
        }
    }

    // Reads the primitives added since.
    void Extend(const TDrawing& D) {
        while (Walked < D.Count()) {
            Take(D.GetPrim(Walked));
        }
    }

    // The extents of all that was read.
    TExtents All() const {
        TExtentsOf all = Still;
        all.Add(Moving);
        return all.Result();
    }

  private:
    bool hatching = false; // the last primitive read was a hatch line

    void Take(const TPrim& p) {
        const int i = Walked++;
        const bool text = p.Kind == pkText;
        const bool line = p.Kind == pkLine && p.Pts.size() == 2 && p.Role != prPlain;
        if (text && !p.Pts.empty()) {
            (p.Role == prFixed ? Fixed : Order).push_back(i);
        }
        if (line) {
            Lines.emplace_back(i, p.Group);
        }
        const bool hatch = p.Kind == pkLine && p.Layer == lySrafura && p.Pts.size() == 2;
        if (hatch) {
            const TExtents b = SegmentBox(p.Pts[0], p.Pts[1]);
            if (hatching) {
                Grow(Supports.back(), b);
            } else {
                Supports.push_back(b);
            }
        }
        hatching = hatch;
        ForStrokes(p, [this](const TPt&, const TPt&, bool) { ++Strokes; });
        Texts += text ? 1 : 0;
        (line || (text && p.Role != prFixed) ? Moving : Still).Add(p);
    }

  public:
    // The drawing's extents as placement has left it: what it never moves, the texts and
    // lines it may have moved, and the lines it added from index Count on.
    TExtents After(const TDrawing& D, int Count) const {
        TExtentsOf e = Still;
        for (const int t : Order) {
            e.Add(D.GetPrim(t));
        }
        for (const auto& [l, group] : Lines) {
            e.Add(D.GetPrim(l));
        }
        for (int k = Count; k < D.Count(); ++k) {
            e.Add(D.GetPrim(k));
        }
        return e.Result();
    }
};

std::unique_ptr<TStroke[]> CollectStrokes(const TDrawing& D, std::size_t Count) {
    // Filled through a pointer, field by field: a stroke's points go straight from the
    // primitive into place (tens of thousands on a large beam), into room not cleared first.
    auto out = std::make_unique_for_overwrite<TStroke[]>(Count);
    TStroke* next = out.get();
    for (const TPrim& p : D.Prims()) {
        const int group = p.Group;
        ForStrokes(p, [&next, group](const TPt& A, const TPt& B, bool Circle) {
            next->A.X = A.X;
            next->A.Y = A.Y;
            next->B.X = B.X;
            next->B.Y = B.Y;
            next->Group = group;
            next->Circle = Circle;
            ++next;
        });
    }
    return out;
}

class TPlacer {
  public:
    TPlacer(TDrawing& Drawing, const TExtents& Limits, const TStrokeGrid& Strokes,
            const TLayout& Layout)
        : d(Drawing), limits(Limits), grid(Strokes), supports(Layout.Supports) {
        lines.reserve(Layout.Lines.size());
        for (const auto& [i, group] : Layout.Lines) {
            lines.emplace_back(&d.GetPrim(i), group);
        }
        placed.reserve(static_cast<std::size_t>(Layout.Texts));
    }

    // Places the texts in the given order (indices of text primitives) and returns how far the
    // result falls short: 1 for a label left on the drawing's lines, 100 for one whose leader
    // crosses, 10 000 for one that found no place at all. Those labels are put in Short.
    long Run(const std::vector<int>& Fixed, const std::vector<int>& Order,
             std::vector<int>& Short) {
        for (const int i : Fixed) {
            placed.push_back(LabelBox(d.GetPrim(i))); // a table's cell stays; labels keep off it
        }
        long score = 0;
        for (const int i : Order) {
            const int cost = Place(i);
            if (cost > 0) {
                score += cost;
                Short.push_back(i);
            }
        }
        return score;
    }

  private:
    TDrawing& d;
    const TExtents limits;
    const TStrokeGrid& grid;
    const std::vector<TExtents>& supports;
    std::vector<TObstacle> lines;
    std::vector<TExtents> placed;
    bool strict = false;  // while set, a place must also be off the drawing's own strokes
    bool crossing = true; // while clear, a leader may cross (a last resort)

    bool ClearOfStrokes(const TExtents& Box, int Group) const {
        return !strict || !grid.AnyThrough(Box, Group);
    }

    // A leader's line: through no placed text, and across no other leader, dimension or
    // support.
    bool LeaderClear(const TPt& A, const TPt& B, int Group) const {
        if (!SegmentClear(A, B)) {
            return false;
        }
        if (!crossing) {
            return true;
        }
        const bool acrossLine = std::any_of(lines.begin(), lines.end(), [&](const TObstacle& o) {
            return o.Group != Group && !Apart(SegmentBox(A, B), o.Box) &&
                   SegmentsCross(A, B, o.A, o.B);
        });
        return !acrossLine && std::none_of(supports.begin(), supports.end(),
                                           [&](const TExtents& s) { return Crosses(A, B, s); });
    }

    // Off the placed texts, with a gap along the line of writing so that two labels in a row
    // never read as one.
    bool ClearOfTexts(const TExtents& Box) const {
        const double h = std::min(Box.MaxX - Box.MinX, Box.MaxY - Box.MinY) / 1.5;
        const double gap = TextGap * h;
        const bool wide = Box.MaxX - Box.MinX >= Box.MaxY - Box.MinY;
        const TExtents spaced{Box.MinX - (wide ? gap : 0), Box.MinY - (wide ? 0 : gap),
                              Box.MaxX + (wide ? gap : 0), Box.MaxY + (wide ? 0 : gap)};
        return std::none_of(placed.begin(), placed.end(),
                            [&](const TExtents& b) { return Overlaps(spaced, b); });
    }

    bool ClearOfLines(const TExtents& Box, int Group) const {
        return std::none_of(lines.begin(), lines.end(), [&](const TObstacle& o) {
            return (Group == 0 || o.Group != Group) && !Apart(o.Box, Box) && Crosses(o.A, o.B, Box);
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
                return o.Line;
            }
        }
        return nullptr;
    }

    // A leader's line has moved with its text: its obstacle follows.
    void Followed(const TPrim* Line) {
        for (TObstacle& o : lines) {
            if (o.Line == Line) {
                o.Follow();
            }
        }
    }

    // Whether a text may stand where it is: off the placed texts, other dimensions and
    // leaders (and, while strict, the drawing's strokes), with its leader crossing nothing.
    bool FreeHere(const TPrim& T, const TExtents& Box, const TPrim* Leader) const {
        return ClearOfTexts(Box) && ClearOfLines(Box, T.Group) && ClearOfStrokes(Box, T.Group) &&
               (Leader == nullptr || LeaderClear(Leader->Pts[0], Leader->Pts[1], T.Group));
    }

    // A long dimension text goes outside its dimension, beyond the end nearer the edge of the
    // drawing, reading away from the dimension.
    void PutDimensionTextOutside(TPrim& T) {
        const TPrim* dim = nullptr;
        for (const TObstacle& o : lines) {
            if (o.Group == T.Group) {
                dim = o.Line; // the dimension line comes first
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
                const TPrim& p = *o.Line;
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

    // Where the text stands shifted by (Dx, Dy), and whether its box is free there.
    bool FreeAfterShift(const TPrim& T, double Dx, double Dy, TPt& At, TExtents& Box) const {
        At = Pt(T.Pts[0].X + Dx, T.Pts[0].Y + Dy);
        Box = LabelBox(T, At);
        return Within(TextBox(T, At), limits) && ClearOfTexts(Box) && ClearOfLines(Box, T.Group) &&
               ClearOfStrokes(Box, T.Group);
    }

    bool TryShift(TPrim& T, TPrim* Leader, double Dx, double Dy) {
        TPt at;
        TExtents box;
        if (!FreeAfterShift(T, Dx, Dy, at, box)) {
            return false;
        }
        if (Leader != nullptr) {
            const TPt end = Pt(Leader->Pts[1].X + Dx, Leader->Pts[1].Y + Dy);
            if (!LeaderClear(Leader->Pts[0], end, T.Group)) {
                return false;
            }
            Leader->Pts[1] = end;
            Followed(Leader);
        }
        T.Pts[0] = at;
        return true;
    }

    // Moves the text to a free place farther away and draws a line back to where it stood.
    bool TryAway(TPrim& T, double Dx, double Dy) {
        TPt at;
        TExtents box;
        if (!FreeAfterShift(T, Dx, Dy, at, box)) {
            return false;
        }
        const TExtents old = TextBox(T);
        const TPt from = Pt((old.MinX + old.MaxX) / 2, (old.MinY + old.MaxY) / 2);
        const TPt to =
            Pt(std::clamp(from.X, box.MinX, box.MaxX), std::clamp(from.Y, box.MinY, box.MaxY));
        if (!LeaderClear(from, to, T.Group)) {
            return false;
        }
        T.Pts[0] = at;
        const int layer = T.Layer;
        const int group = T.Group;
        d.AddLine(layer, 0, from.X, from.Y, to.X, to.Y);
        TPrim& line = d.GetPrim(d.Count() - 1);
        line.Role = prLeader;
        line.Group = group;
        lines.emplace_back(&line, group);
        return true;
    }

    // Places one text; returns its shortfall (see Run).
    int Place(int Index) {
        TPrim& t = d.GetPrim(Index);
        if (t.Role == prDimension) {
            PutDimensionTextOutside(t);
        }
        TPrim* leader = LeaderLine(t);
        const TExtents box = LabelBox(t);
        strict = true;
        crossing = true;
        if (FreeHere(t, box, leader)) {
            placed.push_back(box);
            return 0;
        }
        // A place off the drawing's strokes as well, near by and then farther away; only where
        // none is found anywhere, one off the texts, dimensions and leaders alone; last, one
        // whose leader crosses another line.
        const double near = 12 * t.Height;
        const double span = std::hypot(limits.MaxX - limits.MinX, limits.MaxY - limits.MinY);
        struct TStage {
            bool Strict;
            bool Crossing;
            double Reach;
            int Cost;
        };
        const TStage stages[] = {{true, true, near, 0},
                                 {true, true, span, 0},
                                 {false, true, near, 1},
                                 {false, true, span, 1},
                                 {false, false, span, 100}};
        for (const TStage& stage : stages) {
            strict = stage.Strict;
            crossing = stage.Crossing;
            if (Search(t, leader, stage.Reach)) {
                placed.push_back(LabelBox(t));
                return stage.Cost;
            }
        }
        placed.push_back(box); // nowhere better: it stays, and later texts keep clear of it
        return 10000;
    }

    // The places of a label in order: near ones (above or below, left or right, along its
    // leader), then farther ones up to Reach from where it stands.
    bool Search(TPrim& T, TPrim* Leader, double Reach) {
        const double h = T.Height;
        if (!(h > 0)) {
            return false;
        }
        const TExtents box = LabelBox(T);
        const double width = box.MaxX - box.MinX;
        const double step = 0.5 * h;
        // Above or below, then left or right, a little farther each time.
        for (int k = 1; k <= 10; ++k) {
            if (TryShift(T, Leader, 0, k * step) || TryShift(T, Leader, 0, -k * step)) {
                return true;
            }
        }
        const double stepX = std::max(step, width / 5);
        for (int k = 1; k <= 10; ++k) {
            if (TryShift(T, Leader, -k * stepX, 0) || TryShift(T, Leader, k * stepX, 0)) {
                return true;
            }
        }
        // Along its leader, which grows with it.
        if (Leader != nullptr) {
            const double lx = Leader->Pts[1].X - Leader->Pts[0].X;
            const double ly = Leader->Pts[1].Y - Leader->Pts[0].Y;
            const double len = std::hypot(lx, ly);
            if (len > 0) {
                for (int k = 1; k <= 24; ++k) {
                    const double t = k * h;
                    if (TryShift(T, Leader, lx / len * t, ly / len * t)) {
                        return true;
                    }
                }
            }
        }
        // Every place of a fine grid around it, nearest first: a crowded corner may leave one
        // room that the coarser rounds below step over.
        if (Reach > 12 * h) {
            std::vector<std::pair<double, TPt>> grid;
            const double reach = 36 * h;
            const double gx = std::max(step, width / 4);
            const int nx = static_cast<int>(reach / gx);
            const int ny = static_cast<int>(reach / step);
            grid.reserve(static_cast<std::size_t>((2 * nx + 1) * (2 * ny + 1)));
            for (int i = -nx; i <= nx; ++i) {
                for (int j = -ny; j <= ny; ++j) {
                    const TPt o = Pt(i * gx, j * step);
                    grid.emplace_back(std::hypot(o.X, o.Y), o);
                }
            }
            std::stable_sort(grid.begin(), grid.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [distance, o] : grid) {
                const bool ok = distance > 0 && (Leader != nullptr ? TryShift(T, Leader, o.X, o.Y)
                                                                   : TryAway(T, o.X, o.Y));
                if (ok) {
                    return true;
                }
            }
        }
        // Farther away in every direction, with a line back to its place; the distance grows
        // until the whole drawing is covered.
        for (double r = 2 * h; r <= Reach; r *= 1.3) {
            for (int k = 0; k < 16; ++k) {
                const double a = k * std::numbers::pi / 8;
                const bool ok = Leader != nullptr
                                    ? TryShift(T, Leader, r * std::cos(a), r * std::sin(a))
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

TExtents PlaceLabels(TDrawing& Drawing) {
    return PlaceLabels(Drawing, {});
}

TExtents PlaceLabels(TDrawing& Drawing, const std::function<void(const TExtents&)>& AddLast) {
    // The fixed texts (titles, a table's cells) stay where they are and every label keeps clear
    // of them; the labels follow in drawing order. What placement asks about and never changes
    // is found once for every try.
    TLayout layout(Drawing);
    if (AddLast) {
        AddLast(layout.All());
        layout.Extend(Drawing);
    }
    const std::vector<int>& fixed = layout.Fixed;
    std::vector<int> order = layout.Order;
    // What placement may change, to start again from: the texts it places and the leaders'
    // lines, and the lines it adds at the end.
    const int count = Drawing.Count();
    std::vector<std::pair<int, TPrim>> saved;
    auto restore = [&] {
        Drawing.Truncate(count);
        for (const auto& [i, prim] : saved) {
            Drawing.GetPrim(i) = prim;
        }
    };
    const TExtents limits = layout.All();
    const TStrokeGrid grid(CollectStrokes(Drawing, layout.Strokes), layout.Strokes, limits);
    auto placer = [&] { return TPlacer(Drawing, limits, grid, layout); };
    std::vector<int> shortOf;
    long best = placer().Run(fixed, order, shortOf);
    if (best == 0) {
        return layout.After(Drawing, count);
    }
    const TDrawing& before = Drawing;
    for (const int i : layout.Order) {
        saved.emplace_back(i, before.GetPrim(i));
    }
    for (const auto& [i, group] : layout.Lines) {
        if (before.GetPrim(i).Role == prLeader) {
            saved.emplace_back(i, before.GetPrim(i));
        }
    }
    // Greedy placement can hand a label's room to an earlier one: the labels that fell short
    // go first in another try, a few times, and the best order is kept.
    std::vector<int> bestOrder = order;
    for (int attempt = 0; attempt < 4 && best > 0 && !shortOf.empty(); ++attempt) {
        std::vector<int> next = shortOf;
        for (const int i : order) {
            if (std::find(shortOf.begin(), shortOf.end(), i) == shortOf.end()) {
                next.push_back(i);
            }
        }
        order = std::move(next);
        restore();
        shortOf.clear();
        const long score = placer().Run(fixed, order, shortOf);
        if (score < best) {
            best = score;
            bestOrder = order;
        }
    }
    if (order != bestOrder) {
        restore();
        std::vector<int> ignored;
        placer().Run(fixed, bestOrder, ignored);
    }
    return layout.After(Drawing, count);
}

} // namespace brenvik
