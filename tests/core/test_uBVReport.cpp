// The calculation report of a beam: the default report line by line, and every branch.
#include "base/uText.h"
#include "calc/uBVCalc.h"
#include "report/uBVReport.h"
#include "report/uReport.h"
#include "report/uWarnings.h"

#include "tests/common/BeamInputs.h"
#include "tests/common/DesignedReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace brenvik;

namespace {

using Lines = std::vector<std::string>;

using brenvik::testing::Design;
using brenvik::testing::Designed;
using brenvik::testing::Find;

// Index of the input table: the first item of chapter 1.
int InputTable(const TReport& r) {
    // Find returns -1 when nothing matches, so a lost chapter 1 makes this 0, the report's first
    // item, and not an invalid index. The mistake then shows in the caller's checks of the item's
    // kind or rows.
    return Find(r, TRepKind::Chapter, "1. ") + 1;
}

// Texts of the items from the chapter starting with Prefix up to the next chapter.
Lines Chapter(const TReport& r, const std::string& prefix) {
    // Collects the Text of items of whatever kind, so tables, figures and page breaks take a place
    // in the list too. The heading itself is left out, so element 0 is the item right after it.
    // Callers that count from the end must allow for a closing page break.
    Lines out;
    const int start = Find(r, TRepKind::Chapter, prefix);
    // A non-fatal check, because GoogleTest's ASSERT macros need a function returning void.
    // Execution goes on after a failure, so the loop tests start again: without that, start = -1
    // would begin at item 0 and return the head of the report as if it were the chapter.
    EXPECT_GE(start, 0) << prefix;
    for (int i = start + 1; start >= 0 && i < r.Count() && r.GetItem(i).Kind != TRepKind::Chapter;
         ++i) {
        out.push_back(r.GetItem(i).Text);
    }
    return out;
}

// Compared as one rendered line: the text rendering does not wrap paragraphs, and the adjacent
// literals join without a break, which is why each piece but the last carries its own trailing
// space.
const char* const Intro =
    "Proračun na granično stanje nosivosti (GSN) prema HRN EN 1992-1-1:2013 s nacionalnim "
    "dodatkom. Brenvik proračunava se kao prosta greda metodom tlačnih štapova i zatega (EC2 "
    "6.5); krak unutarnjih sila i zona rasporeda vlačne armature određeni su prema preporukama "
    "CEB-FIP / Leonhardt.";

TEST(BeamReport, DefaultHeadAndInputTable) {
    const Designed d = Design();
    // Rendering turns the markup into plain text, so the symbols expected here read gamac or psi2
    // where the items themselves hold ~g_{c} and ~y_{2}. The item checks further down compare that
    // raw form.
    const Lines lines = d.Report.RenderText();
    // The percentages follow from values printed in later chapters, demand over capacity:
    // slenderness 1,77 / 3,0 = 59 %, cover 25 / 30 = 83 %, tie area 4,17 / 9,05 = 46 %, clear
    // layer spacing 21 / 133 = 16 %, straight anchorage 165 / 270 = 61 %. A change to the default
    // beam therefore moves this table together with the chapters.
    const Lines expected{
        "=====================",
        "PRORAČUN BRENVIK BV-1",
        "=====================",
        Intro,
        "",
        "Pregled provjera",
        "----------------",
        "  Provjera                   Propis         Iskorištenost  Ocjena",
        "  " + std::string(70, '-'),
        "  Omjer l/h                  EC2 5.3.1(3)   59 %           ZADOVOLJAVA",
        "  Zaštitni sloj              EC2 4.4.1      83 %           ZADOVOLJAVA",
        "  Površina zatege            EC2 6.5.3      46 %           ZADOVOLJAVA",
        "  Razmak slojeva zatege      EC2 8.2        16 %           ZADOVOLJAVA",
        "  Razmak zatege po debljini  EC2 8.2        14 %           ZADOVOLJAVA",
        "  Naprezanje na ležaju       EC2 6.5.4(4)b  29 %           ZADOVOLJAVA",
        "  Kosi štap uz čvor          EC2 6.5.4(4)b  18 %           ZADOVOLJAVA",
        "  Kosi štap u hrptu          EC2 6.5.2(2)   26 %           ZADOVOLJAVA",
        "  Visina modela              EC2 6.5.1      84 %           ZADOVOLJAVA",
        "  Tlačni pojas               EC2 6.5.4(4)a  4 %            ZADOVOLJAVA",
        "  Sidrenje ravnih šipki      EC2 8.4        61 %           ZADOVOLJAVA",
        "  Horizontalna mreža         EC2 9.7        99 %           ZADOVOLJAVA",
        "  Vertikalna mreža           EC2 9.7        99 %           ZADOVOLJAVA",
        "  Preklop U-šipki poz. 4     EC2 8.7.3      94 %           ZADOVOLJAVA",
        "  Preklop U-šipki poz. 5     EC2 8.7.3      95 %           ZADOVOLJAVA",
        "  Preklop U-šipki poz. 6     EC2 8.7.3      95 %           ZADOVOLJAVA",
        "  Savijanje U-šipki poz. 4   EC2 8.3        21 %           ZADOVOLJAVA",
        "  Savijanje U-šipki poz. 5   EC2 8.3        18 %           ZADOVOLJAVA",
        "  Savijanje U-šipki poz. 6   EC2 8.3        18 %           ZADOVOLJAVA",
        "  Naprezanje čelika          EC2 7.2(5)     36 %           ZADOVOLJAVA",
        "  Širina pukotina            EC2 7.3.3      48 %           ZADOVOLJAVA",
        "  Minimalna armatura zatege  EC2 7.3.2      68 %           ZADOVOLJAVA",
        "",
        "1. Ulazni podaci",
        "================",
        "  Veličina                                Oznaka         Vrijednost   Jedinica",
        "  " + std::string(78, '-'),
        "  Svijetli raspon                         ln             5,00         m",
        "  Visina nosača                           h              3,00         m",
        "  Debljina nosača                         b              25,0         cm",
        "  Širina oslonca                          t              30,0         cm",
        "  Zaštitni sloj betona                    cnom           3,0          cm",
        "  Dodatno stalno opterećenje              gk             40,00        kN/m",
        "  Promjenjivo opterećenje                 qk             25,00        kN/m",
        "  Položaj dodatnog opterećenja            -              gornji rub   -",
        "  Beton                                   -              C30/37       -",
        "  Razred izloženosti                      -              XC1          -",
        "  Čelik za armiranje                      -              B500B        -",
        "  Najveće zrno agregata                   dg             16           mm",
        "  Najveća duljina šipke                   Ls             12,0         m",
        "  Parcijalni koef. betona / čelika        gamac / gamas  1,50 / 1,15  -",
        "  Parcijalni koef. stalnog / promj. opt.  gamaG / gamaQ  1,35 / 1,50  -",
        "  Faktor kvazistalnog opt.                psi2           0,30         -",
        "  Granična širina pukotine                wmax           0,3          mm",
        "",
        "2. Materijali",
    };
    // Must be fatal: the next line builds a range of expected.size() lines, and with a shorter
    // report its end iterator would lie past the end of the vector. Just this opening part is
    // compared, up to the heading of chapter 2.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);

    // The summary table and the input table, as the word-processor export reads them.
    const TRepItem& summary = d.Report.GetItem(3);
    // Index 3 holds because the default beam has no warnings: title, introduction, section
    // heading, table. Warnings are put in from index 2 on and would shift the table.
    ASSERT_EQ(summary.Kind, TRepKind::Table);
    EXPECT_EQ(summary.ColWidths, (std::vector<double>{6.5, 3.5, 3.0, 4.0}));
    EXPECT_TRUE(summary.FirstColLeft);
    EXPECT_TRUE(summary.AlertRows.empty());
    // A row is one string with its cells parted by a vertical bar. Row 0 is the header, so row 2
    // is the second check and row 6 the sixth.
    EXPECT_EQ(summary.Rows[2], "Zaštitni sloj|EC2 4.4.1|83 %|ZADOVOLJAVA");
    EXPECT_EQ(summary.Rows[6], "Naprezanje na ležaju|EC2 6.5.4(4)b|29 %|ZADOVOLJAVA");
    const TRepItem& table = d.Report.GetItem(InputTable(d.Report));
    ASSERT_EQ(table.Kind, TRepKind::Table);
    EXPECT_EQ(table.ColWidths, (std::vector<double>{8.0, 2.5, 3.0, 2.0}));
    EXPECT_TRUE(table.FirstColLeft);
    // The header and 17 inputs. The row numbers below, and row 8 in the test of the hung load,
    // depend on this order, so an input added in the middle moves them.
    ASSERT_EQ(table.Rows.size(), 18u);
    EXPECT_EQ(table.Rows[10], "Razred izloženosti|-|XC1|-");
    EXPECT_EQ(table.Rows[13], "Najveća duljina šipke|L_{s}|12,0|m");
    EXPECT_EQ(table.Rows[16], "Faktor kvazistalnog opt.|~y_{2}|0,30|-");
    EXPECT_EQ(table.Rows[17], "Granična širina pukotine|w_{max}|0,3|mm");
    EXPECT_EQ(table.Rows[5], "Zaštitni sloj betona|c_{nom}|3,0|cm");
    EXPECT_EQ(table.Rows[14], "Parcijalni koef. betona / čelika|~g_{c} / ~g_{s}|1,50 / 1,15|-");
    EXPECT_EQ(table.Rows[15],
              "Parcijalni koef. stalnog / promj. opt.|~g_{G} / ~g_{Q}|1,35 / 1,50|-");
}

TEST(BeamReport, DefaultMaterialsGeometryAndTie) {
    const Designed d = Design();
    // The whole chapter is compared as one list, so an added, missing or reordered line fails as
    // surely as a changed number. The strings are the unrendered item texts, with subscripts and
    // emphasis still in markup.
    EXPECT_EQ(Chapter(d.Report, "2. "),
              (Lines{
                  "2.1. Beton C30/37",
                  "f_{ck} = 30,0 MPa",
                  "f_{cd} = ~a_{cc}~.f_{ck} / ~g_{c} = 1,00~.30,0 / 1,50 = *{20,00 MPa}",
                  "f_{ctm} = 0,30~.f_{ck}^{2/3} = 2,90 MPa;   f_{ctk,0,05} = 0,7~.f_{ctm} = 2,03 "
                  "MPa",
                  "f_{ctd} = ~a_{ct}~.f_{ctk,0,05} / ~g_{c} = 1,0~.2,03 / 1,50 = *{1,35 MPa}",
                  "~n' = 1 - f_{ck}/250 = 1 - 30/250 = 0,880",
                  "2.2. Čelik B500B",
                  "f_{yd} = f_{yk} / ~g_{s} = 500 / 1,15 = *{434,78 MPa}",
              }));
    // Half of each 300 mm support adds to the clear span, 5000 + 300 = 5300 mm, so h_ef =
    // min(3000; 5300) stays the full height. The load is 1,35 x 58,75 + 1,50 x 25 = 116,81 kN/m.
    // For the cover, the outer 8 mm bars govern with 25 mm against 14 mm for the main bars behind
    // them, and the 30 mm provided meets both.
    EXPECT_EQ(Chapter(d.Report, "3. "),
              (Lines{
                  "Ukupna duljina nosača:  L = l_{n} + 2~.t = 5,00 + 2~.0,30 = 5,60 m",
                  "Računski raspon (EC2 5.3.2.2):  l = l_{n} + 2~.(t/2) = 5,00 + 0,30 = "
                  "*{5,30 m}",
                  "Omjer raspona i visine:  l / h = 5,30 / 3,00 = 1,77",
                  "l / h = 1,77 < 3,0  (EC2 5.3.1(3): brenvik)  ~R  *{ZADOVOLJAVA}",
                  "Djelotvorna visina:  h_{ef} = min(h; l) = 3,00 m",
                  "3.1. Opterećenje",
                  "Vlastita težina:  g_{sw} = ~r_{c}~.b~.h = 25,0~.0,250~.3,00 = 18,75 kN/m",
                  "Ukupno stalno:  g_{k,uk} = g_{sw} + g_{k} = 18,75 + 40,00 = 58,75 kN/m",
                  "Promjenjivo:  q_{k} = 25,00 kN/m",
                  "Računsko opterećenje (GSN, izraz 6.10):  p_{Ed} = ~g_{G}~.g_{k,uk} + "
                  "~g_{Q}~.q_{k} = 1,35~.58,75 + 1,50~.25,00 = *{116,81 kN/m}",
                  "3.2. Zaštitni sloj (EC2 4.4.1)",
                  "Razred izloženosti XC1, razred konstrukcije S4 (tablica 4.4N):  c_{min,dur} "
                  "= 15 mm;  c_{min,b} = ~O_{v} = 8 mm",
                  "c_{min} = max(c_{min,b}; c_{min,dur}; 10 mm) = 15 mm;  c_{nom} ~> c_{min} + "
                  "~Dc_{dev} = 15 + 10 = 25 mm",
                  "Glavne šipke unutar vertikalnih:  c_{nom} + ~O_{v} ~> ~O + ~Dc_{dev}, c_{nom} "
                  "~> 12 + 10 - 8 = 14 mm",
                  "c_{nom} = 30 mm ~> 25 mm  ~R  *{ZADOVOLJAVA}",
              }));
    // M_Ed is 116,81 x 5,30² / 8 = 410,16 kNm. The lowest bar axis lies at 30 + 8 + 6 = 44 mm,
    // cover, vertical bar and half a main bar. Four layers 145 mm apart put the centroid at 44 +
    // 1,5 x 145 = 261,5 mm, printed as 262, and the top edge of the last bar at 44 + 3 x 145 + 6 =
    // 485 mm, which is just the depth h_t of the tie zone.
    EXPECT_EQ(Chapter(d.Report, "5. "),
              (Lines{
                  "Krak unutarnjih sila za prostu gredu (CEB-FIP, Leonhardt):",
                  "z = 0,2~.(l + 2~.h_{ef}) = 0,2~.(5,30 + 2~.3,00) = 2,260 m;   z ~< "
                  "0,85~.h_{ef} = 2,550 m",
                  "z = *{2,260 m}",
                  "Sila u zatezi:  F_{t} = M_{Ed} / z = 410,16 / 2,260 = *{181,49 kN}",
                  "Potrebna armatura:  A_{s,req} = F_{t} / f_{yd} = 181,49~.10^{3} / 434,78 = "
                  "*{4,17 cm^{2}}",
                  "Vlačnu armaturu treba rasporediti u donjoj zoni visine:",
                  "h_{t} = 0,25~.h_{ef} - 0,05~.l = 0,25~.3,00 - 0,05~.5,30 = 0,485 m ~> "
                  "0,10~.h_{ef};   h_{t} = *{0,485 m}",
                  "5.1. Odabrana armatura",
                  "Odabrano: 2 ~x 4 ~O12 = 8 ~O12 (obostrano; broj slojeva: 4, razmak slojeva "
                  "145 mm)",
                  "A_{s,prov} = 9,05 cm^{2} ~> A_{s,req} = 4,17 cm^{2}  ~R  *{ZADOVOLJAVA}",
                  "Svijetli razmak slojeva  s - ~O = 133 mm ~> max(~O; d_{g}+5; 20) = 21 mm  ~R  "
                  "*{ZADOVOLJAVA}",
                  "Svijetli razmak zatege po debljini  b - 2~.(c_{nom} + ~O_{v} + ~O) = 150 mm ~> "
                  "max(~O; d_{g}+5; 20) = 21 mm  ~R  *{ZADOVOLJAVA}",
                  "Težište zatege od donjeg ruba:  z_{t} = 262 mm",
              }));
}

TEST(BeamReport, DefaultStructureChecksFiguresAndSchedule) {
    const Designed d = Design();
    const TReport& r = d.Report;
    Lines chapters;
    int checks = 0;
    for (int i = 0; i < r.Count(); ++i) {
        const TRepItem& it = r.GetItem(i);
        if (it.Kind == TRepKind::Chapter) {
            chapters.push_back(it.Text);
        }
        if (it.Kind == TRepKind::Check) {
            ++checks;
            EXPECT_TRUE(it.Ok) << it.Text;
            // The verdict is matched at the end of the text as well as through the Ok flag, so a
            // line whose wording and flag disagree is caught.
            EXPECT_TRUE(it.Text.ends_with("  ~R  *{ZADOVOLJAVA}")) << it.Text;
        }
        EXPECT_NE(it.Kind, TRepKind::Warning) << it.Text;
    }
    // Ties the written check lines to the design's list of verdicts by number. A check added to
    // the calculation without a line in the report, or the other way round, fails here even if it
    // passes.
    EXPECT_EQ(checks, static_cast<int>(d.Beam.Verdicts.Checks.size()));
    EXPECT_EQ(
        chapters,
        (Lines{"1. Ulazni podaci", "2. Materijali", "3. Geometrija i analiza opterećenja",
               "4. Statički sustav i unutarnje sile", "5. Dimenzioniranje glavne vlačne armature",
               "6. Provjera tlačnih naprezanja (model štapova, EC2 6.5)",
               "7. Sidrenje glavne armature (EC2 8.4)", "8. Mrežasta armatura hrpta (EC2 9.7)",
               "9. Nacrt armature", "10. Iskaz armature",
               "11. Granično stanje uporabljivosti (EC2 7.2, 7.3)"}));
    // No warnings: the check summary follows the introduction.
    EXPECT_EQ(r.GetItem(2).Kind, TRepKind::Section);
    EXPECT_EQ(r.GetItem(2).Text, "Pregled provjera");

    const int fig1 = Find(r, TRepKind::Figure, "Slika 1.");
    ASSERT_GE(fig1, 0);
    // FigureIndex counts from 0 while the captions count from 1, so Slika 1 has index 0 and Slika
    // 2 index 1.
    EXPECT_EQ(r.GetItem(fig1).FigureIndex, 0);
    const int ch9 = Find(r, TRepKind::Chapter, "9. ");
    ASSERT_EQ(r.GetItem(ch9 + 1).Kind, TRepKind::Figure);
    EXPECT_EQ(r.GetItem(ch9 + 1).FigureIndex, 1);
    EXPECT_EQ(r.GetItem(ch9 + 1).Text, "Slika 2. Plan armature brenvik BV-1 s iskazom armature");
    // The page break stands before the heading and so belongs to the end of chapter 8. That
    // chapter's last line of text is therefore two items before the heading, as the check of ch9 -
    // 2 expects.
    EXPECT_EQ(r.GetItem(ch9 - 1).Kind, TRepKind::PageBreak);
    EXPECT_TRUE(r.GetItem(ch9 - 2).Text.starts_with("Poz. 6 ~O8: svijetli razmak krakova 174 mm"));
    const Lines rendered = r.RenderText();
    EXPECT_NE(std::find(rendered.begin(), rendered.end(),
                        "    [Slika 2. Plan armature brenvik BV-1 s iskazom armature]"),
              rendered.end());

    // Chapter 6 with its angle in degrees, chapter 7 ending in the straight-bar check.
    const Lines ch6 = Chapter(r, "6. ");
    EXPECT_EQ(ch6[1], "Nagib tlačnog štapa:  tan ~t = z / (l/4) = 2,260 / 1,325;   ~t = 59,6~o");
    // No page break separates chapters 7 and 8, so the last element is the check itself. The
    // length available is the support width less the cover, 300 - 30 = 270 mm.
    const Lines ch7 = Chapter(r, "7. ");
    EXPECT_EQ(ch7.back(), "l_{bd} = 165 mm ~< l_{b,rasp} = 270 mm  - ravne šipke  ~R  "
                          "*{ZADOVOLJAVA}");

    // Schedule: positions in order; recapitulation merged by diameter and sorted.
    const Lines ch10 = Chapter(r, "10. ");
    // The search starts from the heading of chapter 10, which passes over the check summary and
    // the input table, both of kind Table and both earlier in the report.
    const int sched = Find(r, TRepKind::Table, "", Find(r, TRepKind::Chapter, "10. "));
    const TRepItem& s = r.GetItem(sched);
    EXPECT_EQ(s.ColWidths.size(), 10u);
    EXPECT_FALSE(s.FirstColLeft);
    // A header and six positions: with straight anchorage there is no loop position.
    ASSERT_EQ(s.Rows.size(), 7u);
    // Lengths are in cm for the shape and in metres for the totals: 5600 - 2 x 30 = 5540 mm per
    // bar, 8 x 5,54 = 44,32 m, and at 0,888 kg/m 39,35 kg.
    EXPECT_EQ(s.Rows[1], "1|12|glavna vlačna armatura (zatega)|ravna|554|-|8|5,54|44,32|39,35");
    // The developed length is two legs and the back, 2 x 65 + 17 = 147 cm. There are 26 pieces,
    // one at either end of the 13 horizontal bars, giving 38,22 m.
    EXPECT_EQ(s.Rows[4], "4|8|U-vilice na krajevima nosača|U|65|17|26|1,47|38,22|15,08");
    // One item stands between the schedule and the recapitulation, hence the step of two. The five
    // positions of 8 mm bars merge into a single row, and 163,94 + 39,35 gives the total of 203,29
    // kg.
    const TRepItem& rec = r.GetItem(sched + 2);
    EXPECT_EQ(rec.Rows, (Lines{"~O [mm]|L_{uk} [m]|[kg/m]|Masa [kg]", "8|415,48|0,395|163,94",
                               "12|44,32|0,888|39,35", "Ukupno B500B| | |203,29"}));
    ASSERT_GE(ch10.size(), 2u);
    // Second from the end because the page break before chapter 11 closes the list. The figure is
    // 203,29 kg over 5,60 x 3,00 x 0,25 = 4,2 m³ of concrete.
    EXPECT_EQ(ch10[ch10.size() - 2], "Potrošnja armature:  48,4 kg/m^{3}");
    // Serviceability follows on portrait pages.
    const int ch11 = Find(r, TRepKind::Chapter, "11. ");
    // At least 1 and not 0, so that ch11 - 1 is a valid index for the page break looked up next.
    ASSERT_GE(ch11, 1);
    EXPECT_EQ(r.GetItem(ch11 - 1).Kind, TRepKind::PageBreak);
    EXPECT_FALSE(r.GetItem(ch11 - 1).Landscape);
    EXPECT_TRUE(r.GetItem(ch9 - 1).Landscape);

    // Writing again replaces the report instead of appending to it.
    TReport again;
    // Gives the second report content of its own. If WriteReport appended, this title would stay
    // at the top and the comparison with the first rendering would fail.
    again.AddTitle("stale");
    WriteReport(d.Beam, again);
    EXPECT_EQ(again.RenderText(), rendered);
}

TEST(BeamReport, WarningsStandAtTheHead) {
    // The span grows to 8000 + 300 = 8300 mm over a height of 2500 mm, so l/h = 3,32 passes the
    // limit of 3 and the design has something to warn about.
    const Designed d = Design([](TBVUlaz& in) {
        in.Ln = 8000;
        in.H = 2500;
    });
    const TReport& r = d.Report;
    // Keeps the loop from passing without having compared anything: with an empty list it would
    // not run once.
    ASSERT_FALSE(WarningTexts(d.Beam).empty());
    for (std::size_t k = 0; k < WarningTexts(d.Beam).size(); ++k) {
        // Warnings follow the title and the introduction, in the order in which WarningTexts gives
        // them. The check summary comes directly after the last one, so its index is 2 plus their
        // number.
        const TRepItem& w = r.GetItem(2 + static_cast<int>(k));
        EXPECT_EQ(w.Kind, TRepKind::Warning);
        EXPECT_EQ(w.Text, "UPOZORENJE: " + WarningTexts(d.Beam)[k]);
    }
    EXPECT_EQ(r.GetItem(2 + static_cast<int>(WarningTexts(d.Beam).size())).Text,
              "Pregled provjera");
    // The title renders as three lines, with a rule above and below, and the introduction as the
    // fourth, so index 4 is the first warning.
    EXPECT_EQ(r.RenderText()[4], "UPOZORENJE: l/h = 3,32 >= 3: prema EC2 5.3.1(3) element nije "
                                 "brenvik; rezultate provjeriti proračunom grede.");
    // The same ratio appears twice, as a warning at the head and as a check in chapter 3. The
    // check must be flagged as failed too, not just worded so.
    const int check = Find(r, TRepKind::Check, "l / h = ");
    EXPECT_FALSE(r.GetItem(check).Ok);
}

TEST(BeamReport, SlendernessLimitIsStrict) {
    struct Case {
        double Ln;
        const char* Text;
        bool Ok;
    };
    // l = ln + t = 9000 and 8970 mm over h = 3000 mm.
    const Case cases[] = {
        {8700, "l / h = 3,00 ~> 3,0  (EC2 5.3.1(3): brenvik)  ~R  *{NE ZADOVOLJAVA}", false},
        {8670, "l / h = 2,99 < 3,0  (EC2 5.3.1(3): brenvik)  ~R  *{ZADOVOLJAVA}", true},
    };
    // Equality counts as a failure: at exactly 3,00 the text changes its relation sign and its
    // verdict together with the flag, while 30 mm less span brings 2,99 and a pass.
    for (const Case& c : cases) {
        const Designed d = Design([&](TBVUlaz& in) { in.Ln = c.Ln; });
        const int i = Find(d.Report, TRepKind::Check, "l / h = ");
        ASSERT_GE(i, 0);
        EXPECT_EQ(d.Report.GetItem(i).Text, c.Text);
        EXPECT_EQ(d.Report.GetItem(i).Ok, c.Ok);
    }
}

TEST(BeamReport, LoadHungFromTheBottom) {
    // The same beam with the load on top serves as the reference, so the differences below come
    // from the load position alone.
    const Designed top = Design();
    const Designed d = Design([](TBVUlaz& in) { in.LoadAtBottom = true; });
    EXPECT_EQ(d.Report.GetItem(InputTable(d.Report)).Rows[8],
              "Položaj dodatnog opterećenja|-|donji rub (ovješeno)|-");
    EXPECT_EQ(top.Report.GetItem(InputTable(top.Report)).Rows[8],
              "Položaj dodatnog opterećenja|-|gornji rub|-");

    // p_Ed,d = 1,35·40 + 1,50·25 = 91,50 kN/m at the bottom, and the wall below the chord,
    // 1,35·25·0,25·(0,2615 + 2,260) = 21,28 kN/m; hangers 112775 / 434,78 / 2 = 130 mm²/m.
    const Lines ch3 = Chapter(d.Report, "3. ");
    // The last five items of chapter 3 are the heading and four lines on the concrete cover. The
    // two lines on the hung load come just before them, at the end of the load analysis, and are
    // therefore taken from the back.
    const Lines hung(ch3.end() - 7, ch3.end() - 5);
    EXPECT_EQ(hung, (Lines{"Od toga visi o luku (ovješeno): opterećenje na donjem rubu i vlastita "
                           "težina zida ispod tlačnog pojasa (z_{t} + z, pogl. 5 i 6):",
                           "p_{Ed,d} = ~g_{G}~.g_{k} + ~g_{Q}~.q_{k} + "
                           "~g_{G}~.~r_{c}~.b~.min(h; z_{t} + z) = 1,35~.40,00 + 1,50~.25,00 + "
                           "1,35~.25,0~.0,250~.min(3,00; 2,522) = *{112,78 kN/m}"}));
    const Lines ch8 = Chapter(d.Report, "8. ");
    ASSERT_GE(ch8.size(), 4u);
    EXPECT_EQ(ch8[2], "Opterećenje na donjem rubu prenosi se vertikalnom armaturom (ovješenje) u "
                      "tlačnu zonu:");
    EXPECT_EQ(ch8[3], "A_{sv,req} = p_{Ed,d} / f_{yd} / 2 = (91,50 + 21,28)~.10^{3} / 434,78 / "
                      "2 = 130 mm^{2}/m po strani");
    EXPECT_TRUE(ch8[4].starts_with("Horizontalno: "));

    // Four items more: an explanation and a formula in chapter 3, and the same pair in chapter 8.
    // The searches that follow show that none of the four appears when the load is on top.
    EXPECT_EQ(d.Report.Count(), top.Report.Count() + 4);
    EXPECT_EQ(Find(top.Report, TRepKind::Paragraph, "Od toga visi"), -1);
    EXPECT_EQ(Find(top.Report, TRepKind::Formula, "p_{Ed,d}"), -1);
    EXPECT_EQ(Find(top.Report, TRepKind::Paragraph, "Opterećenje na donjem rubu"), -1);
    EXPECT_EQ(Find(top.Report, TRepKind::Formula, "A_{sv,req}"), -1);
}

TEST(BeamReport, LoopsReplaceTheStraightAnchorageCheck) {
    // A support of 150 mm leaves 150 - 30 = 120 mm for anchorage, less than the 133 mm needed, so
    // straight bars no longer suffice and the design turns to loops.
    const Designed d = Design([](TBVUlaz& in) { in.T = 150; });
    ASSERT_TRUE(d.Beam.Layout.NeedLoops);
    // PositionOf gives the index in the list of positions, or -1 if the design has none of that
    // kind. It is not the number printed on the drawing: that is the Number field, here 7, after
    // the six positions of the default beam.
    const int slot = d.Beam.PositionOf(psLoopU);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(d.Beam.Detailing.Positions[static_cast<std::size_t>(slot)].Number, 7);
    const Lines ch7 = Chapter(d.Report, "7. ");
    // The eight items taken from the end below need at least that many in the chapter. The first
    // four are the lap and its check, the last four the spacing of the laps and the concrete
    // inside the bends.
    ASSERT_GE(ch7.size(), 9u);
    // l_b,rqd = 189 mm: l0 = 1,5·189 = 284; l0,min = max(15·12, 200, 0,45·189) = 200.
    EXPECT_EQ(Lines(ch7.end() - 8, ch7.end() - 4),
              (Lines{"Ravno sidrenje nije dovoljno (l_{bd} = 133 mm > 120 mm). Glavna armatura "
                     "sidri se horizontalnim U-petljama (poz. 7) ~O12 u svakom sloju, s preklopom "
                     "uz glavne šipke:",
                     "l_{0} = ~a_{6}~.l_{b,rqd} = 1,5~.189 = 284 mm;  l_{0,min} = "
                     "max(0,3~.~a_{6}~.l_{b,rqd}; 15~.~O; 200) = 200 mm",
                     "Duljina kraka petlje:  a = max(l_{0}; l_{b,rasp}) = *{300 mm}",
                     "Preklop:  krak a = 300 mm ~> l_{0} = 284 mm  ~R  *{ZADOVOLJAVA}"}));
    // The laps of neighbouring layers: 145 - 24 = 121 mm apart. The bends (8.1):
    // 191,94 x 113,1 = 21,71 kN; a_b = min(145/2; 44 + 12) = 56 mm;
    // 21 708 x (1/56 + 1/24) / 20 = 65 mm within 170 - 24 = 146 mm between the legs.
    EXPECT_EQ(Lines(ch7.end() - 4, ch7.end()),
              (Lines{"Razmak preklopa susjednih slojeva (EC2 8.7.2(3)):  s - 2~.~O = 121 mm ~> "
                     "max(2~.~O; d_{g}+5; 20) = 24 mm  ~R  *{ZADOVOLJAVA}",
                     "Beton u savijanju petlji (EC2 8.3(3), izraz 8.1), petlja prenosi punu silu "
                     "šipke:",
                     "F_{bt} = ~s_{sd}~.A_{s} = 191,94~.113,1 = 21,71 kN;  a_{b} = 56,0 mm;  "
                     "f_{cd} = 20,00 MPa",
                     "~O_{m,min} = F_{bt}~.(1/a_{b} + 1/(2~.~O)) / f_{cd} = 65 mm ~< 146 mm  ~R  "
                     "*{ZADOVOLJAVA}"}));
    // Just the check is ruled out: the paragraph that explains the loops still quotes l_bd, but it
    // is an item of another kind, so the search does not meet it.
    const int ch7Start = Find(d.Report, TRepKind::Chapter, "7. ");
    EXPECT_EQ(Find(d.Report, TRepKind::Check, "l_{bd} = ", ch7Start), -1);
}

using brenvik::testing::NoHorizontalBars;

TEST(BeamReport, ActualMeshPitchesAndPositionNumbers) {
    struct Case {
        // An empty function leaves the default inputs as they are, which makes the first case the
        // default beam.
        std::function<void(TBVUlaz&)> Change;
        int HCount;
        const char* Pitches;
        const char* LoopMark; // nullptr: straight bars
    };
    // The default's 29 vertical bars have 28 gaps between their axes: (5600 - 2 x 30 - 8) / 28 =
    // 198 mm. Without horizontal bars the end U-bars that anchor them go as well, so two positions
    // drop out and the loops become number 5 instead of 7.
    const Case cases[] = {
        {{}, 13, "Stvarni razmaci u nacrtu: horizontalno 191 mm, vertikalno 198 mm", nullptr},
        // No horizontal bars: no pitch to state, and the positions after the missing ones move up.
        {NoHorizontalBars, 0,
         "Stvarni razmaci u nacrtu: horizontalno - (nema horizontalnih šipki), vertikalno 237 mm",
         "(poz. 5) ~O25 u svakom sloju"},
    };
    for (const Case& c : cases) {
        const Designed d = Design(c.Change);
        const TReport& r = d.Report;
        // Fatal, so that a design which no longer gives the intended mesh stops here and does not
        // fail later on a text that belongs to another case.
        ASSERT_EQ(d.Beam.Detailing.HCount, c.HCount);
        const int i = Find(r, TRepKind::Formula, "Stvarni razmaci u nacrtu: ");
        ASSERT_GE(i, 0);
        EXPECT_EQ(r.GetItem(i).Text, c.Pitches);
        const int loops = Find(r, TRepKind::Paragraph, "Ravno sidrenje nije dovoljno");
        if (c.LoopMark == nullptr) {
            EXPECT_EQ(loops, -1);
        } else {
            ASSERT_GE(loops, 0);
            // The paragraph also quotes anchorage lengths that vary with the design, so just the
            // part with the position number and diameter is looked for.
            EXPECT_NE(r.GetItem(loops).Text.find(c.LoopMark), std::string::npos)
                << r.GetItem(loops).Text;
        }
    }
}

TEST(BeamReport, MainBarOverflowWarnsTwice) {
    const Designed d = Design([](TBVUlaz& in) {
        in.Gk = 1500;
        in.Qk = 1000;
    });
    // The case needs loads so large that the bar layers no longer fit in the tie zone. If a change
    // to the bar selection made them fit, this would say so before the text checks fail.
    ASSERT_TRUE(d.Beam.Layout.MainOverflow);
    const TReport& r = d.Report;
    EXPECT_EQ(r.GetItem(2).Kind, TRepKind::Warning);
    // The overflow warning must come first; further warnings of this heavily loaded beam may
    // follow it without failing the test.
    EXPECT_EQ(r.GetItem(2).Text, "UPOZORENJE: " + WarningTexts(d.Beam).front());
    EXPECT_TRUE(r.GetItem(2).Text.starts_with("UPOZORENJE: Glavna armatura ne stane u zonu"));
    const int zt = Find(r, TRepKind::Formula, "Težište zatege od donjeg ruba:  z_{t} = ");
    ASSERT_GE(zt, 0);
    // The second warning is worded differently and stands directly under the centroid line, where
    // the reader sees the layout that caused it. In the default report the next item there is the
    // heading of chapter 6.
    EXPECT_EQ(r.GetItem(zt + 1).Kind, TRepKind::Warning);
    EXPECT_EQ(r.GetItem(zt + 1).Text, "Armatura izlazi iz preporučene zone h_{t}; preporuča se "
                                      "povećati debljinu nosača.");
    const Designed plain = Design();
    EXPECT_EQ(
        plain.Report.GetItem(Find(plain.Report, TRepKind::Formula, "Težište zatege") + 1).Kind,
        TRepKind::Chapter);
}

TEST(BeamReport, RecapitulationMergesAndSortsDiameters) {
    // Not const, unlike in the other tests, because the schedule is replaced and the report
    // written again.
    Designed d = Design();
    // Rearranged schedule: equal diameters apart, descending order, a straight bar last.
    TPozicija a{.Number = 1,
                .Dia = 14,
                .Count = 2,
                .Shape = shU,
                .A = 500,
                .B = 200,
                .Length = 1000,
                .Desc = "a"};
    // Straight bars leave B unset, which the schedule prints as a dash.
    TPozicija b{.Number = 2,
                .Dia = 10,
                .Count = 4,
                .Shape = shStraight,
                .A = 2000,
                .Length = 2000,
                .Desc = "b"};
    TPozicija c{.Number = 3,
                .Dia = 14,
                .Count = 1,
                .Shape = shStraight,
                .A = 3000,
                .Length = 3000,
                .Desc = "c"};
    // Just the positions are exchanged; the other results of the design stay. The total mass in
    // the last row of the recapitulation is therefore still the 203,29 kg of the default beam,
    // while the diameter rows come from the new list.
    d.Beam.Detailing.Positions = {a, b, c};
    WriteReport(d.Beam, d.Report);
    const int sched =
        Find(d.Report, TRepKind::Table, "", Find(d.Report, TRepKind::Chapter, "10. "));
    const TRepItem& s = d.Report.GetItem(sched);
    // The length is taken from the position and not worked out from its shape: legs of 500 and a
    // back of 200 mm would make 1200 mm, but the row shows the given 1,00 m.
    EXPECT_EQ(s.Rows[1], "1|14|a|U|50|20|2|1,00|2,00|2,42");
    EXPECT_EQ(s.Rows[2], "2|10|b|ravna|200|-|4|2,00|8,00|4,93");
    // Masses are rounded for printing only. The two 14 mm rows show 2,42 and 3,63 kg, 6,05
    // together, while the merged row gives 6,04 from the unrounded 5 m x 1,2084 kg/m.
    EXPECT_EQ(s.Rows[3], "3|14|c|ravna|300|-|1|3,00|3,00|3,63");
    // 14 mm: 2 + 3 = 5 m at 1,208 kg/m; 10 mm: 8 m at 0,617 kg/m.
    EXPECT_EQ(d.Report.GetItem(sched + 2).Rows,
              (Lines{"~O [mm]|L_{uk} [m]|[kg/m]|Masa [kg]", "10|8,00|0,617|4,93",
                     "14|5,00|1,208|6,04", "Ukupno B500B| | |203,29"}));
}

} // namespace
