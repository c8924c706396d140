// Detailing: the straight runs within stock lengths and their laps (EC2 8.7), every position of
// the schedule and every bar with its centre line.
#include "base/uText.h"
#include "calc/uBVCalc.h"
#include "calc/uBVLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brenvik {

namespace {

// The laps of one straight run: n pieces of equal length where they can be, and a second
// pattern with its laps shifted far enough from the first's for neighbouring bars.
struct TLapPlan {
    bool Placed = true;
    double Gap = 0; // least clear distance between the two patterns' laps
    std::array<std::vector<TSpan>, 2> Pieces;
};

// Count pieces along [Start, Start + Length]: the first First long, lap j (of Count - 1) ending
// Period beyond lap j - 1, the last piece what is left.
std::vector<TSpan> PiecesAt(double Start, double Length, double Lap, double First, double Period,
                            std::size_t Count) {
    std::vector<TSpan> pieces;
    double from = Start;
    for (std::size_t j = 1; j < Count; ++j) {
        const double lapEnd = Start + First + static_cast<double>(j - 1) * Period;
        pieces.push_back({from, lapEnd});
        from = lapEnd - Lap;
    }
    pieces.push_back({from, Start + Length});
    return pieces;
}

// The least clear distance between a lap of one pattern and a lap of the other.
double LapGap(const std::vector<TSpan>& A, const std::vector<TSpan>& B) {
    double gap = HUGE_VAL;
    for (std::size_t i = 1; i < A.size(); ++i) {
        for (std::size_t j = 1; j < B.size(); ++j) {
            // Lap i of A is [A[i].From, A[i-1].To].
            const double a0 = A[i].From, a1 = A[i - 1].To, b0 = B[j].From, b1 = B[j - 1].To;
            gap = std::min(gap, std::max(b0 - a1, a0 - b1));
        }
    }
    return gap;
}

// The laps of a run of Count pieces, each at most Stock long and at least two laps long, every
// lap inside the window. Equal pieces where they can be, the second pattern's laps just far
// enough from the first's; else middle pieces of a whole stock bar, the second pattern's laps
// halfway between the first's.
TLapPlan LapsOfCount(double Start, double Length, double Stock, double Lap, double GapMin,
                     double WindowFrom, double WindowTo, std::size_t Count) {
    TLapPlan plan;
    const double ls = Stock;
    const double k = static_cast<double>(Count - 1);
    const double equal = std::min(CeilTo((Length + k * Lap) / static_cast<double>(Count), 10), ls);
    const double need = std::ceil((GapMin + Lap) / 10 - 1e-9) * 10;
    auto down = [](double v) { return std::floor(v / 10 + 1e-9) * 10; };
    auto up = [](double v) { return std::ceil(v / 10 - 1e-9) * 10; };
    bool placed = false;
    double bestGap = -HUGE_VAL;
    for (const double period : {equal - Lap, ls - Lap}) {
        if (Count > 2 && (period + Lap > ls + 1e-6 || period < Lap - 1e-6)) {
            continue;
        }
        // The first piece's length: the first and last pieces within the stock and two laps
        // long, the first and last laps inside the window.
        const double rest = Length + Lap - (k - 1) * period; // first + last
        const double lo = up(std::max({2 * Lap, rest - ls, WindowFrom - Start + Lap}));
        const double hi = down(std::min({ls, rest - 2 * Lap, WindowTo - Start - (k - 1) * period}));
        if (lo > hi) {
            continue;
        }
        placed = true;
        const double a = std::clamp(equal, lo, hi);
        const double half = down(period / 2);
        const std::pair<double, double> tries[] = {
            {a, a + need},   {a, a - need}, {lo, lo + need}, {hi, hi - need}, {lo, lo + half},
            {hi, hi - half}, {a, a + half}, {a, a - half},   {lo, hi}};
        for (const auto& [first, second] : tries) {
            if (second < lo || second > hi) {
                continue;
            }
            const std::vector<TSpan> pa = PiecesAt(Start, Length, Lap, first, period, Count);
            const std::vector<TSpan> pb = PiecesAt(Start, Length, Lap, second, period, Count);
            const double gap = LapGap(pa, pb);
            if (gap > bestGap) {
                bestGap = gap;
                plan.Pieces = {pa, pb};
                plan.Gap = gap;
            }
            if (gap >= GapMin - 1e-6) {
                return plan;
            }
        }
    }
    if (!placed) {
        plan.Placed = false;
        plan.Gap = 0;
        plan.Pieces[0] = plan.Pieces[1] = PiecesAt(Start, Length, Lap, equal, equal - Lap, Count);
    }
    return plan;
}

// The fewest pieces within the stock length, n = ceil((L - l0) / (Ls - l0)); where they leave
// no room to stagger the laps of neighbouring bars or to keep them out of the window's ends, one
// or two pieces more.
TLapPlan PlanLaps(double Start, double Length, double Stock, double Lap, double GapMin,
                  double WindowFrom, double WindowTo) {
    TLapPlan plan;
    const double ls = FloorTo(Stock, 10);
    plan.Pieces[0] = plan.Pieces[1] = {{Start, Start + Length}};
    plan.Gap = HUGE_VAL;
    if (Length <= ls + 1e-6) {
        return plan;
    }
    // A lap that takes half a stock bar leaves no piece between two laps: such a bar cannot be
    // spliced, and stays in one piece.
    if (ls < 2 * Lap + 10) {
        plan.Placed = false;
        return plan;
    }
    const auto fewest = static_cast<std::size_t>(CeilCount((Length - Lap) / (ls - Lap)));
    const TLapPlan first =
        LapsOfCount(Start, Length, ls, Lap, GapMin, WindowFrom, WindowTo, fewest);
    for (std::size_t n = fewest; n <= fewest + 2; ++n) {
        TLapPlan more = n == fewest
                            ? first
                            : LapsOfCount(Start, Length, ls, Lap, GapMin, WindowFrom, WindowTo, n);
        if (more.Placed && more.Gap >= GapMin - 1e-6) {
            return more;
        }
    }
    return first;
}

int PositionOf(const TDetailing& D, int Slot) {
    if (Slot < 0 || Slot >= static_cast<int>(D.Slots.size())) {
        return -1;
    }
    return D.Slots[static_cast<std::size_t>(Slot)];
}

int AddPosition(TDetailing& D, int Slot, int Dia, int Count, std::uint8_t Shape, double A, double B,
                double Spacing, const std::string& Desc, TBarRole BarRole) {
    TPozicija p;
    const int index = static_cast<int>(D.Positions.size());
    p.Number = index + 1;
    p.Dia = Dia;
    p.Count = Count;
    p.Shape = Shape;
    // Lengths bounded by covers (straight bars, the backs of U-bars) are rounded down, so that
    // no bar eats its cover; the legs come as the laps fixed them.
    if (Shape == shU) {
        p.A = A;
        p.B = FloorTo(B, 10);
        p.Length = 2 * p.A + p.B;
    } else {
        p.A = FloorTo(A, 10);
        p.B = 0;
        p.Length = p.A;
    }
    p.Spacing = Spacing;
    p.Desc = Desc;
    p.BarRole = BarRole;
    D.Positions.push_back(std::move(p));
    if (Slot >= 0 && Slot < static_cast<int>(D.Slots.size())) {
        D.Slots[static_cast<std::size_t>(Slot)] = index;
    }
    return index;
}

void AddBar(TDetailing& D, int Pos, std::vector<TTocka3D> Points) {
    TSipka bar;
    bar.Pos = Pos;
    bar.Dia = D.Positions[static_cast<std::size_t>(Pos)].Dia;
    bar.Points = std::move(Points);
    D.Bars.push_back(std::move(bar));
}

// The tie (at the anchorage's stress, in good bond), the horizontal mesh (poor bond) and the
// vertical mesh (good bond), each lapped at the yield strength where the stock length asks.
std::vector<TBarRun> PlanRuns(const TBVUlaz& In, const TMaterials& Mat, const TActions& Act,
                              const TLayout& L, int HCount) {
    const TBVUlaz& in = In;
    const double c = in.Cnom;
    std::vector<TBarRun> Runs;
    auto add = [&](int Slot, int Dia, double Room, double Sigma, bool Good, double From,
                   double To) {
        TBarRun r;
        r.Slot = Slot;
        r.Length = FloorTo(Room, 10);
        r.Lapped = LongerThanStock(In, Room);
        r.Sigma = Sigma;
        r.GoodBond = Good;
        r.LbRqd = (Dia / 4.0) * Sigma / (Good ? Mat.Fbd : Mat.FbdPoor);
        r.L0Basic = LapAlpha6 * r.LbRqd;
        r.L0Min = std::max({0.3 * LapAlpha6 * r.LbRqd, 15.0 * Dia, 200.0});
        r.L0 = std::max(r.L0Basic, r.L0Min);
        r.Lap = CeilTo(r.L0, 10);
        r.GapMin = LapStagger * r.L0;
        r.WindowFrom = From;
        r.WindowTo = To;
        return r;
    };
    const double mainEnd = L.NeedLoops ? c + L.MainDia : c;
    // Tie laps keep out of the nodes: off the supports and the anchorage length beyond their
    // inner faces, and beyond the loops' legs.
    const double node = std::max(in.T + L.Lbd, L.NeedLoops ? c + L.LoopLeg : 0.0);
    TBarRun tie =
        add(psMainTie, L.MainDia, Act.Ltot - 2 * mainEnd, L.SigmaSd, true, node, Act.Ltot - node);
    tie.Start = (Act.Ltot - tie.Length) / 2;
    Runs.push_back(tie);
    if (HCount >= 1) {
        TBarRun h = add(psMeshH, L.HDia, Act.Ltot - 2 * (c + L.HDia), Mat.Fyd, false, 0, Act.Ltot);
        h.Start = (Act.Ltot - h.Length) / 2;
        Runs.push_back(h);
    }
    TBarRun v = add(psMeshV, L.VDia, in.H - 2 * c, Mat.Fyd, true, 0, in.H);
    v.Start = (in.H - v.Length) / 2;
    Runs.push_back(v);
    for (TBarRun& r : Runs) {
        const TLapPlan plan =
            PlanLaps(r.Start, r.Length, in.StockLength, r.Lap, r.GapMin, r.WindowFrom, r.WindowTo);
        r.Placed = plan.Placed;
        r.Gap = plan.Gap;
        r.Pieces = plan.Pieces;
    }
    return Runs;
}

} // namespace

