// Word export: the written .docx read back by an independent reader (python-docx).
#include "base/uFileOut.h"
#include "export/uDocx.h"
#include "export/uDocxParts.h"
#include "export/uWord.h"
#include "export/uWordBeam.h"
#include "export/uXmlText.h"
#include "pipeline/uDesignRun.h"
#include "report/uReport.h"

#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

using namespace brenvik;
namespace fs = std::filesystem;

namespace {

// Builds Word documents from reports and has a separate Python reader turn each file into a dump
// with one fact per line. The tests find a line by its prefix and then check its neighbours by
// offset, so the order and wording of the reader's lines matter as much as the values. A fixed
// clock keeps the date line and the bytes the same on each run. Other tests look at the document
// model or the XML parts directly, or run the command line program and read the file it leaves.
TDocxStamp FixedNow() {
    return {2026, 3, 5, 14, 30, 0};
}

// A folder of its own for one test, removed at the end.
class TempDir {
  public:
    TempDir() {
        // The process id keeps test programs that run at the same time apart, and the counter
        // separates the folders made within one process.
        Path = fs::temp_directory_path() /
               ("brenvik_word_" + std::to_string(::getpid()) + "_" + std::to_string(Counter++));
        fs::create_directories(Path);
    }
    ~TempDir() {
        std::error_code ec;
        // The overload with an error code is used so that a folder that can't be removed doesn't
        // throw out of the destructor.
        fs::remove_all(Path, ec);
    }
    fs::path Path;

  private:
    static inline int Counter = 0;
};

void PutLe32(std::string& s, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) {
        // The lowest byte goes first whatever the byte order of the machine, as the metafile
        // format requires: 88 becomes 58 00 00 00, and 0x464D4520 becomes 20 45 4D 46, which reads
        // " EMF".
        s += static_cast<char>((v >> (8 * k)) & 0xFF);
    }
}

// The smallest enhanced metafile: a header with a 50 x 30 mm frame and the end record.
std::string TinyEmf() {
    std::string s;
    PutLe32(s, 1);                                 // EMR_HEADER
    PutLe32(s, 88);                                // record size
    // The bounds match the frame at the device resolution given below: 50 mm at 1920 pixels per
    // 508 mm is about 189 pixels, counted from 0 to 188.
    for (std::uint32_t v : {0u, 0u, 188u, 112u}) { // bounds, pixels
        PutLe32(s, v);
    }
    for (std::uint32_t v : {0u, 0u, 5000u, 3000u}) { // frame, 0.01 mm
        PutLe32(s, v);
    }
    PutLe32(s, 0x464D4520); // " EMF"
    PutLe32(s, 0x10000);
    // The 88 bytes of the header record and the 20 of the end record. A field added to either one
    // changes this sum and that record's own size.
    PutLe32(s, 108);                                     // file size
    PutLe32(s, 2);                                       // records
    // The length is given because a string built from the literal alone would end at its first
    // zero byte.
    s += std::string("\x01\x00\x00\x00", 4);             // one handle, reserved
    PutLe32(s, 0);                                       // description length
    PutLe32(s, 0);                                       // description offset
    PutLe32(s, 0);                                       // palette entries
    for (std::uint32_t v : {1920u, 1080u, 508u, 286u}) { // device pixels and millimetres
        PutLe32(s, v);
    }
    // The end record holds its type, its size, an empty palette with its offset, and the size once
    // more as the last field.
    PutLe32(s, 14); // EMR_EOF
    PutLe32(s, 20);
    PutLe32(s, 0);
    PutLe32(s, 16);
    PutLe32(s, 20);
    return s;
}

docx::TParagraph TextParagraph(std::u16string text) {
    docx::TParagraph p;
    // The empty braces leave the run's font at its defaults, and nullopt says that the run holds
    // text and no picture.
    p.Runs.push_back({{}, std::move(text), std::nullopt});
    return p;
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    // Binary mode keeps the bytes of the package as they are; a newline translation would corrupt
    // the zip.
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

std::string Python() {
    // The system interpreter comes first, ahead of whichever python3 the search path offers; the
    // reader needs one that has python-docx.
    return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// The reader's account of the document, one fact per line.
std::string Dump(const fs::path& docx) {
    const auto r =
        brenvik::testing::RunCommand(Python() + " '" + BRENVIK_SOURCE_DIR +
                                         "/tests/readers/docx_dump.py' '" + docx.string() + "'",
                                     true);
    // The marker is put on the first line, where the tests look for it. They check it early
    // because a failed dump would otherwise satisfy each later check that some line is absent.
    return r.Code == 0 ? r.Out : "READER FAILED\n" + r.Out;
}

std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string line;
    // A newline at the end of the text gives no extra empty line, so the last element is the last
    // fact of the dump.
    while (std::getline(in, line)) {
        out.push_back(line);
    }
    return out;
}

// Index of the first line at or after From that starts with Prefix, or -1.
int Find(const std::vector<std::string>& lines, const std::string& prefix, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        // The search for the prefix is pinned to position 0, so a match further along the line
        // doesn't count. The start index must not be negative, which is why the tests assert that
        // a result was found before they search on from it.
        if (lines[static_cast<std::size_t>(i)].rfind(prefix, 0) == 0) {
            return i;
        }
    }
    return -1;
}

// The same dump twice: whole, to be printed when a check fails, and cut into lines, to be searched
// and indexed.
struct Written {
    std::string Text;
    std::vector<std::string> L;
};

