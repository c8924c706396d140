// Verdicts of the design against hand calculations: the whole support reaction, the strut in the
// cracked web, the height of the model, bars that can be bent and placed, the turned relation
// signs, the check summary and the outcome line; and a seeded sweep that recomputes the
// bearing, strut, model and bending checks independently.
#include "base/uText.h"
#include "calc/uBVCalc.h"
#include "report/uReport.h"
#include "report/uStatus.h"
#include "report/uWarnings.h"

#include "tests/common/BarGeometry.h"
#include "tests/common/DesignedReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace brenvik;

namespace {

#define EXPECT_DIGITS(value, dec, text) EXPECT_EQ(FormatFixed((value), (dec)), (text)) << #value

using brenvik::testing::BarsInsideTheCovers;
using brenvik::testing::Design;
using brenvik::testing::Designed;

// The text of the first item of the kind that starts with Prefix, or "" when there is none.
std::string ItemText(const TReport& r, TRepKind kind, const std::string& prefix) {
    const int i = brenvik::testing::Find(r, kind, prefix);
    return i >= 0 ? r.GetItem(i).Text : std::string();
}

std::vector<std::string> FailingNames(const TBrenvik& b) {
    std::vector<std::string> out;
    for (const TCheck& c : b.Verdicts.Checks) {
        if (!c.Ok) {
            out.push_back(c.Name);
        }
    }
    return out;
}

// T = 60 cm, gk = 350, qk = 175 kN/m: the bearing and the strut in the web are exceeded.
void HeavyOnWideSupports(TBVUlaz& in) {
    in.T = 600;
    in.Gk = 350;
    in.Qk = 175;
}

// h = 2,5 m, gk = 500 kN/m: the main bars need U-loops of 25 mm, too stiff for their width.
void StiffLoops(TBVUlaz& in) {
    in.H = 2500;
    in.Gk = 500;
}

TEST(Verdicts, DefaultBeamWholeReactionAndCrackedWebLimit) {
    const Designed d = Design();
    const TBrenvik& b = d.Beam;
    // R = 116,8125 kN/m x 5,60 m / 2; sigma = 327 075 N / (250 x 300 mm2).
    EXPECT_DIGITS(b.Actions.REd / 1000, 2, "327.07");
    EXPECT_DIGITS(b.Model.SigmaEd, 2, "4.36");
    // The anchorage keeps the pressure of the strut's share: 309 553,1 / 75 000.
    EXPECT_DIGITS(b.Model.PTrans, 2, "4.13");
    EXPECT_DIGITS(b.Model.Alpha5, 3, "0.835");
    // 0,6 x 0,88 x 20 MPa.
    EXPECT_DIGITS(b.Model.SigmaRdStrut, 2, "10.56");
    EXPECT_TRUE(b.Satisfied(TCheckId::StrutWeb));
    EXPECT_TRUE(b.AllChecksOk());
    EXPECT_EQ(b.FirstFailing(), nullptr);

    const TReport& r = d.Report;
    EXPECT_EQ(ItemText(r, TRepKind::Formula, "V_{Ed}"),
              "V_{Ed} = p_{Ed}~.l / 2 = 116,81~.5,30 / 2 = *{309,55 kN}");
    EXPECT_EQ(ItemText(r, TRepKind::Formula, "R_{Ed}"),
              "R_{Ed} = p_{Ed}~.L / 2 = 116,81~.5,60 / 2 = *{327,07 kN}");
    EXPECT_EQ(ItemText(r, TRepKind::Formula, "Sila u kosom"),
              "Sila u kosom štapu:  F_{c} = V_{Ed} / sin ~t = 309,55 / 0,863 = 358,83 kN");
    EXPECT_EQ(ItemText(r, TRepKind::Check, "Naprezanje na ležaju"),
              "Naprezanje na ležaju:  ~s_{Ed} = R_{Ed} / (b~.t) = 327,07~.10^{3} / (250~.300) = "
              "4,36 MPa ~< 14,96 MPa  ~R  *{ZADOVOLJAVA}");
    EXPECT_EQ(ItemText(r, TRepKind::Formula, "Kosi štap u raspucanom"),
              "Kosi štap u raspucanom hrptu (EC2 6.5.2(2)):  ~s_{Rd,max} = 0,6~.~n'~.f_{cd} = "
              "0,6~.0,880~.20,00 = 10,56 MPa");
    EXPECT_EQ(ItemText(r, TRepKind::Check, "~s_{c} = 2,74"),
              "~s_{c} = 2,74 MPa ~< 10,56 MPa  ~R  *{ZADOVOLJAVA}");
    EXPECT_EQ(ItemText(r, TRepKind::Check, "Visina modela"),
              "Visina modela:  z_{t} + z = 2522 mm < h_{ef} = 3000 mm  ~R  *{ZADOVOLJAVA}");
    EXPECT_EQ(ItemText(r, TRepKind::Formula, "Poprečni tlak"),
              "Poprečni tlak na ležaju p = 4,13 MPa;  ~a_{5} = 1 - 0,04~.p = 0,835 (0,7 ~< "
              "~a_{5} ~< 1,0)");

    // Every check in report order, with its clause.
    std::vector<std::string> names;
    for (const TCheck& c : b.Verdicts.Checks) {
        names.push_back(c.Name + " (" + c.Clause + ")");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Omjer l/h (EC2 5.3.1(3))",
                                               "Zaštitni sloj (EC2 4.4.1)",
                                               "Površina zatege (EC2 6.5.3)",
                                               "Razmak slojeva zatege (EC2 8.2)",
                                               "Razmak zatege po debljini (EC2 8.2)",
                                               "Naprezanje na ležaju (EC2 6.5.4(4)b)",
                                               "Kosi štap uz čvor (EC2 6.5.4(4)b)",
                                               "Kosi štap u hrptu (EC2 6.5.2(2))",
                                               "Visina modela (EC2 6.5.1)",
                                               "Tlačni pojas (EC2 6.5.4(4)a)",
                                               "Sidrenje ravnih šipki (EC2 8.4)",
                                               "Horizontalna mreža (EC2 9.7)",
                                               "Vertikalna mreža (EC2 9.7)",
                                               "Preklop U-šipki poz. 4 (EC2 8.7.3)",
                                               "Preklop U-šipki poz. 5 (EC2 8.7.3)",
                                               "Preklop U-šipki poz. 6 (EC2 8.7.3)",
                                               "Savijanje U-šipki poz. 4 (EC2 8.3)",
                                               "Savijanje U-šipki poz. 5 (EC2 8.3)",
                                               "Savijanje U-šipki poz. 6 (EC2 8.3)",
                                               "Naprezanje čelika (EC2 7.2(5))",
                                               "Širina pukotina (EC2 7.3.3)",
                                               "Minimalna armatura zatege (EC2 7.3.2)"}));
    // Utilisation: demand over resistance, and required over provided for a "not less" check.
    const TCheck& bearing = b.Verdicts.Checks[5];
    EXPECT_EQ(bearing.Demand, b.Model.SigmaEd);
    EXPECT_EQ(bearing.Resistance, b.Model.SigmaRdNode);
    ASSERT_TRUE(bearing.Eta.has_value());
    EXPECT_DIGITS(*bearing.Eta, 4, "0.2915");
    const TCheck& layers = b.Verdicts.Checks[3];
    EXPECT_EQ(layers.Demand, 21);      // max(12; 16 + 5; 20)
    EXPECT_EQ(layers.Resistance, 133); // 145 - 12
}

