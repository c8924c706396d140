// Concentrated loads on the top edge against hand calculations: the statics, a strut at each
// support, the node under each force, the domain, and a seeded sweep recomputed independently.
#include "base/uText.h"
#include "beamdraw/uBVDraw.h"
#include "calc/uBVCalc.h"
#include "calc/uBVInput.h"
#include "drawing/uDrawing.h"
#include "report/uBVReport.h"
#include "report/uReport.h"
#include "report/uWarnings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace brenvik;

namespace {

#define EXPECT_DIGITS(value, dec, text) EXPECT_EQ(FormatFixed((value), (dec)), (text)) << #value

// The 6 x 3 m beam of the hand calculations: l = ln + t = 5,70 + 0,30 = 6,00 m between the
// axes, the left axis 0,15 m from the left end; z = min(0,2(6 + 2 x 3); 0,85 x 3) = 2,400 m.
// Uniform load: g_sw = 0,25 x 25 x 3 = 18,75, g_k,uk = 58,75 kN/m,
// p_Ed = 1,35 x 58,75 + 1,5 x 25 = 116,8125 kN/m; its part of M_Ed is
// 116,8125 x 6^2 / 8 = 525,65625 kNm and of each V 350,4375 kN.
TBVUlaz SixByThree() {
    TBVUlaz in;
    in.Ln = 5700;
    in.H = 3000;
    in.T = 300;
    return in;
}

// A force at x (m) from the left support's axis.
TForce At(double XFromAxis, double Gk, double Qk, double A = 300,
          std::optional<double> Bw = std::nullopt) {
    return TForce{XFromAxis * 1000 + 150, Gk, Qk, A, Bw};
}

struct THandCase {
    const char* Name;
    TBVUlaz In;
    // Expected figures, as a hand calculation writes them (kN, kNm, m, degrees).
    const char *VA, *VB, *MEd, *XM, *Ft, *AA, *AB, *ThetaA, *ThetaB;
};

THandCase Central() {
    // F_Ed = 1,35 x 300 + 1,5 x 200 = 705 kN at l/2.
    // M_Ed = 525,65625 + 705 x 6 / 4 = 1583,15625 kNm at x = 3,000 m;
    // F_t = F l / (4z) + p l^2 / (8z) = 440,625 + 219,0234 = 659,648 kN;
    // V_A = V_B = 350,4375 + 705 / 2 = 702,9375 kN; a = 1583,15625 / 702,9375 = 2,2522 m;
    // theta = atan(2,4 / 2,2522) = 46,82 deg.
    TBVUlaz in = SixByThree();
    in.Forces = {At(3, 300, 200)};
    return {"central", in,       "702.938", "702.938", "1583.156", "3.000",
            "659.648", "2.2522", "2.2522",  "46.82",   "46.82"};
}

THandCase CentralAlone() {
    // The force alone (no uniform load, no self-weight): a = M / V = (F l / 4) / (F / 2) = l/2,
    // the classic triangle, theta = atan(2z / l) = atan(4,8 / 6) = 38,66 deg;
    // F_t = F l / (4z) = 705 x 6 / 9,6 = 440,625 kN.
    THandCase c = Central();
    c.Name = "central alone";
    c.In.Gk = 0;
    c.In.Qk = 0;
    c.In.ConcreteDensity = 0;
    c.VA = c.VB = "352.500";
    c.MEd = "1057.500";
    c.Ft = "440.625";
    c.AA = c.AB = "3.0000";
    c.ThetaA = c.ThetaB = "38.66";
    return c;
}

THandCase Thirds() {
    // F_Ed = 1,35 x 200 + 1,5 x 100 = 420 kN at l/3 and 2l/3.
    // V_A = V_B = 350,4375 + 420 = 770,4375 kN; between the forces only the uniform load
    // changes the moment, its top at l/2: M_Ed = 525,65625 + 420 x 6 / 3 = 1365,65625 kNm;
    // F_t = 1365,65625 / 2,4 = 569,023 kN; a = 1365,65625 / 770,4375 = 1,7726 m;
    // theta = atan(2,4 / 1,7726) = 53,55 deg.
    TBVUlaz in = SixByThree();
    in.Forces = {At(2, 200, 100), At(4, 200, 100)};
    return {"thirds",  in,       "770.438", "770.438", "1365.656", "3.000",
            "569.023", "1.7726", "1.7726",  "53.55",   "53.55"};
}

THandCase Quarter() {
    // F_Ed = 1,35 x 800 + 1,5 x 160 = 1320 kN at l/4 = 1,5 m.
    // V_A = 350,4375 + 1320 x 3/4 = 1340,4375 kN; V_B = 350,4375 + 1320 / 4 = 680,4375 kN.
    // Right of the force the shear is 1340,4375 - 116,8125 x 1,5 - 1320 < 0: the top is at the
    // force, M_Ed = 1340,4375 x 1,5 - 116,8125 x 1,5^2 / 2 = 1879,2421875 kNm;
    // F_t = 1879,2422 / 2,4 = 783,018 kN.
    // a_A = 1879,2422 / 1340,4375 = 1,4020 m, theta_A = atan(2,4 / 1,4020) = 59,71 deg;
    // a_B = 1879,2422 / 680,4375 = 2,7618 m, theta_B = atan(2,4 / 2,7618) = 40,99 deg.
    TBVUlaz in = SixByThree();
    in.Forces = {At(1.5, 800, 160, 300, 250)};
    return {"quarter", in,       "1340.438", "680.438", "1879.242", "1.500",
            "783.018", "1.4020", "2.7618",   "59.71",   "40.99"};
}

class HandCalculation : public ::testing::TestWithParam<THandCase> {};

TEST_P(HandCalculation, StaticsAndStruts) {
    const THandCase& c = GetParam();
    TBrenvik b;
    b.Input = c.In;
    ASSERT_TRUE(b.Calculate()) << b.ErrorText;
    const TActions& a = b.Actions;
    const TModel& m = b.Model;
    const double deg = 180 / std::numbers::pi;
    EXPECT_DIGITS(a.VS[SupportA] / 1000, 3, c.VA);
    EXPECT_DIGITS(a.VS[SupportB] / 1000, 3, c.VB);
    EXPECT_DIGITS(a.MEd / 1e6, 3, c.MEd);
    EXPECT_DIGITS(a.XM / 1000, 3, c.XM);
    EXPECT_DIGITS(m.Z / 1000, 3, "2.400");
    EXPECT_DIGITS(m.Ft / 1000, 3, c.Ft);
    EXPECT_DIGITS(m.AS[SupportA] / 1000, 4, c.AA);
    EXPECT_DIGITS(m.AS[SupportB] / 1000, 4, c.AB);
    EXPECT_DIGITS(m.ThetaS[SupportA] * deg, 2, c.ThetaA);
    EXPECT_DIGITS(m.ThetaS[SupportB] * deg, 2, c.ThetaB);
    // Each strut carries its support's shear: F_c = V / sin theta; R = V + p_Ed t / 2.
    for (std::size_t s : {SupportA, SupportB}) {
        EXPECT_NEAR(m.FcS[s], a.VS[s] / std::sin(m.ThetaS[s]), 1e-6);
        EXPECT_NEAR(a.RS[s], a.VS[s] + a.PEd * 300 / 2, 1e-6);
        EXPECT_NEAR(b.Verdicts.WS[s],
                    300 * std::sin(m.ThetaS[s]) + 2 * b.Layout.Zt * std::cos(m.ThetaS[s]), 1e-9);
    }
    // Support A's figures stand in the single fields the rest of the design reads.
    EXPECT_EQ(a.VEd, a.VS[SupportA]);
    EXPECT_EQ(m.Theta, m.ThetaS[SupportA]);
    EXPECT_EQ(b.Verdicts.SigmaC, b.Verdicts.SigmaCS[SupportA]);
}

TEST_P(HandCalculation, RowsAtEachSupportThenUnderEachForce) {
    const THandCase& c = GetParam();
    TBrenvik b;
    b.Input = c.In;
    ASSERT_TRUE(b.Calculate()) << b.ErrorText;
    std::vector<std::string> names;
    for (const TCheck& k : b.Verdicts.Checks) {
        names.push_back(k.Name);
    }
    std::vector<std::string> expected{"Naprezanje na ležaju A", "Kosi štap uz čvor A",
                                      "Kosi štap u hrptu A",    "Naprezanje na ležaju B",
                                      "Kosi štap uz čvor B",    "Kosi štap u hrptu B"};
    for (std::size_t i = 0; i < c.In.Forces.size(); ++i) {
        expected.push_back("Čvor pod silom " + std::to_string(i + 1));
    }
    expected.push_back("Visina modela");
    const auto first = std::find(names.begin(), names.end(), expected.front());
    ASSERT_NE(first, names.end());
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(expected.size())),
              expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HandCalculation,
                         ::testing::Values(Central(), CentralAlone(), Thirds(), Quarter()),
                         [](const auto& Info) {
                             std::string n = Info.param.Name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

// The node under the quarter-span force at its limit: sigma = 1320 kN / (300 x 250 mm) =
// 17,60 MPa = k1 nu' f_cd = 1,0 x (1 - 30/250) x 30/1,5 = 17,60 MPa for C30/37. A bearing
// 1 mm shorter fails and is warned of.
TEST(ForceNode, AtItsLimitAndJustBeyond) {
    TBrenvik b;
    b.Input = Quarter().In;
    ASSERT_TRUE(b.Calculate()) << b.ErrorText;
    const TCheck* node = b.CheckOf(TCheckId::ForceNode);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Name, "Čvor pod silom 1");
    EXPECT_EQ(node->Clause, "EC2 6.5.4(4)a");
    EXPECT_DIGITS(node->Demand, 3, "17.600");
    EXPECT_DIGITS(node->Resistance, 3, "17.600");
    EXPECT_TRUE(node->Ok);
    for (const TWarning& w : b.Verdicts.Warnings) {
        EXPECT_NE(w.Kind, TWarningKind::ForceNode);
    }

    b.Input.Forces[0].A = 299;
    ASSERT_TRUE(b.Calculate()) << b.ErrorText;
    EXPECT_FALSE(b.Satisfied(TCheckId::ForceNode));
    const std::vector<std::string> texts = WarningTexts(b);
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Prekoračeno naprezanje pod koncentriranom silom 1 - povećati ležajnu "
                        "ploču ili razred betona."),
              texts.end());
}

