// brenvik-cli --sheet: the plan's drawing sheet as a PDF page, measured by poppler: the page an
// ISO sheet, the beam at the scale the sheet states, the title block complete.
#include "tests/common/PdfReader.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using brenvik::testing::BeamOutline;
using brenvik::testing::PdfImages;
using brenvik::testing::PdfPageSizes;
using brenvik::testing::PdfRenderedPages;
using brenvik::testing::PdfStrokes;
using brenvik::testing::PdfText;
using brenvik::testing::TCommandResult;
using brenvik::testing::TPdfStroke;

// The shell splits args into options, which lets a case below give its whole beam as one string.
// Values with spaces and file names need their own quotes. Out also holds stderr.
TCommandResult RunCli(const std::string& args) {
    return brenvik::testing::RunCommand(std::string("'") + BRENVIK_CLI + "' " + args, true);
}

class CliSheet : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sheet is drawn through Qt, so a build without it skips each test here before any
        // folder is made.
        if (!BRENVIK_CLI_QT) {
            GTEST_SKIP() << "no Qt canvas in this build";
        }
        dir = fs::temp_directory_path() /
              ("brenvik_cli_sheet_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Emptied before use, so that a PDF left by an earlier run cannot pass for this run's
        // output.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Quoted(const std::string& name) const { return "'" + (dir / name).string() + "'"; }
    fs::path dir;
};

// The ISO A sheets in points, upright.
const std::pair<const char*, std::pair<double, double>> IsoSheets[] = {
    {"A4", {595.28, 841.89}},   {"A3", {841.89, 1190.55}},  {"A2", {1190.55, 1683.78}},
    {"A1", {1683.78, 2383.94}}, {"A0", {2383.94, 3370.39}},
};

