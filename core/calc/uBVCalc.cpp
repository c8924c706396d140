// The design engine: materials, loads, strut-and-tie model, web mesh, anchorage and detailing.
#include "calc/uBVCalc.h"

#include "base/uText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace brenvik {

namespace {

struct ConcreteRow {
    const char* Name;
    double Fck;
};
constexpr std::array<ConcreteRow, ConcreteClassCount> ConcreteTable{{
    {"C20/25", 20},
    {"C25/30", 25},
    {"C30/37", 30},
    {"C35/45", 35},
    {"C40/50", 40},
    {"C45/55", 45},
    {"C50/60", 50},
}};

// Whole counts: a ceiling with an allowance so that a quotient that is whole up to noise
// is not raised. Counts stay in double until they are known to be small.
double CeilCount(double x) {
    return std::ceil(x - 1e-9);
}

// The leg of a U-bar that laps with the bars it continues: the lap rounded up to 50 mm where
// that still fits the room up to the opposite bar's leg, else the room rounded down to 10 mm.
double LapLeg(double Required, double Room) {
    const double leg = CeilTo(Required, 50);
    return leg <= Room + 1e-6 ? leg : FloorTo(Room, 10);
}

// The least pitch of the tie layers: the clear distance of bars (EC2 8.2), or, where each layer
// carries its loop one diameter up, that of laps side by side (EC2 8.7.2(3)); a tie lapped
// along its length has a piece lying one diameter up on its partner as well.
double LayerPitchMin(int Dia, bool Loops, bool Lapped, double Dg) {
    const double d = Dia;
    const double lap = Lapped ? d : 0;
    return lap +
           (Loops ? 2 * d + std::max({2 * d, Dg + 5, 20.0}) : d + std::max({d, Dg + 5, 20.0}));
}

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

struct ExposureRow {
    const char* Name;
    double CminDur; // structural class S4
};
constexpr std::array<ExposureRow, ExposureCount> ExposureTable{{
    {"X0", 10},
    {"XC1", 15},
    {"XC2", 25},
    {"XC3", 25},
    {"XC4", 30},
    {"XD1", 35},
    {"XD2", 40},
    {"XD3", 45},
    {"XS1", 35},
    {"XS2", 40},
    {"XS3", 45},
}};

const std::string WarnMesh =
    "Potrebna mrežasta armatura veća je od " + DiaLabel(14) + "/100 - povećati debljinu nosača.";

// A check is satisfied when its demand does not exceed the resistance (less the allowance that
// keeps rounding noise from failing an exact fit), or stays below it when Strict. A resistance
// of zero or less satisfies nothing.
TCheck MakeCheck(std::string Name, std::string Clause, double Demand, double Resistance,
                 double Allowance, bool Strict) {
    TCheck c;
    c.Name = std::move(Name);
    c.Clause = std::move(Clause);
    c.Demand = Demand;
    c.Resistance = Resistance;
    if (Resistance > 0) {
        c.Eta = Demand / Resistance;
        c.Ok = Strict ? Demand < Resistance : Demand - Allowance <= Resistance;
    }
    return c;
}

constexpr double Allowance = 1e-6;

} // namespace

namespace {

// Stress rows of the crack-control tables, MPa, and their columns for w = 0.2, 0.3, 0.4 mm; a
// negative cell is a "-" of the table.
constexpr std::array<double, 8> PhiStarStress{160, 200, 240, 280, 320, 360, 400, 450};
constexpr std::array<std::array<double, 8>, 3> PhiStarTable{{
    {25, 16, 12, 8, 6, 5, 4, -1},   // w = 0.2
    {32, 25, 16, 12, 10, 8, 6, 5},  // w = 0.3
    {40, 32, 20, 16, 12, 10, 8, 6}, // w = 0.4
}};
constexpr std::array<double, 6> SpacingStress{160, 200, 240, 280, 320, 360};
constexpr std::array<std::array<double, 6>, 3> SpacingTable{{
    {200, 150, 100, 50, -1, -1},    // w = 0.2
    {300, 250, 200, 150, 100, 50},  // w = 0.3
    {300, 300, 250, 200, 150, 100}, // w = 0.4
}};

std::optional<std::size_t> CrackColumn(double Wk) {
    for (std::size_t k = 0; k < CrackWidths.size(); ++k) {
        if (std::abs(Wk - CrackWidths[k]) < 1e-9) {
            return k;
        }
    }
    return std::nullopt;
}

template <std::size_t N>
std::optional<double> CrackTable(const std::array<double, N>& Stress,
                                 const std::array<double, N>& Value, double Sigma) {
    if (!(Sigma <= Stress.back())) { // beyond the last row, or no stress at all
        return std::nullopt;
    }
    if (Sigma <= Stress.front()) {
        return Value.front() < 0 ? std::nullopt : std::optional<double>(Value.front());
    }
    std::size_t i = 1;
    while (Stress[i] < Sigma) {
        ++i;
    }
    if (Value[i - 1] < 0 || Value[i] < 0) {
        return std::nullopt;
    }
    const double t = (Sigma - Stress[i - 1]) / (Stress[i] - Stress[i - 1]);
    return Value[i - 1] + t * (Value[i] - Value[i - 1]);
}

} // namespace

std::optional<double> CrackPhiStar(double SigmaS, double Wk) {
    const std::optional<std::size_t> k = CrackColumn(Wk);
    return k ? CrackTable(PhiStarStress, PhiStarTable[*k], SigmaS) : std::nullopt;
}

std::optional<double> CrackSpacingMax(double SigmaS, double Wk) {
    const std::optional<std::size_t> k = CrackColumn(Wk);
    return k ? CrackTable(SpacingStress, SpacingTable[*k], SigmaS) : std::nullopt;
}

std::string SteelGradeName(double Fyk) {
    return Fyk == 500 ? std::string("B500B") : "f_{yk} = " + FormatNum(Fyk, 0) + " MPa";
}

double MandrelMin(int Dia) {
    return (Dia <= 16 ? 4.0 : 7.0) * Dia;
}

TTocka3D Tocka3D(double X, double Y, double Z) {
    return TTocka3D{X, Y, Z};
}

const char* ExposureName(int Exposure) {
    if (Exposure < 0 || Exposure >= ExposureCount) {
        return "";
    }
    return ExposureTable[static_cast<std::size_t>(Exposure)].Name;
}

double CoverDurability(int Exposure) {
    if (Exposure < 0 || Exposure >= ExposureCount) {
        return 0;
    }
    return ExposureTable[static_cast<std::size_t>(Exposure)].CminDur;
}

const char* ConcreteName(int ConcreteClass) {
    if (ConcreteClass < 0 || ConcreteClass >= ConcreteClassCount) {
        return "";
    }
    return ConcreteTable[static_cast<std::size_t>(ConcreteClass)].Name;
}

