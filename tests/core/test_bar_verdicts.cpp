// The bars where they carry force, against hand calculations: laps of the U-bars, the concrete
// in the loops' bends, laps side by side, dimensions within the covers, the cover itself, the
// hangers with the wall's own weight and a chord without room.
#include "base/uText.h"
#include "calc/uBVCalc.h"
#include "calc/uBVInput.h"
#include "report/uReport.h"
#include "report/uStatus.h"
#include "report/uWarnings.h"

#include "tests/common/DesignedReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace brenvik;

namespace {

#define EXPECT_DIGITS(value, dec, text) EXPECT_EQ(FormatFixed((value), (dec)), (text)) << #value

using brenvik::testing::Design;
using brenvik::testing::Designed;

const TCheck* CheckNamed(const TBrenvik& b, const std::string& name) {
    const auto it = std::find_if(b.Verdicts.Checks.begin(), b.Verdicts.Checks.end(),
                                 [&](const TCheck& c) { return c.Name == name; });
    return it == b.Verdicts.Checks.end() ? nullptr : &*it;
}

std::string ItemText(const TReport& r, TRepKind kind, const std::string& prefix) {
    const int i = brenvik::testing::Find(r, kind, prefix);
    return i >= 0 ? r.GetItem(i).Text : std::string();
}

// Options typed as on the command line, in the window's units.
void Typed(TBVUlaz& in, const std::vector<std::pair<const char*, const char*>>& options) {
    TProjectInfo project;
    for (const auto& [key, value] : options) {
        ASSERT_TRUE(ApplyInputField(key, value, in, project)) << key;
    }
}

const std::string WarnLap = "Krak U-šipki kraći je od potrebnog preklopa (EC2 8.7.3) - "
                            "povećati raspon ili smanjiti promjer.";
const std::string WarnLoopBend = "Beton u savijanju petlji je preopterećen (EC2 8.3(3)) - "
                                 "povećati debljinu b, razmak slojeva ili smanjiti promjer.";

TEST(Laps, LoopLegsCutShortByTheRoomFail) {
    // L = 0,56 + 2 x 0,154 = 0,868 m: the two loops meet at 434 - 24 = 410 mm, but their lap
    // needs l0 = 1,5 l_b,rqd = 808 mm (C20/25, Ø14, sigma_sd = 357,03 MPa).
    const Designed d = Design([](TBVUlaz& in) {
        Typed(in, {{"ln", "0,56"},
                   {"h", "1,23"},
                   {"b", "46,5"},
                   {"t", "15,4"},
                   {"cnom", "2,4"},
                   {"gk", "163,28"},
                   {"qk", "825,47"},
                   {"concrete", "C20/25"},
                   {"psi2", "0,91"}});
    });
    const TBrenvik& b = d.Beam;
    ASSERT_TRUE(b.Layout.NeedLoops);
    EXPECT_EQ(b.Layout.MainDia, 14);
    EXPECT_DIGITS(b.Layout.L0Loop, 0, "808");
    EXPECT_EQ(b.Layout.LoopRoom, 410);
    EXPECT_EQ(b.Layout.LoopLeg, 410);
    const TCheck* lap = CheckNamed(b, "Preklop U-šipki poz. 7");
    ASSERT_NE(lap, nullptr);
    EXPECT_EQ(lap->Clause, "EC2 8.7.3");
    EXPECT_DIGITS(lap->Demand, 0, "808");
    EXPECT_EQ(lap->Resistance, 410);
    EXPECT_FALSE(lap->Ok);
    EXPECT_FALSE(b.AllChecksOk());
    EXPECT_EQ(ItemText(d.Report, TRepKind::Formula, "Petlje se sastaju"),
              "Petlje se sastaju u sredini raspona:  a ~< L/2 - c_{nom} = 410 mm;  a = *{410 mm}");
    EXPECT_EQ(ItemText(d.Report, TRepKind::Check, "Preklop:  krak a"),
              "Preklop:  krak a = 410 mm < l_{0} = 808 mm  ~R  *{NE ZADOVOLJAVA}");
    EXPECT_TRUE(brenvik::testing::HasWarning(b, WarnLap));
    // The cover of 24 mm fails as well (XC1: 15 + 10 mm); the status names the first failing
    // check and counts the rest: the cover, the loops' lap and the end U-bars' lap.
    EXPECT_EQ(StatusText(b), "Proračun gotov - NE ZADOVOLJAVA: Zaštitni sloj (i još 2)");
}

TEST(Laps, EdgeLegsCutShortByTheDepthFail) {
    // h = 0,58 m: the top and bottom U-bars meet at 290 - 48 = 242 mm, scheduled 240; Ø14 in
    // good bond on C20/25 needs l0 = 1,5 x (14/4) x 434,78 / 2,32 = 983 mm.
    const Designed d = Design([](TBVUlaz& in) {
        Typed(in, {{"ln", "0,71"},
                   {"h", "0,58"},
                   {"b", "57,2"},
                   {"t", "34,4"},
                   {"cnom", "4,8"},
                   {"gk", "1,01"},
                   {"qk", "2,32"},
                   {"load", "bottom"},
                   {"concrete", "C20/25"},
                   {"psi2", "0,87"},
                   {"wk", "0,4"}});
    });
    const TBrenvik& b = d.Beam;
    EXPECT_EQ(b.Layout.VDia, 14);
    EXPECT_DIGITS(b.Layout.L0V, 0, "983");
    EXPECT_EQ(b.Layout.ULegV, 240);
    for (const char* name : {"Preklop U-šipki poz. 5", "Preklop U-šipki poz. 6"}) {
        const TCheck* lap = CheckNamed(b, name);
        ASSERT_NE(lap, nullptr) << name;
        EXPECT_EQ(lap->Resistance, 240) << name;
        EXPECT_FALSE(lap->Ok) << name;
    }
    EXPECT_EQ(ItemText(d.Report, TRepKind::Check, "Preklop poz. 5"),
              "Preklop poz. 5 ~O14:  krak a = 240 mm < l_{0} = 983 mm  ~R  *{NE ZADOVOLJAVA}");
    EXPECT_EQ(WarningTexts(b).back(), WarnLap);
    EXPECT_TRUE(StatusText(b).starts_with("Proračun gotov - NE ZADOVOLJAVA: Preklop U-šipki"))
        << StatusText(b);
}

TEST(Laps, LegsAtTheirLapAndOneCentimetreShort) {
    // The default beam's vertical U-bars: Ø8 in good bond, l0 = 1,5 x 2 x 434,78 / 3,041 =
    // 429 mm, legs of 450 mm. A beam 0,97 m deep leaves 485 - 30 = 455 mm: the leg stays 450.
    // At 0,92 m the room is 430 mm, the leg 430 mm: one millimetre of lap to spare. At 0,91 m
    // the leg is 420 mm and the lap fails.
    struct Case {
        double H;
        double Leg;
        bool Ok;
    };
    for (const Case& c : {Case{970, 450, true}, Case{920, 430, true}, Case{910, 420, false}}) {
        const Designed d = Design([&](TBVUlaz& in) {
            in.H = c.H;
            in.Ln = 1500;
        });
        const TCheck* lap = CheckNamed(d.Beam, "Preklop U-šipki poz. 5");
        ASSERT_NE(lap, nullptr) << c.H;
        EXPECT_DIGITS(lap->Demand, 1, "428.9") << c.H;
        EXPECT_EQ(lap->Resistance, c.Leg) << c.H;
        EXPECT_EQ(lap->Ok, c.Ok) << c.H;
    }
}

TEST(LoopBends, ConcreteInTheBendFailsByExpression81) {
    // l = 8,3 m, h = 2,5 m: p_Ed = 1,35 x 55,625 + 1,50 x 25 = 112,59 kN/m, M_Ed = 969,57 kNm,
    // z = 0,85 x 2,5 = 2,125 m, A_s,req = 456,27 kN / 434,78 MPa = 1049,42 mm2 in 5 layers of
    // 2 Ø12, 50 mm apart: sigma_sd = 434,78 x 1049,42 / 1130,97 = 403,43 MPa. Straight
    // anchorage needs 0,751 x 397,8 = 299 mm over 270 mm: loops.
    // F_bt = 403,43 x 113,10 = 45 627 N; a_b = min(50/2; 44 + 12) = 25 mm;
    // phi_m,min = 45 627 x (1/25 + 1/24) / 20 = 186,3 mm; the loop is 174 mm wide, scheduled
    // 170, and bent around 170 - 2 x 12 = 146 mm.
    const Designed d = Design([](TBVUlaz& in) {
        in.Ln = 8000;
        in.H = 2500;
    });
    const TBrenvik& b = d.Beam;
    ASSERT_TRUE(b.Layout.NeedLoops);
    EXPECT_EQ(b.Layout.MainDia, 12);
    EXPECT_EQ(b.Layout.MainLayers, 5);
    EXPECT_EQ(b.Layout.MainPitch, 50);
    EXPECT_DIGITS(b.Layout.SigmaSd, 2, "403.43");
    EXPECT_DIGITS(b.Verdicts.LoopFbt, 0, "45627");
    EXPECT_EQ(b.Verdicts.LoopAb, 25);
    EXPECT_EQ(b.Verdicts.LoopFcd, 20);
    EXPECT_DIGITS(b.Verdicts.LoopMandrelReq, 1, "186.3");
    const TCheck* bend = CheckNamed(b, "Beton u savijanju petlji");
    ASSERT_NE(bend, nullptr);
    EXPECT_EQ(bend->Clause, "EC2 8.3(3)");
    EXPECT_EQ(bend->Resistance, 146);
    ASSERT_TRUE(bend->Eta.has_value());
    EXPECT_DIGITS(*bend->Eta, 3, "1.276");
    EXPECT_FALSE(bend->Ok);
    EXPECT_EQ(ItemText(d.Report, TRepKind::Check, "~O_{m,min} = F_{bt}"),
              "~O_{m,min} = F_{bt}~.(1/a_{b} + 1/(2~.~O)) / f_{cd} = 186 mm > 146 mm  ~R  "
              "*{NE ZADOVOLJAVA}");
    EXPECT_EQ(WarningTexts(b).back(), WarnLoopBend);
}

TEST(LoopBends, OnlyLoopDesignsHaveTheRows) {
    const Designed straight = Design();
    ASSERT_FALSE(straight.Beam.Layout.NeedLoops);
    for (const char* name : {"Beton u savijanju petlji", "Razmak preklopa"}) {
        EXPECT_EQ(CheckNamed(straight.Beam, name), nullptr) << name;
    }
    EXPECT_NE(CheckNamed(straight.Beam, "Sidrenje ravnih šipki"), nullptr);
    const Designed loops = Design([](TBVUlaz& in) { in.T = 150; });
    ASSERT_TRUE(loops.Beam.Layout.NeedLoops);
    EXPECT_EQ(CheckNamed(loops.Beam, "Sidrenje ravnih šipki"), nullptr);
    // The loop's rows in the order of chapter 7: its lap, the laps' spacing, the bends.
    std::vector<std::string> names;
    for (const TCheck& c : loops.Beam.Verdicts.Checks) {
        names.push_back(c.Name);
    }
    const auto lap = std::find(names.begin(), names.end(), "Preklop U-šipki poz. 7");
    ASSERT_NE(lap, names.end());
    ASSERT_LT(lap + 2, names.end());
    EXPECT_EQ(*(lap + 1), "Razmak preklopa");
    EXPECT_EQ(*(lap + 2), "Beton u savijanju petlji");
    EXPECT_TRUE(loops.Beam.AllChecksOk());
}

TEST(LapSpacing, LayersSpacedForTheirLoopsAtTheLimitAndBeyond) {
    struct Case {
        const char* Name;
        double H, Gk, Qk;
        double Pitch, Clear;
        bool Ok;
    };
    // Ø25 with loops: 2 x 25 + max(2 x 25; 21; 20) = 100 mm, so 50 mm between the laps, just
    // enough. On a beam 1,4 m deep, 15 layers so spaced would leave the top: they are spaced
    // as bars, 50 mm apart, and the laps touch.
    const Case cases[] = {
        {"at the limit", 3000, 1500, 1000, 100, 50, true},
        {"laps touch", 1400, 1500, 0, 50, 0, false},
    };
    for (const Case& c : cases) {
        const Designed d = Design([&](TBVUlaz& in) {
            in.H = c.H;
            in.Gk = c.Gk;
            in.Qk = c.Qk;
        });
        const TBrenvik& b = d.Beam;
        ASSERT_TRUE(b.Layout.NeedLoops) << c.Name;
        EXPECT_EQ(b.Layout.MainDia, 25) << c.Name;
        EXPECT_EQ(b.Layout.MainPitch, c.Pitch) << c.Name;
        const TCheck* spacing = CheckNamed(b, "Razmak preklopa");
        ASSERT_NE(spacing, nullptr) << c.Name;
        EXPECT_EQ(spacing->Clause, "EC2 8.7.2(3)");
        EXPECT_EQ(spacing->Demand, 50) << c.Name;
        EXPECT_EQ(spacing->Resistance, c.Clear) << c.Name;
        EXPECT_EQ(spacing->Ok, c.Ok) << c.Name;
    }
}

TEST(Rounding, DimensionsWithinTheCoversRoundDown) {
    // The default beam: straight bars and U backs as long as the covers allow, rounded down.
    const Designed d = Design();
    const TBrenvik& b = d.Beam;
    const double expected[][2] = {{5540, 0}, {5520, 0}, {2940, 0}, {650, 170}, {450, 190}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(b.Detailing.Positions[i].A, expected[i][0]) << i;
        EXPECT_EQ(b.Detailing.Positions[i].B, expected[i][1]) << i;
    }
    // The bend check sees the width as scheduled: 170 - 2 x 8 = 154 mm.
    EXPECT_EQ(b.Verdicts.Bends.front().Clear, 154);
    // The straight bars lie centred, each end at least the cover from its face; the end U-bar's
    // legs 170 mm apart outside to outside.
    EXPECT_EQ(b.Detailing.HX0, 40);
    EXPECT_EQ(b.Detailing.VZ0, 30);
    const TSipka& endU = b.Detailing.Bars[static_cast<std::size_t>(2 * 4 + 2 * 13 + 2 * 29)];
    ASSERT_EQ(endU.Pos, 3);
    EXPECT_EQ(endU.Points[2].Y - endU.Points[1].Y + endU.Dia, 170);
}

TEST(Cover, ExposureClassesOnTheDefaultBeam) {
    struct Case {
        const char* Exposure;
        double Demand;
        bool Ok;
    };
    // c_min = max(c_min,b = 8; c_min,dur; 10) plus 10 mm; the main bars inside the vertical
    // ones ask for 12 + 10 - 8 = 14 mm.
    const Case cases[] = {{"X0", 20, true},
                          {"XC1", 25, true},
                          {"XC4", 40, false},
                          {"XD3", 55, false},
                          {"XS1", 45, false}};
    for (const Case& c : cases) {
        const Designed d = Design([&](TBVUlaz& in) { in.Exposure = ReadExposure(c.Exposure); });
        const TBrenvik& b = d.Beam;
        const TCheck* cover = CheckNamed(b, "Zaštitni sloj");
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->Clause, "EC2 4.4.1");
        EXPECT_EQ(cover->Demand, c.Demand) << c.Exposure;
        EXPECT_EQ(cover->Resistance, 30) << c.Exposure;
        EXPECT_EQ(cover->Ok, c.Ok) << c.Exposure;
        EXPECT_EQ(b.Verdicts.CnomReqMain, 14);
    }
    const Designed xd3 = Design([](TBVUlaz& in) { in.Exposure = ReadExposure("XD3"); });
    EXPECT_EQ(ItemText(xd3.Report, TRepKind::Formula, "Razred izloženosti"),
              "Razred izloženosti XD3, razred konstrukcije S4 (tablica 4.4N):  c_{min,dur} = 45 "
              "mm;  c_{min,b} = ~O_{v} = 8 mm");
    EXPECT_EQ(ItemText(xd3.Report, TRepKind::Check, "c_{nom} = 30 mm"),
              "c_{nom} = 30 mm < 55 mm  ~R  *{NE ZADOVOLJAVA}");
    EXPECT_EQ(StatusText(xd3.Beam), "Proračun gotov - NE ZADOVOLJAVA: Zaštitni sloj");
}