TEST(Verdicts, BearingAndCrackedWebExceeded) {
    const Designed d = Design(HeavyOnWideSupports);
    const TBrenvik& b = d.Beam;
    EXPECT_FALSE(b.Satisfied(TCheckId::Bearing));
    EXPECT_FALSE(b.Satisfied(TCheckId::StrutWeb));
    EXPECT_TRUE(b.Satisfied(TCheckId::StrutNode));
    EXPECT_EQ(FailingNames(b),
              (std::vector<std::string>{"Naprezanje na ležaju", "Kosi štap u hrptu"}));
    const TReport& r = d.Report;
    // The failed lines state the truth: the relation is turned.
    EXPECT_EQ(ItemText(r, TRepKind::Check, "Naprezanje na ležaju"),
              "Naprezanje na ležaju:  ~s_{Ed} = R_{Ed} / (b~.t) = 2356,97~.10^{3} / (250~.600) = "
              "15,71 MPa > 14,96 MPa  ~R  *{NE ZADOVOLJAVA}");
    EXPECT_EQ(ItemText(r, TRepKind::Check, "~s_{c} = 12,93"),
              "~s_{c} = 12,93 MPa > 10,56 MPa  ~R  *{NE ZADOVOLJAVA}");
    const std::vector<std::string> plain = r.RenderText();
    EXPECT_NE(std::find(plain.begin(), plain.end(),
                        "    sigmac = 12,93 MPa > 10,56 MPa  ->  NE ZADOVOLJAVA"),
              plain.end());
    // Warning 8 follows warning 7.
    ASSERT_EQ(WarningTexts(b).size(), 2u);
    EXPECT_EQ(WarningTexts(b)[1], "Prekoračeno tlačno naprezanje u kosom štapu (EC2 6.5.2(2)) - "
                                  "povećati debljinu b ili širinu oslonca t.");
    // The summary marks both failing rows for the red of the document.
    const TRepItem& summary = r.GetItem(2 + static_cast<int>(WarningTexts(b).size()) + 1);
    ASSERT_EQ(summary.Kind, TRepKind::Table);
    ASSERT_EQ(summary.AlertRows, (std::vector<std::size_t>{6, 8}));
    EXPECT_EQ(summary.Rows[6], "Naprezanje na ležaju|EC2 6.5.4(4)b|105 %|NE ZADOVOLJAVA");
    EXPECT_EQ(summary.Rows[8], "Kosi štap u hrptu|EC2 6.5.2(2)|122 %|NE ZADOVOLJAVA");
    EXPECT_EQ(StatusText(b), "Proračun gotov - NE ZADOVOLJAVA: Naprezanje na ležaju (i još 1)");
}