double ConcreteFck(int ConcreteClass) {
    if (ConcreteClass < 0 || ConcreteClass >= ConcreteClassCount) {
        return 0;
    }
    return ConcreteTable[static_cast<std::size_t>(ConcreteClass)].Fck;
}

double BarArea(int Dia) {
    const long double d = Dia;
    return static_cast<double>(d * (d * std::numbers::pi_v<long double>) / 4);
}

double BarMass(int Dia) {
    return static_cast<double>(static_cast<long double>(BarArea(Dia)) * 0.00785L);
}

double PositionLength(const TPozicija& P) {
    return P.Count * P.Length / 1000;
}

double PositionMass(const TPozicija& P) {
    return BarMass(P.Dia) * PositionLength(P);
}

std::vector<TDiaTotal> DiameterTotals(const TBrenvik& Beam) {
    std::vector<TDiaTotal> totals;
    for (const TPozicija& p : Beam.Positions) {
        auto it = std::find_if(totals.begin(), totals.end(),
                               [&](const TDiaTotal& t) { return t.Dia == p.Dia; });
        if (it == totals.end()) {
            totals.push_back({p.Dia, 0, 0});
            it = totals.end() - 1;
        }
        it->Length += PositionLength(p);
        it->Mass += PositionMass(p);
    }
    std::sort(totals.begin(), totals.end(),
              [](const TDiaTotal& a, const TDiaTotal& b) { return a.Dia < b.Dia; });
    return totals;
}

TBrenvik::TBrenvik() {
    SetDefaults();
}

void TBrenvik::SetDefaults() {
    Input = TBVUlaz{};
}

bool TBrenvik::Calculate() {
    // The design runs on a copy so that a refusal found late (after results were derived)
    // still leaves the previous design untouched.
    TBrenvik work(*this);
    if (work.RunDesign()) {
        *this = std::move(work);
        DesignedInput_ = Input;
        return true;
    }
    Input = DesignedInput_;
    ErrorText = std::move(work.ErrorText);
    return false;
}

namespace {

struct DomainRow {
    double TBVUlaz::*Field;
    double Min;
    double Max;
    const char* Text; // the whole message
};

// What a deep beam can be, with a wide margin; outside it the design is refused so that no
// input can make it allocate without bound or overflow a count.
const std::array<DomainRow, 16> Domain{{
    // Lower bounds: below them a "beam" is a sliver whose bars are wider than its concrete.
    {&TBVUlaz::Ln, 500, 100000, "Svijetli raspon mora biti između 0,5 i 100 m."},
    {&TBVUlaz::H, 500, 50000, "Visina nosača mora biti između 0,5 i 50 m."},
    {&TBVUlaz::B, 80, 5000, "Debljina nosača mora biti između 8 i 500 cm."},
    {&TBVUlaz::T, 50, 10000, "Širina oslonca mora biti između 5 i 1000 cm."},
    {&TBVUlaz::Cnom, 10, 200, "Zaštitni sloj mora biti između 1 i 20 cm."},
    {&TBVUlaz::Gk, 0, 100000, "Stalno opterećenje mora biti između 0 i 100000 kN/m."},
    {&TBVUlaz::Qk, 0, 100000, "Promjenjivo opterećenje mora biti između 0 i 100000 kN/m."},
    {&TBVUlaz::Dg, 4, 200, "Najveće zrno agregata mora biti između 4 i 200 mm."},
    {&TBVUlaz::StockLength, 6000, 18000, "Najveća duljina šipke mora biti između 6 i 18 m."},
    {&TBVUlaz::GammaC, 0.01, 10, "Koeficijent gama,c mora biti između 0,01 i 10."},
    {&TBVUlaz::GammaS, 0.01, 10, "Koeficijent gama,s mora biti između 0,01 i 10."},
    {&TBVUlaz::GammaG, 0.01, 10, "Koeficijent gama,G mora biti između 0,01 i 10."},
    {&TBVUlaz::GammaQ, 0.01, 10, "Koeficijent gama,Q mora biti između 0,01 i 10."},
    {&TBVUlaz::Fyk, 100, 2000, "Granica popuštanja čelika mora biti između 100 i 2000 MPa."},
    {&TBVUlaz::AlphaCC, 0.1, 1.5, "Koeficijent alfa,cc mora biti između 0,1 i 1,5."},
    {&TBVUlaz::Psi2, 0, 1, "Faktor psi,2 mora biti između 0 i 1."},
}};

} // namespace

double TBVUlaz::*InputDomainField(const TBVUlaz& In) {
    for (const DomainRow& row : Domain) {
        const double v = In.*row.Field;
        if (!(v >= row.Min && v <= row.Max)) {
            return row.Field;
        }
    }
    return nullptr;
}

std::string InputDomainError(const TBVUlaz& In) {
    for (const DomainRow& row : Domain) {
        const double v = In.*row.Field;
        if (!(v >= row.Min && v <= row.Max)) {
            return row.Text;
        }
    }
    if (!(In.ConcreteDensity >= 0 && In.ConcreteDensity <= 100)) {
        return "Obujamska težina betona mora biti između 0 i 100 kN/m3.";
    }
    if (!CrackColumn(In.Wk)) {
        return "Granična širina pukotine mora biti 0,2, 0,3 ili 0,4 mm.";
    }
    return {};
}