TEST(Cover, MainBarsInsideThinVerticalBars) {
    // Ø25 tie bars inside Ø8 vertical bars, dry inside (X0): the main bars ask for
    // 25 + 10 - 8 = 27 mm, more than the outer bars' 20 mm.
    for (const auto& [cnom, ok] : {std::pair{27.0, true}, std::pair{26.0, false}}) {
        const Designed d = Design([&](TBVUlaz& in) {
            in.Gk = 1500;
            in.Qk = 1000;
            in.Exposure = 0;
            in.Cnom = cnom;
        });
        const TBrenvik& b = d.Beam;
        ASSERT_EQ(b.Layout.MainDia, 25);
        ASSERT_EQ(b.Layout.VDia, 8);
        EXPECT_EQ(b.Verdicts.CnomReqOuter, 20);
        EXPECT_EQ(b.Verdicts.CnomReq, 27);
        EXPECT_EQ(b.Satisfied(TCheckId::Cover), ok) << cnom;
    }
}

TEST(Cover, ExposureIsReadByNameOnly) {
    EXPECT_EQ(ReadExposure("X0"), 0);
    EXPECT_EQ(ReadExposure(" XS3 "), 10);
    for (const char* bad : {"xc1", "XC5", "", "1"}) {
        EXPECT_THROW(ReadExposure(bad), EInputError) << bad;
    }
    TBVUlaz in;
    TProjectInfo project;
    EXPECT_TRUE(ApplyInputField("exposure", "XD2", in, project));
    EXPECT_EQ(ExposureName(in.Exposure), std::string("XD2"));
    EXPECT_TRUE(IsInputField("exposure"));
}

