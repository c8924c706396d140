// The engineer's bars: used as given, the rest chosen by the program, every check made on the
// layout as chosen, and a choice that cannot be built refused with the fields it comes from.
#include "base/uText.h"
#include "calc/uBVCalc.h"
#include "calc/uBVInput.h"
#include "export/uBeamFile.h"
#include "report/uReport.h"
#include "report/uStatus.h"
#include "report/uWarnings.h"

#include "tests/common/DesignedReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace brenvik;

namespace {

#define EXPECT_DIGITS(value, dec, text) EXPECT_EQ(FormatFixed((value), (dec)), (text)) << #value

using brenvik::testing::Design;
using brenvik::testing::Designed;

void Typed(TBVUlaz& In, const std::vector<std::pair<const char*, const char*>>& Options) {
    TProjectInfo project;
    for (const auto& [key, value] : Options) {
        ASSERT_TRUE(ApplyInputField(key, value, In, project)) << key;
    }
}

// 7 m clear, 3,5 m deep, 120 kN/m.
void SevenMetres(TBVUlaz& In) {
    In.Ln = 7000;
    In.H = 3500;
    In.Gk = 120;
}

TEST(UserBars, FixedDiameterGetsItsLayersAndPitch) {
    // p_Ed = 1,35 x (21,875 + 120) + 1,50 x 25 = 229,03 kN/m; M_Ed = 229,03 x 7,3^2 / 8 =
    // 1525,66 kNm; z = 0,2 x (7,3 + 2 x 3,5) = 2,86 m; A_s,req = 533,44 kN / 434,78 = 1226,9 mm2;
    // h_t = 0,25 x 3,5 - 0,05 x 7,3 = 0,51 m.
    // Ø12 from 30 + 8 + 6 = 44 mm: max(ceil(1226,9 / 226,2) = 6, ceil(466 / 200) + 1 = 4) = 6
    // layers, 466 / 5 = 93,2 mm rounded down to 90 mm apart.
    const Designed d = Design([](TBVUlaz& in) {
        SevenMetres(in);
        Typed(in, {{"main-dia", "12"}});
    });
    const TBrenvik& b = d.Beam;
    EXPECT_TRUE(b.Layout.UserMainDia);
    EXPECT_FALSE(b.Layout.UserMainLayers);
    EXPECT_EQ(b.Layout.MainDia, 12);
    EXPECT_EQ(b.Layout.MainLayers, 6);
    EXPECT_EQ(b.Layout.MainPitch, 90);
    EXPECT_DIGITS(b.Model.AsReq, 1, "1226.9");
    // Service: p_qp = 141,875 + 0,3 x 25 = 149,375 kN/m, M_qp = 995,02 kNm;
    // sigma_s = 995,02e6 / (2860 x 1357,2) = 256,35 MPa. Table 7.3N for 0,3 mm between 240 (200)
    // and 280 MPa (150): 179,6 mm >= 90 mm; Table 7.2N gives phi*_s = 14,36 mm, and
    // 14,36 x 2,90/2,9 x 510 / (8 x 269) = 3,4 mm < 12: the spacing holds.
    EXPECT_DIGITS(b.Verdicts.SigmaSQp, 2, "256.35");
    const TCheck* crack = b.CheckOf(TCheckId::Crack);
    ASSERT_NE(crack, nullptr);
    EXPECT_EQ(crack->Demand, 90);
    EXPECT_DIGITS(crack->Resistance, 1, "179.6");
    EXPECT_TRUE(crack->Ok);
    EXPECT_TRUE(b.AllChecksOk());
    EXPECT_GE(brenvik::testing::Find(d.Report, TRepKind::Paragraph,
                                     "Promjer zatege odabrao korisnik; broj slojeva i razmak "
                                     "slojeva odabrao program."),
              0);
}

TEST(UserBars, TooFewLayersFailTheTieArea) {
    const Designed d = Design([](TBVUlaz& in) {
        SevenMetres(in);
        Typed(in, {{"main-dia", "12"}, {"main-layers", "2"}});
    });
    const TBrenvik& b = d.Beam;
    EXPECT_EQ(b.Layout.MainLayers, 2);
    const TCheck* area = b.CheckOf(TCheckId::AsTie);
    ASSERT_NE(area, nullptr);
    EXPECT_DIGITS(area->Resistance, 1, "452.4"); // 4 x 113,1 mm2
    EXPECT_FALSE(area->Ok);
    EXPECT_TRUE(StatusText(b).starts_with("Proračun gotov - NE ZADOVOLJAVA: Površina zatege"))
        << StatusText(b);
}

TEST(UserBars, ChoiceThatCannotBeBuiltIsRefusedNamingItsFields) {
    TBrenvik b;
    ASSERT_TRUE(b.Calculate());
    Typed(b.Input, {{"main-layers", "40"}, {"main-pitch", "500"}});
    EXPECT_FALSE(b.Calculate());
    // 30 + 8 + 6 + 39 x 500 = 19 544 mm over a beam 3 m deep.
    EXPECT_EQ(b.ErrorText, "Odabrana armatura (broj slojeva zatege, razmak slojeva zatege): Glavna "
                           "armatura ne stane u visinu nosača: gornji sloj (os na 19544,0 mm) "
                           "izlazi iznad gornjeg zaštitnog sloja. Povećati visinu h ili debljinu "
                           "b.");
    // The previous design stays with its input.
    EXPECT_FALSE(b.Input.MainLayersUser.has_value());
    EXPECT_EQ(b.Layout.MainLayers, 4);
}

TEST(UserBars, MeshChoicesAndTheirSpacing) {
    // A horizontal mesh of the engineer's spacing gets the program's diameter; a spacing above
    // min(2 b; 300) = 300 mm cannot be typed, but a beam 12 cm thick allows 240 mm only.
    const Designed d = Design([](TBVUlaz& in) { Typed(in, {{"hmesh", "auto/150"}}); });
    EXPECT_EQ(d.Beam.Layout.HSpacing, 150);
    EXPECT_EQ(d.Beam.Layout.HDia, 8);
    // Within the largest spacing: no row of its own.
    EXPECT_EQ(d.Beam.CheckOf(TCheckId::MeshHSpacing), nullptr);
    const Designed thin = Design([](TBVUlaz& in) {
        in.B = 120;
        in.Cnom = 25;
        Typed(in, {{"vmesh", "10/275"}});
    });
    const TCheck* spacing = thin.Beam.CheckOf(TCheckId::MeshVSpacing);
    ASSERT_NE(spacing, nullptr);
    EXPECT_EQ(spacing->Demand, 275);
    EXPECT_EQ(spacing->Resistance, 240);
    EXPECT_FALSE(spacing->Ok);
    // A mesh too thin for its demand fails it.
    const Designed light = Design([](TBVUlaz& in) {
        in.B = 500;
        Typed(in, {{"hmesh", "8/300"}});
    });
    EXPECT_FALSE(light.Beam.Satisfied(TCheckId::MeshH));
}

TEST(UserBars, TypedValuesAndTheirRefusals) {
    TBVUlaz in;
    TProjectInfo project;
    struct Case {
        const char* Key;
        const char* Value;
        const char* Text; // FieldText after reading
    };
    const Case good[] = {
        {"main-dia", "16", "16"},       {"main-dia", " auto ", "auto"},
        {"main-layers", "3", "3"},      {"main-pitch", "120", "120"},
        {"main-pitch", "auto", "auto"}, {"hmesh", "10/200", "10/200"},
        {"hmesh", "10", "10/auto"},     {"vmesh", "auto/150", "auto/150"},
        {"vmesh", "auto", "auto"},      {"main-dia", "32", "32"},
    };
    for (const Case& c : good) {
        ASSERT_TRUE(ApplyInputField(c.Key, c.Value, in, project)) << c.Key;
        EXPECT_EQ(FieldText(*FieldOfKey(c.Key), in, project), c.Text) << c.Key << " " << c.Value;
    }
    const std::pair<const char*, const char*> bad[] = {
        {"main-dia", "13"},  {"main-dia", "1.000"}, {"main-layers", "41"}, {"main-layers", "0"},
        {"hmesh", "10/210"}, {"hmesh", "18/200"},   {"main-pitch", "abc"}, {"vmesh", "x/y"},
    };
    for (const auto& [key, value] : bad) {
        EXPECT_THROW(ApplyInputField(key, value, in, project), EInputError) << key << " " << value;
    }
    try {
        ApplyInputField("main-dia", "13", in, project);
    } catch (const EInputError& e) {
        EXPECT_EQ(std::string(e.what()), "Neispravna vrijednost: promjer zatege");
    }
    // A pitch outside 25 ... 500 mm lies outside the domain.
    in = TBVUlaz{};
    in.MainPitchUser = 20;
    EXPECT_EQ(InputDomainError(in), "Razmak slojeva zatege mora biti između 25 i 500 mm.");
}

TEST(UserBars, BeamFileKeepsTheChoicesAndNullForAutomatic) {
    TBeamFile beam;
    beam.Input.MainDiaUser = 16;
    beam.Input.MainPitchUser = 120;
    beam.Input.VMeshSpacingUser = 150;
    const std::string text = BeamFileText(beam);
    EXPECT_NE(text.find("\"MainDiaUser\": 16,\n        \"MainLayersUser\": null,\n        "
                        "\"MainPitchUser\": 120,"),
              std::string::npos)
        << text;
    const TBeamFile back = ParseBeamFile(text, "b.brenvik");
    EXPECT_EQ(back.Input.MainDiaUser, 16);
    EXPECT_FALSE(back.Input.MainLayersUser.has_value());
    EXPECT_EQ(back.Input.MainPitchUser, 120);
    EXPECT_EQ(back.Input.VMeshSpacingUser, 150);
    EXPECT_FALSE(back.Input.VMeshDiaUser.has_value());
    // A value the list does not have is refused with the field's name.
    std::string wrong = text;
    wrong.replace(wrong.find("\"MainDiaUser\": 16"), 17, "\"MainDiaUser\": 13");
    try {
        ParseBeamFile(wrong, "b.brenvik");
        ADD_FAILURE() << "accepted";
    } catch (const EBeamFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Datoteka b.brenvik: polje Input.MainDiaUser mora biti "
                                         "null ili jedan od: 10, 12, 14, 16, 20, 25, 28, 32.");
    }
}