bool TBrenvik::RunDesign() {
    TBVUlaz& in = Input;
    Warnings.clear();
    ErrorText.clear();

    if (!(in.Ln > 0) || !(in.H > 0) || !(in.B > 0) || !(in.T > 0) || !(in.Cnom > 0)) {
        ErrorText = "Geometrijski podaci moraju biti veći od nule.";
        return false;
    }
    if (in.ConcreteClass < 0 || in.ConcreteClass >= ConcreteClassCount) {
        in.ConcreteClass = TBVUlaz{}.ConcreteClass;
    }
    if (in.Exposure < 0 || in.Exposure >= ExposureCount) {
        in.Exposure = TBVUlaz{}.Exposure;
    }
    if (in.B <= 2 * in.Cnom + 40) {
        ErrorText = "Debljina nosača premala je za zadani zaštitni sloj.";
        return false;
    }
    ErrorText = InputDomainError(in);
    if (!ErrorText.empty()) {
        return false;
    }

    // Materials.
    Fck = ConcreteFck(in.ConcreteClass);
    Fcd = in.AlphaCC * Fck / in.GammaC;
    Fyd = in.Fyk / in.GammaS;
    Fctm = 0.3 * std::pow(Fck, 2.0 / 3.0);
    Fctk005 = 0.7 * Fctm;
    Fctd = 1.0 * Fctk005 / in.GammaC;
    Nu = 1 - Fck / 250;
    Fbd = 2.25 * Fctd;
    FbdPoor = 1.575 * Fctd;

    // Geometry.
    Ltot = in.Ln + 2 * in.T;
    L = in.Ln + in.T;
    Hef = std::min(in.H, L);
    LtoH = L / in.H;
    if (LtoH >= 3) {
        Warnings.push_back("l/h = " + FormatNum(LtoH, 2) +
                           " ~> 3: prema EC2 5.3.1(3) element nije brenvik; " +
                           "rezultate provjeriti proračunom grede.");
    }
    if (in.B < 120) {
        Warnings.push_back("Debljina b < 120 mm - provjeriti izvedivost i bočnu stabilnost.");
    }

    // Loads.
    Gsw = (in.B / 1000) * in.ConcreteDensity * (in.H / 1000);
    GkTot = Gsw + in.Gk;
    PEd = in.GammaG * GkTot + in.GammaQ * in.Qk;
    PEdD = in.LoadAtBottom ? in.GammaG * in.Gk + in.GammaQ * in.Qk : 0;

    // Forces, lever arm and tie.
    MEd = PEd * L * L / 8;
    VEd = PEd * L / 2;
    // The supports carry the load standing over them as well (EC2 6.5.4).
    REd = PEd * Ltot / 2;
    ZByFormula = 0.2 * (L + 2 * Hef);
    ZMax = 0.85 * Hef;
    Z = std::min(ZByFormula, ZMax);
    Ft = MEd / Z;
    AsReq = Ft / Fyd;
    HtByFormula = 0.25 * Hef - 0.05 * L;
    Ht = std::max(HtByFormula, 0.1 * Hef);

    // Web reinforcement demand and the horizontal mesh.
    AsDbMin = std::max(0.001 * in.B * 1000, 150.0);
    SMax = std::min(2 * in.B, 300.0);
    const bool meshHShort = !ChooseMesh(HDia, HSpacing, AshProv, AsDbMin);

    // The anchorage counts on the transverse pressure of the strut's share only, the lower one.
    PTrans = VEd / (in.B * in.T);
    Alpha5 = std::max(std::min(1 - 0.04 * PTrans, 1.0), 0.7);
    LbAvail = in.T - in.Cnom;

    // The vertical mesh hangs the bottom load and the wall below the chord, whose height depends
    // on the tie that the mesh's own diameter places. The demand the mesh is chosen for is raised
    // until the mesh carries the demand of the tie it places; it only grows, past the area last
    // provided, so the choice ends within the mesh table.
    HangerDemand(0);
    double asvDesign = AsvReq;
    bool meshVShort = false;
    for (;;) {
        meshVShort = !ChooseMesh(VDia, VSpacing, AsvProv, asvDesign);
        ChooseMainBars();
        HangerDemand(Zt);
        if (meshVShort || AsvReq <= AsvProv + 1e-6) {
            break;
        }
        asvDesign = std::max(asvDesign, AsvReq);
    }
    if (meshHShort) {
        Warnings.push_back(WarnMesh);
    }
    if (meshVShort) {
        Warnings.push_back(WarnMesh);
    }
    if (MainOverflow) {
        Warnings.push_back("Glavna armatura ne stane u zonu h_{t} = " + FormatNum(Ht, 0) +
                           " mm; raspoređena je s minimalnim razmakom (zona se povećava). "
                           "Preporuka: povećati debljinu b.");
    }

    // Vertical bars longer than a stock bar are lapped with their pieces lying inward on each
    // other, so the bars inside them keep clear of both.
    VLapped = LongerThanStock(in.H - 2 * in.Cnom);
    VZone = VLapped ? 2.0 * VDia : VDia;

    // Main layers that reach above the top cover would put bars outside the concrete.
    const double topAxis = MainFirst + (MainLayers - 1) * MainPitch;
    if (topAxis + MainDia / 2.0 > in.H - in.Cnom) {
        ErrorText = "Glavna armatura ne stane u visinu nosača: gornji sloj (os na " +
                    (topAxis < 1e9 ? FormatNum(topAxis, 1) + " mm" : std::string("> 1000 km")) +
                    ") izlazi iznad gornjeg zaštitnog sloja. Povećati visinu h ili debljinu b.";
        return false;
    }
    // Bars must not cross over and leave the concrete. Along the beam the main bars (shortened
    // by the U-loops at both ends) and the horizontal bars need room between the end covers.
    // Across it, with a cover thinner than a bar, the main or horizontal bar of one face, laid
    // inside the vertical bar, would reach out of the other face.
    const double widest = std::max(MainDia, HDia);
    if (Ltot - 2 * in.Cnom - VDia < 2 * widest) {
        ErrorText = "Nosač je prekratak za zadani zaštitni sloj: nema mjesta za armaturu.";
        return false;
    }
    if (in.B - (in.Cnom + VZone) < widest) {
        ErrorText = "Debljina nosača premala je za odabranu armaturu - povećati debljinu b.";
        return false;
    }

    // Clear distance of the tie bars of the two faces.
    MainClearAcross = in.B - 2 * (in.Cnom + VZone + MainDia);
    MainClearMin = std::max({static_cast<double>(MainDia), in.Dg + 5, 20.0});
    Cover();

    // Struts and nodes.
    Theta = std::atan(Z / (L / 4));
    SigmaRdNode = NodeK2 * Nu * Fcd;
    SigmaEd = REd / (in.B * in.T);
    W = in.T * std::sin(Theta) + 2 * Zt * std::cos(Theta);
    Fc = VEd / std::sin(Theta);
    SigmaC = Fc / (in.B * W);
    // The strut crosses the cracked web (EC2 6.5.2(2)); checked at its narrowest width W.
    SigmaRdStrut = 0.6 * Nu * Fcd;
    ModelHeight = Zt + Z;
    // The chord lies centred at the lever arm above the tie, so it can be no deeper than twice
    // the room left up to the top. A thin zone is kept as it is: a deeper one assumed in its
    // place would reach above the beam and understate the stress. A model with no room at all
    // fails its height check and its chord; only its figures take 0.1 h_ef, to stay finite.
    XcByFormula = 2 * (Hef - ModelHeight);
    Xc = XcByFormula;
    if (!(Xc > 0)) {
        Xc = 0.1 * Hef;
        Warnings.push_back("Mala visina tlačne zone - pretpostavljeno x_{c} = 0,10~.h_{ef}.");
    }
    SigmaCT = Ft / (in.B * Xc);
    SigmaRdTop = NodeK1 * Nu * Fcd;
    XcReq = Ft / (in.B * SigmaRdTop);

    Anchor();
    // Between layers: a tie longer than a stock bar has a piece lying one diameter up on its
    // partner at each lap, and each loop lies one diameter up on the piece it anchors.
    TieLapped = LongerThanStock(Ltot - 2 * (in.Cnom + (NeedLoops ? MainDia : 0)));
    const double lapRise = TieLapped ? MainDia : 0;
    MainClear = MainPitch - MainDia - lapRise;
    if (NeedLoops) {
        LapClear -= lapRise;
    }
    // The U-loops lie one diameter above each main layer's piece; with a top cover thinner than
    // a bar the top loop would reach out of the top face.
    if (NeedLoops && topAxis + lapRise + 1.5 * MainDia > in.H) {
        ErrorText = "U-petlje glavne armature ne stanu u visinu nosača - povećati visinu h ili "
                    "debljinu b.";
        return false;
    }
    // The top layer's lapping pieces lie one diameter up on it.
    if (topAxis + lapRise + MainDia / 2.0 > in.H - in.Cnom) {
        ErrorText = "Glavna armatura ne stane u visinu nosača: nastavci gornjeg sloja (os na " +
                    FormatNum(topAxis + lapRise, 1) +
                    " mm) izlaze iznad gornjeg zaštitnog sloja. Povećati visinu h ili debljinu b.";
        return false;
    }

    // Laps and legs of the edge U-bars.
    LbRqdH = (HDia / 4.0) * Fyd / FbdPoor;
    LbRqdV = (VDia / 4.0) * Fyd / Fbd;
    L0H = std::max({15.0 * HDia, 200.0, 0.45 * LbRqdH, 1.5 * LbRqdH});
    L0V = std::max({15.0 * VDia, 200.0, 0.45 * LbRqdV, 1.5 * LbRqdV});
    ULegH = LapLeg(L0H, Ltot / 2 - in.Cnom);
    ULegV = LapLeg(L0V, in.H / 2 - in.Cnom);

    Detail();
    Serviceability();
    DeriveChecks();

    // A chord without room fails for the model's height, which has its own advice.
    if (!OkBearing || !OkStrut || (OkModel && !OkTop)) {
        Warnings.push_back("Prekoračeno tlačno naprezanje u čvoru - povećati debljinu b, širinu "
                           "oslonca t ili razred betona.");
    }
    if (!OkStrutWeb) {
        Warnings.push_back("Prekoračeno tlačno naprezanje u kosom štapu (EC2 6.5.2(2)) - povećati "
                           "debljinu b ili širinu oslonca t.");
    }
    if (std::any_of(Bends.begin(), Bends.end(), [](const TBendCheck& c) { return !c.Ok; })) {
        Warnings.push_back("U-šipke se ne mogu saviti oko propisanog trna (EC2 8.3) - povećati "
                           "debljinu b ili smanjiti promjer.");
    }
    if (!OkSpacingAcross) {
        Warnings.push_back(
            "Glavne šipke dviju strana preblizu su (EC2 8.2) - povećati debljinu b.");
    }
    if (!OkModel) {
        Warnings.push_back("Tlačni pojas modela ne stane u visinu nosača - model štapova ne "
                           "vrijedi; povećati visinu h.");
    }
    if (!OkSteelStress) {
        Warnings.push_back("Naprezanje u zatezi pri karakterističnom opterećenju prelazi "
                           "0,8~.f_{yk} (EC2 7.2(5)) - povećati armaturu.");
    }
    if (!OkCrack) {
        Warnings.push_back(
            "Kontrola pukotina (EC2 7.3.3) nije zadovoljena - manji promjer ili više armature.");
    }
    if (!OkAsMin) {
        Warnings.push_back(
            "Armatura zatege manja je od minimalne za ograničenje pukotina (EC2 7.3.2).");
    }
    if (std::any_of(Laps.begin(), Laps.end(), [](const TLapCheck& c) { return !c.Ok; })) {
        Warnings.push_back("Krak U-šipki kraći je od potrebnog preklopa (EC2 8.7.3) - povećati "
                           "raspon ili smanjiti promjer.");
    }
    if (NeedLoops && !OkLoopBend) {
        Warnings.push_back("Beton u savijanju petlji je preopterećen (EC2 8.3(3)) - povećati "
                           "debljinu b, razmak slojeva ili smanjiti promjer.");
    }
    return true;
}