Written WriteAndRead(const TReport& r, const std::vector<TFigurePicture>& pics,
                     const std::string& title, const TempDir& dir) {
    const fs::path file = dir.Path / "report.docx";
    // The file name is fixed, so a second call with the same folder replaces the first document.
    // The clock is handed over as a function, and the writer takes the date from it.
    WriteFileAtomic(file.string(), WordReportBytes(r, pics, title, FixedNow));
    Written w;
    w.Text = Dump(file);
    w.L = Lines(w.Text);
    return w;
}

// A report with one item of every kind, and the figure cases around a page break.
class WordReport : public ::testing::Test {
  protected:
    void SetUp() override {
        R.AddTitle("STATIČKI PRORAČUN *{zidnog} nosača");
        R.AddChapter("1. Ulazni podaci");
        R.AddSection("1.1. Beton");
        R.AddParagraph("Beton razreda C30/37, f_{ck} = 30 MPa.");
        R.AddFormula("f_{ck} = 30 MPa");
        R.AddFormula("A = 12 cm^{2}");
        R.AddCheck("x ~< y", true);
        R.AddCheck("~s_{c} ~< f_{cd}", false);
        R.AddParagraph("Iza provjere.");
        R.AddWarning("Upozorenje: l/h > 3");
        // The rows are filled through the returned reference before the next item is added, and
        // the reference isn't used after that. A bar separates cells, and the first row sets the
        // number of columns: three here, so "extra" in the third row is one too many.
        TRepItem& t = R.AddTable({3.0, 2.5, 2.0}, true);
        t.Rows = {"Poz.|~O [mm]|n", "1|12|8", " |  |x|extra", "2"};
        TRepItem& one = R.AddTable({4.0}, false);
        one.Rows = {"Samo zaglavlje|b"};
        // Only one width is given for three columns, so the other two have to be worked out.
        TRepItem& shortW = R.AddTable({5.0}, false);
        shortW.Rows = {"a|b|c", "1|2|3"};
        R.AddTable({1.0}, false); // no rows: skipped
        // The first argument is an index into Pics. With two pictures there, 2 is just past the
        // end and -1 points at none, so both figures must vanish together with their captions.
        R.AddFigure(0, "Slika 1: Statički _{sustav}");
        R.AddFigure(2, "ne postoji");
        R.AddFigure(-1, "bez slike");
        // The break followed by a figure is what turns the rest of the document into a landscape
        // section.
        R.AddPageBreak();
        R.AddFigure(1, "Slika 2: Nacrt");
        R.AddParagraph("Lone } brace and *{bold ^{up} back}.");
    }

    TempDir Dir;
    TReport R;
    // The number after the extension is height divided by width, so the first picture is upright
    // and the second one wide. Each test gets a fresh fixture and may change this list freely.
    std::vector<TFigurePicture> Pics{{TinyEmf(), "emf", 1.5}, {TinyEmf(), "emf", 0.5}};
};

TEST_F(WordReport, TitleDateHeadingsAndMarkupRuns) {
    const Written w = WriteAndRead(R, Pics, "Proračun brenvik BV-1", Dir);
    const auto& L = w.L;
    ASSERT_EQ(Find(L, "READER FAILED"), -1) << w.Text;

    // Title: 16 pt bold centred, groups removed; then the centred date line in 10 pt.
    int i = Find(L, "p style=\"Normal\" align=CENTER");
    ASSERT_GE(i, 0) << w.Text;
    // In the dump None means that a run leaves the property unset and inherits it, while False
    // means that it is switched off in the run. The title leaves subscript and superscript unset;
    // the markup runs further down set them.
    EXPECT_EQ(L[i + 1], "r \"STATIČKI PRORAČUN zidnog nosača\" b=True i=False sub=None "
                        "sup=None size=16.0 color=auto");
    EXPECT_EQ(L[i + 2].rfind("p style=\"Normal\" align=CENTER", 0), 0u);
    EXPECT_EQ(L[i + 3], "r \"Datum proračuna: 05.03.2026.\" b=False i=False sub=None sup=None "
                        "size=10.0 color=auto");

    i = Find(L, "p style=\"Heading 1\"");
    ASSERT_GE(i, 0);
    // The heading's runs take bold, size and colour from the style.
    EXPECT_EQ(L[i + 1], "r \"1. Ulazni podaci\" b=None i=None sub=False sup=False size=None "
                        "color=None");
    i = Find(L, "p style=\"Heading 2\"");
    ASSERT_GE(i, 0);
    EXPECT_NE(L[i + 1].find("\"1.1. Beton\""), std::string::npos);

    // Justified paragraph; formula indented 1 cm with "ck" as a subscript run.
    EXPECT_GE(Find(L, "p style=\"Normal\" align=JUSTIFY indent=0.00"), 0);
    // The closing quote makes this match only a run that is exactly "f". In the paragraph before
    // the formula the same letter ends a longer run, so the first hit is the formula.
    i = Find(L, "r \"f\" ");
    ASSERT_GE(i, 0);
    // The line of a paragraph comes right before its first run, so one step back gives the format
    // of the formula.
    EXPECT_EQ(L[i - 1].rfind("p style=\"Normal\" align=LEFT indent=1.00", 0), 0u) << L[i - 1];
    EXPECT_EQ(L[i], "r \"f\" b=False i=False sub=False sup=False size=10.0 color=auto");
    EXPECT_EQ(L[i + 1], "r \"ck\" b=False i=False sub=True sup=False size=10.0 color=auto");
    EXPECT_EQ(L[i + 2], "r \" = 30 MPa\" b=False i=False sub=False sup=False size=10.0 color=auto");
    EXPECT_GE(Find(L, "r \"2\" b=False i=False sub=False sup=True"), 0);

    // Satisfied check: arrow typed plainly, verdict bold, automatic colour.
    i = Find(L, "r \"x ≤ y  →  \"");
    ASSERT_GE(i, 0) << w.Text;
    EXPECT_NE(L[i].find("b=False"), std::string::npos);
    EXPECT_NE(L[i].find("color=auto"), std::string::npos);
    EXPECT_EQ(L[i + 1], "r \"ZADOVOLJAVA\" b=True i=False sub=False sup=False size=10.0 "
                        "color=auto");
    // Failed check in red, every run of it; the next paragraph is automatic again.
    i = Find(L, "r \"σ\"");
    ASSERT_GE(i, 0);
    // The failed check splits into six runs: the sigma, its index "c", the text up to the "f", the
    // index "cd", the arrow and the verdict. One run more or less in the markup shifts the verdict
    // away from i + 5.
    for (int k = i; k < i + 6; ++k) {
        EXPECT_NE(L[k].find("color=FF0000"), std::string::npos) << L[k];
    }
    EXPECT_EQ(L[i + 5], "r \"NE ZADOVOLJAVA\" b=True i=False sub=False sup=False size=10.0 "
                        "color=FF0000");
    // Looks at the paragraph right after the failed check, to be sure that the red doesn't carry
    // over into it.
    i = Find(L, "r \"Iza provjere.\"");
    ASSERT_GE(i, 0);
    EXPECT_NE(L[i].find("color=auto"), std::string::npos);
    // Warning in dark red.
    EXPECT_GE(Find(L, "r \"Upozorenje: l/h > 3\" b=False i=False sub=False sup=False size=10.0 "
                      "color=C00000"),
              0);

    // A lone brace is a character; a bold group holding a superscript is bold and raised.
    EXPECT_GE(Find(L, "r \"Lone } brace and \" b=False"), 0);
    // The inner group adds the raised position to the bold of the outer one, and closing it takes
    // away only the raised position, as the next line shows.
    EXPECT_GE(Find(L, "r \"up\" b=True i=False sub=False sup=True"), 0);
    EXPECT_GE(Find(L, "r \" back\" b=True i=False sub=False sup=False"), 0);
}

