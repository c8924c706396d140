// DXF writer: the exact group sequence of the header and tables, one entity per primitive,
// number format and the code page 1250 text encoding.
#include "drawing/uDrawing.h"
#include "export/uDxf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

using namespace brenvik;
namespace fs = std::filesystem;

namespace {

using TGroups = std::vector<std::pair<std::string, std::string>>;

// Splits the file into (code, value) pairs; every line must end with CR LF.
TGroups Groups(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // The search is for the full pair, so a bare line feed stays inside a line and shows up as
        // a wrong value in the comparisons.
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "last line without CR LF";
        // Leaving the loop here is necessary: npos + 2 wraps round to 1, and the scan would start
        // again near the beginning and never end.
        if (end == std::string::npos) {
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    // DXF alternates a group code line with a value line, so an odd count means that one half of a
    // pair is missing.
    EXPECT_EQ(lines.size() % 2, 0u);
    TGroups g;
    // The bound i + 1 keeps an unpaired last line from being read past the end when the check
    // above has already failed.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        g.emplace_back(lines[i], lines[i + 1]);
    }
    return g;
}

// The groups of the entities section, without its SECTION/ENTITIES and ENDSEC.
TGroups Entities(const TDrawing& d) {
    const TGroups g = Groups(BuildDxf(d));
    // The pair (2, ENTITIES) is the section's name and follows its (0, SECTION) line, so matching
    // both halves avoids stopping at another group with code 2.
    std::size_t i = 0;
    while (i < g.size() && g[i] != std::pair<std::string, std::string>{"2", "ENTITIES"}) {
        ++i;
    }
    TGroups out;
    // The first ++i steps over the name pair itself. If the section was never found, i is already
    // at the end, the loop does not run and the result is empty.
    for (++i; i < g.size() && g[i] != std::pair<std::string, std::string>{"0", "ENDSEC"}; ++i) {
        out.push_back(g[i]);
    }
    return out;
}

// Keeps order and repeats, so comparing the list shows which groups were written and in what
// sequence.
std::vector<std::string> Codes(const TGroups& g) {
    std::vector<std::string> out;
    for (const auto& p : g) {
        out.push_back(p.first);
    }
    return out;
}

std::string Value(const TGroups& g, const std::string& code) {
    for (const auto& p : g) {
        if (p.first == code) {
            return p.second;
        }
    }
    return "<none>";
}

TEST(Dxf, EmptyDrawingIsHeaderTablesAndAnEmptyEntitiesSection) {
    TDrawing d;
    const std::string text = BuildDxf(d);
    // An empty drawing has extents 0 to 1, and the margin of 5 mm on paper at 1:50 adds 250 on
    // each side, hence -250 and 251. The dimension variables stay in paper millimetres, the same
    // 0.9, 1.0, 1.5 and 0.8 that the drawing uses for its own dimensions, and $DIMSCALE enlarges
    // them by 50.
    const TGroups expected = {
        {"0", "SECTION"},      {"2", "HEADER"},     {"9", "$ACADVER"},    {"1", "AC1009"},
        {"9", "$DWGCODEPAGE"}, {"3", "ANSI_1250"},  {"9", "$INSBASE"},    {"10", "0.0000"},
        {"20", "0.0000"},      {"30", "0.0000"},    {"9", "$EXTMIN"},     {"10", "-250.0000"},
        {"20", "-250.0000"},   {"30", "0.0000"},    {"9", "$EXTMAX"},     {"10", "251.0000"},
        {"20", "251.0000"},    {"30", "0.0000"},    {"9", "$LIMMIN"},     {"10", "-250.0000"},
        {"20", "-250.0000"},   {"9", "$LIMMAX"},    {"10", "251.0000"},   {"20", "251.0000"},
        {"9", "$LTSCALE"},     {"40", "50.0000"},   {"9", "$TEXTSTYLE"},  {"7", "STANDARD"},
        {"9", "$DIMSCALE"},    {"40", "50.0000"},   {"9", "$DIMTXT"},     {"40", "2.5000"},
        {"9", "$DIMTSZ"},      {"40", "0.9000"},    {"9", "$DIMASZ"},     {"40", "0.9000"},
        {"9", "$DIMEXO"},      {"40", "1.0000"},    {"9", "$DIMEXE"},     {"40", "1.5000"},
        {"9", "$DIMGAP"},      {"40", "0.8000"},    {"0", "ENDSEC"},      {"0", "SECTION"},
        {"2", "TABLES"},       {"0", "TABLE"},      {"2", "LTYPE"},       {"70", "2"},
        {"0", "LTYPE"},        {"2", "CONTINUOUS"}, {"70", "0"},          {"3", "Solid line"},
        {"72", "65"},          {"73", "0"},         {"40", "0.0000"},     {"0", "LTYPE"},
        {"2", "DASHED"},       {"70", "0"},         {"3", "__ __ __ __"}, {"72", "65"},
        {"73", "2"},           {"40", "7.5000"},    {"49", "5.0000"},     {"49", "-2.5000"},
        {"0", "ENDTAB"},       {"0", "TABLE"},      {"2", "LAYER"},       {"70", "1"},
        {"0", "LAYER"},        {"2", "0"},          {"70", "0"},          {"62", "7"},
        {"6", "CONTINUOUS"},
    };
    TGroups g = Groups(text);
    // Fatal, because the iterator arithmetic below would run past the end of a shorter file.
    ASSERT_GT(g.size(), expected.size());
    // Comparing the file in two parts keeps a failure message near the place where the sequence
    // departs. The cast is there because iterator offsets are signed.
    EXPECT_EQ(TGroups(g.begin(), g.begin() + static_cast<long>(expected.size())), expected);

    // No drawing layer (none is used), the text style, the dimension style, no blocks and an
    // empty entities section.
    TGroups rest(g.begin() + static_cast<long>(expected.size()), g.end());
    // Group 42 of the style is the last used text height, 2.5 * 50 = 125, while the fixed height
    // in group 40 stays 0 so that each text brings its own. The dimension style repeats the
    // header's values.
    const TGroups tail = {
        {"0", "ENDTAB"},    {"0", "TABLE"},    {"2", "STYLE"},    {"70", "1"},
        {"0", "STYLE"},     {"2", "STANDARD"}, {"70", "0"},       {"40", "0.0000"},
        {"41", "1.0000"},   {"50", "0.0000"},  {"71", "0"},       {"42", "125.0000"},
        {"3", "arial.ttf"}, {"4", ""},         {"0", "ENDTAB"},   {"0", "TABLE"},
        {"2", "DIMSTYLE"},  {"70", "1"},       {"0", "DIMSTYLE"}, {"2", "STANDARD"},
        {"70", "0"},        {"40", "50.0000"}, {"41", "0.9000"},  {"42", "1.0000"},
        {"44", "1.5000"},   {"140", "2.5000"}, {"142", "0.9000"}, {"147", "0.8000"},
        {"0", "ENDTAB"},    {"0", "ENDSEC"},   {"0", "SECTION"},  {"2", "BLOCKS"},
        {"0", "ENDSEC"},    {"0", "SECTION"},  {"2", "ENTITIES"}, {"0", "ENDSEC"},
        {"0", "EOF"}};
    EXPECT_EQ(rest, tail);
    EXPECT_EQ(text.substr(text.size() - 5), "EOF\r\n");
    EXPECT_EQ(text.find('\n') - 1, text.find("\r\n")); // no bare line feeds anywhere
}

TEST(Dxf, TextGroupsOnlyWhenNeeded) {
    // An empty H72 or V73 means that the group is not expected. The Codes list is what proves its
    // absence, since the value checks are skipped for it.
    struct Case {
        THAlign H;
        TVAlign V;
        double Angle;
        std::vector<std::string> Codes;
        const char* H72; // group 72's value where it is written
        const char* V73; // group 73's value where it is written
    };
    // The four cases separate the conditions: a non-zero angle adds 50, an alignment other than
    // left adds 72, and one other than baseline adds 73. Either alignment group brings the second
    // point 11, 21, 31, which DXF readers use for placing aligned text.
    const Case cases[] = {
        {THAlign::Left, TVAlign::Baseline, 0, {"0", "8", "10", "20", "30", "40", "1", "7"}, "", ""},
        {THAlign::Left,
         TVAlign::Top,
         0,
         {"0", "8", "10", "20", "30", "40", "1", "7", "11", "21", "31", "73"},
         "",
         "3"},
        {THAlign::Centre,
         TVAlign::Baseline,
         90,
         {"0", "8", "10", "20", "30", "40", "1", "50", "7", "72", "11", "21", "31"},
         "1",
         ""},
        {THAlign::Right,
         TVAlign::Middle,
         45,
         {"0", "8", "10", "20", "30", "40", "1", "50", "7", "72", "11", "21", "31", "73"},
         "2",
         "2"},
    };
    for (const Case& c : cases) {
        TDrawing d;
        d.AddText("f_{ck}", 4, 100, 200, 2.5, c.H, c.V, c.Angle);
        const TGroups e = Entities(d);
        EXPECT_EQ(Codes(e), c.Codes) << c.H72 << "/" << c.V73;
        EXPECT_EQ(Value(e, "0"), "TEXT");
        // The number 4 passed as the layer is written by name. The height below comes from the
        // default scale: 2.5 * 50 = 125.
        EXPECT_EQ(Value(e, "8"), "TEKST");
        EXPECT_EQ(Value(e, "40"), "125.0000");
        EXPECT_EQ(Value(e, "1"), "fck");
        // Tests the first character, so an empty string skips the check.
        if (*c.H72 != 0) {
            EXPECT_EQ(Value(e, "72"), c.H72);
        }
        if (*c.V73 != 0) {
            EXPECT_EQ(Value(e, "73"), c.V73);
            EXPECT_EQ(Value(e, "11"), "100.0000");
            EXPECT_EQ(Value(e, "21"), "200.0000");
        }
    }
}

TEST(Dxf, LinesPolylinesAndTheirWeights) {
    TDrawing d;
    d.Scale = 20;
    // Weights 0 and 1 must give the same plain LINE. Only weight 2 has a width of its own and is
    // written as a POLYLINE with two vertices, because this DXF version has no line weight for a
    // LINE: 0.70 mm at 1:20 is 14 units.
    d.AddLine(0, 0, 0, 0, 10, 0);
    d.AddLine(0, 1, 0, 0, 10, 0);
    d.AddLine(2, 2, 1, 2, 3, 4);
    d.AddPolyline({Pt(0, 0), Pt(1, 0), Pt(1, 1)}, 1, 1, false);
    d.AddPolyline({Pt(0, 0), Pt(1, 0), Pt(1, 1)}, 1, 0, true);
    d.AddPolyline({Pt(0, 0), Pt(1, 0)}, 2, 2, true);
    const TGroups e = Entities(d);
    // Covers the first three primitives group by group, including that the vertices and SEQEND
    // repeat the layer of their polyline.
    const TGroups heavy = {
        {"0", "LINE"},       {"8", "KONTURA"},    {"10", "0.0000"},    {"20", "0.0000"},
        {"30", "0.0000"},    {"11", "10.0000"},   {"21", "0.0000"},    {"31", "0.0000"},
        {"0", "LINE"},       {"8", "KONTURA"},    {"10", "0.0000"},    {"20", "0.0000"},
        {"30", "0.0000"},    {"11", "10.0000"},   {"21", "0.0000"},    {"31", "0.0000"},
        {"0", "POLYLINE"},   {"8", "ARM_GLAVNA"}, {"66", "1"},         {"10", "0.0000"},
        {"20", "0.0000"},    {"30", "0.0000"},    {"70", "0"},         {"40", "14.0000"},
        {"41", "14.0000"},   {"0", "VERTEX"},     {"8", "ARM_GLAVNA"}, {"10", "1.0000"},
        {"20", "2.0000"},    {"30", "0.0000"},    {"0", "VERTEX"},     {"8", "ARM_GLAVNA"},
        {"10", "3.0000"},    {"20", "4.0000"},    {"30", "0.0000"},    {"0", "SEQEND"},
        {"8", "ARM_GLAVNA"},
    };
    ASSERT_GE(e.size(), heavy.size());
    EXPECT_EQ(TGroups(e.begin(), e.begin() + static_cast<long>(heavy.size())), heavy);

    // The three polylines: open light, closed light, closed heavy.
    TGroups rest(e.begin() + static_cast<long>(heavy.size()), e.end());
    std::vector<TGroups> polys;
    // Each POLYLINE head opens a new list and the groups after it, vertices and SEQEND included,
    // go into that list. The first remaining group has to be such a head, because back() needs an
    // existing element.
    for (const auto& g : rest) {
        if (g == std::pair<std::string, std::string>{"0", "POLYLINE"}) {
            polys.emplace_back();
        }
        polys.back().push_back(g);
    }
    ASSERT_EQ(polys.size(), 3u);
    EXPECT_EQ(Value(polys[0], "70"), "0");
    EXPECT_EQ(Value(polys[1], "70"), "1");
    EXPECT_EQ(Value(polys[2], "70"), "1");
    EXPECT_EQ(Value(polys[0], "40"), "<none>");
    EXPECT_EQ(Value(polys[1], "41"), "<none>");
    EXPECT_EQ(Value(polys[2], "40"), "14.0000");
    const std::vector<std::string> codes0 = Codes(polys[0]);
    // Group 42 is the bulge of an arc segment; straight polylines must not carry it.
    EXPECT_EQ(std::count(codes0.begin(), codes0.end(), "42"), 0);
    // Closing is expressed by bit 1 of group 70 alone. A fourth vertex repeating the first would
    // give the CAD program a segment of zero length.
    EXPECT_EQ(std::count(polys[1].begin(), polys[1].end(),
                         std::pair<std::string, std::string>{"0", "VERTEX"}),
              3);
}

TEST(Dxf, DashedLineTypeOnlyOnDashedPrimitives) {
    TDrawing d;
    d.AddLine(0, 1, 0, 0, 1, 1, true);                      // dashed on KONTURA
    d.AddLine(5, 1, 0, 0, 1, 1, false);                     // OSI, takes the layer's type
    d.AddPolyline({Pt(0, 0), Pt(1, 1)}, 5, 2, false, true); // heavy dashed polyline
    const TGroups e = Entities(d);
    std::vector<std::string> after8;
    // Records the layer and the group right after it for each entity head. Vertices and SEQEND
    // also follow a 0 with an 8, so they are left out by name. The bounds on i protect both e[i -
    // 1] and e[i + 1].
    for (std::size_t i = 0; i + 1 < e.size(); ++i) {
        if (e[i].first == "8" && i > 0 && e[i - 1].first == "0" && e[i - 1].second != "VERTEX" &&
            e[i - 1].second != "SEQEND") {
            after8.push_back(e[i].second + ":" + e[i + 1].first + "=" + e[i + 1].second);
        }
    }
    EXPECT_EQ(after8,
              (std::vector<std::string>{"KONTURA:6=DASHED", "OSI:10=0.0000", "OSI:6=DASHED"}));
    // Three primitives, two of them dashed, give exactly two such groups: the vertices of the
    // heavy polyline do not repeat the line type.
    EXPECT_EQ(std::count(e.begin(), e.end(), std::pair<std::string, std::string>{"6", "DASHED"}),
              2);
}

TEST(Dxf, DotsAreClosedWidePolylinesOfTwoArcs) {
    TDrawing d;
    d.AddDot(4, 100, 50, 30);
    // For radius 30 the vertices lie at 100 ± 15, and a bulge of 1 makes each segment a half
    // circle of radius 15. A width of 30 spreads 15 to either side of that path, so it covers
    // everything from the centre out to 30 and the dot appears filled.
    const TGroups expected = {
        {"0", "POLYLINE"}, {"8", "TEKST"},     {"66", "1"},       {"10", "0.0000"},
        {"20", "0.0000"},  {"30", "0.0000"},   {"70", "1"},       {"40", "30.0000"},
        {"41", "30.0000"}, {"0", "VERTEX"},    {"8", "TEKST"},    {"10", "85.0000"},
        {"20", "50.0000"}, {"30", "0.0000"},   {"42", "1.0000"},  {"0", "VERTEX"},
        {"8", "TEKST"},    {"10", "115.0000"}, {"20", "50.0000"}, {"30", "0.0000"},
        {"42", "1.0000"},  {"0", "SEQEND"},    {"8", "TEKST"},
    };
    EXPECT_EQ(Entities(d), expected);
}

TEST(Dxf, SolidsTakeThreeOrFourCornersCrosswise) {
    TDrawing d;
    // A fill needs at least three corners, so this one must leave no trace in the expected groups.
    d.AddSolid({Pt(0, 0), Pt(1, 0)}, 6);                               // dropped
    d.AddSolid({Pt(0, 0), Pt(4, 0), Pt(2, 3)}, 6);                     // triangle
    d.AddSolid({Pt(0, 0), Pt(1, 0), Pt(1, 1), Pt(0, 1), Pt(9, 9)}, 6); // fifth point ignored
    const TGroups e = Entities(d);
    // SOLID expects its third and fourth corners crosswise, not round the outline. The square's
    // (1,1) and (0,1) are therefore exchanged in groups 12 and 13; in outline order the fill would
    // be a bow tie. The triangle repeats its third corner as the fourth.
    const TGroups expected = {
        {"0", "SOLID"},   {"8", "SRAFURA"}, {"10", "0.0000"}, {"20", "0.0000"}, {"30", "0.0000"},
        {"11", "4.0000"}, {"21", "0.0000"}, {"31", "0.0000"}, {"12", "2.0000"}, {"22", "3.0000"},
        {"32", "0.0000"}, {"13", "2.0000"}, {"23", "3.0000"}, {"33", "0.0000"}, {"0", "SOLID"},
        {"8", "SRAFURA"}, {"10", "0.0000"}, {"20", "0.0000"}, {"30", "0.0000"}, {"11", "1.0000"},
        {"21", "0.0000"}, {"31", "0.0000"}, {"12", "0.0000"}, {"22", "1.0000"}, {"32", "0.0000"},
        {"13", "1.0000"}, {"23", "1.0000"}, {"33", "0.0000"},
    };
    EXPECT_EQ(e, expected);
}

TEST(Dxf, CirclesAndRealFormat) {
    TDrawing d;
    TPrim& c = d.NewPrim(pkCircle, 7);
    // Four decimals turn -0.00004 into zero, which must be written without a minus sign. 12.34567
    // rounds up to 12.3457, and the negative radius below shows that a real sign is kept.
    c.Pts = {Pt(-0.00004, 12.34567)};
    c.Radius = -2.5;
    EXPECT_EQ(Entities(d), (TGroups{{"0", "CIRCLE"},
                                    {"8", "MODEL"},
                                    {"10", "0.0000"},
                                    {"20", "12.3457"},
                                    {"30", "0.0000"},
                                    {"40", "-2.5000"}}));
    // Primitives without the points their kind needs are skipped rather than read past.
    TDrawing bad;
    // NewPrim leaves the point list empty, so each of these would be read at a point that does not
    // exist.
    bad.NewPrim(pkLine, 0);
    bad.NewPrim(pkCircle, 0);
    bad.NewPrim(pkDot, 0);
    bad.NewPrim(pkText, 0);
    // The exception: a polyline without points still writes its head and SEQEND, with no VERTEX
    // between them. The nine codes below come from it alone; the other four give nothing.
    bad.NewPrim(pkPolyline, 0).Closed = true;
    EXPECT_EQ(Codes(Entities(bad)),
              (std::vector<std::string>{"0", "8", "66", "10", "20", "30", "70", "0", "8"}));
}

TEST(Dxf, TextsAreCodePage1250WithEscapes) {
    struct Case {
        std::string Markup, Bytes;
    };
    // Characters found in code page 1250 become one byte, others become \U+ with four hex digits.
    // A known symbol code is translated, "~~" gives one tilde and an unknown one such as "~Z"
    // stays as typed. The first expected string is split after \xC8 because the following "e" is a
    // hex digit and would be taken into the escape.
    const Case cases[] = {
        {"Čelik ~O12 ~a·~x š", "\xC8"
                               "elik %%c12 \\U+03B1\xB7\xD7 \x9A"},
        {"90~o ~~ ~Z", "90%%d ~ ~Z"},
        {"Ω中", "\\U+03A9\\U+4E2D"},
        // Drawn texts hold no control characters; the rest of a line break is kept.
        {"red1\nred2\r\tx\x7f", "red1red2x"},
        {"\xF0\x9F\x98\x80!", "\\U+FFFD!"},
        {"€‚\xC2\x85\xEF\xBF\xBE", "\x80\x82"},
        // A "%" shows as typed, even before "%c"; the plan's own diameter code stays a code.
        {"50% ~O12 %%c", "50%%% %%c12 %%%%%%c"},
        {"O'1 \"q\" a\\b", "O'1 \"q\" a\\b"},
    };
    for (const Case& c : cases) {
        // A fresh drawing for each case, because Value returns the first text it meets.
        TDrawing d;
        d.AddText(c.Markup, 4, 0, 0, 2.5);
        EXPECT_EQ(Value(Entities(d), "1"), c.Bytes) << c.Markup;
    }
    // Any other value line is still kept whole: control characters become blanks.
    EXPECT_EQ(DxfEncode1250("a\r\nb\x7f"), "a  b ");
}

TEST(Dxf, SaveDxfWritesTheBuiltFile) {
    TDrawing d;
    d.AddRect(0, 2, 0, 0, 5600, 3000);
    d.AddText("BV-1 Čč", 4, 0, 3200, 5);
    // The process number in the name keeps test runs going on at the same time from overwriting
    // each other's file.
    const fs::path p =
        fs::temp_directory_path() / ("brenvik_test_save_" + std::to_string(::getpid()) + ".dxf");
    SaveDxf(d, p.string());
    // Binary mode keeps CR LF and the code page bytes as written, so the comparison is byte for
    // byte.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // Removed before the checks, so nothing is left behind when they fail, and the second save
    // below starts without an old file.
    fs::remove(p);
    EXPECT_EQ(s.str(), BuildDxf(d));
    // SaveDxf does not create a missing folder; it reports the failure by throwing.
    EXPECT_THROW(SaveDxf(d, (fs::temp_directory_path() / "brenvik_nema_mape" / "x.dxf").string()),
                 std::runtime_error);
    // A drawing of some megabytes is written in pieces while it is made: the same file.
    for (int i = 0; i < 20000; ++i) {
        d.AddLine(1, 1, i, 0, i + 0.5, 3000 - i * 0.1);
    }
    // The drawing still holds the rectangle and the text from above, so the piecewise output also
    // includes different kinds of entity.
    SaveDxf(d, p.string());
    std::ifstream big(p, std::ios::binary);
    std::stringstream b;
    b << big.rdbuf();
    fs::remove(p);
    const std::string built = BuildDxf(d);
    // Guards the test itself: if the output became much smaller, the case of several pieces might
    // no longer be reached.
    EXPECT_GT(built.size(), 2000000u);
    // Compared inside EXPECT_TRUE so that a difference does not print two strings of megabytes.
    EXPECT_TRUE(b.str() == built);
}

} // namespace