TEST(Verdicts, LoopsThatCanAndCannotBeBent) {
    // Loops of 12 mm over narrow supports: 170 - 24 = 146 mm between the legs, 4 x 12 needed.
    const Designed ok = Design([](TBVUlaz& in) { in.T = 150; });
    ASSERT_TRUE(ok.Beam.Layout.NeedLoops);
    EXPECT_EQ(ItemText(ok.Report, TRepKind::Check, "Poz. 7"),
              "Poz. 7 ~O12: svijetli razmak krakova 146 mm ~> ~O_{m,min} = 48 mm  ~R  "
              "*{ZADOVOLJAVA}");
    EXPECT_TRUE(ok.Beam.AllChecksOk());

    // Loops of 25 mm: 170 - 50 = 120 mm, but a 25 mm bar needs a mandrel of 7 x 25 = 175 mm.
    const Designed stiff = Design(StiffLoops);
    ASSERT_TRUE(stiff.Beam.Layout.NeedLoops);
    EXPECT_EQ(stiff.Beam.Layout.MainDia, 25);
    EXPECT_EQ(ItemText(stiff.Report, TRepKind::Check, "Poz. 7"),
              "Poz. 7 ~O25: svijetli razmak krakova 120 mm < ~O_{m,min} = 175 mm  ~R  "
              "*{NE ZADOVOLJAVA}");
    EXPECT_EQ(ItemText(stiff.Report, TRepKind::Section, "8.2."),
              "8.2. Savijanje U-šipki (EC2 8.3, tablica 8.1N)");
    const std::vector<std::string> fails = FailingNames(stiff.Beam);
    EXPECT_NE(std::find(fails.begin(), fails.end(), "Savijanje U-šipki poz. 7"), fails.end());
    EXPECT_TRUE(brenvik::testing::HasWarning(
        stiff.Beam, "U-šipke se ne mogu saviti oko propisanog trna (EC2 8.3) - povećati "
                    "debljinu b ili smanjiti promjer."));

    // The mandrel of Table 8.1N: 4 diameters up to 16 mm, 7 above.
    const std::pair<int, double> mandrels[] = {{8, 32}, {16, 64}, {20, 140}, {28, 196}};
    for (const auto& [dia, m] : mandrels) {
        EXPECT_EQ(MandrelMin(dia), m) << dia;
    }
}

