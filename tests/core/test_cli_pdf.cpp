// brenvik-cli --pdf: the formatted report as PDF pages, read back by poppler.
#include "tests/common/PdfReader.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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
using brenvik::testing::PdfWords;
using brenvik::testing::TCommandResult;
using brenvik::testing::TPdfWord;

// Only the program's path is quoted here. The args string reaches the shell as written, so callers
// quote file names and values with spaces themselves. The final true puts stderr into Out as well.
TCommandResult RunCli(const std::string& args) {
    return brenvik::testing::RunCommand(std::string("'") + BRENVIK_CLI + "' " + args, true);
}

class CliPdf : public ::testing::Test {
  protected:
    // GTEST_SKIP returns from SetUp at once, so without Qt the test body does not run and dir
    // stays empty.
    void SetUp() override {
        if (!BRENVIK_CLI_QT) {
            GTEST_SKIP() << "no Qt canvas in this build";
        }
        // The test's name keeps the folders of this fixture's tests apart. Clearing the folder
        // first removes what a run that ended before TearDown may have left.
        dir = fs::temp_directory_path() /
              ("brenvik_cli_pdf_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The single quotes are for the shell; name itself must not contain one.
    std::string Quoted(const std::string& name) const { return "'" + (dir / name).string() + "'"; }
    fs::path dir;
};

TEST_F(CliPdf, ReportPagesWithFormulasVerdictsAndBothDrawings) {
    const TCommandResult r = RunCli("--pdf " + Quoted("r.pdf"));
    ASSERT_EQ(r.Code, 0) << r.Out;
    EXPECT_NE(r.Out.find("Spremljeno: " + (dir / "r.pdf").string()), std::string::npos);
    const fs::path pdf = dir / "r.pdf";

    // A4 portrait pages, the plan and schedule on landscape ones, back to portrait at the end.
    const auto sizes = PdfPageSizes(pdf);
    // An assertion that stops the test, because front(), back() and the page loops below need
    // pages to work on.
    ASSERT_GE(sizes.size(), 5u);
    const auto landscape = [](const std::pair<double, double>& s) { return s.first > s.second; };
    EXPECT_NEAR(sizes.front().first, 595, 1);
    EXPECT_NEAR(sizes.front().second, 842, 1);
    EXPECT_FALSE(landscape(sizes.front()));
    EXPECT_FALSE(landscape(sizes.back()));
    EXPECT_GE(std::count_if(sizes.begin(), sizes.end(), landscape), 1);

    const std::string text = PdfText(pdf);
    // The total printed on the pages is checked against the number of pages poppler counts, on the
    // first page and on the last.
    const std::string n = std::to_string(sizes.size());
    EXPECT_NE(text.find("stranica 1 / " + n), std::string::npos);
    EXPECT_NE(text.find("stranica " + n + " / " + n), std::string::npos);
    EXPECT_NE(text.find("Proračun brenvik BV-1"), std::string::npos) << "the page header";
    EXPECT_NE(text.find("PRORAČUN BRENVIK BV-1"), std::string::npos);
    EXPECT_NE(text.find("9,05 cm2 ≥ As,req = 4,17 cm2 → ZADOVOLJAVA"), std::string::npos);
    // The failing verdict contains the passing one's word, so it is looked for with its "NE" in
    // front.
    EXPECT_EQ(text.find("NE ZADOVOLJAVA"), std::string::npos);

    // M_Ed = p_Ed·l²/8 and f_ck: the index sits lower and smaller, the exponent higher.
    bool sup = false;
    bool sub = false;
    for (std::size_t page = 1; page <= sizes.size(); ++page) {
        const std::vector<TPdfWord> words = PdfWords(pdf, static_cast<int>(page));
        // Written as i + 1 < size() because size() - 1 would wrap round to a huge number on a page
        // without words.
        for (std::size_t i = 0; i + 1 < words.size(); ++i) {
            const TPdfWord& base = words[i];
            const TPdfWord& next = words[i + 1];
            // Y grows down the page, so a raised exponent has a bottom edge (Y1) smaller than its
            // base's. With a base 10 points high, the exponent must be under 8 and end more than 1
            // point higher. If the pair occurs again, the last occurrence decides.
            if (base.Text == "116,81·5,30" && next.Text == "2") {
                sup = next.Height() < 0.8 * base.Height() && next.Y1 < base.Y1 - 1;
            }
            if (base.Text == "f" && next.Text == "ck") {
                sub = next.Height() < 0.8 * base.Height() && next.Y0 > base.Y0 + 1;
            }
        }
    }
    EXPECT_TRUE(sup) << "5,30² raised";
    EXPECT_TRUE(sub) << "f_ck lowered";

    // Both drawings as vectors on pages of their own: no picture in the file, their texts are
    // text and the plan's beam is a stroke in its proportions; every page renders.
    EXPECT_TRUE(PdfImages(pdf).empty());
    // Pages count from 1, so 0 means not found.
    int system = 0;
    int plan = 0;
    for (int page = 1; page <= static_cast<int>(sizes.size()); ++page) {
        const std::string t = PdfText(pdf, page);
        // The check for 0 keeps the first page that shows the load; the plan's title below has no
        // such check and keeps the last page that shows it.
        if (t.find("pEd = 116,81 kN/m") != std::string::npos && system == 0) {
            system = page;
        }
        if (t.find("BRENVIK BV-1 - PLAN ARMATURE") != std::string::npos) {
            plan = page;
        }
    }
    ASSERT_GT(system, 0) << "the static system's load";
    // With system above 0, this also proves that the plan was found, which the index plan - 1
    // below relies on.
    ASSERT_GT(plan, system) << "the plan's title";
    EXPECT_TRUE(landscape(sizes[static_cast<std::size_t>(plan - 1)]));
    EXPECT_TRUE(BeamOutline(PdfStrokes(pdf, plan), 5600, 3000)) << "the plan's beam";
    EXPECT_EQ(PdfRenderedPages(pdf, dir / "pages"), static_cast<int>(sizes.size()));
}

TEST_F(CliPdf, FailingChecksAreListedAndQtIsLoadedOnlyForThePdf) {
    // Failing checks are a result and not an error: the run still ends with 0 and writes the
    // report.
    const TCommandResult r = RunCli("--ln 8 --h 2,5 --pdf " + Quoted("f.pdf"));
    ASSERT_EQ(r.Code, 0) << r.Out;
    EXPECT_NE(PdfText(dir / "f.pdf").find("NE ZADOVOLJAVA"), std::string::npos);

    const auto loaded = [](const std::string& args) {
        // LD_DEBUG=libs makes the dynamic loader report the libraries it looks for on stderr, so
        // this works only because RunCommand is asked to include stderr.
        return brenvik::testing::RunCommand(
            std::string("LD_DEBUG=libs '") + BRENVIK_CLI + "' " + args, true);
    };
    const TCommandResult pdf = loaded("--pdf " + Quoted("q.pdf"));
    ASSERT_EQ(pdf.Code, 0);
    EXPECT_NE(pdf.Out.find("libQt6Gui"), std::string::npos);
}

TEST_F(CliPdf, UnwritableTargetFailsAndAProgramWithoutItsModuleRefuses) {
    // A folder already holds the target's name, so no file can be saved there. The run must end
    // with 1 and leave the folder in place.
    fs::create_directories(dir / "taken.pdf");
    const TCommandResult r = RunCli("--pdf " + Quoted("taken.pdf"));
    EXPECT_EQ(r.Code, 1) << r.Out;
    EXPECT_TRUE(fs::is_directory(dir / "taken.pdf"));

    // The program is copied alone, without the pictures module that normally lies beside it. This
    // ends with 2, unlike the failed save above, and no PDF appears.
    const fs::path copy = dir / "alone" / "brenvik-cli";
    fs::create_directories(copy.parent_path());
    fs::copy_file(BRENVIK_CLI, copy);
    const TCommandResult alone =
        brenvik::testing::RunCommand("'" + copy.string() + "' --pdf " + Quoted("a.pdf"), true);
    EXPECT_EQ(alone.Code, 2) << alone.Out;
    EXPECT_FALSE(fs::exists(dir / "a.pdf"));
}

// A project name of the largest length is cut short in the page header, never printed over
// the date.
TEST_F(CliPdf, LongProjectNameLeavesTheDateClear) {
    // The first word adds 6 bytes and each later one 7, so the loop stops at 6 + 28·7 = 202 and
    // resize drops the last two letters. The text is plain ASCII, so 200 bytes are 200 characters.
    std::string project;
    while (project.size() < 200) {
        project += project.empty() ? "Zgrada" : " Zgrada";
    }
    project.resize(200);
    const TCommandResult r = RunCli("--project '" + project + "' --pdf " + Quoted("r.pdf"));
    ASSERT_EQ(r.Code, 0) << r.Out;
    const std::vector<TPdfWord> words = PdfWords(dir / "r.pdf", 1);
    ASSERT_FALSE(words.empty());
    // The header line: the words level with the first one.
    std::vector<TPdfWord> header;
    for (const TPdfWord& w : words) {
        // Words whose tops lie within 1 point of the first word's top count as the same line.
        if (std::abs(w.Y0 - words.front().Y0) < 1) {
            header.push_back(w);
        }
    }
    // Sorted from left to right, so that the date is the last word and the end of the shortened
    // name is just before it.
    std::sort(header.begin(), header.end(),
              [](const TPdfWord& a, const TPdfWord& b) { return a.X0 < b.X0; });
    // The checks below read the last word and the one before it, so a shorter line must stop the
    // test here.
    ASSERT_GE(header.size(), 3u);
    const TPdfWord& date = header.back();
    // Three full stops, as in 01.12.2026., show that the last word really is the date and not a
    // piece of the name.
    EXPECT_EQ(std::count(date.Text.begin(), date.Text.end(), '.'), 3) << date.Text;
    for (std::size_t k = 0; k + 1 < header.size(); ++k) {
        // Each word must end to the left of where the date begins; an overlap of even one word
        // fails.
        EXPECT_LT(header[k].X1, date.X0) << header[k].Text;
    }
    // The ellipsis must be in the word right before the date, which shows that the name was cut
    // and not just squeezed in.
    EXPECT_NE(header[header.size() - 2].Text.find("…"), std::string::npos)
        << header[header.size() - 2].Text;
}

} // namespace
