// Serviceability of the tie against hand calculations: steel stress under the characteristic
// load, crack control by the tables of EC2 7.3.3 at the quasi-permanent stress, and the minimum
// tie steel; the inputs psi2 and w_max; and a seeded sweep that recomputes the three checks.
#include "base/uText.h"
#include "calc/uBVCalc.h"
#include "calc/uBVInput.h"
#include "report/uReport.h"
#include "report/uStatus.h"
#include "report/uWarnings.h"

#include "tests/common/DesignedReport.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace brenvik;
using brenvik::testing::Design;
using brenvik::testing::Designed;

namespace {

// Compares the value as formatted text, so a hand result is matched to exactly the decimals it is
// written with. Being a macro, it reports a failure at the calling line and prints the source
// expression.
#define EXPECT_DIGITS(value, dec, text) EXPECT_EQ(FormatFixed((value), (dec)), (text)) << #value

// A negative index from Find becomes an empty text, so a report line that is absent fails the
// comparison in the test instead of being used as an index.
std::string ItemText(const TReport& r, TRepKind kind, const std::string& prefix) {
    const int i = brenvik::testing::Find(r, kind, prefix);
    return i >= 0 ? r.GetItem(i).Text : std::string();
}

TEST(Serviceability, DefaultBeamByHand) {
    const Designed d = Design();
    const TBrenvik& b = d.Beam;
    // g = 18,75 + 40 kN/m; p_k = 58,75 + 25; p_qp = 58,75 + 0,3 x 25.
    EXPECT_DIGITS(b.Actions.PK, 2, "83.75");
    // The own weight of 18,75 + 40 stays whole in both combinations; only the 25 kN/m is reduced,
    // to 7,5.
    EXPECT_DIGITS(b.Actions.PQp, 2, "66.25");
    // M = p x 5,30^2 / 8.
    EXPECT_DIGITS(b.Actions.MK, 1, "294067187.5");
    // kN/m equals N/mm, so loads go in unconverted with the span in mm: 66,25 x 5300^2 / 8 =
    // 232620312,5 Nmm.
    EXPECT_DIGITS(b.Actions.MQp, 1, "232620312.5");
    // sigma = M / (2260 mm x 904,78 mm2).
    EXPECT_DIGITS(b.Verdicts.SigmaSK, 2, "143.81");
    // 232620312,5 / (2260 x 904,78) = 113,76 MPa; the area is that of eight 12 mm bars.
    EXPECT_DIGITS(b.Verdicts.SigmaSQp, 2, "113.76");
    EXPECT_EQ(b.Verdicts.SteelStressLimit, 400);
    EXPECT_TRUE(b.Satisfied(TCheckId::SteelStress));
    // Below 160 MPa the first row holds: 32 mm for w = 0,3; then 32 x (2,896 / 2,9) x 485 /
    // (8 x 261,5).
    ASSERT_TRUE(b.Verdicts.PhiStar && b.Verdicts.PhiSMax && b.Verdicts.SMaxCrack);
    EXPECT_EQ(*b.Verdicts.PhiStar, 32);
    // The product of the row above is 7,410 mm, smaller than the 12 mm bar, so the crack verdict
    // below rests on the spacing alone.
    EXPECT_DIGITS(*b.Verdicts.PhiSMax, 3, "7.410");
    EXPECT_EQ(*b.Verdicts.SMaxCrack, 300);
    // 12 mm > 7,41 mm, but 145 mm <= 300 mm: the spacing table is met.
    EXPECT_TRUE(b.Satisfied(TCheckId::Crack));
    // k = 1 - 0,35 x (485 - 300) / 500; A = k x 2,896 x 250 x 485 / 500.
    EXPECT_DIGITS(b.Verdicts.KCrack, 4, "0.8705");
    // With k = 0,8705 the product gives 611,43 mm2, which the report line shows as 6,11 cm2.
    EXPECT_DIGITS(b.Verdicts.AsMinCrack, 2, "611.43");
    EXPECT_TRUE(b.Satisfied(TCheckId::AsMin));

    const TReport& r = d.Report;
    EXPECT_EQ(ItemText(r, TRepKind::Check, "~s_{s,k}"),
              "~s_{s,k} = 143,81 MPa ~< 0,8~.f_{yk} = 400 MPa  ~R  *{ZADOVOLJAVA}");
    EXPECT_EQ(ItemText(r, TRepKind::Check, "~O = 12 mm"),
              "~O = 12 mm > ~O_{s,max} = 7,4 mm  ili  s = 145 mm ~< s_{max} = 300 mm  ~R  "
              "*{ZADOVOLJAVA}");
    EXPECT_EQ(ItemText(r, TRepKind::Check, "A_{s,prov} = 9,05 cm^{2} ~> A_{s,min}"),
              "A_{s,prov} = 9,05 cm^{2} ~> A_{s,min} = 6,11 cm^{2}  ~R  *{ZADOVOLJAVA}");
    EXPECT_EQ(ItemText(r, TRepKind::Formula, "Kvazistalno"),
              "Kvazistalno opterećenje:  p_{qp} = g_{k,uk} + ~y_{2}~.q_{k} = 58,75 + "
              "0,30~.25,00 = 66,25 kN/m");
    // The crack check holds the table met with more room: 145 / 300.
    const TCheck& crack = b.Verdicts.Checks[b.Verdicts.Checks.size() - 2];
    // The check was picked by its place, second from the end, so its name is confirmed before its
    // utilisation is read. A check appended to the list would shift that place and fail here.
    EXPECT_EQ(crack.Name, "Širina pukotina");
    ASSERT_TRUE(crack.Eta.has_value());
    // The diameter route would give 12 / 7,41 = 1,62; the smaller ratio is the one kept, because
    // meeting either table is enough.
    EXPECT_DIGITS(*crack.Eta, 4, "0.4833");
}

TEST(Serviceability, UltimateChecksPassButCracksAreTooWide) {
    // sigma_qp = 252,4 MPa with w = 0,2 mm: 10,8 mm -> 2,5 mm and 84 mm, against 12 mm bars
    // 110 mm apart.
    const Designed d = Design([](TBVUlaz& in) {
        // Quasi-permanent load becomes 18,75 + 150 + 0,3 x 50 = 183,75 kN/m. It raises the stress
        // to 252,42 MPa, between the table rows 240 and 280.
        in.Gk = 150;
        in.Qk = 50;
        in.Wk = 0.2;
    });
    const TBrenvik& b = d.Beam;
    ASSERT_FALSE(b.Satisfied(TCheckId::Crack));
    // Each check other than the crack one must pass, so the failing verdict, the last warning and
    // the status text can all be traced to crack width alone.
    for (const TCheck& c : b.Verdicts.Checks) {
        if (c.Name != "Širina pukotina") {
            EXPECT_TRUE(c.Ok) << c.Name;
        }
    }
    EXPECT_DIGITS(b.Verdicts.SigmaSQp, 2, "252.42");
    // For w = 0,2 the rows give 12 mm at 240 MPa and 8 mm at 280 MPa: 12 - 4 x 12,42 / 40 =
    // 10,758. The spacing follows the same way from 100 and 50 mm: 100 - 50 x 0,3105 = 84,47.
    EXPECT_DIGITS(*b.Verdicts.PhiStar, 3, "10.758");
    EXPECT_DIGITS(*b.Verdicts.SMaxCrack, 2, "84.47");
    EXPECT_EQ(ItemText(d.Report, TRepKind::Check, "~O = 12 mm"),
              "~O = 12 mm > ~O_{s,max} = 2,5 mm  ili  s = 110 mm > s_{max} = 84 mm  ~R  "
              "*{NE ZADOVOLJAVA}");
    EXPECT_EQ(WarningTexts(b).back(),
              "Kontrola pukotina (EC2 7.3.3) nije zadovoljena - manji promjer ili više armature.");
    EXPECT_EQ(StatusText(b), "Proračun gotov - NE ZADOVOLJAVA: Širina pukotina");
}

TEST(Serviceability, TablesAtRowsBetweenBelowAndBeyond) {
    struct Row {
        double Sigma, Wk;
        // An empty optional means the table gives no limit at that stress, which is a different
        // answer from a limit of zero.
        std::optional<double> Phi, Spacing;
    };
    // For 220 MPa and w = 0,3 the diameter lies halfway between 25 and 16, so 20,5, and the
    // spacing halfway between 250 and 200, so 225. Stresses below the first row are held at that
    // row, while those past the last valid row give nothing; there is no extrapolation upwards.
    const Row rows[] = {
        {200, 0.3, 25, 250},                    // at a row
        {220, 0.3, 20.5, 225},                  // halfway between 200 and 240
        {100, 0.4, 40, 300},                    // below 160: the first row
        {-5, 0.2, 25, 200},                     // no stress at all still reads the first row
        {340, 0.4, 11, 125},                    // between 320 and 360
        {400, 0.2, 4, std::nullopt},            // last row of 7.2N for 0,2; beyond 7.3N
        {420, 0.2, std::nullopt, std::nullopt}, // next to a "-" cell
        {450, 0.3, 5, std::nullopt},            // last row of 7.2N
        {451, 0.4, std::nullopt, std::nullopt}, // beyond both tables
        {280, 0.2, 8, 50},                      // last spacing of 0,2 mm
        {300, 0.2, 7, std::nullopt},            // the spacing table ends in "-" for 0,2 mm
        {360, 0.3, 8, 50},
        {200, 0.25, std::nullopt, std::nullopt}, // a width the tables do not know
        {NAN, 0.3, std::nullopt, std::nullopt},
    };
    for (const Row& r : rows) {
        // Comparing optionals checks presence and value together. The last row relies on NaN
        // giving no limit, not the first row's.
        EXPECT_EQ(CrackPhiStar(r.Sigma, r.Wk), r.Phi) << r.Sigma << " " << r.Wk;
        EXPECT_EQ(CrackSpacingMax(r.Sigma, r.Wk), r.Spacing) << r.Sigma << " " << r.Wk;
    }
}

TEST(Serviceability, NeitherTableMetHasNoUtilisation) {
    // A heavily loaded tie beyond both tables for w = 0,2 mm.
    const Designed d = Design([](TBVUlaz& in) {
        // With no variable load and GammaG = 1,0 the ultimate load equals the quasi-permanent one,
        // 418,75 kN/m. The tie therefore gets no extra steel from load factors, and its service
        // stress stays high.
        in.Gk = 400;
        in.Qk = 0;
        in.Wk = 0.2;
        in.GammaG = 1.0;
    });
    const TBrenvik& b = d.Beam;
    // For w = 0,2 the diameter column ends at 400 MPa and the spacing column at 280 MPa, so this
    // precondition guarantees that both lookups below come back empty.
    ASSERT_GT(b.Verdicts.SigmaSQp, 400);
    EXPECT_FALSE(b.Verdicts.PhiStar.has_value());
    EXPECT_FALSE(b.Verdicts.SMaxCrack.has_value());
    const TCheck& crack = b.Verdicts.Checks[b.Verdicts.Checks.size() - 2];
    // A utilisation needs a limit to divide by; with neither table giving one it stays empty, and
    // the check must still count as failed.
    EXPECT_FALSE(crack.Eta.has_value());
    EXPECT_FALSE(crack.Ok);
    const std::string line = ItemText(d.Report, TRepKind::Check, "~O = ");
    // Only the ends of the line are compared, since the spacing between them depends on the bar
    // layout the design picks. A missing limit prints as "-".
    EXPECT_TRUE(line.find("> ~O_{s,max} = - mm  ili  s = ") != std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("> s_{max} = - mm  ~R  *{NE ZADOVOLJAVA}")) << line;
}

TEST(Serviceability, InputsThroughTheCommandLine) {
    using brenvik::testing::RunCommand;
    // The single quotes keep a program path containing blanks together as one shell word.
    const std::string cli = std::string("'") + BRENVIK_CLI + "' ";
    // One value uses a decimal comma and the other a point: both must be read, and the JSON writes
    // both with a point.
    const auto ok = RunCommand(cli + "--psi2 0,6 --wk 0.2 --json", false);
    EXPECT_EQ(ok.Code, 0);
    EXPECT_NE(ok.Out.find("\"Psi2\":0.6,\"Wk\":0.2"), std::string::npos) << ok.Out;
    struct Bad {
        const char* Args;
        const char* Message;
    };
    // Two kinds of refusal: -0,1 and x get the general invalid-value message, whereas 1,01 is read
    // as a number and then refused by the range of psi,2. The empty quotes pass an empty argument.
    // The whole output must match, newline included.
    const Bad bad[] = {
        {"--psi2 -0,1", "Neispravna vrijednost: psi,2\n"},
        {"--psi2 x", "Neispravna vrijednost: psi,2\n"},
        {"--psi2 1,01", "Faktor psi,2 mora biti između 0 i 1.\n"},
        {"--wk 0.25", "Neispravna vrijednost: w,max\n"},
        {"--wk 3", "Neispravna vrijednost: w,max\n"},
        {"--wk ''", "Neispravna vrijednost: w,max\n"},
    };
    for (const Bad& b : bad) {
        const auto r = RunCommand(cli + b.Args, true);
        EXPECT_EQ(r.Code, 2) << b.Args;
        EXPECT_EQ(r.Out, b.Message) << b.Args;
    }
    // Both ends of the psi,2 range, 0 and 1, belong to it, so these runs must succeed.
    EXPECT_EQ(RunCommand(cli + "--psi2 0 --wk 0,4", false).Code, 0);
    EXPECT_EQ(RunCommand(cli + "--psi2 1", false).Code, 0);
}

TEST(Serviceability, RefusedOutsideTheDomain) {
    TBVUlaz in;
    in.Psi2 = 1.5;
    EXPECT_EQ(InputDomainError(in), "Faktor psi,2 mora biti između 0 i 1.");
    // Psi2 goes back into its range first; otherwise the message about Wk below could be hidden by
    // the one about psi,2.
    in.Psi2 = 0.3;
    in.Wk = 0.5;
    EXPECT_EQ(InputDomainError(in), "Granična širina pukotine mora biti 0,2, 0,3 ili 0,4 mm.");
}

// The three checks worked from the input and the chosen bars as a hand calculation would.
struct Hand {
    bool Stress, Crack, AsMin;
};

// Takes the first row at or above sigma and blends it with the row before. A negative entry stands
// for a "-" cell. NaN fails each comparison and falls through to the empty result.
std::optional<double> Interpolate(const std::vector<double>& s, const std::vector<double>& v,
                                  double sigma) {
    if (sigma <= s[0]) {
        return v[0];
    }
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (sigma <= s[i]) {
            // Without this, 420 MPa at w = 0,2 would blend 4 with the marker -1 and return 2 mm, a
            // plausible but false limit.
            if (v[i - 1] < 0 || v[i] < 0) {
                return std::nullopt;
            }
            return v[i - 1] + (v[i] - v[i - 1]) * (sigma - s[i - 1]) / (s[i] - s[i - 1]);
        }
    }
    return std::nullopt;
}

