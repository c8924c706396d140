// The report model and its plain-text layout.
#include "report/uReport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace brenvik;

namespace {

using Lines = std::vector<std::string>;

// AddCheck stores the verdict twice, as bold markup behind an arrow code in Text and as the Ok
// flag, and both must agree. RenderText indents the line by four blanks, writes the arrow as "->"
// and drops the bold marks.
TEST(Report, CheckCarriesItsVerdict) {
    TReport r;
    r.AddCheck("x", false);
    r.AddCheck("y", true);
    ASSERT_EQ(r.Count(), 2);
    EXPECT_EQ(r.GetItem(0).Kind, TRepKind::Check);
    EXPECT_EQ(r.GetItem(0).Text, "x  ~R  *{NE ZADOVOLJAVA}");
    EXPECT_FALSE(r.GetItem(0).Ok);
    EXPECT_EQ(r.GetItem(1).Text, "y  ~R  *{ZADOVOLJAVA}");
    EXPECT_TRUE(r.GetItem(1).Ok);
    EXPECT_EQ(r.RenderText(), (Lines{"    x  ->  NE ZADOVOLJAVA", "    y  ->  ZADOVOLJAVA"}));
}

TEST(Report, ItemsStartWithTheirDefaults) {
    TReport r;
    r.AddTitle("t");
    r.AddChapter("c");
    r.AddSection("s");
    r.AddParagraph("p");
    r.AddFormula("f");
    r.AddTable({}, false);
    r.AddPageBreak();
    r.AddWarning("w");
    r.AddFigure(1, "Slika");
    ASSERT_EQ(r.Count(), 9);
    // The list follows the order of the calls above and leaves out the figure, the one item with
    // an index of its own. The others keep -1, and Ok stays true even for a warning, since nothing
    // but a failed check clears it here.
    const TRepKind kinds[] = {TRepKind::Title,     TRepKind::Chapter, TRepKind::Section,
                              TRepKind::Paragraph, TRepKind::Formula, TRepKind::Table,
                              TRepKind::PageBreak, TRepKind::Warning};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(r.GetItem(i).Kind, kinds[i]);
        EXPECT_EQ(r.GetItem(i).FigureIndex, -1);
        EXPECT_TRUE(r.GetItem(i).Ok);
        EXPECT_TRUE(r.GetItem(i).Rows.empty());
    }
    EXPECT_EQ(r.GetItem(8).Kind, TRepKind::Figure);
    EXPECT_EQ(r.GetItem(8).FigureIndex, 1);
    EXPECT_EQ(r.GetItem(8).Text, "Slika");
    // With nine items the valid indexes are 0 to 8; both ends are checked, so a negative index
    // must not wrap round.
    EXPECT_THROW(r.GetItem(9), std::out_of_range);
    EXPECT_THROW(r.GetItem(-1), std::out_of_range);
}

TEST(Report, TableKeepsItsOwnWidthsAndItemsStayValid) {
    TReport r;
    std::vector<double> widths{8.0, 2.5, 3.0, 2.0};
    TRepItem& table = r.AddTable(widths, true);
    // The caller's list is changed after the call, so the comparison below holds only if the table
    // took a copy of the widths.
    widths[0] = 99;
    widths.push_back(1);
    // Appending more items must not move the table the caller is filling.
    for (int i = 0; i < 100; ++i) {
        r.AddParagraph("p");
    }
    // Written through the reference obtained before the hundred appends. Item storage that
    // relocates its elements as it grows would leave this reference dangling.
    table.Rows.push_back("a|b");
    EXPECT_EQ(r.GetItem(0).ColWidths, (std::vector<double>{8.0, 2.5, 3.0, 2.0}));
    EXPECT_TRUE(r.GetItem(0).FirstColLeft);
    EXPECT_EQ(r.GetItem(0).Rows, (Lines{"a|b"}));
    EXPECT_TRUE(r.GetItem(0).Text.empty());
}