void TBrenvik::HangerDemand(double TieCentroid) {
    const TBVUlaz& in = Input;
    PEdDSelf = 0;
    PEdD = 0;
    if (in.LoadAtBottom) {
        PEdDSelf = in.GammaG * in.ConcreteDensity * (in.B / 1000) *
                   (std::min(in.H, TieCentroid + Z) / 1000);
        PEdD = in.GammaG * in.Gk + in.GammaQ * in.Qk + PEdDSelf;
    }
    AsvHang = PEdD * 1000 / Fyd / 2;
    AsvReq = std::max(AsDbMin, AsvHang);
}

TBrenvik::TAnchorTerms TBrenvik::AnchorTerms(int Dia, double Provided) const {
    TAnchorTerms t;
    t.SigmaSd = Fyd * AsReq / Provided;
    t.LbRqd = (Dia / 4.0) * t.SigmaSd / Fbd;
    t.LbMin = std::max(std::max(0.3 * t.LbRqd, 10.0 * Dia), 100.0);
    t.Lbd = std::max(Alpha5 * t.LbRqd, t.LbMin);
    t.NeedLoops = t.Lbd > LbAvail;
    return t;
}

// Anchorage of the main bars (EC2 8.4), straight or by U-loops lapped with them (EC2 8.7.3), and
// what the loops ask of the concrete in their bends and between the layers.
void TBrenvik::Anchor() {
    const TBVUlaz& in = Input;
    const TAnchorTerms t = AnchorTerms(MainDia, AsProv);
    SigmaSd = t.SigmaSd;
    LbRqd = t.LbRqd;
    LbMin = t.LbMin;
    Lbd = t.Lbd;
    NeedLoops = t.NeedLoops;
    L0Loop = 0;
    L0LoopBasic = 0;
    L0LoopMin = 0;
    LoopLeg = 0;
    LoopLegWanted = 0;
    LoopRoom = 0;
    LoopFbt = 0;
    LoopAb = 0;
    LoopFcd = 0;
    LoopMandrelReq = 0;
    LapClear = 0;
    LapClearMin = 0;
    if (!NeedLoops) {
        return;
    }
    // Lap with alpha6 = 1.5, and its minimum max(0.3 alpha6 lb,rqd; 15 dia; 200 mm).
    L0LoopBasic = 1.5 * LbRqd;
    L0LoopMin = std::max(static_cast<double>(std::max(15 * MainDia, 200)), 0.45 * LbRqd);
    L0Loop = std::max(L0LoopBasic, L0LoopMin);
    LoopRoom = Ltot / 2 - in.Cnom;
    LoopLegWanted = CeilTo(std::max(LbAvail, L0Loop), 50);
    LoopLeg = LapLeg(std::max(LbAvail, L0Loop), LoopRoom);
    // The loops carry the whole tie force around their bends (EC2 8.3(3), (8.1)); a_b is half
    // the pitch of the layers, or the loop's height above the bottom face where that is less.
    LoopFbt = SigmaSd * BarArea(MainDia);
    const double aboveFace = MainFirst + MainDia;
    LoopAb = MainLayers > 1 ? std::min(MainPitch / 2, aboveFace) : aboveFace;
    LoopFcd = in.AlphaCC * std::min(Fck, 50.0) / in.GammaC;
    LoopMandrelReq = LoopFbt * (1 / LoopAb + 1 / (2.0 * MainDia)) / LoopFcd;
    // Each loop lies on its bar, one diameter up: the laps of neighbouring layers are pitch - 2
    // diameters apart (EC2 8.7.2(3)).
    LapClear = MainPitch - 2.0 * MainDia;
    LapClearMin = std::max({2.0 * MainDia, in.Dg + 5, 20.0});
}