TEST_F(WordReport, PageSetupStylesHeaderAndLandscapeSection) {
    const Written w = WriteAndRead(R, Pics, "Proračun brenvik BV-1", Dir);
    const auto& L = w.L;
    ASSERT_EQ(Find(L, "READER FAILED"), -1) << w.Text;
    EXPECT_GE(Find(L, "section 0 orient=PORTRAIT w=21.00 h=29.70 top=2.00 bottom=2.00 "
                      "left=2.50 right=2.00 header=1.00 footer=1.00"),
              0)
        << w.Text;
    // The landscape page has margins of its own, and it is their remaining width and height that
    // limit the second picture.
    EXPECT_GE(Find(L, "section 1 orient=LANDSCAPE w=29.70 h=21.00 top=1.50 bottom=1.50 "
                      "left=2.00 right=1.50 header=1.00 footer=1.00"),
              0)
        << w.Text;
    // The paragraph after the landscape figure stays on that section's pages and opens no third
    // section.
    EXPECT_EQ(Find(L, "section 2"), -1);
    EXPECT_GE(Find(L, "header \"Proračun brenvik BV-1\" size=8.0"), 0);
    EXPECT_GE(Find(L, "footer page-field=yes align=CENTER"), 0);
    EXPECT_GE(Find(L, "style Normal font=Arial size=10.0 bold=None italic=None color=None "
                      "before=0.00 after=0.12"),
              0)
        << w.Text;
    EXPECT_GE(Find(L, "style Heading1 font=Arial size=13.0 bold=True italic=None color=auto "
                      "before=0.45 after=0.20"),
              0);
    EXPECT_GE(Find(L, "style Heading2 font=Arial size=11.0 bold=True italic=False color=auto "
                      "before=0.30 after=0.15"),
              0);
}

TEST_F(WordReport, FiguresSizedForTheirPageAndOthersSkipped) {
    const Written w = WriteAndRead(R, Pics, "T", Dir);
    const auto& L = w.L;
    ASSERT_EQ(Find(L, "READER FAILED"), -1) << w.Text;
    // Index 2 and -1 leave no trace: two pictures in all.
    const int first = Find(L, "shape ");
    ASSERT_GE(first, 0);
    // At a ratio of 1.5 the height limit of 20 cm is reached first, and the width follows as 20 /
    // 1.5 = 13.33. The second picture, at 0.5, takes the full 26 cm of width and is 13 cm high.
    EXPECT_EQ(L[first], "shape w=13.33 h=20.00");
    EXPECT_EQ(L[first + 1], "shape w=26.00 h=13.00");
    EXPECT_EQ(Find(L, "shape ", first + 2), -1);
    const int cap = Find(L, "r \"Slika 1: Statički sustav\"");
    ASSERT_GE(cap, 0);
    EXPECT_NE(L[cap].find("i=True"), std::string::npos);
    EXPECT_NE(L[cap].find("size=9.0"), std::string::npos);
    EXPECT_EQ(Find(L, "r \"ne postoji\""), -1);
    EXPECT_EQ(Find(L, "r \"bez slike\""), -1);

    // A picture without bytes is skipped as well.
    Pics[1].Data.clear();
    const Written w2 = WriteAndRead(R, Pics, "T", Dir);
    EXPECT_EQ(Find(w2.L, "shape w=26.00"), -1) << w2.Text;
    EXPECT_EQ(Find(w2.L, "r \"Slika 2: Nacrt\""), -1);
}