TEST(Chord, ModelWithoutRoomFailsTheChordAndSaysWhatItAssumed) {
    // z_t + z = 603 mm above h_ef = 590 mm: x_c = 2 x (590 - 603) = -26 mm by the formula; the
    // figures go on with 0,1 h_ef = 59 mm, and the chord fails: it needs
    // F_t / (b sigma_Rd) = 436 490 / (459 x 17,60) = 54 mm.
    const Designed d = Design([](TBVUlaz& in) {
        Typed(in, {{"ln", "1,00"},
                   {"h", "0,59"},
                   {"b", "45,9"},
                   {"t", "76,6"},
                   {"cnom", "5,6"},
                   {"gk", "338,17"},
                   {"qk", "63,89"},
                   {"psi2", "0,69"},
                   {"wk", "0,4"}});
    });
    const TBrenvik& b = d.Beam;
    EXPECT_FALSE(b.Satisfied(TCheckId::ModelHeight));
    EXPECT_DIGITS(b.Verdicts.XcByFormula, 0, "-26");
    EXPECT_DIGITS(b.Verdicts.Xc, 0, "59");
    EXPECT_DIGITS(b.Verdicts.XcReq, 0, "54");
    EXPECT_FALSE(b.Satisfied(TCheckId::Chord));
    const TCheck* chord = CheckNamed(b, "Tlačni pojas");
    ASSERT_NE(chord, nullptr);
    EXPECT_FALSE(chord->Eta.has_value());
    EXPECT_EQ(ItemText(d.Report, TRepKind::Formula, "Visina tlačne zone"),
              "Visina tlačne zone:  x_{c} = 2~.(h_{ef} - z_{t} - z) = -26 mm");
    EXPECT_EQ(ItemText(d.Report, TRepKind::Paragraph, "Tlačni pojas ne stane"),
              "Tlačni pojas ne stane u visinu nosača (x_{c} ~< 0); za brojke je pretpostavljeno "
              "x_{c} = 0,10~.h_{ef} = 59 mm:");
    EXPECT_EQ(ItemText(d.Report, TRepKind::Check, "Potrebna visina pojasa"),
              "Potrebna visina pojasa:  x_{c,req} = F_{t} / (b~.~s_{Rd,max}) = 54 mm > x_{c} = "
              "-26 mm  ~R  *{NE ZADOVOLJAVA}");
}

} // namespace
