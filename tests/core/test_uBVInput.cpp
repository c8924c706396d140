// Reading typed input: numbers that could mislead, marks of bounded length, and a sweep of the
// accepted input domain that never yields a result that is not a number.
#include "base/uText.h"
#include "beamdraw/uBVDraw.h"
#include "calc/uBVCalc.h"
#include "calc/uBVInput.h"
#include "drawing/uDrawing.h"
#include "report/uBVReport.h"
#include "report/uReport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace brenvik;

namespace {

std::string ReadError(std::string_view text, const char* field = "stalno opterećenje") {
    try {
        ReadNumText(text, field, -1e-9);
    } catch (const EInputError& e) {
        return e.what();
    }
    return {};
}

TEST(ReadNumText, PointAndThreeDigitsIsRefusedAsAmbiguous) {
    EXPECT_EQ(ReadError("1.000"),
              "Neispravna vrijednost: stalno opterećenje - dvosmisleno \"1.000\": decimalni zarez "
              "pišite zarezom (1,000), tisuće bez točke (1000)");
    EXPECT_EQ(ReadError("  12.500 ", "gama,c"),
              "Neispravna vrijednost: gama,c - dvosmisleno \"12.500\": decimalni zarez pišite "
              "zarezom (1,000), tisuće bez točke (1000)");
    for (const char* text : {"-1.000", "+100.000", "999.999", "10.250"}) {
        EXPECT_NE(ReadError(text).find("dvosmisleno"), std::string::npos) << text;
    }
}

TEST(ReadNumText, EveryOtherFormReadsAsBefore) {
    struct Case {
        const char* Text;
        double Value;
    };
    const Case cases[] = {
        {"1,000", 1},
        {"1000", 1000},
        {"1.5", 1.5},
        {"1.50", 1.5},
        {"1.0000", 1},
        {".000", 0},
        {"1.000e0", 1},
        {"1E3", 1000},
        {" 2,50 ", 2.5},
        {"12,500", 12.5},
        {"1.", 1},
        {"0", 0},
        {"1.000,5", -1},
        {"1.000.000", -1},
        {"abc", -1},
        // No grouped number starts with "0.": these are decimals.
        {"0.500", 0.5},
        {"0.001", 0.001},
        {"0.250", 0.25},
        {" +0.300 ", 0.3},
    };
    for (const Case& c : cases) {
        if (c.Value < 0) {
            EXPECT_EQ(ReadError(c.Text), "Neispravna vrijednost: stalno opterećenje") << c.Text;
        } else {
            EXPECT_EQ(ReadNumText(c.Text, "x", -1e-9), c.Value) << c.Text;
        }
    }
}

// Text cells are read without the blanks around them, as number cells are.
TEST(ApplyInputField, TextFieldsIgnoreBlanksAroundThem) {
    struct Case {
        const char* Key;
        const char* Value;
    };
    const Case cases[] = {{"load", " bottom"},    {"load", "bottom "},    {"concrete", " C40/50 "},
                          {"exposure", "\tXS3 "}, {"wk", " 0,2 "},        {"mark", "  Z 1 "},
                          {"project", " P "},     {"load", "\tbottom\r"}, {"ln", " 6 "}};
    for (const Case& c : cases) {
        TBVUlaz padded;
        TBVUlaz plain;
        TProjectInfo p1;
        TProjectInfo p2;
        ASSERT_TRUE(ApplyInputField(c.Key, c.Value, padded, p1)) << c.Key;
        ASSERT_TRUE(ApplyInputField(c.Key, TrimBlanks(c.Value), plain, p2)) << c.Key;
        EXPECT_EQ(padded.LoadAtBottom, plain.LoadAtBottom) << c.Value;
        EXPECT_EQ(padded.ConcreteClass, plain.ConcreteClass) << c.Value;
        EXPECT_EQ(padded.Exposure, plain.Exposure) << c.Value;
        EXPECT_EQ(padded.Wk, plain.Wk) << c.Value;
        EXPECT_EQ(padded.Mark, plain.Mark) << c.Value;
        EXPECT_EQ(padded.Ln, plain.Ln) << c.Value;
        EXPECT_EQ(p1.Project, p2.Project) << c.Value;
    }
    TBVUlaz in;
    TProjectInfo project;
    ApplyInputField("load", " bottom ", in, project);
    EXPECT_TRUE(in.LoadAtBottom);
    ApplyInputField("concrete", " C40/50 ", in, project);
    EXPECT_EQ(ConcreteName(in.ConcreteClass), std::string("C40/50"));
    EXPECT_THROW(ApplyInputField("load", "bot tom", in, project), EInputError);
}

// A huge ambiguous number is quoted by its start only.
TEST(ReadNumText, AmbiguousNumberIsQuotedShort) {
    const std::string huge = std::string(1'000'000, '9') + ".000";
    const std::string error = ReadError(huge);
    EXPECT_EQ(error.rfind("Neispravna vrijednost: stalno opterećenje - dvosmisleno \"" +
                              std::string(80, '9') + "…\": ",
                          0),
              0u)
        << error.substr(0, 200);
    EXPECT_LT(error.size(), 300u);
}

TEST(ReadMark, AtMostSixtyCharactersCountedAsAPersonCountsThem) {
    const std::string sixty = std::string(58, 'a') + "čž"; // 62 bytes, 60 characters
    EXPECT_EQ(ReadMark("  " + sixty + "\t"), sixty);
    EXPECT_EQ(ReadMark(" \t "), "BV");
    try {
        ReadMark(sixty + "Ω");
        FAIL() << "a mark of 61 characters was accepted";
    } catch (const EInputError& e) {
        EXPECT_STREQ(e.what(), "Neispravna vrijednost: oznaka nosača - najviše 60 znakova "
                               "(upisano 61)");
    }
    EXPECT_THROW(ReadMark(std::string(65536, 'x')), EInputError);
}

// Every floating-point result of the design, for the sweep below.
std::vector<double> Results(const TBrenvik& b) {
    std::vector<double> v = {
        b.Fck,
        b.Fcd,
        b.Fctm,
        b.Fctk005,
        b.Fctd,
        b.Fyd,
        b.Nu,
        b.Fbd,
        b.FbdPoor,
        b.Ltot,
        b.L,
        b.Hef,
        b.LtoH,
        b.Gsw,
        b.GkTot,
        b.PEd,
        b.PEdD,
        b.MEd,
        b.VEd,
        b.REd,
        b.Z,
        b.Ft,
        b.AsReq,
        b.Ht,
        b.ZByFormula,
        b.ZMax,
        b.HtByFormula,
        b.MainPitch,
        b.AsProv,
        b.Zt,
        b.MainFirst,
        b.MainClear,
        b.MainClearAcross,
        b.MainClearMin,
        b.Theta,
        b.SigmaRdNode,
        b.SigmaEd,
        b.PTrans,
        b.W,
        b.Fc,
        b.SigmaC,
        b.SigmaRdStrut,
        b.ModelHeight,
        b.Xc,
        b.SigmaCT,
        b.SigmaRdTop,
        b.SigmaSd,
        b.LbRqd,
        b.Alpha5,
        b.Lbd,
        b.LbMin,
        b.LbAvail,
        b.L0Loop,
        b.L0LoopBasic,
        b.L0LoopMin,
        b.LoopLeg,
        b.AsDbMin,
        b.SMax,
        b.AsvHang,
        b.AsvReq,
        b.AshProv,
        b.AsvProv,
        b.HPitch,
        b.VPitch,
        b.LbRqdH,
        b.LbRqdV,
        b.L0H,
        b.L0V,
        b.ULegH,
        b.ULegV,
        b.YV1,
        b.YV2,
        b.YH1,
        b.YH2,
        b.YMain1,
        b.YMain2,
        b.SteelMass,
        b.ConcreteVolume,
        b.FormworkArea,
        b.PK,
        b.PQp,
        b.MK,
        b.MQp,
        b.SigmaSK,
        b.SigmaSQp,
        b.SteelStressLimit,
        b.KCrack,
        b.AsMinCrack,
    };
    for (const auto& optional : {b.PhiStar, b.PhiSMax, b.SMaxCrack}) {
        if (optional) {
            v.push_back(*optional);
        }
    }
    for (const TCheck& c : b.Checks) {
        v.insert(v.end(), {c.Demand, c.Resistance, c.Eta.value_or(0)});
    }
    for (const TBendCheck& c : b.Bends) {
        v.insert(v.end(), {c.Clear, c.MandrelMin});
    }
    for (const auto* list : {&b.MainZ, &b.HZ, &b.VX}) {
        v.insert(v.end(), list->begin(), list->end());
    }
    for (const TPozicija& p : b.Positions) {
        v.insert(v.end(), {p.A, p.B, p.Length, p.Spacing});
    }
    for (const TSipka& s : b.Bars) {
        for (const TTocka3D& q : s.Points) {
            v.insert(v.end(), {q.X, q.Y, q.Z});
        }
    }
    return v;
}

// "INF", "-INF" or "NAN" as a word: what a number that is none prints as.
bool ShowsNoNumber(const std::string& line) {
    for (const char* word : {"INF", "NAN"}) {
        for (std::size_t at = line.find(word); at != std::string::npos;
             at = line.find(word, at + 1)) {
            const bool before = at > 0 && std::isalpha(static_cast<unsigned char>(line[at - 1]));
            const bool after =
                at + 3 < line.size() && std::isalpha(static_cast<unsigned char>(line[at + 3]));
            if (!before && !after) {
                return true;
            }
        }
    }
    return false;
}

// One domain limit of a field, with the value it must reach.
struct TLimit {
    double TBVUlaz::*Field;
    double Min;
    double Max;
};

// The input domain's corners and a random spread inside it: whatever the design accepts
// yields finite results, a report and drawings with numbers only.
TEST(InputDomain, NoAcceptedInputGivesAResultThatIsNoNumber) {
    const TLimit limits[] = {
        {&TBVUlaz::Ln, 500, 100000},
        {&TBVUlaz::H, 500, 50000},
        {&TBVUlaz::B, 80, 5000},
        {&TBVUlaz::T, 50, 10000},
        {&TBVUlaz::Cnom, 10, 200},
        {&TBVUlaz::Gk, 0, 100000},
        {&TBVUlaz::Qk, 0, 100000},
        {&TBVUlaz::Dg, 4, 200},
        {&TBVUlaz::GammaC, 0.01, 10},
        {&TBVUlaz::GammaS, 0.01, 10},
        {&TBVUlaz::GammaG, 0.01, 10},
        {&TBVUlaz::GammaQ, 0.01, 10},
        {&TBVUlaz::Fyk, 100, 2000},
        {&TBVUlaz::AlphaCC, 0.1, 1.5},
        {&TBVUlaz::ConcreteDensity, 0, 100},
    };
    std::mt19937 rng(20240917);
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_real_distribution<double> unit(0, 1);
    int accepted = 0;
    for (int run = 0; run < 400; ++run) {
        TBrenvik b;
        TBVUlaz& in = b.Input;
        for (const TLimit& l : limits) {
            // The minimum, the maximum, a value spread evenly on a log scale, or the default.
            switch (pick(rng)) {
            case 0:
                in.*l.Field = l.Min;
                break;
            case 1:
                in.*l.Field = l.Max;
                break;
            case 2: {
                const double lo = std::max(l.Min, 1e-3);
                in.*l.Field = lo * std::pow(l.Max / lo, unit(rng));
                break;
            }
            default:
                break;
            }
        }
        in.LoadAtBottom = pick(rng) == 0;
        in.ConcreteClass = pick(rng) * 2;
        in.Wk = CrackWidths[static_cast<std::size_t>(pick(rng)) % CrackWidths.size()];
        ASSERT_EQ(InputDomainError(in), "");
        if (!b.Calculate()) {
            EXPECT_FALSE(b.ErrorText.empty());
            continue;
        }
        ++accepted;
        for (const double v : Results(b)) {
            ASSERT_TRUE(std::isfinite(v)) << "run " << run;
        }
        TReport report;
        WriteReport(b, report);
        for (const std::string& line : report.RenderText()) {
            ASSERT_FALSE(ShowsNoNumber(line)) << "run " << run << ": " << line;
        }
        TDrawing system;
        TDrawing plan;
        DrawStaticSystem(b, system);
        DrawReinforcementPlan(b, plan);
        for (const TDrawing* d : {&system, &plan}) {
            for (int i = 0; i < d->Count(); ++i) {
                const TPrim& p = d->GetPrim(i);
                for (const TPt& q : p.Pts) {
                    ASSERT_TRUE(std::isfinite(q.X) && std::isfinite(q.Y)) << "run " << run;
                }
                ASSERT_TRUE(std::isfinite(p.Radius) && std::isfinite(p.Height));
                ASSERT_FALSE(ShowsNoNumber(p.Text)) << "run " << run << ": " << p.Text;
            }
        }
    }
    EXPECT_GT(accepted, 100);
}

} // namespace