// Service moments with G_k + Q_k and G_k + psi2 Q_k (quarter case): p_k = 83,75 kN/m,
// F_k = 960 kN: V_A,k = 83,75 x 3 + 720 = 971,25; M_k = 971,25 x 1,5 - 83,75 x 1,125 =
// 1362,65625 kNm. p_qp = 58,75 + 0,3 x 25 = 66,25, F_qp = 800 + 48 = 848 kN:
// V_A,qp = 198,75 + 636 = 834,75; M_qp = 834,75 x 1,5 - 66,25 x 1,125 = 1177,59375 kNm.
TEST(ForceService, MomentsTakeTheForces) {
    TBrenvik b;
    b.Input = Quarter().In;
    ASSERT_TRUE(b.Calculate()) << b.ErrorText;
    EXPECT_DIGITS(b.Actions.MK / 1e6, 5, "1362.65625");
    EXPECT_DIGITS(b.Actions.MQp / 1e6, 5, "1177.59375");
}

// A beam without forces keeps one set of support rows with today's names.
TEST(ForceRows, NoForcesNoSuffixes) {
    TBrenvik b;
    ASSERT_TRUE(b.Calculate());
    EXPECT_FALSE(b.Actions.HasForces());
    int bearings = 0;
    for (const TCheck& c : b.Verdicts.Checks) {
        bearings += c.Id == TCheckId::Bearing ? 1 : 0;
        EXPECT_EQ(c.Support, -1);
        EXPECT_NE(c.Id, TCheckId::ForceNode);
    }
    EXPECT_EQ(bearings, 1);
    EXPECT_NE(b.CheckOf(TCheckId::Bearing), nullptr);
    EXPECT_EQ(b.CheckOf(TCheckId::Bearing)->Name, "Naprezanje na ležaju");
}