TEST(Verdicts, LayersChosenOnTheStoredPitch) {
    // 16 mm bars would need 12 layers 39,9 mm apart, stored as 35 mm: 19 mm clear < 21 mm.
    // The choice now sees the stored pitch and takes 5 layers of 25 mm bars instead.
    const Designed d = Design([](TBVUlaz& in) {
        in.Gk = 900;
        in.Qk = 0;
    });
    const TBrenvik& b = d.Beam;
    EXPECT_EQ(b.Layout.MainDia, 25);
    EXPECT_EQ(b.Layout.MainLayers, 5);
    EXPECT_EQ(b.Layout.MainPitch, 105);
    EXPECT_TRUE(b.Satisfied(TCheckId::LayerSpacing));
    EXPECT_EQ(ItemText(d.Report, TRepKind::Check, "Svijetli razmak slojeva"),
              "Svijetli razmak slojeva  s - ~O = 80 mm ~> max(~O; d_{g}+5; 20) = 25 mm  ~R  "
              "*{ZADOVOLJAVA}");
}

TEST(Verdicts, WebTooThinAcrossItsThickness) {
    // 100 - 2 x (20 + 8 + 12) = 20 mm between the two faces' tie bars, 21 mm needed. Dry
    // inside (X0), the 20 mm cover suffices: max(8; 10; 10) + 10.
    const Designed d = Design([](TBVUlaz& in) {
        in.B = 100;
        in.Cnom = 20;
        in.Exposure = 0;
    });
    const TBrenvik& b = d.Beam;
    EXPECT_EQ(b.Verdicts.MainClearAcross, 20);
    EXPECT_FALSE(b.Satisfied(TCheckId::SpacingAcross));
    EXPECT_EQ(ItemText(d.Report, TRepKind::Check, "Svijetli razmak zatege po debljini"),
              "Svijetli razmak zatege po debljini  b - 2~.(c_{nom} + ~O_{v} + ~O) = 20 mm < "
              "max(~O; d_{g}+5; 20) = 21 mm  ~R  *{NE ZADOVOLJAVA}");
    EXPECT_EQ(WarningTexts(b).back(),
              "Glavne šipke dviju strana preblizu su (EC2 8.2) - povećati debljinu b.");
    // The end U-bars fail too: 44 mm inside the vertical bars, scheduled 40, leave 24 mm
    // between the legs of 8 mm where the mandrel needs 32.
    EXPECT_EQ(FailingNames(b),
              (std::vector<std::string>{"Razmak zatege po debljini", "Savijanje U-šipki poz. 4"}));
    EXPECT_EQ(StatusText(b),
              "Proračun gotov - NE ZADOVOLJAVA: Razmak zatege po debljini (i još 1)");
}