TEST_F(CliSheet, FourBeamsAtTheirStatedScalesOnIsoSheets) {
    struct Case {
        const char* Name;
        const char* Args;
        // In millimetres, while the arguments give metres and, for the support width --t,
        // centimetres. Ltot is the clear length plus both supports: for "long", 14 m + 2·40 cm =
        // 14800.
        double Ltot, H;
        // Whether the design fails its checks. The sheet is written with exit code 0 either way;
        // only the note on it differs.
        bool Failing;
    };
    const Case cases[] = {
        {"default", "", 5600, 3000, false},
        {"tall", "--ln 20 --h 20 --b 50 --t 100 --gk 500 --qk 300", 22000, 20000, true},
        {"long", "--ln 14 --h 6 --b 30 --t 40 --gk 60 --qk 30", 14800, 6000, false},
        {"most", // the most bars the input allows: 8800
         "--ln 100 --h 50 --b 500 --t 1000 --cnom 1 --dg 4 --gamma-s 0,5 --gamma-c 10 "
         "--concrete C20/25 --gk 13890",
         120000, 50000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = std::string(c.Name) + ".pdf";
        const TCommandResult r = RunCli(std::string(c.Args) + " --sheet " + Quoted(file));
        ASSERT_EQ(r.Code, 0) << r.Out;
        const fs::path pdf = dir / file;

        const auto sizes = PdfPageSizes(pdf);
        ASSERT_EQ(sizes.size(), 1u);
        // Vectors only, and a page that renders.
        EXPECT_TRUE(PdfImages(pdf).empty());
        // Each case renders into a folder of its own, so pages of different cases do not mix.
        EXPECT_EQ(PdfRenderedPages(pdf, dir / (std::string(c.Name) + "_page")), 1);
        // IsoSheets lists the sizes upright, so the page's sides are ordered first and a landscape
        // sheet matches too.
        const double shorter = std::min(sizes[0].first, sizes[0].second);
        const double longer = std::max(sizes[0].first, sizes[0].second);
        // One point of tolerance absorbs rounding. Neighbouring sizes differ by hundreds of
        // points, so no more than one entry can match.
        const auto iso = std::find_if(std::begin(IsoSheets), std::end(IsoSheets), [&](auto& s) {
            return std::fabs(s.second.first - shorter) < 1 &&
                   std::fabs(s.second.second - longer) < 1;
        });
        // Stops the case when nothing matches, because iso is dereferenced further down for the
        // sheet's name.
        ASSERT_NE(iso, std::end(IsoSheets)) << sizes[0].first << " x " << sizes[0].second;

        // The scale the sheet states, and the beam measured on the page: 1 m is 1000/scale mm.
        const std::string text = PdfText(pdf);
        // The matches point into text, so text must stay alive and unchanged while m is used.
        std::smatch m;
        ASSERT_TRUE(std::regex_search(text, m, std::regex("POGLED +M 1:(\\d+)"))) << text;
        const int scale = std::stoi(m[1]);
        const std::optional<TPdfStroke> outline = BeamOutline(PdfStrokes(pdf), c.Ltot, c.H);
        ASSERT_TRUE(outline);
        // Millimetres on the page for one metre of beam. At 1:25 that should be 1000/25 = 40, and
        // the tolerance of 0.005 on the ratio allows 39.8 to 40.2.
        const double perMetre = outline->W / (c.Ltot / 1000);
        EXPECT_NEAR(perMetre / (1000.0 / scale), 1, 0.005)
            << perMetre << " mm per m at 1:" << scale;
        // The height is measured on its own, so a drawing stretched in one direction does not pass
        // on its length alone.
        EXPECT_NEAR(outline->H / (c.H / 1000) / (1000.0 / scale), 1, 0.005);

        // The title block: every row, the sheet's own size, the verdict where the design fails.
        for (const char* t : {"NACRT ARMATURE", "Projekt", "Investitor", "Projektant", "Revizija",
                              "Datum", "Nosač", "BV-1", "Mjerila", "List"}) {
            EXPECT_NE(text.find(t), std::string::npos) << t;
        }
        // The name found from the measured page must also be printed, followed by its size in
        // brackets, so that the title block and the real page agree.
        EXPECT_NE(text.find(std::string(iso->first) + " ("), std::string::npos) << text;
        EXPECT_NE(text.find("M 1:" + std::to_string(scale)), std::string::npos);
        // Counts the notes: each search starts one byte after the last hit and ends when find
        // returns npos.
        const auto notes = [&] {
            std::size_t n = 0;
            for (std::size_t at = text.find("NE ZADOVOLJAVA - nije za izvedbu");
                 at != std::string::npos;
                 at = text.find("NE ZADOVOLJAVA - nije za izvedbu", at + 1)) {
                ++n;
            }
            return n;
        }();
        // A failing design carries the note exactly twice, and a passing one not at all.
        EXPECT_EQ(notes, c.Failing ? 2u : 0u);
    }
}

TEST_F(CliSheet, ProjectDataInTheTitleBlockAndABatchWritesEveryRowsSheet) {
    const TCommandResult r =
        RunCli("--project 'Most Drava' --client 'Grad Osijek' --engineer 'A. Babić' "
               "--revision R3 --date 01.12.2026. --mark 'BV 2' --sheet " +
               Quoted("p.pdf"));
    ASSERT_EQ(r.Code, 0) << r.Out;
    const std::string text = PdfText(dir / "p.pdf");
    for (const char* t : {"Most Drava", "Grad Osijek", "A. Babić", "R3", "01.12.2026.", "BV 2",
                          "POGLED M 1:25, PRESJECI M 1:20", "A2 (594×420 mm)"}) {
        EXPECT_NE(text.find(t), std::string::npos) << t;
    }

    {
        // The stream lives in a block of its own: its end closes the file, so that both rows are
        // on disk before the program reads them.
        std::ofstream csv(dir / "list.csv");
        csv << "mark,ln,h\nA,5,3\nB,3,2\n";
    }
    // In a batch --sheet takes no file name; the sheets go to the --out folder, which the test
    // does not create beforehand.
    const TCommandResult batch =
        RunCli("--batch " + Quoted("list.csv") + " --out " + Quoted("out") + " --sheet");
    ASSERT_EQ(batch.Code, 0) << batch.Out;
    // One file for each row, its name beginning with the row's mark, and each with a single page.
    for (const char* name : {"A_list.pdf", "B_list.pdf"}) {
        ASSERT_EQ(PdfPageSizes(dir / "out" / name).size(), 1u) << name;
        EXPECT_NE(PdfText(dir / "out" / name).find("NACRT ARMATURE"), std::string::npos);
    }
}

// A PDF or SVG picture of the plan is as large as the plan at its scale: the default beam's
// 5,6 m at 1:25 are 224 mm of the PDF's page, and the SVG is as large as that page.
TEST_F(CliSheet, PicturesOfThePlanAreAsLargeAsItsScaleMakesThem) {
    // The same option writes both pictures; only the file name's ending differs.
    const TCommandResult r = RunCli("--plan " + Quoted("p.pdf"));
    ASSERT_EQ(r.Code, 0) << r.Out;
    const TCommandResult svg = RunCli("--plan " + Quoted("p.svg"));
    ASSERT_EQ(svg.Code, 0) << svg.Out;
    const auto outline = BeamOutline(PdfStrokes(dir / "p.pdf"), 5600, 3000);
    ASSERT_TRUE(outline);
    // 5600 mm / 25 = 224 mm long and 3000 mm / 25 = 120 mm high, each within half a percent, which
    // is 1.12 mm and 0.6 mm.
    EXPECT_NEAR(outline->W, 224, 224 * 0.005);
    EXPECT_NEAR(outline->H, 120, 120 * 0.005);

    const auto page = PdfPageSizes(dir / "p.pdf");
    ASSERT_EQ(page.size(), 1u);
    const std::string text = brenvik::testing::ReadAll(dir / "p.svg");
    std::smatch m;
    // The pattern demands sizes in mm: an SVG sized in pixels or without a unit would fail here.
    ASSERT_TRUE(std::regex_search(text, m,
                                  std::regex("<svg width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\"")));
    // poppler gives the page in points, so it is turned into millimetres before it is compared
    // with the SVG, to within half a millimetre.
    EXPECT_NEAR(std::stod(m[1]), page[0].first / brenvik::testing::PtPerMm, 0.5);
    EXPECT_NEAR(std::stod(m[2]), page[0].second / brenvik::testing::PtPerMm, 0.5);
}

} // namespace