struct TRefusal {
    const char* Name;
    std::vector<TForce> Forces;
    const char* Message;
};

// The default beam is 5,00 + 2 x 0,30 = 5,60 m long, its axes at 0,15 and 5,45 m, b = 25 cm.
const TRefusal Refusals[] = {
    {"seven", std::vector<TForce>(7, TForce{2800, 10, 0, 100, {}}),
     "Najviše 6 koncentriranih sila (zadano 7)."},
    {"on axis A",
     {{150, 10, 0, 100, {}}},
     "Sila 1: težište mora ležati između osi ležajeva (x između 0,15 i 5,45 m)."},
    {"beyond axis B",
     {{2000, 10, 0, 100, {}}, {5500, 10, 0, 100, {}}},
     "Sila 2: težište mora ležati između osi ležajeva (x između 0,15 i 5,45 m)."},
    {"bearing outside",
     {{300, 10, 0, 800, {}}},
     "Sila 1: ležajna ploča mora ležati unutar nosača (od 0 do 5,6 m)."},
    {"overlap",
     {{2000, 10, 0, 400, {}}, {2349, 10, 0, 300, {}}},
     "Sila 2: ležajna ploča preklapa se s pločom sile 1."},
    {"negative Gk", {{2000, -1, 0, 300, {}}}, "Sila 1: Gk i Qk moraju biti između 0 i 100000 kN."},
    {"huge Qk", {{2000, 0, 100001, 300, {}}}, "Sila 1: Gk i Qk moraju biti između 0 i 100000 kN."},
    {"not a number",
     {{2000, NAN, 0, 300, {}}},
     "Sila 1: Gk i Qk moraju biti između 0 i 100000 kN."},
    {"short bearing",
     {{2000, 10, 0, 49, {}}},
     "Sila 1: duljina ležaja a mora biti između 5 i 200 cm."},
    {"long bearing",
     {{2000, 10, 0, 2001, {}}},
     "Sila 1: duljina ležaja a mora biti između 5 i 200 cm."},
    {"wider than b",
     {{2000, 10, 0, 300, 251}},
     "Sila 1: širina ležaja bw mora biti između 5 cm i debljine nosača (25 cm)."},
    {"x not a number",
     {{NAN, 10, 0, 300, {}}},
     "Sila 1: težište mora ležati između osi ležajeva (x između 0,15 i 5,45 m)."},
};