TEST(Verdicts, ModelThatDoesNotFitTheBeam) {
    // A shallow, heavily loaded beam: the tie's centroid and the lever arm together reach above
    // the effective depth, so the model's compression chord lies outside the beam.
    const Designed d = Design([](TBVUlaz& in) {
        in.Ln = 1330;
        in.H = 680;
        in.T = 370;
        in.B = 600;
        in.Gk = 905;
        in.Qk = 137;
    });
    const TBrenvik& b = d.Beam;
    EXPECT_FALSE(b.Satisfied(TCheckId::ModelHeight));
    EXPECT_GE(b.Layout.Zt + b.Model.Z, b.Actions.Hef);
    const std::string line = ItemText(d.Report, TRepKind::Check, "Visina modela");
    EXPECT_TRUE(line.ends_with(" mm ~> h_{ef} = 680 mm  ~R  *{NE ZADOVOLJAVA}")) << line;
    EXPECT_TRUE(brenvik::testing::HasWarning(b, "Tlačni pojas modela ne stane u visinu nosača - "
                                                "model štapova ne vrijedi; povećati visinu h."));
    // Without room for it the chord fails as well.
    EXPECT_FALSE(b.Satisfied(TCheckId::Chord));
    // The model check stands before the chord in the summary, and at the start of 6.2.
    const std::vector<std::string> fails = FailingNames(b);
    ASSERT_GE(fails.size(), 1u);
    EXPECT_EQ(fails.front(), "Visina modela");
}

TEST(Verdicts, ThinChordIsNotDeepenedAboveTheBeam) {
    // z_t + z = 587,5 mm leaves 12,5 mm up to h_ef = 600 mm: the chord can be 25 mm deep, not
    // the 60 mm (0,1 h_ef) that would reach above the beam. 281,46 kN on 300 x 25 mm exceeds
    // 17,60 MPa.
    const Designed d = Design([](TBVUlaz& in) {
        in.Ln = 1000;
        in.H = 600;
        in.T = 600;
        in.B = 300;
        in.Gk = 300;
    });
    const TBrenvik& b = d.Beam;
    EXPECT_TRUE(b.Satisfied(TCheckId::ModelHeight));
    EXPECT_DIGITS(b.Verdicts.Xc, 1, "25.0");
    EXPECT_DIGITS(b.Verdicts.SigmaCT, 2, "37.53");
    EXPECT_FALSE(b.Satisfied(TCheckId::Chord));
    EXPECT_EQ(ItemText(d.Report, TRepKind::Formula, "Visina tlačne zone"),
              "Visina tlačne zone:  x_{c} = 2~.(h_{ef} - z_{t} - z) = 25 mm");
    EXPECT_FALSE(brenvik::testing::HasWarning(
        b, "Mala visina tlačne zone - pretpostavljeno x_{c} = 0,10~.h_{ef}."));
    EXPECT_EQ(StatusText(b).rfind("Proračun gotov - NE ZADOVOLJAVA: ", 0), 0u);
}

TEST(Verdicts, RelationSignsTurnedWhenACheckFails) {
    struct Row {
        const char* In;
        const char* Out;
    };
    const Row rows[] = {
        {"a ~< b", "a > b"},
        {"a < b", "a ~> b"},
        {"a ~> b", "a < b"},
        {"a > b", "a ~< b"},
        {"~O = 12 mm ~< ~O_{s,max}  ili  s ~< s_{max}",
         "~O = 12 mm > ~O_{s,max}  ili  s > s_{max}"},
        {"~~ ~s_{c} ~.", "~~ ~s_{c} ~."}, // a literal tilde and other codes stay
    };
    for (const Row& r : rows) {
        EXPECT_EQ(TurnRelations(r.In), r.Out) << r.In;
    }
    TReport report;
    report.AddCheck("x = 1 ~< 2", true);
    report.AddCheck("x = 3 ~< 2", false);
    EXPECT_EQ(report.GetItem(0).Text, "x = 1 ~< 2  ~R  *{ZADOVOLJAVA}");
    EXPECT_EQ(report.GetItem(1).Text, "x = 3 > 2  ~R  *{NE ZADOVOLJAVA}");
}