// Nominal cover (EC2 4.4.1): the vertical bars, and the edge U-bars of their diameter, lie at
// the faces; the main bars lie inside the vertical bars and need their own bond cover.
bool TBrenvik::LongerThanStock(double Run) const {
    return FloorTo(Run, 10) > FloorTo(Input.StockLength, 10) + 1e-6;
}

const TBarRun* TBrenvik::RunOf(int Slot) const {
    const auto it =
        std::find_if(Runs.begin(), Runs.end(), [&](const TBarRun& r) { return r.Slot == Slot; });
    return it == Runs.end() ? nullptr : &*it;
}

// The tie (at the anchorage's stress, in good bond), the horizontal mesh (poor bond) and the
// vertical mesh (good bond), each lapped at the yield strength where the stock length asks.
void TBrenvik::PlanRuns() {
    const TBVUlaz& in = Input;
    const double c = in.Cnom;
    Runs.clear();
    auto add = [&](int Slot, int Dia, double Room, double Sigma, bool Good, double From,
                   double To) {
        TBarRun r;
        r.Slot = Slot;
        r.Length = FloorTo(Room, 10);
        r.Lapped = LongerThanStock(Room);
        r.Sigma = Sigma;
        r.GoodBond = Good;
        r.LbRqd = (Dia / 4.0) * Sigma / (Good ? Fbd : FbdPoor);
        r.L0Basic = LapAlpha6 * r.LbRqd;
        r.L0Min = std::max({0.3 * LapAlpha6 * r.LbRqd, 15.0 * Dia, 200.0});
        r.L0 = std::max(r.L0Basic, r.L0Min);
        r.Lap = CeilTo(r.L0, 10);
        r.GapMin = LapStagger * r.L0;
        r.WindowFrom = From;
        r.WindowTo = To;
        return r;
    };
    const double mainEnd = NeedLoops ? c + MainDia : c;
    // Tie laps keep out of the nodes: off the supports and the anchorage length beyond their
    // inner faces, and beyond the loops' legs.
    const double node = std::max(in.T + Lbd, NeedLoops ? c + LoopLeg : 0.0);
    TBarRun tie = add(psMainTie, MainDia, Ltot - 2 * mainEnd, SigmaSd, true, node, Ltot - node);
    tie.Start = (Ltot - tie.Length) / 2;
    Runs.push_back(tie);
    if (HCount >= 1) {
        TBarRun h = add(psMeshH, HDia, Ltot - 2 * (c + HDia), Fyd, false, 0, Ltot);
        h.Start = (Ltot - h.Length) / 2;
        Runs.push_back(h);
    }
    TBarRun v = add(psMeshV, VDia, in.H - 2 * c, Fyd, true, 0, in.H);
    v.Start = (in.H - v.Length) / 2;
    Runs.push_back(v);
    for (TBarRun& r : Runs) {
        const TLapPlan plan =
            PlanLaps(r.Start, r.Length, in.StockLength, r.Lap, r.GapMin, r.WindowFrom, r.WindowTo);
        r.Placed = plan.Placed;
        r.Gap = plan.Gap;
        r.Pieces = plan.Pieces;
    }
}

void TBrenvik::Cover() {
    const TBVUlaz& in = Input;
    CMinB = VDia;
    CMinDur = CoverDurability(in.Exposure);
    CMin = std::max({CMinB, CMinDur, 10.0});
    CnomReqOuter = CMin + CoverDeviation;
    CnomReqMain = MainDia + CoverDeviation - VZone;
    CnomReq = std::max(CnomReqOuter, CnomReqMain);
}

// Stress and crack control of the tie under service loads, with the lever arm of the design.
void TBrenvik::Serviceability() {
    const TBVUlaz& in = Input;
    PK = GkTot + in.Qk;
    PQp = GkTot + in.Psi2 * in.Qk;
    MK = PK * L * L / 8;
    MQp = PQp * L * L / 8;
    SigmaSK = MK / Z / AsProv;
    SigmaSQp = MQp / Z / AsProv;
    SteelStressLimit = 0.8 * in.Fyk; // EC2 7.2(5)
    // Crack control without direct calculation (EC2 7.3.3) at the quasi-permanent stress; the
    // tie is a member in tension in its own zone: h_cr = h_t and h - d = z_t (EC2 (7.7N)).
    PhiStar = CrackPhiStar(SigmaSQp, in.Wk);
    PhiSMax.reset();
    if (PhiStar) {
        PhiSMax = *PhiStar * (Fctm / 2.9) * Ht / (8 * Zt);
    }
    SMaxCrack = CrackSpacingMax(SigmaSQp, in.Wk);
    // Minimum tie steel (EC2 7.3.2(2)) with kc = 1,0 for a zone in tension.
    KCrack = Ht <= 300 ? 1.0 : Ht >= 800 ? 0.65 : 1.0 - 0.35 * (Ht - 300) / 500;
    AsMinCrack = 1.0 * KCrack * Fctm * (in.B * Ht) / in.Fyk;
}

