// The design engine: its tables, the input domain, and one design run through its stages.
#include "calc/uBVCalc.h"

#include "base/uText.h"
#include "calc/uBVInput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace brenvik {

namespace {

// Supplies the class tables, the crack-control interpolation and the bar weights, and runs one
// design. Calculate screens the input, replaces unknown class indices, passes it through stages
// that each take the earlier results, and stores those results last, together with a copy of the
// input. The lookups at the end read only what was stored, so they describe the last accepted
// design even after Input has been edited.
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

struct ExposureRow {
    const char* Name;
    double CminDur; // structural class S4
};
// A row's place is the exposure index stored in the input: the default 1 reads XC1 with 15 mm. A
// row inserted in the middle would shift the meaning of the indices after it.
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

} // namespace

namespace {

// Stress rows of the crack-control tables, MPa, and their columns for w = 0.2, 0.3, 0.4 mm; a
// negative cell is a "-" of the table.
constexpr std::array<double, 8> PhiStarStress{160, 200, 240, 280, 320, 360, 400, 450};
// Rows follow the order of CrackWidths and cells that of PhiStarStress, since CrackColumn's index
// picks the row.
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

// Widths are matched, not interpolated: 0.3 with a rounding error in its last digits finds column
// 1, while 0.25 finds none.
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
    // Written as a negated comparison so that NaN is refused too. It also bounds the row search
    // below, which has no end test of its own.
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
    // A negative cell is a mark, not a number, so interpolating towards it would give a false
    // limit. At w = 0.2, 400 MPa still gives 4, but 420 MPa gives none.
    if (Value[i - 1] < 0 || Value[i] < 0) {
        return std::nullopt;
    }
    // For 260 MPa at w = 0.3 the rows 240 and 280 give t = 0.5, so phi*s = 16 + 0.5 * (12 - 16) =
    // 14 mm.
    const double t = (Sigma - Stress[i - 1]) / (Stress[i] - Stress[i - 1]);
    return Value[i - 1] + t * (Value[i] - Value[i - 1]);
}

} // namespace

std::optional<double> CrackPhiStar(double SigmaS, double Wk) {
    const std::optional<std::size_t> k = CrackColumn(Wk);
    return k ? CrackTable(PhiStarStress, PhiStarTable[*k], SigmaS) : std::nullopt;
}

// This table ends at 360 MPa and the diameter table at 450, so one limit can exist without the
// other: 380 MPa at w = 0.3 gives a diameter of 7 mm but no spacing.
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
    // Steel at 7850 kg/m3, scaled for mm2 and one metre of bar: a 16 mm bar has 201.06 mm2 and
    // weighs about 1.578 kg/m.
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
    for (const TPozicija& p : Beam.Detailing.Positions) {
        auto it = std::find_if(totals.begin(), totals.end(),
                               [&](const TDiaTotal& t) { return t.Dia == p.Dia; });
        if (it == totals.end()) {
            totals.push_back({p.Dia, 0, 0});
            // push_back may move the vector's storage, so the iterator is taken anew before the
            // sums are added.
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
    // Only the input is reset; the results and DesignedInput_ stay as the last design left them.
    Input = TBVUlaz{};
}

bool TBrenvik::Calculate() {
    TBVUlaz& in = Input;
    ErrorText.clear();
    // Since in refers to Input, restoring Input also changes what in reads, so each caller returns
    // at once. Before the first accepted design, DesignedInput_ holds the default values.
    auto refuse = [&](std::string Why) {
        ErrorText = std::move(Why);
        Input = DesignedInput_;
        return false;
    };
    // The negated comparisons refuse NaN as well as zero and negative values.
    if (!(in.Ln > 0) || !(in.H > 0) || !(in.B > 0) || !(in.T > 0) || !(in.Cnom > 0)) {
        return refuse("Geometrijski podaci moraju biti veći od nule.");
    }
    // An unknown class is replaced, not refused: index 9 becomes the default 2, C30/37. The change
    // is written into Input, where the caller can see it.
    if (in.ConcreteClass < 0 || in.ConcreteClass >= ConcreteClassCount) {
        in.ConcreteClass = TBVUlaz{}.ConcreteClass;
    }
    if (in.Exposure < 0 || in.Exposure >= ExposureCount) {
        in.Exposure = TBVUlaz{}.Exposure;
    }
    // With a cover of 30 mm the limit is 100 mm: a beam 100 mm thick is refused, one of 101 mm
    // goes on.
    if (in.B <= 2 * in.Cnom + 40) {
        return refuse("Debljina nosača premala je za zadani zaštitni sloj.");
    }
    if (std::string domain = InputDomainError(in); !domain.empty()) {
        return refuse(std::move(domain));
    }
    // The stages run on their own results, so that a refusal found late leaves the previous
    // design untouched: input and results always belong together.
    const TMaterials materials = DesignMaterials(in);
    const TActions actions = DesignActions(in);
    const TModel model = DesignModel(in, materials, actions);
    TLayout layout = ChooseLayout(in, materials, actions, model);
    // Tested before detailing, so bars are placed only for a layout that can be built.
    if (std::string why = LayoutRefusal(in, actions, layout); !why.empty()) {
        return refuse(std::move(why));
    }
    TDetailing detailing = DetailLayout(in, materials, actions, model, layout);
    TVerdicts verdicts = CheckLayout(in, materials, actions, model, layout, detailing);
    // From here on no refusal is possible. A new stage that can refuse belongs above this line, or
    // old and new results would mix.
    Materials = materials;
    Actions = actions;
    Model = model;
    Layout = std::move(layout);
    Detailing = std::move(detailing);
    Verdicts = std::move(verdicts);
    DesignedInput_ = in;
    return true;
}

int TBrenvik::PositionOf(int Slot) const {
    const std::vector<int>& slots = Detailing.Slots;
    if (Slot < 0 || Slot >= static_cast<int>(slots.size())) {
        return -1;
    }
    return slots[static_cast<std::size_t>(Slot)];
}

// The pointer leads into Detailing.Runs, which the next accepted design replaces, so it must not
// be kept across Calculate.
const TBarRun* TBrenvik::RunOf(int Slot) const {
    const auto it = std::find_if(Detailing.Runs.begin(), Detailing.Runs.end(),
                                 [&](const TBarRun& r) { return r.Slot == Slot; });
    return it == Detailing.Runs.end() ? nullptr : &*it;
}

const TCheck* TBrenvik::CheckOf(TCheckId Id) const {
    const auto it = std::find_if(Verdicts.Checks.begin(), Verdicts.Checks.end(),
                                 [&](const TCheck& c) { return c.Id == Id; });
    return it == Verdicts.Checks.end() ? nullptr : &*it;
}

// Unlike CheckOf, this looks at every check of the kind: with three lap checks, one failing is
// enough for false, even when the first is met.
bool TBrenvik::Satisfied(TCheckId Id) const {
    return std::all_of(Verdicts.Checks.begin(), Verdicts.Checks.end(),
                       [&](const TCheck& c) { return c.Id != Id || c.Ok; });
}

const TCheck* TBrenvik::FirstFailing() const {
    const auto it = std::find_if(Verdicts.Checks.begin(), Verdicts.Checks.end(),
                                 [](const TCheck& c) { return !c.Ok; });
    return it == Verdicts.Checks.end() ? nullptr : &*it;
}

// With no checks stored the count is 0, so AllChecksOk is also true before the first design.
int TBrenvik::FailingCount() const {
    return static_cast<int>(std::count_if(Verdicts.Checks.begin(), Verdicts.Checks.end(),
                                          [](const TCheck& c) { return !c.Ok; }));
}

} // namespace brenvik