TEST(Verdicts, UtilisationWithoutAResistanceFails) {
    // A web so thin across that the two faces' 25 mm tie bars overlap:
    // 100 - 2 x (20 + 8 + 25) = -6 mm is provided, so the check has no utilisation.
    const Designed d = Design([](TBVUlaz& in) {
        in.B = 100;
        in.Cnom = 20;
        in.Exposure = 0;
        in.Gk = 1500;
        in.Qk = 1000;
    });
    const TBrenvik& b = d.Beam;
    const auto across =
        std::find_if(b.Verdicts.Checks.begin(), b.Verdicts.Checks.end(),
                     [](const TCheck& c) { return c.Name == "Razmak zatege po debljini"; });
    ASSERT_NE(across, b.Verdicts.Checks.end());
    EXPECT_EQ(across->Resistance, -6);
    EXPECT_FALSE(across->Eta.has_value());
    EXPECT_FALSE(across->Ok);
    const TRepItem& summary = d.Report.GetItem(2 + static_cast<int>(WarningTexts(b).size()) + 1);
    ASSERT_EQ(summary.Kind, TRepKind::Table);
    EXPECT_EQ(summary.Rows[5], "Razmak zatege po debljini|EC2 8.2|-|NE ZADOVOLJAVA");
}

// --- The seeded sweep -------------------------------------------------------------------------

double Fck(int cls) {
    return 20 + 5 * cls;
}

struct Independent {
    bool Bearing, StrutNode, StrutWeb, Model, Chord, Across, Bends, Cover, Laps, LoopBend,
        LapSpacing, MeshV;
};

// Cover for durability, structural class S4 (EC2 Table 4.4N), in the order of the exposure list.
constexpr double CminDur[] = {10, 15, 25, 25, 30, 35, 40, 45, 35, 40, 45};