// Loads, lever arm, stresses and table limits are rebuilt from the input, but the layout, the bar
// heights in MainZ and the tie height Ht are taken from the design. An error in those would pass
// into both sides of the comparison unnoticed.
Hand Recompute(const TBrenvik& b) {
    const TBVUlaz& in = b.Input;
    // The class is an index in steps of 5 MPa: index 2 gives fck = 30 and fctm = 0,3 x 30^(2/3) =
    // 2,896. A class outside that spacing would need a table here.
    const double fck = 20 + 5 * in.ConcreteClass;
    const double fctm = 0.3 * std::cbrt(fck * fck);
    const double l = in.Ln + in.T;
    const double hef = std::min(in.H, l);
    // For the default beam 0,2 x (5300 + 2 x 3000) = 2260 mm is below 0,85 x 3000 = 2550 mm, so
    // the first term governs.
    const double z = std::min(0.2 * (l + 2 * hef), 0.85 * hef);
    // Dimensions in mm are divided to metres: 0,25 x 25 x 3 = 18,75 kN/m of own weight.
    const double g = in.B / 1000 * in.ConcreteDensity * in.H / 1000 + in.Gk;
    // Two bars per layer: 2 x 4 x 12^2 x pi / 4 = 904,78 mm2 for four layers.
    const double as =
        2 * b.Layout.MainLayers * b.Layout.MainDia * b.Layout.MainDia * std::numbers::pi / 4;
    const double sk = (g + in.Qk) * l * l / 8 / z / as;
    const double sqp = (g + in.Psi2 * in.Qk) * l * l / 8 / z / as;
    // The cuts lie midway between the permitted widths, so the column choice does not depend on
    // exact equality of doubles.
    const int col = in.Wk < 0.25 ? 0 : in.Wk < 0.35 ? 1 : 2;
    const std::vector<std::vector<double>> phi{{25, 16, 12, 8, 6, 5, 4, -1},
                                               {32, 25, 16, 12, 10, 8, 6, 5},
                                               {40, 32, 20, 16, 12, 10, 8, 6}};
    const std::vector<std::vector<double>> spacing{
        {200, 150, 100, 50, -1, -1}, {300, 250, 200, 150, 100, 50}, {300, 300, 250, 200, 150, 100}};
    const auto phiStar = Interpolate({160, 200, 240, 280, 320, 360, 400, 450},
                                     phi[static_cast<std::size_t>(col)], sqp);
    const auto sMax =
        Interpolate({160, 200, 240, 280, 320, 360}, spacing[static_cast<std::size_t>(col)], sqp);
    // The mean height of the main bar layers, 261,5 mm for the default beam; dividing each term by
    // the count gives the average directly.
    double zt = 0;
    for (double layer : b.Detailing.MainZ) {
        zt += layer / static_cast<double>(b.Detailing.MainZ.size());
    }
    const double ht = b.Model.Ht;
    // An empty optional makes either condition false before it is dereferenced, so a missing table
    // limit counts as not met.
    const bool byDia = phiStar && b.Layout.MainDia <= *phiStar * fctm / 2.9 * ht / (8 * zt);
    const bool bySpacing = sMax && b.Layout.MainPitch <= *sMax;
    // k falls in a straight line from 1 at 300 mm to 0,65 at 800 mm and is held constant outside
    // that range.
    const double k = ht <= 300 ? 1 : ht >= 800 ? 0.65 : 1 - 0.35 * (ht - 300) / 500;
    // The 1e-6 mm2 allowance keeps rounding from turning an area equal to the minimum into a
    // failure.
    return {sk <= 0.8 * in.Fyk, byDia || bySpacing, as >= k * fctm * in.B * ht / in.Fyk - 1e-6};
}