// Every verdict of the design, derived once, in the order the report states them.
void TBrenvik::DeriveChecks() {
    Checks.clear();
    auto check = [this](std::string Name, const char* Clause, double Demand, double Resistance,
                        double Tolerance, bool Strict) {
        Checks.push_back(MakeCheck(std::move(Name), Clause, Demand, Resistance, Tolerance, Strict));
        return Checks.back().Ok;
    };
    OkLtoH = check("Omjer l/h", "EC2 5.3.1(3)", LtoH, 3.0, 0, true);
    OkCover = check("Zaštitni sloj", "EC2 4.4.1", CnomReq, Input.Cnom, Allowance, false);
    OkAsTie = check("Površina zatege", "EC2 6.5.3", AsReq, AsProv, Allowance, false);
    OkLayerSpacing =
        check("Razmak slojeva zatege", "EC2 8.2", MainClearMin, MainClear, Allowance, false);
    OkSpacingAcross = check("Razmak zatege po debljini", "EC2 8.2", MainClearMin, MainClearAcross,
                            Allowance, false);
    OkBearing = check("Naprezanje na ležaju", "EC2 6.5.4(4)b", SigmaEd, SigmaRdNode, 0, false);
    OkStrut = check("Kosi štap uz čvor", "EC2 6.5.4(4)b", SigmaC, SigmaRdNode, 0, false);
    OkStrutWeb = check("Kosi štap u hrptu", "EC2 6.5.2(2)", SigmaC, SigmaRdStrut, 0, false);
    // The compression chord of the model must lie inside the beam (EC2 6.5.1).
    OkModel = check("Visina modela", "EC2 6.5.1", ModelHeight, Hef, 0, true);
    // Where the model leaves no room for the chord, the chord fails: the depth it needs against
    // the depth the formula leaves, none.
    OkTop = OkModel ? check("Tlačni pojas", "EC2 6.5.4(4)a", SigmaCT, SigmaRdTop, 0, false)
                    : check("Tlačni pojas", "EC2 6.5.4(4)a", XcReq, XcByFormula, 0, false);
    auto lapCheck = [&](TLapCheck& lap) {
        const TPozicija& p = Positions[static_cast<std::size_t>(lap.Pos)];
        lap.Ok = check("Preklop U-šipki poz. " + std::to_string(p.Number), "EC2 8.7.3", lap.L0,
                       lap.Leg, Allowance, false);
    };
    const int loopPos = PositionOf(psLoopU);
    OkAnchorage = true; // with U-loops there is no straight anchorage to check
    OkLapSpacing = true;
    OkLoopBend = true;
    if (!NeedLoops) {
        OkAnchorage = check("Sidrenje ravnih šipki", "EC2 8.4", Lbd, LbAvail, 0, false);
    } else {
        for (TLapCheck& lap : Laps) {
            if (lap.Pos == loopPos) {
                lapCheck(lap);
            }
        }
        OkLapSpacing =
            check("Razmak preklopa", "EC2 8.7.2(3)", LapClearMin, LapClear, Allowance, false);
        const auto bend = std::find_if(Bends.begin(), Bends.end(),
                                       [&](const TBendCheck& c) { return c.Pos == loopPos; });
        OkLoopBend = check("Beton u savijanju petlji", "EC2 8.3(3)", LoopMandrelReq,
                           bend != Bends.end() ? bend->Clear : 0, 0, false);
    }
    OkMeshH = check("Horizontalna mreža", "EC2 9.7", AsDbMin, AshProv, Allowance, false);
    OkMeshV = check("Vertikalna mreža", "EC2 9.7", AsvReq, AsvProv, Allowance, false);
    for (TLapCheck& lap : Laps) {
        if (lap.Pos != loopPos) {
            lapCheck(lap);
        }
    }
    for (TBendCheck& bend : Bends) {
        const TPozicija& p = Positions[static_cast<std::size_t>(bend.Pos)];
        bend.Ok = check("Savijanje U-šipki poz. " + std::to_string(p.Number), "EC2 8.3",
                        bend.MandrelMin, bend.Clear, Allowance, false);
    }
    // Laps of bars longer than a stock bar: within the stock length and out of the nodes, and
    // those of neighbouring bars staggered. The run with the least room stands for all; one
    // whose laps find no place has no room at all.
    OkSplices = true;
    const TBarRun* worst = nullptr;
    for (const TBarRun& r : Runs) {
        if (!r.Lapped) {
            continue;
        }
        const double room = r.Placed ? r.Gap : 0;
        if (worst == nullptr ||
            r.GapMin * (worst->Placed ? worst->Gap : 0) > worst->GapMin * room) {
            worst = &r;
        }
    }
    if (worst != nullptr) {
        OkSplices = check("Nastavci šipki", "EC2 8.7.2", worst->GapMin,
                          worst->Placed ? worst->Gap : 0, Allowance, false);
    }

    OkSteelStress = check("Naprezanje čelika", "EC2 7.2(5)", SigmaSK, SteelStressLimit, 0, false);
    // Either table suffices; the summary holds the one that is met with more room. A table that
    // is not met provides nothing.
    const double byDia = PhiSMax && *PhiSMax > 0 ? MainDia / *PhiSMax : HUGE_VAL;
    const double bySpacing = SMaxCrack && *SMaxCrack > 0 ? MainPitch / *SMaxCrack : HUGE_VAL;
    if (byDia <= bySpacing) {
        OkCrack = check("Širina pukotina", "EC2 7.3.3", MainDia, PhiSMax.value_or(0), 0, false);
    } else {
        OkCrack = check("Širina pukotina", "EC2 7.3.3", MainPitch, *SMaxCrack, 0, false);
    }
    OkAsMin = check("Minimalna armatura zatege", "EC2 7.3.2", AsMinCrack, AsProv, Allowance, false);
}

const TCheck* TBrenvik::FirstFailing() const {
    const auto it =
        std::find_if(Checks.begin(), Checks.end(), [](const TCheck& c) { return !c.Ok; });
    return it == Checks.end() ? nullptr : &*it;
}

int TBrenvik::FailingCount() const {
    return static_cast<int>(
        std::count_if(Checks.begin(), Checks.end(), [](const TCheck& c) { return !c.Ok; }));
}

bool TBrenvik::ChooseMesh(int& Dia, int& Spacing, double& Area, double Required) const {
    Dia = 0;
    Spacing = 0;
    Area = 0;
    double best = 1e30;
    for (int d : MeshDiameters) {
        for (int s : MeshSpacings) {
            if (!(s <= SMax + 1e-6)) {
                continue;
            }
            const double a = BarArea(d) * 1000 / s;
            if (a >= Required - 1e-6 && a < best - 1e-6) {
                Dia = d;
                Spacing = s;
                Area = a;
                best = a;
            }
        }
    }
    if (Dia == 0) {
        Dia = 14;
        Spacing = 100;
        Area = BarArea(14) * 10;
        return false;
    }
    return true;
}