class ForceDomain : public ::testing::TestWithParam<TRefusal> {};

TEST_P(ForceDomain, RefusedWithTheForceAndWhy) {
    TBrenvik b;
    ASSERT_TRUE(b.Calculate());
    const double med = b.Actions.MEd;
    b.Input.Forces = GetParam().Forces;
    EXPECT_EQ(ForcesDomainError(b.Input), GetParam().Message);
    EXPECT_FALSE(b.Calculate());
    EXPECT_EQ(b.ErrorText, GetParam().Message);
    // The last design stays, with its input.
    EXPECT_TRUE(b.Input.Forces.empty());
    EXPECT_EQ(b.Actions.MEd, med);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForceDomain, ::testing::ValuesIn(Refusals), [](const auto& Info) {
    std::string n = Info.param.Name;
    std::replace(n.begin(), n.end(), ' ', '_');
    return n;
});

// The edges of the domain are inside it: six forces, bearings touching, one reaching the end of
// the beam, the limits of the loads and of the bearing.
TEST(ForceDomainEdges, Accepted) {
    TBVUlaz in;
    in.Forces = {{250, 0, 0, 500, {}},  {750, 100000, 0, 500, {}}, {1250, 0, 100000, 500, 50},
                 {2000, 1, 1, 50, 250}, {3500, 1, 1, 2000, {}},    {5350, 1, 1, 500, {}}};
    EXPECT_EQ(ForcesDomainError(in), "");
}

struct TTextCase {
    const char* Text;
    bool Refused;
    std::vector<TForce> Forces;
};

TEST(ForceText, ReadAndWritten) {
    const TTextCase cases[] = {
        {"2,5:100:50:30", false, {{2500, 100, 50, 300, {}}}},
        {" 1.25 : 10,5 : 0 : 20 : 24 ; 3:1:2:40 ",
         false,
         {{1250, 10.5, 0, 200, 240}, {3000, 1, 2, 400, {}}}},
        {"", false, {}},
        {";;", false, {}},
        {"1:2:3", true, {}},
        {"1:2:3:4:5:6", true, {}},
        {"1:x:3:4", true, {}},
        {"1.000:2:3:4", true, {}}, // a thousands point is ambiguous as everywhere
    };
    for (const TTextCase& c : cases) {
        std::vector<TForce> read;
        if (c.Refused) {
            EXPECT_THROW(AddForcesText(c.Text, read), EInputError) << c.Text;
            EXPECT_TRUE(read.empty());
            continue;
        }
        AddForcesText(c.Text, read);
        EXPECT_EQ(read, c.Forces) << c.Text;
        // What is written reads back the same.
        std::vector<TForce> again;
        AddForcesText(ForcesText(read), again);
        EXPECT_EQ(again, read) << ForcesText(read);
    }
    EXPECT_EQ(ForcesText({{2500, 100, 50, 300, {}}, {1234, 0.5, 0, 255, 240}}),
              "2,5:100:50:30;1,234:0,5:0:25,5:24");
    try {
        std::vector<TForce> read{{2500, 100, 50, 300, {}}};
        AddForcesText("1:2:3:x", read);
        FAIL();
    } catch (const EInputError& e) {
        // Numbered on from the force already there.
        EXPECT_EQ(std::string(e.what()), "Neispravna vrijednost: sila 2, duljina ležaja a");
    }
}

