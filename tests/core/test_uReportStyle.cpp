// The formatting rules of the report that the document and the window's rich text share.
#include "report/uReportStyle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace brenvik;

namespace {

struct RunsCase {
    const char* Markup;
    std::vector<TMarkupRun> Runs;
};

// Names a case by its markup in the test list.
void PrintTo(const RunsCase& Case, std::ostream* Out) {
    *Out << '"' << Case.Markup << '"';
}

TMarkupRun R(const char16_t* Text, bool Bold = false, bool Sub = false, bool Sup = false) {
    return {Text, Bold, Sub, Sup};
}

class MarkupRunsTable : public ::testing::TestWithParam<RunsCase> {};

TEST_P(MarkupRunsTable, SplitsGroupsIntoFormattedRuns) {
    EXPECT_EQ(MarkupRuns(GetParam().Markup), GetParam().Runs) << GetParam().Markup;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupRunsTable,
    ::testing::Values(
        RunsCase{"", {}}, RunsCase{"f_{ck} = ", {R(u"f"), R(u"ck", false, true), R(u" = ")}},
        RunsCase{"5,30^{2}", {R(u"5,30"), R(u"2", false, false, true)}},
        // The verdict: blanks and the arrow plain, the word bold.
        RunsCase{"  ~R  *{ZADOVOLJAVA}", {R(u"  \u2192  "), R(u"ZADOVOLJAVA", true)}},
        // Bold around a superscript: raised and bold; the innermost raised form wins.
        RunsCase{"*{a^{2}}", {R(u"a", true), R(u"2", true, false, true)}},
        RunsCase{"^{a_{b}}", {R(u"a", false, false, true), R(u"b", false, true, false)}},
        // A lone brace is a character; an unclosed group runs to the end.
        RunsCase{"a}b", {R(u"a}b")}}, RunsCase{"x_{1", {R(u"x"), R(u"1", false, true)}},
        // Codes are converted per run: a tilde before a group stays a tilde.
        RunsCase{"~g_{c}", {R(u"\u03b3"), R(u"c", false, true)}},
        // A tilde binds the character after it, so no group opens.
        RunsCase{"~_{x}", {R(u"~_{x}")}}, RunsCase{"*{a~}}", {R(u"a}", true)}}));

TEST(MarkupRuns, GroupsDeeperThanSixteenAreNotRecorded) {
    std::string text;
    for (int k = 0; k < 17; ++k) {
        text += "^{";
    }
    text += "x}}y";
    // The seventeenth opener is not recorded, so two closers reach back to depth 14.
    const std::vector<TMarkupRun> runs = MarkupRuns(text);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], R(u"x", false, false, true));
    EXPECT_EQ(runs[1], R(u"y", false, false, true));
}

TEST(ReportLook, ItemsTakeTheirParagraphs) {
    TReport r;
    r.AddChapter("1. A");
    r.AddSection("1.1. B");
    r.AddParagraph("p");
    r.AddFormula("f");
    r.AddCheck("c", true);
    r.AddCheck("c", false);
    r.AddWarning("w");
    const TItemLook looks[] = {ItemLook(r.GetItem(0)), ItemLook(r.GetItem(1)),
                               ItemLook(r.GetItem(2)), ItemLook(r.GetItem(3)),
                               ItemLook(r.GetItem(4)), ItemLook(r.GetItem(5)),
                               ItemLook(r.GetItem(6))};
    EXPECT_EQ(looks[0].Style, TReportStyle::Heading1);
    EXPECT_EQ(looks[1].Style, TReportStyle::Heading2);
    EXPECT_EQ(looks[2].Align, raJustify);
    EXPECT_EQ(looks[3].IndentCm, 1);
    EXPECT_FALSE(looks[4].Color);
    EXPECT_EQ(looks[5].Color, ReportRed);
    EXPECT_EQ(looks[5].IndentCm, 1);
    EXPECT_EQ(looks[6].Color, ReportDarkRed);
    EXPECT_EQ(StyleLook(TReportStyle::Heading1).SizePt, 13);
    EXPECT_EQ(StyleLook(TReportStyle::Normal).SpaceAfterCm, 0.12);
}

TEST(ReportLook, PagesAndFigures) {
    const TPageLook portrait = PageLook(false);
    const TPageLook landscape = PageLook(true);
    EXPECT_EQ(portrait.Width, 21);
    EXPECT_EQ(portrait.Left, 2.5);
    EXPECT_EQ(landscape.Width, 29.7);
    EXPECT_EQ(landscape.Height, 21);
    EXPECT_EQ(landscape.Top, 1.5);
    EXPECT_EQ(landscape.HeaderDistance, 1);
    // 16 cm would make a figure of aspect 1.5 24 cm high: it is held to 20 cm.
    const TFigureLook tall = FigureLook(1.5, false);
    EXPECT_NEAR(tall.WidthCm, 13.333, 1e-3);
    EXPECT_NEAR(tall.HeightCm, 20, 1e-9);
    const TFigureLook wide = FigureLook(0.5, true);
    EXPECT_EQ(wide.WidthCm, 26);
    EXPECT_EQ(wide.HeightCm, 13);
    EXPECT_EQ(DateLine({2026, 3, 5}), "Datum proračuna: 05.03.2026.");
}

TEST(ReportLook, TableCells) {
    TReport r;
    TRepItem& t = r.AddTable({}, true);
    t.Rows = {"a|b|c", "x|y", "1|2|3|4"};
    t.AlertRows = {2};
    EXPECT_EQ(TableColumns(t), 3);
    EXPECT_EQ(CellAlign(t, 0, 0), raCenter);
    EXPECT_EQ(CellAlign(t, 1, 0), raLeft);
    EXPECT_EQ(CellAlign(t, 1, 1), raCenter);
    EXPECT_FALSE(IsAlertRow(t, 1));
    EXPECT_TRUE(IsAlertRow(t, 2));
    EXPECT_TRUE(IsBlankCell(" \t"));
    EXPECT_FALSE(IsBlankCell(" -"));
    EXPECT_EQ(TableColumns(r.AddTable({}, false)), 0);
}

} // namespace