// The document holds the pictures as given, sized for their page; the body goes on in an empty
// paragraph formatted like the text before it, which closes each section and the body.
TEST_F(WordReport, DocumentHoldsThePicturesAndClosesEachSection) {
    // Checks the model in memory, before any XML is made, so a failure here points at the building
    // of the report and not at the writing of the file.
    const docx::TDocument doc = ReportDocument(R, Pics, "T", FixedNow());
    ASSERT_EQ(doc.Pictures.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(doc.Pictures[k].Data, Pics[k].Data);
        EXPECT_EQ(doc.Pictures[k].Extension, "emf");
    }
    // The model holds sizes in points, while the limits are set in centimetres.
    EXPECT_NEAR(doc.Pictures[0].Height, CmToPt(20), 1e-9);
    EXPECT_NEAR(doc.Pictures[1].Width, CmToPt(26), 1e-9);
    ASSERT_EQ(doc.Sections.size(), 2u);
    EXPECT_FALSE(doc.Sections[0].Landscape);
    EXPECT_TRUE(doc.Sections[1].Landscape);

    // The body mixes paragraphs with tables, and only the paragraphs are gathered. The pointers
    // lead into doc, which is const and outlives them.
    std::vector<const docx::TParagraph*> paras;
    for (const docx::TBlock& b : doc.Body) {
        if (const auto* p = std::get_if<docx::TParagraph>(&b)) {
            paras.push_back(p);
        }
    }
    // EndsSection is an optional holding a section number. The first section has number 0, which
    // still counts as a value, so the test is whether one is present and not whether it is
    // nonzero.
    const auto end = std::find_if(paras.begin(), paras.end(),
                                  [](const docx::TParagraph* p) { return p->EndsSection; });
    ASSERT_NE(end, paras.end());
    // The checks below step back two paragraphs from the closing one, first to the caption and
    // then to the picture.
    ASSERT_GE(end - paras.begin(), 2);
    EXPECT_EQ((*end)->EndsSection, std::optional<std::size_t>(0));
    EXPECT_TRUE((*end)->Runs.empty());
    const docx::TParagraph& caption = **(end - 1);
    ASSERT_EQ(caption.Runs.size(), 1u);
    EXPECT_EQ(caption.Runs[0].Text, u"Slika 1: Statički sustav");
    // The closing paragraph has no runs, so its height comes from the font of its paragraph mark,
    // which must be that of the caption before it.
    EXPECT_EQ((*end)->MarkFont, caption.MarkFont);
    EXPECT_EQ((*end)->Format.Alignment, caption.Format.Alignment);
    const docx::TParagraph& shown = **(end - 2);
    ASSERT_EQ(shown.Runs.size(), 1u);
    EXPECT_EQ(shown.Runs[0].Picture, std::optional<std::size_t>(0));
    EXPECT_TRUE(shown.Runs[0].Text.empty());

    const docx::TParagraph& last = *paras.back();
    EXPECT_TRUE(last.Runs.empty());
    // The last section is closed by the body itself, so the final paragraph must carry no section
    // end.
    EXPECT_FALSE(last.EndsSection);
    EXPECT_EQ(last.MarkFont, paras[paras.size() - 2]->MarkFont);
}

TEST_F(WordReport, TablesWithHeaderRowWidthsAndCells) {
    const Written w = WriteAndRead(R, Pics, "T", Dir);
    const auto& L = w.L;
    ASSERT_EQ(Find(L, "READER FAILED"), -1) << w.Text;
    // Four rows, three columns from the first row; widths in cm.
    int t = Find(L, "table rows=4 cols=3 align=CENTER borders=yes");
    ASSERT_GE(t, 0) << w.Text;
    EXPECT_EQ(L[t + 1], "col 0 width=3.00");
    EXPECT_EQ(L[t + 2], "col 1 width=2.50");
    EXPECT_EQ(L[t + 3], "col 2 width=2.00");
    EXPECT_EQ(L[t + 4], "row 0 header=yes");
    // A cell with text is followed by the line of its run, and an empty cell is not. The offsets
    // in this test depend on that.
    EXPECT_EQ(L[t + 5], "cell 0 0 shade=D9D9D9 align=CENTER \"Poz.\"");
    EXPECT_EQ(L[t + 6], "r \"Poz.\" b=True i=False sub=False sup=False size=9.0 color=auto");
    EXPECT_GE(Find(L, "cell 0 1 shade=D9D9D9 align=CENTER \"Ø [mm]\"", t), 0);
    // First column of the body left-aligned, the rest centred, no shading.
    const int body = Find(L, "cell 1 0 ", t);
    EXPECT_EQ(L[body], "cell 1 0 shade=None align=LEFT \"1\"");
    EXPECT_EQ(L[body + 1], "r \"1\" b=False i=False sub=False sup=False size=9.0 color=auto");
    EXPECT_GE(Find(L, "cell 1 1 shade=None align=CENTER \"12\"", t), 0);
    EXPECT_GE(Find(L, "row 1 header=no", t), 0);
    // Blank cells untouched (centred, empty, no run), the extra cell dropped.
    int c = Find(L, "cell 2 0 ", t);
    EXPECT_EQ(L[c], "cell 2 0 shade=None align=CENTER \"\"");
    // Neither blank cell has a run, so the three cells of this row start on consecutive lines.
    EXPECT_EQ(L[c + 1], "cell 2 1 shade=None align=CENTER \"\"");
    EXPECT_EQ(L[c + 2], "cell 2 2 shade=None align=CENTER \"x\"");
    EXPECT_EQ(Find(L, "r \"extra\""), -1);
    // A short row leaves the rest empty.
    c = Find(L, "cell 3 0 ", t);
    EXPECT_EQ(L[c], "cell 3 0 shade=None align=LEFT \"2\"");
    // Two lines on, because the "2" in the first cell has a run line between them.
    EXPECT_EQ(L[c + 2], "cell 3 1 shade=None align=CENTER \"\"");

    // One row only: the grey bold heading row and nothing else.
    t = Find(L, "table rows=1 cols=2 align=CENTER borders=yes", t + 1);
    ASSERT_GE(t, 0);
    EXPECT_EQ(L[t + 1], "col 0 width=4.00");
    EXPECT_EQ(L[t + 3], "row 0 header=yes");
    EXPECT_EQ(L[t + 4], "cell 0 0 shade=D9D9D9 align=CENTER \"Samo zaglavlje\"");
    EXPECT_NE(L[t + 5].find("b=True"), std::string::npos);

    // Fewer widths than columns: the rest share the text width evenly (16.5 cm / 3).
    t = Find(L, "table rows=2 cols=3", t + 1);
    ASSERT_GE(t, 0);
    // The given 5 cm isn't taken off before the rest is shared out: the other two columns get 16.5
    // / 3 = 5.5 each, so the table is 16 cm wide in all.
    EXPECT_EQ(L[t + 1], "col 0 width=5.00");
    EXPECT_EQ(L[t + 2], "col 1 width=5.50");
    EXPECT_EQ(L[t + 3], "col 2 width=5.50");
    EXPECT_EQ(Find(L, "table ", t + 1), -1); // the row-less table left nothing
}