// Clearing an empty report is allowed, and after clearing a filled one the old indexes throw
// again.
TEST(Report, ClearEmptiesTheReport) {
    TReport r;
    r.Clear();
    EXPECT_EQ(r.Count(), 0);
    r.AddTitle("a");
    r.AddTitle("b");
    r.Clear();
    EXPECT_EQ(r.Count(), 0);
    EXPECT_THROW(r.GetItem(0), std::out_of_range);
    EXPECT_TRUE(r.RenderText().empty());
}

// The count returned is the number of separators plus one, so an empty row still has one empty
// cell. Blanks around a cell's text are kept.
TEST(SplitCells, SeparatorsGiveOneMoreCell) {
    struct Case {
        const char* Row;
        Lines Cells;
    };
    const Case cases[] = {
        {"a||b", {"a", "", "b"}},    {"", {""}}, {"a|", {"a", ""}}, {"|", {"", ""}},
        {" x | y ", {" x ", " y "}},
    };
    // Starts with content so that the first case shows the list is replaced rather than extended;
    // later cases reuse it in the same way.
    Lines cells{"stale"};
    for (const Case& c : cases) {
        EXPECT_EQ(SplitCells(c.Row, cells), static_cast<int>(c.Cells.size())) << c.Row;
        EXPECT_EQ(cells, c.Cells) << c.Row;
    }
}

TEST(RenderText, EveryKindOfItem) {
    TReport r;
    r.AddTitle("AB");
    r.AddChapter("");
    r.AddSection("2.1. ~g");
    r.AddParagraph("Tekst s *{bold} i f_{ck}");
    r.AddWarning("UPOZORENJE: l/h ~> 3");
    r.AddFormula("f_{cd} = 20,00 MPa");
    r.AddPageBreak();
    r.AddFigure(0, "Slika 1.");
    r.AddTable({}, false); // no rows: no lines
    // Rules are as long as the converted text: "2.1. ~g" has 7 characters, but its line "2.1.
    // gama" gets 9 dashes. The page break leaves no trace, so the figure's caption follows the
    // formula directly.
    EXPECT_EQ(r.RenderText(), (Lines{
                                  "==",
                                  "AB",
                                  "==",
                                  "",
                                  "",
                                  "",
                                  "",
                                  "2.1. gama",
                                  "---------",
                                  "Tekst s bold i fck",
                                  "UPOZORENJE: l/h >= 3",
                                  "    fcd = 20,00 MPa",
                                  "    [Slika 1.]",
                              }));
}

// Columns are as wide as their longest converted cell, and the widths passed to AddTable don't
// affect this layout. "Veličina" counts as 8 although its UTF-8 form takes 9 bytes. Two blanks
// follow each column's width, and the rule under the first row covers them all: (8 + 2) + (6 + 2)
// = 18 dashes.
TEST(RenderText, TableColumnsAreCountedInCharacters) {
    TReport r;
    TRepItem& t = r.AddTable({3.0, 2.0}, true);
    t.Rows = {"Veličina|Oznaka", "Beton|-"};
    TRepItem& one = r.AddTable({1.0}, false);
    one.Rows = {"~g_{c}|x"};
    TRepItem& ragged = r.AddTable({}, false);
    // The column count comes from the longest row, here the last with four cells. Widths 3, 2, 1
    // and 1 give a rule of 7 + 4 * 2 = 15 dashes even though the first row has three cells. Short
    // rows end at their last cell, without trailing blanks.
    ragged.Rows = {"a|bb|c", "ddd", "e|f|g|h"};
    Lines lines;
    // This overload fills the caller's list, and the old line must be gone from the result.
    lines.push_back("old content");
    r.RenderText(lines);
    EXPECT_EQ(lines, (Lines{
                         "  Veličina  Oznaka",
                         "  ------------------",
                         "  Beton     -",
                         "  gamac  x",
                         "  ----------",
                         "  a    bb  c",
                         "  ---------------",
                         "  ddd",
                         "  e    f   g  h",
                     }));
}

} // namespace