// The checks worked from the input as a hand calculation would; only the bar layout (the
// heights of the tie layers, the mesh and tie diameters, the legs of the U-bars as scheduled)
// is taken from the design.
Independent Recompute(const TBrenvik& b) {
    const TBVUlaz& in = b.Input;
    const double fck = Fck(in.ConcreteClass);
    const double fcd = in.AlphaCC * fck / in.GammaC;
    const double nu = 1 - fck / 250;
    const double fyd = in.Fyk / in.GammaS;
    const double fctd = 0.7 * 0.3 * std::pow(fck, 2.0 / 3) / in.GammaC;
    const double fbd = 2.25 * fctd;
    const double ltot = in.Ln + 2 * in.T;
    const double l = in.Ln + in.T;
    const double hef = std::min(in.H, l);
    const double g = in.B / 1000 * in.ConcreteDensity * in.H / 1000 + in.Gk;
    const double p = in.GammaG * g + in.GammaQ * in.Qk; // kN/m = N/mm
    const double reaction = p * ltot / 2;
    const double shear = p * l / 2;
    const double z = std::min(0.2 * (l + 2 * hef), 0.85 * hef);
    const double asReq = p * l * l / 8 / z / fyd;
    const double phi = b.Layout.MainDia;
    const double n = static_cast<double>(b.Detailing.MainZ.size());
    const double asProv = 2 * n * std::numbers::pi * phi * phi / 4;
    double zt = 0;
    for (double layer : b.Detailing.MainZ) {
        zt += layer / n;
    }
    const double pitch = n > 1 ? b.Detailing.MainZ[1] - b.Detailing.MainZ[0] : 0;
    const double theta = std::atan(z / (l / 4));
    const double w = in.T * std::sin(theta) + 2 * zt * std::cos(theta);
    const double sigmaC = shear / std::sin(theta) / (in.B * w);

    Independent r{};
    r.Bearing = reaction / (in.B * in.T) <= 0.85 * nu * fcd;
    r.StrutNode = sigmaC <= 0.85 * nu * fcd;
    r.StrutWeb = sigmaC <= 0.6 * nu * fcd;
    r.Model = zt + z < hef;
    r.Chord = r.Model && p * l * l / 8 / z / (in.B * 2 * (hef - zt - z)) <= nu * fcd;
    r.Across =
        in.B - 2 * (in.Cnom + b.Layout.VDia + phi) >= std::max({phi, in.Dg + 5, 20.0}) - 1e-6;
    r.Cover =
        std::max(std::max({static_cast<double>(b.Layout.VDia), CminDur[in.Exposure], 10.0}) + 10,
                 phi + 10 - b.Layout.VDia) <= in.Cnom + 1e-6;

    // U-bars: backs within the covers, rounded down to 10 mm; legs lapped by EC2 8.7.3 with
    // alpha6 = 1,5 (the horizontal bars in poor bond).
    const double sigmaSd = fyd * asReq / asProv;
    const double lbrqdMain = phi / 4 * sigmaSd / fbd;
    const double pTrans = shear / (in.B * in.T);
    const double alpha5 = std::clamp(1 - 0.04 * pTrans, 0.7, 1.0);
    const double lbd = std::max(alpha5 * lbrqdMain, std::max({0.3 * lbrqdMain, 10 * phi, 100.0}));
    const bool loops = lbd > in.T - in.Cnom;
    EXPECT_EQ(loops, b.Layout.NeedLoops);
    r.Bends = true;
    r.Laps = true;
    r.LoopBend = true;
    r.LapSpacing = true;
    for (int slot : {psEndU, psTopU, psBottomU, psLoopU}) {
        const int i = b.PositionOf(slot);
        if (i < 0) {
            continue;
        }
        const TPozicija& pos = b.Detailing.Positions[static_cast<std::size_t>(i)];
        const double dia = pos.Dia;
        const double legsApart = slot == psTopU || slot == psBottomU
                                     ? in.B - 2 * in.Cnom
                                     : in.B - 2 * (in.Cnom + b.Layout.VDia);
        const double clear = std::floor(legsApart / 10 + 1e-9) * 10 - 2 * dia;
        const double mandrel = (pos.Dia > 16 ? 7 : 4) * dia;
        r.Bends = r.Bends && clear >= mandrel - 1e-6;
        double lbrqd = dia / 4 * fyd / (slot == psEndU ? 0.7 * fbd : fbd);
        if (slot == psLoopU) {
            lbrqd = lbrqdMain;
            // EC2 (8.1) with the whole bar force, a_b half the pitch or the height of the loop.
            const double ab = n > 1 ? std::min(pitch / 2, b.Detailing.MainZ[0] + phi)
                                    : b.Detailing.MainZ[0] + phi;
            const double fbt = sigmaSd * std::numbers::pi * phi * phi / 4;
            const double fcd50 = in.AlphaCC * std::min(fck, 50.0) / in.GammaC;
            r.LoopBend = fbt * (1 / ab + 1 / (2 * phi)) / fcd50 <= clear + 1e-6;
            r.LapSpacing = pitch - 2 * phi >= std::max({2 * phi, in.Dg + 5, 20.0}) - 1e-6;
        }
        const double l0 = std::max({1.5 * lbrqd, 15 * dia, 200.0});
        r.Laps = r.Laps && pos.A >= l0 - 1e-6;
    }

    // Hangers: the bottom load and the wall below the chord, per face.
    const double hung = in.LoadAtBottom ? in.GammaG * in.Gk + in.GammaQ * in.Qk +
                                              in.GammaG * in.ConcreteDensity * in.B / 1000 *
                                                  std::min(in.H, zt + z) / 1000
                                        : 0;
    const double asvReq = std::max({0.001 * in.B * 1000, 150.0, hung * 1000 / fyd / 2});
    r.MeshV = std::numbers::pi * b.Layout.VDia * b.Layout.VDia / 4 * 1000 / b.Layout.VSpacing >=
              asvReq - 1e-6;
    return r;
}