TEST(WordText, EscapedAndForbiddenCharactersGiveAValidDocument) {
    TempDir dir;
    TReport r;
    // Holds the five characters that XML escapes, two control characters it forbids, a tab, a
    // character beyond U+FFFF and a markup code. With the control characters dropped, the spaces
    // on both sides of them meet, hence the two spaces before "tab" in the expected texts.
    const std::string nasty = "<&>\"' \x01\x1f tab\there 😀 ~a";
    r.AddTitle(nasty);
    r.AddParagraph(nasty);
    r.AddTable({2.0}, false).Rows = {nasty + "|b"};
    // The same text serves as the page header, and the expected alpha shows that the header is
    // read as markup too.
    const Written w = WriteAndRead(r, {}, nasty, dir);
    ASSERT_EQ(Find(w.L, "READER FAILED"), -1) << w.Text;
    EXPECT_GE(Find(w.L, "header \"<&>\"'  tab\there 😀 α\""), 0) << w.Text;
    EXPECT_GE(Find(w.L, "r \"<&>\"'  tab\there 😀 α\" b=True"), 0) << w.Text;
    EXPECT_GE(Find(w.L, "cell 0 0 shade=D9D9D9 align=CENTER \"<&>\"'  tab\there 😀 α\""), 0);
    // The paragraph after the table keeps a gap below it.
    EXPECT_EQ(w.L.back(), "p style=\"Normal\" align=LEFT indent=0.00 before=5.7 after=None");
}

TEST(WordText, DeepGroupsAndLoneBracesDoNotUnbalanceTheRuns) {
    // Twenty nested bold groups: only sixteen are kept, the later braces pop outer ones.
    TempDir dir;
    TReport r;
    std::string s;
    for (int i = 0; i < 20; ++i) {
        s += "*{";
    }
    s += "deep";
    for (int i = 0; i < 20; ++i) {
        s += "}";
    }
    r.AddParagraph(s + " after }}");
    const Written w = WriteAndRead(r, {}, "T", dir);
    ASSERT_EQ(Find(w.L, "READER FAILED"), -1) << w.Text;
    EXPECT_GE(Find(w.L, "r \"deep\" b=True"), 0) << w.Text;
    // Sixteen of the twenty closing braces close the groups that were kept. The other four find
    // nothing open and become text, in front of the two that were typed at the end, and none of
    // this text is bold any more.
    EXPECT_GE(Find(w.L, "r \"}}}} after }}\" b=False"), 0) << w.Text;
}

TEST(WordText, AttributeValuesAreEscapedOnceByTheWriter) {
    std::string o;
    // The function appends the attribute with a leading space, so calls can follow one another
    // inside a tag.
    AppendXmlAttribute(o, "w:val", "a&b<c>d\"e'f");
    EXPECT_EQ(o, " w:val=\"a&amp;b&lt;c&gt;d&quot;e&apos;f\"");

    // A font name is passed as it is; the reader gets it back unchanged.
    TempDir dir;
    docx::TDocument doc;
    // The first style is Normal, the one the reader reports under that name further down.
    doc.Styles[0].Font.Name = "A&B <\"Sans\"> 'x'";
    doc.Body.emplace_back(TextParagraph(u"x"));
    // Checks the raw XML as well as the reader's result. A name escaped twice would come back
    // changed, and one not escaped at all would break the part.
    EXPECT_NE(
        docx::StylesXml(doc).find("w:ascii=\"A&amp;B &lt;&quot;Sans&quot;&gt; &apos;x&apos;\""),
        std::string::npos);
    const fs::path file = dir.Path / "font.docx";
    WriteFile(file, docx::Package(doc, FixedNow()));
    const std::vector<std::string> L = Lines(Dump(file));
    EXPECT_GE(Find(L, "style Normal font=A&B <\"Sans\"> 'x' "), 0) << Dump(file);
}

