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

// Turns the refusal into text the tests can compare; an empty string means the number was read.
// Exceptions of other types are not caught and fail the test.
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
    // The quoted number has lost its surrounding blanks, and the field name is carried into the
    // message.
    EXPECT_EQ(ReadError("  12.500 ", "gama,c"),
              "Neispravna vrijednost: gama,c - dvosmisleno \"12.500\": decimalni zarez pišite "
              "zarezom (1,000), tisuće bez točke (1000)");
    // A sign in front does not settle whether the point separates decimals or thousands, so signed
    // forms are refused too.
    for (const char* text : {"-1.000", "+100.000", "999.999", "10.250"}) {
        EXPECT_NE(ReadError(text).find("dvosmisleno"), std::string::npos) << text;
    }
}

TEST(ReadNumText, EveryOtherFormReadsAsBefore) {
    struct Case {
        const char* Text;
        double Value;
    };
    // A value of -1 marks text that must be refused with the plain message; this works because no
    // readable case here is negative. The readable ones differ from the ambiguous form in one
    // feature each: a comma, two or four decimals, an exponent, no digit before the point, or a
    // leading zero.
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
    // Tabs and a carriage return count as blanks as well, so a cell from a line with a Windows
    // ending still reads.
    const Case cases[] = {{"load", " bottom"},    {"load", "bottom "},    {"concrete", " C40/50 "},
                          {"exposure", "\tXS3 "}, {"wk", " 0,2 "},        {"mark", "  Z 1 "},
                          {"project", " P "},     {"load", "\tbottom\r"}, {"ln", " 6 "}};
    for (const Case& c : cases) {
        TBVUlaz padded;
        TBVUlaz plain;
        TProjectInfo p1;
        TProjectInfo p2;
        // The same key is applied to two fresh inputs, once with the padded text and once with the
        // trimmed one. Comparing the whole set of fields each time also shows if a key changes one
        // it should not in only one of the two.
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
    // The loop shows only that both readings agree, which would also hold if neither had any
    // effect. These lines check the value actually stored.
    TBVUlaz in;
    TProjectInfo project;
    ApplyInputField("load", " bottom ", in, project);
    EXPECT_TRUE(in.LoadAtBottom);
    ApplyInputField("concrete", " C40/50 ", in, project);
    EXPECT_EQ(ConcreteName(in.ConcreteClass), std::string("C40/50"));
    // Only outer blanks are dropped; one inside the word still makes it unknown.
    EXPECT_THROW(ApplyInputField("load", "bot tom", in, project), EInputError);
}

// A huge ambiguous number is quoted by its start only.
TEST(ReadNumText, AmbiguousNumberIsQuotedShort) {
    // A million nines and ".000" match the ambiguous form, so the quoting branch is reached with a
    // very long text.
    const std::string huge = std::string(1'000'000, '9') + ".000";
    const std::string error = ReadError(huge);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // 80 digits, then the ellipsis.
    EXPECT_EQ(error.rfind("Neispravna vrijednost: stalno opterećenje - dvosmisleno \"" +
                              std::string(80, '9') + "…\": ",
                          0),
              0u)
        << error.substr(0, 200);
    EXPECT_LT(error.size(), 300u);
}

TEST(ReadMark, AtMostSixtyCharactersCountedAsAPersonCountsThem) {
    const std::string sixty = std::string(58, 'a') + "čž"; // 62 bytes, 60 characters
    // Blanks are removed before counting, otherwise the two spaces and the tab would push this
    // mark over the limit.
    EXPECT_EQ(ReadMark("  " + sixty + "\t"), sixty);
    // A mark of nothing but blanks falls back to "BV" rather than being refused or left empty.
    EXPECT_EQ(ReadMark(" \t "), "BV");
    try {
        // The added letter takes two bytes but raises the count by one, so the message must say
        // 61, not 64.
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
        b.Materials.Fck,
        b.Materials.Fcd,
        b.Materials.Fctm,
        b.Materials.Fctk005,
        b.Materials.Fctd,
        b.Materials.Fyd,
        b.Materials.Nu,
        b.Materials.Fbd,
        b.Materials.FbdPoor,
        b.Actions.Ltot,
        b.Actions.L,
        b.Actions.Hef,
        b.Actions.LtoH,
        b.Actions.Gsw,
        b.Actions.GkTot,
        b.Actions.PEd,
        b.Verdicts.PEdD,
        b.Actions.MEd,
        b.Actions.VEd,
        b.Actions.REd,
        b.Model.Z,
        b.Model.Ft,
        b.Model.AsReq,
        b.Model.Ht,
        b.Model.ZByFormula,
        b.Model.ZMax,
        b.Model.HtByFormula,
        b.Layout.MainPitch,
        b.Layout.AsProv,
        b.Layout.Zt,
        b.Layout.MainFirst,
        b.Verdicts.MainClear,
        b.Verdicts.MainClearAcross,
        b.Verdicts.MainClearMin,
        b.Model.Theta,
        b.Model.SigmaRdNode,
        b.Model.SigmaEd,
        b.Model.PTrans,
        b.Verdicts.W,
        b.Model.Fc,
        b.Verdicts.SigmaC,
        b.Model.SigmaRdStrut,
        b.Verdicts.ModelHeight,
        b.Verdicts.Xc,
        b.Verdicts.SigmaCT,
        b.Model.SigmaRdTop,
        b.Layout.SigmaSd,
        b.Layout.LbRqd,
        b.Model.Alpha5,
        b.Layout.Lbd,
        b.Layout.LbMin,
        b.Model.LbAvail,
        b.Layout.L0Loop,
        b.Layout.L0LoopBasic,
        b.Layout.L0LoopMin,
        b.Layout.LoopLeg,
        b.Model.AsDbMin,
        b.Model.SMax,
        b.Verdicts.AsvHang,
        b.Verdicts.AsvReq,
        b.Layout.AshProv,
        b.Layout.AsvProv,
        b.Detailing.HPitch,
        b.Detailing.VPitch,
        b.Layout.LbRqdH,
        b.Layout.LbRqdV,
        b.Layout.L0H,
        b.Layout.L0V,
        b.Layout.ULegH,
        b.Layout.ULegV,
        b.Detailing.YV1,
        b.Detailing.YV2,
        b.Detailing.YH1,
        b.Detailing.YH2,
        b.Detailing.YMain1,
        b.Detailing.YMain2,
        b.Detailing.SteelMass,
        b.Detailing.ConcreteVolume,
        b.Detailing.FormworkArea,
        b.Actions.PK,
        b.Actions.PQp,
        b.Actions.MK,
        b.Actions.MQp,
        b.Verdicts.SigmaSK,
        b.Verdicts.SigmaSQp,
        b.Verdicts.SteelStressLimit,
        b.Verdicts.KCrack,
        b.Verdicts.AsMinCrack,
    };
    // An absent table limit is a valid outcome and is left out; only a limit that exists has to be
    // finite.
    for (const auto& optional : {b.Verdicts.PhiStar, b.Verdicts.PhiSMax, b.Verdicts.SMaxCrack}) {
        if (optional) {
            v.push_back(*optional);
        }
    }
    for (const TCheck& c : b.Verdicts.Checks) {
        // A check may have no utilisation, so 0 stands in for it and does not count as a bad
        // number.
        v.insert(v.end(), {c.Demand, c.Resistance, c.Eta.value_or(0)});
    }
    for (const TBendCheck& c : b.Verdicts.Bends) {
        v.insert(v.end(), {c.Clear, c.MandrelMin});
    }
    for (const auto* list : {&b.Detailing.MainZ, &b.Detailing.HZ, &b.Detailing.VX}) {
        v.insert(v.end(), list->begin(), list->end());
    }
    for (const TPozicija& p : b.Detailing.Positions) {
        v.insert(v.end(), {p.A, p.B, p.Length, p.Spacing});
    }
    for (const TSipka& s : b.Detailing.Bars) {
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
            // The cast is needed because isalpha is undefined for negative values, which the bytes
            // of letters such as č become where char is signed.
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
    // A pointer to member lets one loop set any of the fields from a table instead of repeating
    // the choice for each.
    double TBVUlaz::*Field;
    double Min;
    double Max;
};

// The input domain's corners and a random spread inside it: whatever the design accepts
// yields finite results, a report and drawings with numbers only.
TEST(InputDomain, NoAcceptedInputGivesAResultThatIsNoNumber) {
    // Both ends of each range are used as inputs, so they have to lie inside the accepted domain.
    // If a domain limit is narrowed, this table must follow, or the assertion on InputDomainError
    // fails.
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
    // The fixed seed repeats the generator's sequence, so the run number in a failure message
    // leads back to the same beam on the same library.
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
                // A zero minimum has no logarithm, so the spread starts at 0,001 instead. For Gk a
                // draw of 0,5 gives 0,001 x (10^8)^0,5 = 10 kN/m.
                const double lo = std::max(l.Min, 1e-3);
                in.*l.Field = lo * std::pow(l.Max / lo, unit(rng));
                break;
            }
            // The field keeps its default, which mixes ordinary values with extreme ones and gives
            // the design more beams it can accept.
            default:
                break;
            }
        }
        in.LoadAtBottom = pick(rng) == 0;
        // Doubling the draw picks the classes with index 0, 2, 4 or 6.
        in.ConcreteClass = pick(rng) * 2;
        // The draw runs from 0 to 3, and the remainder brings it back within the array.
        in.Wk = CrackWidths[static_cast<std::size_t>(pick(rng)) % CrackWidths.size()];
        // The input is shown to be in the domain first, so a refusal by Calculate below comes from
        // the design and has to give a reason.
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
        // The report is searched as text because numbers worked out while writing it do not appear
        // in Results.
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
                // Labels are checked besides coordinates: a dimension text can show a bad number
                // although its position is finite.
                ASSERT_FALSE(ShowsNoNumber(p.Text)) << "run " << run << ": " << p.Text;
            }
        }
    }
    // More than 100 of the 400 runs must get through the design, or the checks inside the loop
    // would prove little.
    EXPECT_GT(accepted, 100);
}

} // namespace