// The program's choice fed back as the engineer's gives the same design, over a seeded sweep.
TEST(UserBarsSweep, TheProgramsChoiceIsAFixedPoint) {
    std::mt19937 rng(2312);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    int compared = 0;
    for (int k = 0; k < 300; ++k) {
        TBrenvik a;
        TBVUlaz& in = a.Input;
        in.H = std::round(uniform(600, 9000));
        in.T = std::round(uniform(120, 800));
        in.Ln = std::round(std::max(uniform(0.4, 3.0) * in.H - in.T, 500.0));
        in.B = std::round(uniform(120, 700));
        in.Cnom = std::round(uniform(20, 50));
        in.Gk = std::round(std::pow(10, uniform(0.5, 3.3)));
        in.Qk = std::round(uniform(0, 0.6) * in.Gk);
        in.ConcreteClass = static_cast<int>(uniform(0, ConcreteClassCount));
        in.LoadAtBottom = uniform(0, 1) < 0.3;
        if (!a.Calculate()) {
            continue;
        }
        TBrenvik b;
        b.Input = a.Input;
        const TLayout& l = a.Layout;
        b.Input.MainDiaUser = l.MainDia;
        b.Input.MainLayersUser = l.MainLayers;
        b.Input.MainPitchUser = l.MainPitch;
        b.Input.HMeshDiaUser = l.HDia;
        b.Input.HMeshSpacingUser = l.HSpacing;
        b.Input.VMeshDiaUser = l.VDia;
        b.Input.VMeshSpacingUser = l.VSpacing;
        const std::string at = "beam " + std::to_string(k);
        // More layers than an engineer may type (the program's overflow of a heavy tie) are
        // no choice to feed back.
        if (l.MainLayers > MainLayersUserMax) {
            continue;
        }
        EXPECT_EQ(InputDomainError(b.Input), "") << at;
        ASSERT_TRUE(b.Calculate()) << at << ": " << b.ErrorText;
        ++compared;
        const TLayout& m = b.Layout;
        EXPECT_EQ(m.MainFirst, l.MainFirst) << at;
        EXPECT_EQ(m.AsProv, l.AsProv) << at;
        EXPECT_EQ(m.NeedLoops, l.NeedLoops) << at;
        EXPECT_EQ(m.AsvProv, l.AsvProv) << at;
        EXPECT_EQ(b.Detailing.SteelMass, a.Detailing.SteelMass) << at;
        EXPECT_EQ(b.Detailing.Bars.size(), a.Detailing.Bars.size()) << at;
        ASSERT_EQ(b.Verdicts.Checks.size(), a.Verdicts.Checks.size()) << at;
        for (std::size_t i = 0; i < a.Verdicts.Checks.size(); ++i) {
            const TCheck& x = a.Verdicts.Checks[i];
            const TCheck& y = b.Verdicts.Checks[i];
            EXPECT_EQ(y.Name, x.Name) << at;
            EXPECT_EQ(y.Demand, x.Demand) << at << " " << x.Name;
            EXPECT_EQ(y.Resistance, x.Resistance) << at << " " << x.Name;
            EXPECT_EQ(y.Ok, x.Ok) << at << " " << x.Name;
        }
        EXPECT_EQ(WarningTexts(b), WarningTexts(a)) << at;
    }
    EXPECT_GE(compared, 150);
}

} // namespace