// Which header and footer parts a document has, with their relationships numbered in the order
// they are added after the styles; the pictures keep their own ids.
TEST(WordPackage, OptionalPartsAndTheirRelationshipIds) {
    struct Case {
        bool Header;
        bool PageNumbers;
        bool OnFirstPage;
        std::vector<std::string> Rels;       // Id Target
        std::vector<std::string> References; // in the first section: type id
        bool TitlePage;
    };
    // Numbers are given out in a fixed order: styles, default header, default footer, then the
    // first-page header and footer. A part that is absent takes no number, so a footer without a
    // header gets rId2.
    const Case cases[] = {
        {false, false, true, {"rId1 styles.xml"}, {}, false},
        {true,
         false,
         true,
         {"rId1 styles.xml", "rId2 header1.xml"},
         {"header default rId2"},
         false},
        {false,
         true,
         true,
         {"rId1 styles.xml", "rId2 footer1.xml"},
         {"footer default rId2"},
         false},
        {false,
         true,
         false,
         {"rId1 styles.xml", "rId2 footer1.xml", "rId3 footer2.xml"},
         {"footer default rId2", "footer first rId3"},
         true},
        {true,
         true,
         false,
         {"rId1 styles.xml", "rId2 header1.xml", "rId3 footer1.xml", "rId4 header2.xml",
          "rId5 footer2.xml"},
         {"header default rId2", "footer default rId3", "header first rId4", "footer first rId5"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Header) + std::to_string(c.PageNumbers) +
                     std::to_string(c.OnFirstPage));
        docx::TDocument doc;
        if (c.Header) {
            doc.HeaderText = u"Zaglavlje";
        }
        if (c.PageNumbers) {
            doc.PageNumbers = docx::TAlign::Right;
            doc.PageNumbersOnFirstPage = c.OnFirstPage;
        }
        docx::TParagraph p = TextParagraph(u"x");
        doc.Pictures.push_back({"emf", TinyEmf(), 50, 30});
        // A run with no text and picture index 0, added to the paragraph that already holds "x".
        p.Runs.push_back({{}, {}, 0});
        doc.Body.emplace_back(std::move(p));

        const std::string rels = docx::DocumentRelsXml(doc);
        std::vector<std::string> got;
        // The pattern expects the attributes in the order Id, Type, Target with single spaces, so
        // reordering them in the writer leaves the list empty.
        const std::regex rel("<Relationship Id=\"(\\w+)\" Type=\"[^\"]*\" Target=\"([^\"]*)\"/>");
        for (auto it = std::sregex_iterator(rels.begin(), rels.end(), rel);
             it != std::sregex_iterator(); ++it) {
            got.push_back((*it)[1].str() + " " + (*it)[2].str());
        }
        std::vector<std::string> want = c.Rels;
        // Each case has the one picture, whose id is outside the counted series and comes after
        // the other parts.
        want.push_back("rIdPic1 media/image1.emf");
        EXPECT_EQ(got, want);

        const std::string body = docx::DocumentXml(doc);
        std::vector<std::string> refs;
        const std::regex ref("<w:(header|footer)Reference w:type=\"(\\w+)\" r:id=\"(\\w+)\"/>");
        for (auto it = std::sregex_iterator(body.begin(), body.end(), ref);
             it != std::sregex_iterator(); ++it) {
            refs.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
        }
        EXPECT_EQ(refs, c.References);
        // Word uses the first-page header and footer only if the section has this element, so it
        // must be there exactly when those parts are.
        EXPECT_EQ(body.find("<w:titlePg/>") != std::string::npos, c.TitlePage);
        EXPECT_NE(body.find("r:embed=\"rIdPic1\""), std::string::npos);

        // Every header and footer part has its content type, and the reader finds them.
        const std::string types = docx::ContentTypesXml(doc);
        // Starts at 1 to leave out the styles, so only header and footer parts are checked. The
        // part name is what follows the space.
        for (std::size_t k = 1; k < c.Rels.size(); ++k) {
            const std::string part = c.Rels[k].substr(c.Rels[k].find(' ') + 1);
            EXPECT_NE(types.find("PartName=\"/word/" + part + "\""), std::string::npos) << part;
        }
        TempDir dir;
        const fs::path file = dir.Path / "parts.docx";
        WriteFile(file, docx::Package(doc, FixedNow()));
        const std::string dump = Dump(file);
        const std::vector<std::string> L = Lines(dump);
        ASSERT_EQ(Find(L, "READER FAILED"), -1) << dump;
        // The comparison works both ways: the header must be found when the case has one and be
        // absent when it doesn't.
        EXPECT_EQ(Find(L, "header \"Zaglavlje\"") >= 0, c.Header) << dump;
        EXPECT_EQ(Find(L, "footer page-field=yes align=RIGHT") >= 0, c.PageNumbers) << dump;
        // With numbers kept off the first page, that page repeats the header text, or has an empty
        // header if there is none, and its footer holds no page field.
        EXPECT_EQ(Find(L, std::string("first-page header \"") + (c.Header ? "Zaglavlje" : "") +
                              "\" footer page-field=no") >= 0,
                  c.TitlePage)
            << dump;
    }
}