TEST(VerdictSweep, NoBeamCalledSatisfiedThatFails) {
    std::mt19937 rng(20261216);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    int designed = 0;
    int allOk = 0;
    int loops = 0;
    int capped = 0;
    int bottom = 0;
    for (int k = 0; k < 900; ++k) {
        TBrenvik b;
        TBVUlaz& in = b.Input;
        in.H = std::round(uniform(500, 6000));
        in.T = std::round(uniform(100, 800));
        const double ratio = uniform(0.3, 3.0);
        in.Ln = std::round(std::max(ratio * in.H - in.T, 500.0));
        in.B = std::round(uniform(120, 700));
        in.Cnom = std::round(uniform(20, 60));
        // Light to heavy: the load spans three decades.
        in.Gk = std::round(std::pow(10, uniform(0.5, 3.3)));
        in.Qk = std::round(uniform(0, 0.6) * in.Gk);
        in.ConcreteClass = static_cast<int>(uniform(0, ConcreteClassCount));
        in.Exposure = static_cast<int>(uniform(0, ExposureCount));
        in.LoadAtBottom = uniform(0, 1) < 0.3;
        if (!b.Calculate()) {
            continue;
        }
        ++designed;
        loops += b.Layout.NeedLoops;
        bottom += in.LoadAtBottom;
        capped += std::any_of(b.Verdicts.Laps.begin(), b.Verdicts.Laps.end(),
                              [](const TLapCheck& c) { return c.Leg < c.L0; });
        const Independent hand = Recompute(b);
        const std::string at = "beam " + std::to_string(k);
        EXPECT_EQ(b.Satisfied(TCheckId::Bearing), hand.Bearing) << at;
        EXPECT_EQ(b.Satisfied(TCheckId::StrutNode), hand.StrutNode) << at;
        EXPECT_EQ(b.Satisfied(TCheckId::StrutWeb), hand.StrutWeb) << at;
        EXPECT_EQ(b.Satisfied(TCheckId::ModelHeight), hand.Model) << at;
        EXPECT_EQ(b.Satisfied(TCheckId::Chord), hand.Chord) << at;
        EXPECT_EQ(b.Satisfied(TCheckId::SpacingAcross), hand.Across) << at;
        EXPECT_EQ(b.Satisfied(TCheckId::Cover), hand.Cover) << at;
        EXPECT_EQ(b.Satisfied(TCheckId::LoopBend), hand.LoopBend) << at;
        EXPECT_EQ(b.Satisfied(TCheckId::LapSpacing), hand.LapSpacing) << at;
        EXPECT_EQ(b.Satisfied(TCheckId::MeshV), hand.MeshV) << at;
        const bool bendsOk = std::all_of(b.Verdicts.Bends.begin(), b.Verdicts.Bends.end(),
                                         [](const TBendCheck& c) { return c.Ok; });
        EXPECT_EQ(bendsOk, hand.Bends) << at;
        const bool lapsOk = std::all_of(b.Verdicts.Laps.begin(), b.Verdicts.Laps.end(),
                                        [](const TLapCheck& c) { return c.Ok; });
        EXPECT_EQ(lapsOk, hand.Laps) << at;
        EXPECT_TRUE(BarsInsideTheCovers(b)) << at;
        // The stored pitch always keeps the clear distance the layer choice asked for.
        if (!b.Layout.MainOverflow) {
            EXPECT_TRUE(b.Satisfied(TCheckId::LayerSpacing)) << at;
            EXPECT_TRUE(b.Satisfied(TCheckId::LapSpacing)) << at;
        }
        if (b.AllChecksOk()) {
            ++allOk;
            EXPECT_TRUE(hand.Bearing && hand.StrutNode && hand.StrutWeb && hand.Model &&
                        hand.Chord && hand.Across && hand.Bends && hand.Cover && hand.Laps &&
                        hand.LoopBend && hand.LapSpacing && hand.MeshV)
                << at;
            EXPECT_TRUE(StatusText(b).starts_with("Proračun gotov")) << at;
            EXPECT_EQ(StatusText(b).find("NE ZADOVOLJAVA"), std::string::npos) << at;
        } else {
            EXPECT_TRUE(StatusText(b).starts_with("Proračun gotov - NE ZADOVOLJAVA: ")) << at;
        }
    }
    // The sweep covers a few hundred designs, passing and failing alike, with loops, legs cut
    // short by the room and loads hung from the bottom.
    EXPECT_GE(designed, 450);
    EXPECT_GE(allOk, 30);
    EXPECT_GE(designed - allOk, 30);
    EXPECT_GE(loops, 50);
    EXPECT_GE(capped, 20);
    EXPECT_GE(bottom, 100);
}

} // namespace