// The report of the quarter case: a row per force in the input, the force with its design
// value in chapter 3, V_A, V_B and M_Ed with its position in chapter 4, both supports' struts and
// then the node under the force in chapter 6.
TEST(ForceReport, ChaptersOfTheQuarterCase) {
    TBrenvik b;
    b.Input = Quarter().In;
    ASSERT_TRUE(b.Calculate()) << b.ErrorText;
    TReport r;
    WriteReport(b, r);
    std::vector<std::string> texts;
    for (int i = 0; i < r.Count(); ++i) {
        const TRepItem& it = r.GetItem(i);
        texts.push_back(it.Text);
        for (const std::string& row : it.Rows) {
            texts.push_back(row);
        }
    }
    const auto at = [&](const std::string& Text) {
        const auto it = std::find(texts.begin(), texts.end(), Text);
        EXPECT_NE(it, texts.end()) << Text;
        return it - texts.begin();
    };
    const auto starting = [&](const std::string& Prefix) {
        const auto it = std::find_if(texts.begin(), texts.end(),
                                     [&](const std::string& t) { return t.starts_with(Prefix); });
        EXPECT_NE(it, texts.end()) << Prefix;
        return it == texts.end() ? std::string() : *it;
    };
    at("Koncentrirana sila 1 (X; G_{k} / Q_{k}; a / b_{w})|F_{1}|1,650; 800,00 / 160,00; "
       "30,0 / 25,0|m; kN; cm");
    at("F_{1}|1,650|1,500|800,00|160,00|30,0 / 25,0|*{1320,00}");
    EXPECT_TRUE(starting("V_{A} = ").ends_with(" = *{1340,44 kN}"));
    EXPECT_TRUE(starting("V_{B} = ").ends_with(" = *{680,44 kN}"));
    EXPECT_TRUE(starting("M_{Ed} = V_{A}")
                    .ends_with("*{1879,24 kNm},  x_{M} = 1,500 m od osi "
                               "ležaja A"));
    const auto a = at("Ležaj A:");
    const auto bb = at("Ležaj B:");
    const auto nodes = at("6.2. Čvorovi pod koncentriranim silama (tlak-tlak-tlak, EC2 6.5.4(4)a)");
    const auto node = at("Čvor pod silom 1:  ~s = F_{Ed,1} / (a~.b_{w}) = 1320,00~.10^{3} / "
                         "(300~.250) = 17,60 MPa ~< 17,60 MPa  ~R  *{ZADOVOLJAVA}");
    const auto chord = at("6.3. Tlačni pojas u polju (tlak-tlak-tlak, EC2 6.5.4(4)a)");
    EXPECT_LT(a, bb);
    EXPECT_LT(bb, nodes);
    EXPECT_LT(nodes, node);
    EXPECT_LT(node, chord);
}