TEST(WordPackage, SameInputSameBytesAndTheClockInTheDateLine) {
    TReport r;
    r.AddTitle("Naslov");
    // The stamp is the only input that would differ from call to call. With the clock fixed, two
    // calls must give the same bytes.
    const std::string a = WordReportBytes(r, {}, "T", FixedNow);
    const std::string b = WordReportBytes(r, {}, "T", FixedNow);
    EXPECT_EQ(a, b);
    // The four bytes that open the first entry of a zip archive.
    EXPECT_EQ(a.rfind("PK\x03\x04", 0), 0u);
    const docx::TDocument doc = ReportDocument(r, {}, "T", {1999, 12, 31, 23, 59, 58});
    EXPECT_NE(docx::DocumentXml(doc).find("Datum proračuna: 31.12.1999."), std::string::npos);
}

TEST(WordPackage, FailuresAreReportedNotWritten) {
    TempDir dir;
    TReport r;
    r.AddTitle("x");
    // A table wider than a word processor allows.
    std::string row = "a";
    // One cell and seventy more make 71 columns, above the 63 that Word allows.
    for (int i = 0; i < 70; ++i) {
        row += "|a";
    }
    r.AddTable({}, false).Rows = {row};
    const fs::path target = dir.Path / "r.docx";
    // The bytes are an argument, so the exception is thrown while they are being made and before
    // the file writer starts. That is why no target exists afterwards.
    EXPECT_THROW(WriteFileAtomic(target.string(), WordReportBytes(r, {}, "T", FixedNow)),
                 std::invalid_argument);
    EXPECT_FALSE(fs::exists(target));
    // A folder that does not exist.
    EXPECT_THROW(SaveBeamDocx(DesignBeam(TBVUlaz{}), (dir.Path / "no" / "r.docx").string()),
                 std::runtime_error);
}

// The drawings go into the package as the metafiles made in memory, and nothing but the
// document is written.
TEST(WordBeam, PicturesReachThePackageAsMade) {
    TempDir dir;
    const TDesignRun run = DesignBeam(TBVUlaz{});
    ASSERT_TRUE(run.Ok);
    const fs::path file = dir.Path / "BV-1.docx";
    SaveBeamDocx(run, file.string());
    // Counts the entries of the folder before the parts are extracted into it, as the extraction
    // adds a folder of its own.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path), fs::directory_iterator()), 1);
    const fs::path parts = dir.Path / "parts";
    // Python's zipfile module unpacks the document, so the test needs no separate unzip program.
    const auto r = brenvik::testing::RunCommand(
        Python() +
            " -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' '" +
            file.string() + "' '" + parts.string() + "'",
        true);
    ASSERT_EQ(r.Code, 0) << r.Out;
    // The pictures are made a second time from the same run, so equal bytes also show that drawing
    // them gives the same result each time.
    const std::vector<TFigurePicture> pictures = BeamFigurePictures(run);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(brenvik::testing::ReadAll(parts / "word" / "media" / "image1.emf"), pictures[0].Data);
    EXPECT_EQ(brenvik::testing::ReadAll(parts / "word" / "media" / "image2.emf"), pictures[1].Data);
    // A bare header and end record take 108 bytes, so this size shows that something was drawn.
    EXPECT_GT(pictures[1].Data.size(), 1000u);
}

TEST(WordCli, DefaultBeamDocumentWithBothDrawings) {
    TempDir dir;
    const fs::path file = dir.Path / "BV-1.docx";
    const std::string cmd = std::string("'") + BRENVIK_CLI + "' --docx '" + file.string() + "'";
    // Metafiles of the same names beside the target are neither overwritten nor added.
    { std::ofstream(dir.Path / "bv_shema.emf") << "korisnikova datoteka"; }
    ASSERT_EQ(std::system((cmd + " >/dev/null").c_str()), 0);
    // The names are the ones a drawing saved to disk would have. The user's file must keep its
    // content, and the second name must not appear at all.
    EXPECT_EQ(brenvik::testing::ReadAll(dir.Path / "bv_shema.emf"), "korisnikova datoteka");
    EXPECT_FALSE(fs::exists(dir.Path / "bv_nacrt.emf"));
    const std::string text = Dump(file);
    const std::vector<std::string> L = Lines(text);
    ASSERT_EQ(Find(L, "READER FAILED"), -1) << text;
    EXPECT_GE(Find(L, "header \"Proračun brenvik BV-1\" size=8.0"), 0);
    EXPECT_GE(Find(L, "section 1 orient=LANDSCAPE"), 0);
    // Serviceability closes the report on portrait pages again.
    EXPECT_GE(Find(L, "section 2 orient=PORTRAIT w=21.00 h=29.70 top=2.00 bottom=2.00 left=2.50"),
              0)
        << text;
    EXPECT_GE(Find(L, "r \"11. Granično stanje uporabljivosti (EC2 7.2, 7.3)\""), 0);
    // The static system on the portrait page, the plan on the landscape one.
    const int s = Find(L, "shape w=16.00 h=");
    ASSERT_GE(s, 0) << text;
    EXPECT_EQ(L[s + 1].rfind("shape w=", 0), 0u);
    // The plan is limited by its height of 15.5 cm, so here it is the width that is left open.
    EXPECT_NE(L[s + 1].find("h=15.50"), std::string::npos) << L[s + 1];
    EXPECT_EQ(Find(L, "shape ", s + 2), -1);
    EXPECT_GE(Find(L, "r \"ZADOVOLJAVA\" b=True"), 0);
    EXPECT_GE(Find(L, "p style=\"Heading 1\""), 0);
}