void TBrenvik::ChooseMainBars() {
    MainDia = 0;
    MainOverflow = false;
    double best = 1e30;
    for (int d : MainDiameters) {
        const double a = BarArea(d);
        const double first = VDia + Input.Cnom + d / 2.0;
        double n = CeilCount(AsReq / (2 * a));
        if (n < 2) {
            n = 2;
        }
        n = std::max(n, CeilCount((Ht - first) / 200) + 1);
        if (Ht - first > 0) {
            // Whether the bars need loops is known before their pitch: the anchorage depends on
            // the diameter and the area only.
            const bool loops = AnchorTerms(d, 2 * n * a).NeedLoops;
            const bool lapped = LongerThanStock(Ltot - 2 * (Input.Cnom + (loops ? d : 0)));
            // The layers are placed at the pitch rounded down to 5 mm, so that pitch must keep
            // the clear distance (EC2 8.2, and 8.7.2(3) for the loops' laps).
            const double pitch = std::floor((Ht - first) / (n - 1) / 5) * 5;
            if (pitch + 1e-6 >= LayerPitchMin(d, loops, lapped, Input.Dg) &&
                best - 1e-6 > 2 * n * a) {
                MainDia = d;
                MainLayers = static_cast<int>(n); // bounded: n - 1 <= Ht / smin
                MainPitch = pitch;
                MainFirst = first;
                best = 2 * n * a;
            }
        }
    }
    if (MainDia == 0) {
        MainOverflow = true;
        MainDia = 25;
        const double a25 = BarArea(25);
        // Saturated: a count this large is refused right after, as its layers leave the beam.
        const double n = std::max(2.0, CeilCount(AsReq / (2 * a25)));
        MainLayers = static_cast<int>(std::min(n, 1e8));
        MainFirst = VDia + Input.Cnom + 12.5;
        const bool loops = AnchorTerms(25, 2 * n * a25).NeedLoops;
        const bool lapped = LongerThanStock(Ltot - 2 * (Input.Cnom + (loops ? 25 : 0)));
        // Layers spaced for their laps would rather take the top layer out of the beam are
        // spaced as bars: the design then fails the spacing of its laps instead of being refused.
        const std::pair<bool, bool> spacings[] = {{loops, lapped}, {false, lapped}, {false, false}};
        for (const auto& [forLoops, forLaps] : spacings) {
            MainPitch = CeilTo(LayerPitchMin(25, forLoops, forLaps, Input.Dg), 5);
            const double top = MainFirst + (n - 1) * MainPitch;
            const double rise = (forLoops ? 37.5 : 12.5) + (forLaps ? 25 : 0);
            if (top + 12.5 <= Input.H - Input.Cnom && top + rise <= Input.H) {
                break;
            }
        }
    }
    AsProv = BarArea(MainDia) * 2 * MainLayers;
    Zt = MainFirst + (MainLayers - 1) * MainPitch / 2;
}

int TBrenvik::PositionOf(int Slot) const {
    if (Slot < 0 || Slot >= static_cast<int>(Slots.size())) {
        return -1;
    }
    return Slots[static_cast<std::size_t>(Slot)];
}

int TBrenvik::AddPosition(int Slot, int Dia, int Count, std::uint8_t Shape, double A, double B,
                          double Spacing, const std::string& Desc, TBarRole BarRole) {
    TPozicija p;
    const int index = static_cast<int>(Positions.size());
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
    Positions.push_back(std::move(p));
    if (Slot >= 0 && Slot < static_cast<int>(Slots.size())) {
        Slots[static_cast<std::size_t>(Slot)] = index;
    }
    return index;
}

void TBrenvik::AddBar(int Pos, const std::vector<TTocka3D>& Points) {
    TSipka bar;
    bar.Pos = Pos;
    bar.Dia = Positions[static_cast<std::size_t>(Pos)].Dia;
    bar.Points = Points;
    Bars.push_back(std::move(bar));
}