// The drawings of the quarter case read back as primitives: the force's arrow with G+Q and its
// position, the two struts at their own angles, the moment diagram's top under the force; the
// plate on the plan with its length. The default beam [5,00 + 2 x 0,30 m]: x = 1,65 m from the
// left end is 165 cm, the plate 30 cm.
TEST(ForceDrawings, SystemAndPlan) {
    TBrenvik b;
    b.Input = Quarter().In;
    b.Input.Forces.push_back(At(4.5, 100, 50, 400));
    ASSERT_TRUE(b.Calculate()) << b.ErrorText;
    TDrawing system;
    DrawStaticSystem(b, system, false);
    std::vector<std::string> texts;
    const double xA = 150, xB = 6150;
    const double yT = b.Layout.Zt, yC = b.Layout.Zt + b.Model.Z;
    bool strutA = false, strutB = false;
    for (int i = 0; i < system.Count(); ++i) {
        const TPrim& p = system.GetPrim(i);
        if (p.Kind == pkText) {
            texts.push_back(p.Text);
        }
        if (p.Layer == lyModel && p.Kind == pkLine && p.Pts.size() == 2) {
            const auto near = [](TPt a, double x, double y) {
                return std::abs(a.X - x) < 0.5 && std::abs(a.Y - y) < 0.5;
            };
            // Each strut reaches the chord a_S from its support.
            strutA =
                strutA || (near(p.Pts[0], xA, yT) && near(p.Pts[1], xA + b.Model.AS[SupportA], yC));
            strutB =
                strutB || (near(p.Pts[1], xB, yT) && near(p.Pts[0], xB - b.Model.AS[SupportB], yC));
        }
    }
    EXPECT_TRUE(strutA);
    EXPECT_TRUE(strutB);
    for (const char* t : {"G+Q = 960,0 kN", "G+Q = 150,0 kN", "165", "465", "RB = "}) {
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& s) {
            return s.starts_with(t);
        })) << t;
    }
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& s) {
        return s.starts_with("MEd = ") && s.ends_with("(x = 1,50 m)");
    }));

    TDrawing plan;
    DrawReinforcementPlan(b, plan, false);
    int plates = 0;
    for (int i = 0; i < plan.Count(); ++i) {
        const TPrim& p = plan.GetPrim(i);
        if (p.Layer == lyKontura && p.Kind == pkPolyline && p.Closed && !p.Pts.empty() &&
            std::abs(p.Pts[0].Y - b.Input.H) < 1e-6) {
            ++plates;
        }
    }
    EXPECT_EQ(plates, 2);
}

// --- The sweep ----------------------------------------------------------------------------

// The bending moment at x of a simple span under p (N/mm) and point loads, from first
// principles: the left reaction by moments about the right support.
struct TSpanLoads {
    double L = 0, P = 0;
    std::vector<double> F, X;
    double Va() const {
        double m = P * L * L / 2;
        for (std::size_t i = 0; i < F.size(); ++i) {
            m += F[i] * (L - X[i]);
        }
        return m / L;
    }
    double Vb() const {
        double total = P * L;
        for (double f : F) {
            total += f;
        }
        return total - Va();
    }
    double M(double x) const {
        double m = Va() * x - P * x * x / 2;
        for (std::size_t i = 0; i < F.size(); ++i) {
            m -= x > X[i] ? F[i] * (x - X[i]) : 0;
        }
        return m;
    }
};