// The page header and the title show the mark as typed, markup characters and all.
TEST(WordCli, HeaderAndTitleShowTheMarkAsTyped) {
    TempDir dir;
    const fs::path file = dir.Path / "a.docx";
    // Single quotes keep the shell from expanding the star, the braces and the tilde. The mark
    // must be escaped before it joins the markup of the title, or "_{1}" would come out as a
    // lowered "1" and "~O" as a diameter sign.
    const std::string cmd = std::string("'") + BRENVIK_CLI + "' --mark 'Z_{1}~O*{x}' --docx '" +
                            file.string() + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string text = Dump(file);
    const std::vector<std::string> L = Lines(text);
    EXPECT_GE(Find(L, "header \"Proračun brenvik Z_{1}~O*{x}\" size=8.0"), 0) << text;
    EXPECT_GE(Find(L, "r \"PRORAČUN BRENVIK Z_{1}~O*{x}\" b=True"), 0) << text;
}

TEST(WordCli, CheckSummaryWithFailingRowsInRed) {
    TempDir dir;
    const fs::path file = dir.Path / "failing.docx";
    const std::string cmd = std::string("'") + BRENVIK_CLI + "' --t 60 --gk 350 --qk 175 --docx '" +
                            file.string() + "'";
    ASSERT_EQ(std::system((cmd + " >/dev/null").c_str()), 0);
    const std::string text = Dump(file);
    const std::vector<std::string> L = Lines(text);
    ASSERT_EQ(Find(L, "READER FAILED"), -1) << text;
    // The heading of the check summary. The later searches start from here, so a cell with the
    // same row and column in an earlier table is not matched.
    const int head = Find(L, "cell 0 0 shade=D9D9D9 align=CENTER \"Provjera\"");
    ASSERT_GE(head, 0) << text;
    EXPECT_GE(Find(L, "cell 0 3 shade=D9D9D9 align=CENTER \"Ocjena\"", head), 0);
    // The run after a cell line is that cell's text.
    auto runOf = [&](const std::string& cell) {
        // A cell that isn't found gives a text naming it, which holds no colour, so the checks for
        // red fail and print the name.
        const int i = Find(L, cell, head);
        return i >= 0 && i + 1 < static_cast<int>(L.size()) ? L[static_cast<std::size_t>(i) + 1]
                                                            : std::string("missing " + cell);
    };
    EXPECT_NE(runOf("cell 6 0 shade=None align=LEFT \"Naprezanje na ležaju\"").find("color=FF0000"),
              std::string::npos);
    EXPECT_NE(runOf("cell 6 3 shade=None align=CENTER \"NE ZADOVOLJAVA\"").find("color=FF0000"),
              std::string::npos);
    // A failing row is red in its figures as well as in its name and verdict, and 122 % means that
    // the limit is exceeded by 22 %.
    EXPECT_NE(runOf("cell 8 2 shade=None align=CENTER \"122 %\"").find("color=FF0000"),
              std::string::npos);
    // A satisfied row of the same table must not take on the red of the failing ones.
    EXPECT_EQ(runOf("cell 1 0 shade=None align=LEFT \"Omjer l/h\"").find("color=FF0000"),
              std::string::npos);
    EXPECT_GE(Find(L, "cell 1 3 shade=None align=CENTER \"ZADOVOLJAVA\"", head), 0);
    // The failed check lines read true in the document as well.
    EXPECT_GE(Find(L, "r \" / (250·600) = 15,71 MPa > 14,96 MPa  →  \""), 0) << text;
}

TEST(WordCli, ProjectTableAndHeader) {
    TempDir dir;
    const fs::path file = dir.Path / "project.docx";
    // The lone tilde in the project name has a space after it, which forms no code, and it must
    // reach both the header and the table as typed.
    const std::string cmd = std::string("'") + BRENVIK_CLI +
                            "' --project 'Zgrada ~ Lipa' --client Grad --docx '" + file.string() +
                            "'";
    ASSERT_EQ(std::system((cmd + " >/dev/null").c_str()), 0);
    const std::string text = Dump(file);
    const std::vector<std::string> L = Lines(text);
    // The project name goes in front of the usual header text, joined by a dash.
    EXPECT_GE(Find(L, "header \"Zgrada ~ Lipa - Proračun brenvik BV-1\""), 0) << text;
    const int head = Find(L, "cell 0 0 shade=D9D9D9 align=CENTER \"Projekt\"");
    ASSERT_GE(head, 0) << text;
    EXPECT_GE(Find(L, "cell 1 0 shade=None align=LEFT \"Zgrada ~ Lipa\"", head), 0);
    EXPECT_GE(Find(L, "cell 1 1 shade=None align=CENTER \"Grad\"", head), 0);
}

TEST(WordColors, ColoursAsTheDocumentWritesThem) {
    EXPECT_EQ(docx::ColorHex(docx::AutoColor), "auto");
    EXPECT_EQ(docx::ColorHex(0xFF0000), "FF0000");
    EXPECT_EQ(docx::ColorHex(0xC00000), "C00000");
    EXPECT_EQ(docx::ColorHex(0xD9D9D9), "D9D9D9");
    // Six digits with red first. A blue value shows that the bytes aren't swapped, and the next
    // line that leading zeros are kept in each pair.
    EXPECT_EQ(docx::ColorHex(0x0000FF), "0000FF");
    EXPECT_EQ(docx::ColorHex(0x0A0B0C), "0A0B0C");
}

} // namespace