void TBrenvik::Detail() {
    const double c = Input.Cnom;
    const double b = Input.B;
    const double H = Input.H;
    const double phi = MainDia;
    const double phiH = HDia;
    const double phiV = VDia;

    Positions.clear();
    Bars.clear();
    Slots.assign(SlotCount, -1);

    // Main layers, bottom up.
    MainZ.resize(static_cast<std::size_t>(MainLayers));
    for (int i = 0; i < MainLayers; ++i) {
        MainZ[static_cast<std::size_t>(i)] = i * MainPitch + MainFirst;
    }
    const double a = MainZ.back();
    TieZone = std::max(Ht, a + phi / 2);

    // Horizontal bars between the top main layer and the top edge U-bars.
    // The top bar's lapping piece lies one diameter up on it, below the top U-bars.
    const double hRise = LongerThanStock(Ltot - 2 * (c + phiH)) ? phiH : 0;
    const double e = (H - c) - phiV - phiH / 2 - hRise;
    if (0.3 * HSpacing + a >= e) {
        HCount = 0;
        HPitch = 0;
    } else {
        HCount = static_cast<int>(CeilCount((e - a) / HSpacing));
        HPitch = (e - a) / HCount;
    }
    HZ.resize(static_cast<std::size_t>(HCount));
    for (int j = 0; j < HCount; ++j) {
        HZ[static_cast<std::size_t>(j)] = a + (j + 1) * HPitch;
    }

    // Vertical bars over the whole length, the first and last at the cover.
    const double h = Ltot - 2 * c - phiV;
    // At least one pitch: a beam barely longer than its covers still gets its two end bars.
    const int n = std::max(1, static_cast<int>(CeilCount(h / VSpacing)));
    VCount = n + 1;
    VPitch = h / n;
    VX.resize(static_cast<std::size_t>(VCount));
    for (int k = 0; k <= n; ++k) {
        VX[static_cast<std::size_t>(k)] = c + phiV / 2 + k * VPitch;
    }

    PlanRuns();

    // Across the thickness: vertical bars outermost, with the pieces of their laps lying inward
    // on them; horizontal and main bars inside.
    YV1 = c + phiV / 2;
    YH1 = c + VZone + phiH / 2;
    YMain1 = c + VZone + phi / 2;
    YV2 = b - YV1;
    YH2 = b - YH1;
    YMain2 = b - YMain1;

    // A straight run: one position for each length of piece, in sequence, the first the run's
    // own and the others its continuations.
    auto addRun = [&](int slot, int dia, std::size_t perFace, double spacing, const char* desc,
                      TBarRole role) {
        TBarRun& run = Runs[static_cast<std::size_t>(
            std::find_if(Runs.begin(), Runs.end(),
                         [&](const TBarRun& r) { return r.Slot == slot; }) -
            Runs.begin())];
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
                index.push_back(AddPosition(index.empty() ? slot : -1, dia, count, shStraight,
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

    const TBarRun* tie = addRun(psMainTie, MainDia, MainZ.size(), 0,
                                "glavna vlačna armatura (zatega)", TBarRole::Main);
    const TBarRun* meshH = nullptr;
    if (HCount >= 1) {
        meshH = addRun(psMeshH, HDia, HZ.size(), HSpacing, "horizontalna mreža (obostrano)",
                       TBarRole::Mesh);
    }
    const TBarRun* meshV =
        addRun(psMeshV, VDia, VX.size(), VSpacing, "vertikalna mreža (obostrano)", TBarRole::Mesh);
    if (HCount >= 1) {
        AddPosition(psEndU, HDia, 2 * HCount, shU, ULegH, b - 2 * (c + VZone), HSpacing,
                    "U-vilice na krajevima nosača", TBarRole::Edge);
    }
    AddPosition(psTopU, VDia, VCount, shU, ULegV, b - 2 * c, VSpacing, "U-vilice gornjeg ruba",
                TBarRole::Edge);
    AddPosition(psBottomU, VDia, VCount, shU, ULegV, b - 2 * c, VSpacing, "U-vilice donjeg ruba",
                TBarRole::Edge);
    if (NeedLoops) {
        AddPosition(psLoopU, MainDia, 2 * MainLayers, shU, LoopLeg, b - 2 * (c + VZone), 0,
                    "U-petlje za sidrenje glavne armature", TBarRole::Main);
    }

    // The bars as scheduled: straight runs centred between their covers, each lapping piece on
    // its partner (one diameter up for horizontal bars, inward for vertical ones); a U-bar's
    // legs at half its scheduled outer width less half a diameter from the middle.
    auto pos = [this](int slot) -> const TPozicija& {
        return Positions[static_cast<std::size_t>(PositionOf(slot))];
    };
    auto legY = [](const TPozicija& u) { return (u.B - u.Dia) / 2; };
    MainX0 = tie->Start;
    HX0 = meshH != nullptr ? meshH->Start : 0;
    VZ0 = meshV->Start;

    std::size_t total = 0;
    for (const TBarRun& r : Runs) {
        const std::size_t bars = r.Slot == psMainTie ? MainZ.size()
                                 : r.Slot == psMeshH ? HZ.size()
                                                     : VX.size();
        total += bars * (r.Pieces[0].size() + r.Pieces[1].size());
    }
    total += 4 * HZ.size() + 2 * VX.size() + (NeedLoops ? 2 * MainZ.size() : 0);
    Bars.reserve(total);

    auto horizontal = [&](const TBarRun& run, std::size_t i, double y, double z, int face,
                          double rise) {
        const int p = run.Pattern(i, face);
        const auto& pieces = run.Pieces[static_cast<std::size_t>(p)];
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            const double zj = j % 2 == 1 ? z + rise : z;
            AddBar(run.PiecePos[static_cast<std::size_t>(p)][j],
                   {Tocka3D(pieces[j].From, y, zj), Tocka3D(pieces[j].To, y, zj)});
        }
    };
    for (std::size_t i = 0; i < MainZ.size(); ++i) {
        horizontal(*tie, i, YMain1, MainZ[i], 0, phi);
        horizontal(*tie, i, YMain2, MainZ[i], 1, phi);
    }
    if (meshH != nullptr) {
        for (std::size_t i = 0; i < HZ.size(); ++i) {
            horizontal(*meshH, i, YH1, HZ[i], 0, phiH);
            horizontal(*meshH, i, YH2, HZ[i], 1, phiH);
        }
    }
    for (std::size_t k = 0; k < VX.size(); ++k) {
        for (int face = 0; face < 2; ++face) {
            const int p = meshV->Pattern(k, face);
            const auto& pieces = meshV->Pieces[static_cast<std::size_t>(p)];
            const double y = face == 0 ? YV1 : YV2;
            const double inward = face == 0 ? phiV : -phiV;
            for (std::size_t j = 0; j < pieces.size(); ++j) {
                const double yj = j % 2 == 1 ? y + inward : y;
                AddBar(meshV->PiecePos[static_cast<std::size_t>(p)][j],
                       {Tocka3D(VX[k], yj, pieces[j].From), Tocka3D(VX[k], yj, pieces[j].To)});
            }
        }
    }
    const double mid = b / 2;
    if (PositionOf(psEndU) >= 0) {
        const TPozicija& u = pos(psEndU);
        const int p = PositionOf(psEndU);
        const double a4 = u.A;
        const double y1 = mid - legY(u);
        const double y2 = mid + legY(u);
        for (double zh : HZ) {
            const double z = zh - phiH;
            AddBar(p, {Tocka3D(c + a4, y1, z), Tocka3D(c + phiH / 2, y1, z),
                       Tocka3D(c + phiH / 2, y2, z), Tocka3D(c + a4, y2, z)});
            AddBar(p, {Tocka3D(Ltot - c - a4, y1, z), Tocka3D(Ltot - c - phiH / 2, y1, z),
                       Tocka3D(Ltot - c - phiH / 2, y2, z), Tocka3D(Ltot - c - a4, y2, z)});
        }
    }
    {
        const TPozicija& top = pos(psTopU);
        const TPozicija& bottom = pos(psBottomU);
        const int pTop = PositionOf(psTopU);
        const int pBottom = PositionOf(psBottomU);
        const double a5 = top.A;
        const double a6 = bottom.A;
        const double w = phiV / 2;
        for (double xv : VX) {
            const double x = xv + phiV > Ltot - c ? xv - phiV : xv + phiV;
            AddBar(pTop,
                   {Tocka3D(x, mid - legY(top), H - c - a5), Tocka3D(x, mid - legY(top), H - c - w),
                    Tocka3D(x, mid + legY(top), H - c - w),
                    Tocka3D(x, mid + legY(top), H - c - a5)});
            AddBar(pBottom,
                   {Tocka3D(x, mid - legY(bottom), c + a6), Tocka3D(x, mid - legY(bottom), c + w),
                    Tocka3D(x, mid + legY(bottom), c + w), Tocka3D(x, mid + legY(bottom), c + a6)});
        }
    }
    if (PositionOf(psLoopU) >= 0) {
        const TPozicija& u = pos(psLoopU);
        const int p = PositionOf(psLoopU);
        const double a7 = u.A;
        const double y1 = mid - legY(u);
        const double y2 = mid + legY(u);
        // Each loop lies on the piece it anchors: the last piece of a lapped tie may be raised.
        const double farRise = tie->Pieces[0].size() % 2 == 0 ? phi : 0;
        for (double zm : MainZ) {
            const double z = zm + phi;
            const double zFar = z + farRise;
            AddBar(p, {Tocka3D(c + a7, y1, z), Tocka3D(c + phi / 2, y1, z),
                       Tocka3D(c + phi / 2, y2, z), Tocka3D(c + a7, y2, z)});
            AddBar(p, {Tocka3D(Ltot - c - a7, y1, zFar), Tocka3D(Ltot - c - phi / 2, y1, zFar),
                       Tocka3D(Ltot - c - phi / 2, y2, zFar), Tocka3D(Ltot - c - a7, y2, zFar)});
        }
    }

    // Every U is bent around a mandrel that must fit between its legs, and laps with the bars
    // it continues over its legs; the position's web length as scheduled is its outer width.
    Bends.clear();
    Laps.clear();
    for (std::size_t i = 0; i < Positions.size(); ++i) {
        const TPozicija& p = Positions[i];
        if (p.Shape == shU) {
            Bends.push_back({static_cast<int>(i), p.B - 2.0 * p.Dia, MandrelMin(p.Dia), false});
        }
    }
    const std::pair<int, double> lapped[] = {
        {psEndU, L0H}, {psTopU, L0V}, {psBottomU, L0V}, {psLoopU, L0Loop}};
    for (std::size_t i = 0; i < Positions.size(); ++i) {
        for (const auto& [slot, l0] : lapped) {
            if (PositionOf(slot) == static_cast<int>(i)) {
                Laps.push_back({static_cast<int>(i), l0, Positions[i].A, false});
            }
        }
    }

    SteelMass = 0;
    for (const TPozicija& p : Positions) {
        SteelMass += PositionMass(p);
    }
    ConcreteVolume = b * (H * Ltot) / 1e9;
    FormworkArea = (H * 2 * Ltot + H * 2 * b + b * Input.Ln) / 1e6;
}

} // namespace brenvik