TEST(ForceSweep, NothingSatisfiedThatFails) {
    std::mt19937 rng(20261218);
    const auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    int designed = 0, failing = 0;
    for (int n = 0; n < 300; ++n) {
        TBVUlaz in;
        in.Ln = std::round(uniform(2000, 9000) / 10) * 10;
        in.H = std::round(uniform(std::max(1500.0, in.Ln / 2.5), 6000) / 10) * 10;
        in.B = std::round(uniform(200, 450) / 10) * 10;
        in.T = std::round(uniform(250, 600) / 10) * 10;
        in.Gk = std::round(uniform(0, 150));
        in.Qk = std::round(uniform(0, 100));
        in.ConcreteClass = static_cast<int>(uniform(0, ConcreteClassCount - 0.01));
        const int count = static_cast<int>(uniform(0, 6.99));
        // Bearings in slots of their own along the span, so that none overlaps.
        const double slot = in.Ln / std::max(count, 1);
        for (int i = 0; i < count; ++i) {
            TForce f;
            f.A = std::round(uniform(100, std::min(600.0, slot * 0.8)) / 10) * 10;
            f.X = in.T + slot * i + slot / 2 + uniform(-0.1, 0.1) * slot;
            f.Gk = std::round(uniform(0, 1500));
            f.Qk = std::round(uniform(0, 800));
            if (uniform(0, 1) < 0.5) {
                f.Bw = std::round(uniform(100, in.B) / 10) * 10;
            }
            in.Forces.push_back(f);
        }
        ASSERT_EQ(ForcesDomainError(in), "") << n;
        TBrenvik b;
        b.Input = in;
        if (!b.Calculate()) {
            continue;
        }
        ++designed;
        const TActions& a = b.Actions;
        const TModel& m = b.Model;
        TSpanLoads s{a.L, a.PEd, {}, {}};
        for (const TForce& f : in.Forces) {
            s.F.push_back((in.GammaG * f.Gk + in.GammaQ * f.Qk) * 1000);
            s.X.push_back(f.X - in.T / 2);
        }
        const double tol = 1e-9 * (std::abs(a.MEd) + 1);
        if (!in.Forces.empty()) {
            EXPECT_NEAR(a.VS[SupportA], s.Va(), 1e-6 * s.Va()) << n;
            EXPECT_NEAR(a.VS[SupportB], s.Vb(), 1e-6 * s.Vb()) << n;
            // M_Ed is the moment at its position, and no point of a fine grid or under a
            // force has more.
            EXPECT_NEAR(s.M(a.XM), a.MEd, 1e-6 * a.MEd) << n;
            double top = 0;
            for (int k = 0; k <= 4000; ++k) {
                top = std::max(top, s.M(a.L * k / 4000));
            }
            for (double x : s.X) {
                top = std::max(top, s.M(x));
            }
            EXPECT_LE(top, a.MEd + tol) << n;
            // The tie carries the largest moment over the lever arm.
            EXPECT_NEAR(m.Ft, top / m.Z, 1e-6 * m.Ft + 1e-9) << n;
            for (std::size_t sup : {SupportA, SupportB}) {
                const double v = sup == SupportA ? s.Va() : s.Vb();
                EXPECT_NEAR(m.AS[sup], a.MEd / v, 1e-6 * m.AS[sup]) << n;
                EXPECT_LE(m.AS[sup], a.L + 1e-6) << n;
            }
        } else {
            EXPECT_EQ(a.MEd, a.PEd * a.L * a.L / 8);
        }
        // Every check recomputed: none satisfied whose demand exceeds its resistance.
        const double nodeRd = NodeK2 * (1 - ConcreteFck(in.ConcreteClass) / 250) *
                              ConcreteFck(in.ConcreteClass) / in.GammaC;
        const double topRd = NodeK1 * (1 - ConcreteFck(in.ConcreteClass) / 250) *
                             ConcreteFck(in.ConcreteClass) / in.GammaC;
        for (const TCheck& c : b.Verdicts.Checks) {
            failing += c.Ok ? 0 : 1;
            const std::size_t sup = c.Support == 1 ? SupportB : SupportA;
            const double theta = std::atan(
                m.Z / (in.Forces.empty() ? a.L / 4 : a.MEd / (sup == SupportA ? s.Va() : s.Vb())));
            const double v =
                in.Forces.empty() ? a.PEd * a.L / 2 : (sup == SupportA ? s.Va() : s.Vb());
            const double w = in.T * std::sin(theta) + 2 * b.Layout.Zt * std::cos(theta);
            const double sigmaC = v / std::sin(theta) / (in.B * w);
            double demand = -1, limit = 0;
            switch (c.Id) {
            case TCheckId::Bearing:
                demand = (v + a.PEd * in.T / 2) / (in.B * in.T);
                limit = nodeRd;
                break;
            case TCheckId::StrutNode:
                demand = sigmaC;
                limit = nodeRd;
                break;
            case TCheckId::StrutWeb:
                demand = sigmaC;
                limit = 0.6 / NodeK2 * nodeRd;
                break;
            case TCheckId::ForceNode: {
                const TForce& f = in.Forces[static_cast<std::size_t>(c.Force)];
                demand = s.F[static_cast<std::size_t>(c.Force)] / (f.A * f.Bw.value_or(in.B));
                limit = topRd;
                break;
            }
            default:
                break;
            }
            if (demand >= 0 && c.Ok) {
                EXPECT_LE(demand, limit * (1 + 1e-9)) << n << " " << c.Name;
            }
            if (demand >= 0) {
                EXPECT_NEAR(c.Demand, demand, 1e-6 * demand + 1e-12) << n << " " << c.Name;
            }
        }
        // One row per support where there are forces, one per force.
        const auto count_of = [&](TCheckId Id) {
            return std::count_if(b.Verdicts.Checks.begin(), b.Verdicts.Checks.end(),
                                 [&](const TCheck& c) { return c.Id == Id; });
        };
        EXPECT_EQ(count_of(TCheckId::Bearing), in.Forces.empty() ? 1 : 2);
        EXPECT_EQ(count_of(TCheckId::ForceNode), static_cast<long>(in.Forces.size()));
    }
    // The sweep reaches both verdicts.
    EXPECT_GT(designed, 250);
    EXPECT_GT(failing, 0);
}

} // namespace