TDetailing DetailLayout(const TBVUlaz& In, const TMaterials& Mat, const TActions& Act,
                        const TModel& Model, const TLayout& L) {
    TDetailing D;
    const double c = In.Cnom;
    const double b = In.B;
    const double H = In.H;
    const double phi = L.MainDia;
    const double phiH = L.HDia;
    const double phiV = L.VDia;

    D.Positions.clear();
    D.Bars.clear();
    D.Slots.assign(SlotCount, -1);

    // Main layers, bottom up.
    D.MainZ.resize(static_cast<std::size_t>(L.MainLayers));
    for (int i = 0; i < L.MainLayers; ++i) {
        D.MainZ[static_cast<std::size_t>(i)] = i * L.MainPitch + L.MainFirst;
    }
    const double a = D.MainZ.back();
    D.TieZone = std::max(Model.Ht, a + phi / 2);

    // Horizontal bars between the top main layer and the top edge U-bars.
    // The top bar's lapping piece lies one diameter up on it, below the top U-bars.
    const double hRise = LongerThanStock(In, Act.Ltot - 2 * (c + phiH)) ? phiH : 0;
    const double e = (H - c) - phiV - phiH / 2 - hRise;
    if (0.3 * L.HSpacing + a >= e) {
        D.HCount = 0;
        D.HPitch = 0;
    } else {
        D.HCount = static_cast<int>(CeilCount((e - a) / L.HSpacing));
        D.HPitch = (e - a) / D.HCount;
    }
    D.HZ.resize(static_cast<std::size_t>(D.HCount));
    for (int j = 0; j < D.HCount; ++j) {
        D.HZ[static_cast<std::size_t>(j)] = a + (j + 1) * D.HPitch;
    }

    // Vertical bars over the whole length, the first and last at the cover.
    const double h = Act.Ltot - 2 * c - phiV;
    // At least one pitch: a beam barely longer than its covers still gets its two end bars.
    const int n = std::max(1, static_cast<int>(CeilCount(h / L.VSpacing)));
    D.VCount = n + 1;
    D.VPitch = h / n;
    D.VX.resize(static_cast<std::size_t>(D.VCount));
    for (int k = 0; k <= n; ++k) {
        D.VX[static_cast<std::size_t>(k)] = c + phiV / 2 + k * D.VPitch;
    }

    D.Runs = PlanRuns(In, Mat, Act, L, D.HCount);

    // Across the thickness: vertical bars outermost, with the pieces of their laps lying inward
    // on them; horizontal and main bars inside.
    D.YV1 = c + phiV / 2;
    D.YH1 = c + L.VZone + phiH / 2;
    D.YMain1 = c + L.VZone + phi / 2;
    D.YV2 = b - D.YV1;
    D.YH2 = b - D.YH1;
    D.YMain2 = b - D.YMain1;

    // A straight run: one position for each length of piece, in sequence, the first the run's
    // own and the others its continuations.
    auto addRun = [&](int slot, int dia, std::size_t perFace, double spacing, const char* desc,
                      TBarRole role) {
        TBarRun& run = D.Runs[static_cast<std::size_t>(
            std::find_if(D.Runs.begin(), D.Runs.end(),
                         [&](const TBarRun& r) { return r.Slot == slot; }) -
            D.Runs.begin())];
        std::array<int, 2> users{0, 0};
        for (std::size_t i = 0; i < perFace; ++i) {
            for (int face = 0; face < 2; ++face) {
                ++users[static_cast<std::size_t>(run.Pattern(i, face))];
            }
        }
        std::vector<std::pair<double, int>> lengths; // length, count
        for (std::size_t p = 0; p < 2; ++p) {
            for (const TSpan& piece : run.Pieces[p]) {
                const double length = piece.To - piece.From;
                auto it = std::find_if(lengths.begin(), lengths.end(), [&](const auto& l) {
                    return std::abs(l.first - length) < 1e-6;
                });
                if (it == lengths.end()) {
                    lengths.emplace_back(length, 0);
                    it = lengths.end() - 1;
                }
                it->second += users[p];
            }
        }
        std::vector<int> index;
        for (const auto& [length, count] : lengths) {
            if (count > 0) {
                const std::string text =
                    index.empty() ? std::string(desc) : std::string(desc) + " (nastavak)";
                index.push_back(AddPosition(D, index.empty() ? slot : -1, dia, count, shStraight,
                                            length, 0, spacing, text, role));
            } else {
                index.push_back(-1);
            }
        }
        for (std::size_t p = 0; p < 2; ++p) {
            run.PiecePos[p].clear();
            for (const TSpan& piece : run.Pieces[p]) {
                const double length = piece.To - piece.From;
                for (std::size_t l = 0; l < lengths.size(); ++l) {
                    if (std::abs(lengths[l].first - length) < 1e-6) {
                        run.PiecePos[p].push_back(index[l]);
                    }
                }
            }
        }
        return &run;
    };

    const TBarRun* tie = addRun(psMainTie, L.MainDia, D.MainZ.size(), 0,
                                "glavna vlačna armatura (zatega)", TBarRole::Main);
    const TBarRun* meshH = nullptr;
    if (D.HCount >= 1) {
        meshH = addRun(psMeshH, L.HDia, D.HZ.size(), L.HSpacing, "horizontalna mreža (obostrano)",
                       TBarRole::Mesh);
    }
    const TBarRun* meshV = addRun(psMeshV, L.VDia, D.VX.size(), L.VSpacing,
                                  "vertikalna mreža (obostrano)", TBarRole::Mesh);
    if (D.HCount >= 1) {
        AddPosition(D, psEndU, L.HDia, 2 * D.HCount, shU, L.ULegH, b - 2 * (c + L.VZone),
                    L.HSpacing, "U-vilice na krajevima nosača", TBarRole::Edge);
    }
    AddPosition(D, psTopU, L.VDia, D.VCount, shU, L.ULegV, b - 2 * c, L.VSpacing,
                "U-vilice gornjeg ruba", TBarRole::Edge);
    AddPosition(D, psBottomU, L.VDia, D.VCount, shU, L.ULegV, b - 2 * c, L.VSpacing,
                "U-vilice donjeg ruba", TBarRole::Edge);
    if (L.NeedLoops) {
        AddPosition(D, psLoopU, L.MainDia, 2 * L.MainLayers, shU, L.LoopLeg, b - 2 * (c + L.VZone),
                    0, "U-petlje za sidrenje glavne armature", TBarRole::Main);
    }

    // The bars as scheduled: straight runs centred between their covers, each lapping piece on
    // its partner (one diameter up for horizontal bars, inward for vertical ones); a U-bar's
    // legs at half its scheduled outer width less half a diameter from the middle.
    auto pos = [&D](int slot) -> const TPozicija& {
        return D.Positions[static_cast<std::size_t>(PositionOf(D, slot))];
    };
    auto legY = [](const TPozicija& u) { return (u.B - u.Dia) / 2; };
    D.MainX0 = tie->Start;
    D.HX0 = meshH != nullptr ? meshH->Start : 0;
    D.VZ0 = meshV->Start;

    std::size_t total = 0;
    for (const TBarRun& r : D.Runs) {
        const std::size_t bars = r.Slot == psMainTie ? D.MainZ.size()
                                 : r.Slot == psMeshH ? D.HZ.size()
                                                     : D.VX.size();
        total += bars * (r.Pieces[0].size() + r.Pieces[1].size());
    }
    total += 4 * D.HZ.size() + 2 * D.VX.size() + (L.NeedLoops ? 2 * D.MainZ.size() : 0);
    D.Bars.reserve(total);

    auto horizontal = [&](const TBarRun& run, std::size_t i, double y, double z, int face,
                          double rise) {
        const int p = run.Pattern(i, face);
        const auto& pieces = run.Pieces[static_cast<std::size_t>(p)];
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            const double zj = j % 2 == 1 ? z + rise : z;
            AddBar(D, run.PiecePos[static_cast<std::size_t>(p)][j],
                   {Tocka3D(pieces[j].From, y, zj), Tocka3D(pieces[j].To, y, zj)});
        }
    };
    for (std::size_t i = 0; i < D.MainZ.size(); ++i) {
        horizontal(*tie, i, D.YMain1, D.MainZ[i], 0, phi);
        horizontal(*tie, i, D.YMain2, D.MainZ[i], 1, phi);
    }
    if (meshH != nullptr) {
        for (std::size_t i = 0; i < D.HZ.size(); ++i) {
            horizontal(*meshH, i, D.YH1, D.HZ[i], 0, phiH);
            horizontal(*meshH, i, D.YH2, D.HZ[i], 1, phiH);
        }
    }
    for (std::size_t k = 0; k < D.VX.size(); ++k) {
        for (int face = 0; face < 2; ++face) {
            const int p = meshV->Pattern(k, face);
            const auto& pieces = meshV->Pieces[static_cast<std::size_t>(p)];
            const double y = face == 0 ? D.YV1 : D.YV2;
            const double inward = face == 0 ? phiV : -phiV;
            for (std::size_t j = 0; j < pieces.size(); ++j) {
                const double yj = j % 2 == 1 ? y + inward : y;
                AddBar(D, meshV->PiecePos[static_cast<std::size_t>(p)][j],
                       {Tocka3D(D.VX[k], yj, pieces[j].From), Tocka3D(D.VX[k], yj, pieces[j].To)});
            }
        }
    }
    const double mid = b / 2;
    if (PositionOf(D, psEndU) >= 0) {
        const TPozicija& u = pos(psEndU);
        const int p = PositionOf(D, psEndU);
        const double a4 = u.A;
        const double y1 = mid - legY(u);
        const double y2 = mid + legY(u);
        for (double zh : D.HZ) {
            const double z = zh - phiH;
            AddBar(D, p,
                   {Tocka3D(c + a4, y1, z), Tocka3D(c + phiH / 2, y1, z),
                    Tocka3D(c + phiH / 2, y2, z), Tocka3D(c + a4, y2, z)});
            AddBar(D, p,
                   {Tocka3D(Act.Ltot - c - a4, y1, z), Tocka3D(Act.Ltot - c - phiH / 2, y1, z),
                    Tocka3D(Act.Ltot - c - phiH / 2, y2, z), Tocka3D(Act.Ltot - c - a4, y2, z)});
        }
    }
    {
        const TPozicija& top = pos(psTopU);
        const TPozicija& bottom = pos(psBottomU);
        const int pTop = PositionOf(D, psTopU);
        const int pBottom = PositionOf(D, psBottomU);
        const double a5 = top.A;
        const double a6 = bottom.A;
        const double w = phiV / 2;
        for (double xv : D.VX) {
            const double x = xv + phiV > Act.Ltot - c ? xv - phiV : xv + phiV;
            AddBar(D, pTop,
                   {Tocka3D(x, mid - legY(top), H - c - a5), Tocka3D(x, mid - legY(top), H - c - w),
                    Tocka3D(x, mid + legY(top), H - c - w),
                    Tocka3D(x, mid + legY(top), H - c - a5)});
            AddBar(D, pBottom,
                   {Tocka3D(x, mid - legY(bottom), c + a6), Tocka3D(x, mid - legY(bottom), c + w),
                    Tocka3D(x, mid + legY(bottom), c + w), Tocka3D(x, mid + legY(bottom), c + a6)});
        }
    }
    if (PositionOf(D, psLoopU) >= 0) {
        const TPozicija& u = pos(psLoopU);
        const int p = PositionOf(D, psLoopU);
        const double a7 = u.A;
        const double y1 = mid - legY(u);
        const double y2 = mid + legY(u);
        // Each loop lies on the piece it anchors: the last piece of a lapped tie may be raised.
        const double farRise = tie->Pieces[0].size() % 2 == 0 ? phi : 0;
        for (double zm : D.MainZ) {
            const double z = zm + phi;
            const double zFar = z + farRise;
            AddBar(D, p,
                   {Tocka3D(c + a7, y1, z), Tocka3D(c + phi / 2, y1, z),
                    Tocka3D(c + phi / 2, y2, z), Tocka3D(c + a7, y2, z)});
            AddBar(D, p,
                   {Tocka3D(Act.Ltot - c - a7, y1, zFar), Tocka3D(Act.Ltot - c - phi / 2, y1, zFar),
                    Tocka3D(Act.Ltot - c - phi / 2, y2, zFar),
                    Tocka3D(Act.Ltot - c - a7, y2, zFar)});
        }
    }

    D.SteelMass = 0;
    for (const TPozicija& p : D.Positions) {
        D.SteelMass += PositionMass(p);
    }
    D.ConcreteVolume = b * (H * Act.Ltot) / 1e9;
    D.FormworkArea = (H * 2 * Act.Ltot + H * 2 * b + b * In.Ln) / 1e6;
    return D;
}

} // namespace brenvik