TEST(ServiceabilitySweep, VerdictsAgreeWithAnIndependentCalculation) {
    std::mt19937 rng(1612);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    int designed = 0;
    int crackFails = 0;
    for (int k = 0; k < 500; ++k) {
        TBrenvik b;
        TBVUlaz& in = b.Input;
        in.H = std::round(uniform(800, 6000));
        in.T = std::round(uniform(150, 700));
        // The effective span, Ln + T, comes out at 0,5 to 2,9 times the depth, unless the 500 mm
        // floor on the clear span takes over.
        in.Ln = std::round(std::max(uniform(0.5, 2.9) * in.H - in.T, 500.0));
        in.B = std::round(uniform(150, 600));
        // A power of ten spreads the load evenly by magnitude, from about 3 to 1000 kN/m, so light
        // beams are drawn as often as heavy ones.
        in.Gk = std::round(std::pow(10, uniform(0.5, 3.0)));
        in.Qk = std::round(uniform(0, 1) * in.Gk);
        in.Psi2 = std::round(uniform(0, 1) * 10) / 10;
        // The cast cuts the fraction off, turning a draw from 0 up to 3 into the index 0, 1 or 2.
        in.Wk = CrackWidths[static_cast<std::size_t>(uniform(0, 3))];
        in.ConcreteClass = static_cast<int>(uniform(0, ConcreteClassCount));
        // Beams the design refuses have no verdicts to compare; the count after the loop keeps
        // such skips from emptying the test.
        if (!b.Calculate()) {
            continue;
        }
        ++designed;
        const Hand hand = Recompute(b);
        const std::string at = "beam " + std::to_string(k);
        EXPECT_EQ(b.Satisfied(TCheckId::SteelStress), hand.Stress) << at;
        EXPECT_EQ(b.Satisfied(TCheckId::Crack), hand.Crack) << at;
        EXPECT_EQ(b.Satisfied(TCheckId::AsMin), hand.AsMin) << at;
        crackFails += b.Satisfied(TCheckId::Crack) ? 0 : 1;
    }
    // At least 300 of the 500 beams must be compared and at least 20 must fail on cracks.
    // Otherwise agreement could come from a sweep with nothing but passes.
    EXPECT_GE(designed, 300);
    EXPECT_GE(crackFails, 20);
}

} // namespace
