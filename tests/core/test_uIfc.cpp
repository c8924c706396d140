// IFC writer: entity numbering, string escaping, GlobalIds and the whole file of the default beam.
#include "base/uTextOut.h"
#include "base/uVersion.h"
#include "calc/uBVCalc.h"
#include "export/uIfc.h"
#include "pipeline/uBeamModel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace brenvik;
namespace fs = std::filesystem;

namespace {

const TIfcTime FixedTime{2026, 3, 5, 14, 7, 9};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

std::string EntityLine(const std::string& text, int n) {
    const std::string key = "#" + std::to_string(n) + "=";
    for (const std::string& l : Lines(text)) {
        if (l.rfind(key, 0) == 0) {
            return l;
        }
    }
    return "";
}

std::string Build(const TBrenvik& beam, const std::string& name = "BV-1.ifc",
                  const TIfcTime& t = FixedTime) {
    return BuildIfc(BuildBeamModel(beam, t), name, t);
}

const std::regex GuidRe("'[0-3][0-9A-Za-z_$]{21}'");

class IfcDefault : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(beam.Calculate()); }
    TBrenvik beam;
};

// Decodes a compressed GlobalId back into its 16 bytes.
std::array<std::uint8_t, 16> Decode(const std::string& g) {
    static const std::string alphabet =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
    std::array<std::uint8_t, 16> b{};
    int bit = 0; // bit position from the most significant end of the 128 bits
    for (std::size_t i = 0; i < g.size(); ++i) {
        const auto v = static_cast<unsigned>(alphabet.find(g[i]));
        const int width = i == 0 ? 2 : 6;
        for (int k = width - 1; k >= 0; --k, ++bit) {
            if ((v >> k) & 1u) {
                b[static_cast<std::size_t>(bit / 8)] |=
                    static_cast<std::uint8_t>(0x80u >> (bit % 8));
            }
        }
    }
    return b;
}

TEST(IfcGuid, CompressionOfKnownValues) {
    std::array<std::uint8_t, 16> zero{};
    EXPECT_EQ(IfcGuidFromBytes(zero), std::string(22, '0'));
    std::array<std::uint8_t, 16> ones{};
    ones.fill(0xFF);
    EXPECT_EQ(IfcGuidFromBytes(ones), "3" + std::string(21, '$'));
    std::array<std::uint8_t, 16> low{};
    low[15] = 0x41; // 0b01'000001: the last two characters are "1" and "1"
    EXPECT_EQ(IfcGuidFromBytes(low), std::string(20, '0') + "11");
}

TEST(IfcGuid, RandomIdsAreVersion4UuidsAndDistinct) {
    std::mt19937_64 rng(7);
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string g = NewIfcGuid(rng);
        ASSERT_EQ(g.size(), 22u);
        ASSERT_TRUE(std::regex_match("'" + g + "'", GuidRe)) << g;
        const auto b = Decode(g);
        EXPECT_EQ(IfcGuidFromBytes(b), g);
        EXPECT_EQ(b[6] >> 4, 4) << g;      // 13th hex digit of the UUID
        EXPECT_EQ(b[8] & 0xC0, 0x80) << g; // RFC 4122 variant
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 2000u);
    EXPECT_NE(NewIfcGuid(), NewIfcGuid());
}

TEST_F(IfcDefault, BeamWithoutBarsClosesWithTheBeamAlone) {
    beam.Detailing.Bars.clear();
    const std::string f = Build(beam);
    EXPECT_EQ(EntityLine(f, 46).substr(0, 29), "#46=IFCRELASSOCIATESMATERIAL(");
    const std::string last = EntityLine(f, 47);
    EXPECT_TRUE(std::regex_match(
        last, std::regex("#47=IFCRELCONTAINEDINSPATIALSTRUCTURE\\('[^']{22}',#5,\\$,\\$,"
                         "\\(#44\\),#22\\);")))
        << last;
    // Then only the units and sets of the beam: nothing of a bar.
    EXPECT_EQ(EntityLine(f, 48), "#48=IFCSIUNIT(*,.MASSUNIT.,.KILO.,.GRAM.);");
    EXPECT_EQ(f.find("IFCREINFORCINGBAR"), std::string::npos);
    EXPECT_EQ(f.find("Brenvik_Pozicija"), std::string::npos);
    EXPECT_EQ(f.find(",'B500B',"), std::string::npos);
    EXPECT_EQ(f.find("IFCMATERIAL('B500B')"), std::string::npos);
}

TEST_F(IfcDefault, BarsAreNumberedFromFortySeven) {
    const std::string f = Build(beam);
    EXPECT_EQ(EntityLine(f, 47), "#47=IFCCARTESIANPOINT((30.00,44.00,44.00));");
    EXPECT_EQ(EntityLine(f, 48), "#48=IFCCARTESIANPOINT((5570.00,44.00,44.00));");
    EXPECT_EQ(EntityLine(f, 49), "#49=IFCPOLYLINE((#47,#48));");
    EXPECT_EQ(EntityLine(f, 50), "#50=IFCSWEPTDISKSOLID(#49,6.00,$,0.,1.0);");
    EXPECT_EQ(EntityLine(f, 51), "#51=IFCSTYLEDITEM(#50,(#33),$);");
    EXPECT_EQ(EntityLine(f, 52),
              "#52=IFCSHAPEREPRESENTATION(#15,'Body','AdvancedSweptSolid',(#50));");
    EXPECT_EQ(EntityLine(f, 53), "#53=IFCPRODUCTDEFINITIONSHAPE($,$,(#52));");
    EXPECT_EQ(EntityLine(f, 54), "#54=IFCLOCALPLACEMENT(#34,#14);");
    EXPECT_TRUE(std::regex_match(
        EntityLine(f, 55),
        std::regex("#55=IFCREINFORCINGBAR\\('[^']{22}',#5,'Poz\\. 1 \\\\X2\\\\00D8\\\\X0\\\\12',"
                   "'glavna vla\\\\X2\\\\010D\\\\X0\\\\na armatura \\(zatega\\)',\\$,#54,#53,"
                   "'1','B500B',12\\.0,113\\.10,5540\\.0,\\.MAIN\\.,\\.TEXTURED\\.\\);")))
        << EntityLine(f, 55);
    EXPECT_EQ(EntityLine(f, 56), "#56=IFCCARTESIANPOINT((30.00,206.00,44.00));");

    // Every straight bar takes points + 7 numbers: 8 main + 26 + 58 of them, then the U-bars.
    ASSERT_EQ(beam.Detailing.Bars.size(), 176u);
    const int straight = 8 + 26 + 58;
    const int lastStraight = 46 + straight * 9;
    EXPECT_EQ(EntityLine(f, lastStraight)
                  .rfind("#" + std::to_string(lastStraight) + "=IFCREINFORCINGBAR(", 0),
              0u);
    // The U-bar after the straight ones: a composite of its three straights and two bends, whose
    // parameter ends at 3 + pi / 2 + pi / 2, and its role is EDGE.
    const int firstU = lastStraight + 1;
    EXPECT_EQ(EntityLine(f, firstU),
              "#" + std::to_string(firstU) + "=IFCCARTESIANPOINT((680.00,44.00,661.69));");
    int u = firstU;
    while (EntityLine(f, u).find("IFCREINFORCINGBAR(") == std::string::npos) {
        ++u;
    }
    EXPECT_NE(EntityLine(f, u).find(",.EDGE.,.TEXTURED.);"), std::string::npos);
    EXPECT_NE(EntityLine(f, u - 6).find("=IFCCOMPOSITECURVE((#"), std::string::npos);
    EXPECT_EQ(EntityLine(f, u - 5), "#" + std::to_string(u - 5) + "=IFCSWEPTDISKSOLID(#" +
                                        std::to_string(u - 6) + ",4.00,$,0.,6.141593);");
    const std::size_t lastAt = f.rfind("=IFCREINFORCINGBAR(");
    const int lastBar = std::stoi(f.substr(f.rfind('#', lastAt) + 1));
    EXPECT_EQ(EntityLine(f, lastBar + 1),
              "#" + std::to_string(lastBar + 1) + "=IFCMATERIAL('B500B');");
    const std::string rel = EntityLine(f, lastBar + 2);
    EXPECT_NE(rel.find(",#5,$,$,(#55,#64,"), std::string::npos);
    EXPECT_NE(rel.find(",#" + std::to_string(lastBar) + "),#" + std::to_string(lastBar + 1) + ");"),
              std::string::npos);
    const std::string contained = EntityLine(f, lastBar + 3);
    EXPECT_NE(contained.find(",#5,$,$,(#44,#55,#64,"), std::string::npos);
    EXPECT_NE(contained.find("#" + std::to_string(lastBar) + "),#22);"), std::string::npos);
}

TEST_F(IfcDefault, MarksAndFileNamesAreEscaped) {
    struct Case {
        std::string Mark, Quoted;
    };
    const Case cases[] = {
        {"O'1", "'O''1'"},
        {"Zid č", "'Zid \\X2\\010D\\X0\\'"},
        {"a\\b", "'a\\\\b'"},
        {"\"q\"", "'\"q\"'"},
        {"red1\nred2", "'red1\\X2\\000A\\X0\\red2'"},
        {"Ω中", "'\\X2\\03A9\\X0\\\\X2\\4E2D\\X0\\'"},
        {"A_{1}~a%", "'A_{1}~a%'"},
        {"x^{2}*{b}|c}~~", "'x^{2}*{b}|c}~~'"},
    };
    for (const Case& c : cases) {
        beam.Input.Mark = c.Mark;
        const std::string f = Build(beam);
        const std::string b = EntityLine(f, 44);
        EXPECT_EQ(b.find("IFCBEAM("), 4u) << c.Mark;
        EXPECT_NE(b.find(",#5," + c.Quoted + ",'Brenvik 5600x250x3000 mm','Brenvik',#34,#43," +
                         c.Quoted + ");"),
                  std::string::npos)
            << b;
        EXPECT_NE(
            EntityLine(f, 16).find(",#5,'Brenvik " + c.Quoted.substr(1) + ",$,$,$,$,(#15),#10);"),
            std::string::npos)
            << c.Mark;
        for (char ch : f) {
            ASSERT_TRUE(ch == '\r' || ch == '\n' || (ch >= 32 && ch <= 126)) << c.Mark;
        }
        EXPECT_EQ(Lines(f).size(), std::count(f.begin(), f.end(), '\n'));
    }
    const std::string f = Build(beam, (fs::path("neka") / "mapa" / "BV-1.ifc").string());
    EXPECT_NE(f.find("\r\nFILE_NAME('BV-1.ifc','2026-03-05T14:07:09',(''),('Projektant'),'Brenvik',"
                     "'Brenvik " +
                     std::string(ProgramVersion) + "','');\r\n"),
              std::string::npos);
    EXPECT_NE(Build(beam, "Greda č.ifc").find("FILE_NAME('Greda \\X2\\010D\\X0\\.ifc',"),
              std::string::npos);
}

TEST_F(IfcDefault, OwnerHistoryCountsLocalTimeAsUtc) {
    EXPECT_EQ(EntityLine(Build(beam), 5), "#5=IFCOWNERHISTORY(#3,#4,$,.ADDED.,$,$,$,1772719629);");
    EXPECT_EQ(EntityLine(Build(beam, "a.ifc", TIfcTime{1970, 1, 1, 0, 0, 0}), 5),
              "#5=IFCOWNERHISTORY(#3,#4,$,.ADDED.,$,$,$,0);");
}

TEST_F(IfcDefault, TwoExportsDifferOnlyInTimes) {
    const std::string a = Build(beam, "BV-1.ifc", FixedTime);
    const std::string b = Build(beam, "BV-1.ifc", TIfcTime{2027, 12, 31, 23, 59, 58});
    EXPECT_NE(a, b);
    auto normalise = [](std::string s) {
        s = std::regex_replace(s, std::regex("'\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d'"), "'T'");
        s = std::regex_replace(s, std::regex("'\\d{4}-\\d\\d-\\d\\d'"), "'D'");
        return std::regex_replace(s, std::regex(",\\$,\\$,\\$,\\d+\\);"), ",$,$,$,t);");
    };
    EXPECT_EQ(normalise(a), normalise(b));
    EXPECT_EQ(Build(beam, "BV-1.ifc", FixedTime), a);
    // Every rooted entity has its own id: 9 fixed ones, 176 bars, 2 closing relations, and the
    // beam's 5 sets and each of the 6 positions' 2, each with its relation.
    std::set<std::string> ids;
    std::size_t count = 0;
    for (auto it = std::sregex_iterator(a.begin(), a.end(), GuidRe); it != std::sregex_iterator();
         ++it) {
        ids.insert(it->str());
        ++count;
    }
    EXPECT_EQ(count, 9u + 176u + 2u + 2 * (5u + 6 * 2u));
    EXPECT_EQ(ids.size(), count);
}

// The whole file of the default beam with a fixed clock and seed, checked once by eye.
TEST_F(IfcDefault, WholeFileOfTheDefaultBeam) {
    const fs::path golden = fs::path(BRENVIK_SOURCE_DIR) / "tests" / "data" / "default_beam.ifc";
    const std::string actual = Build(beam, "BV-1.ifc", FixedTime);
    std::ifstream in(golden, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    if (actual != expected.str()) {
        std::ofstream(fs::temp_directory_path() / "default_beam.actual.ifc", std::ios::binary)
            << actual;
    }
    ASSERT_TRUE(actual == expected.str())
        << "actual text written to the temporary folder as default_beam.actual.ifc";
}

TEST_F(IfcDefault, SaveIfcWritesTheFile) {
    const fs::path p =
        fs::temp_directory_path() / ("brenvik_test_save_" + std::to_string(::getpid()) + ".ifc");
    SaveIfc(BuildBeamModel(beam, FixedTime), p.string());
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string f = s.str();
    fs::remove(p);
    EXPECT_EQ(f.rfind("ISO-10303-21;\r\nHEADER;\r\n", 0), 0u);
    EXPECT_EQ(f.substr(f.size() - 28), "ENDSEC;\r\nEND-ISO-10303-21;\r\n");
    EXPECT_NE(f.find("FILE_NAME('" + p.filename().string() + "','"), std::string::npos);
    EXPECT_THROW(SaveIfc(BuildBeamModel(beam, FixedTime),
                         (fs::temp_directory_path() / "brenvik_nema_mape" / "x.ifc").string()),
                 std::runtime_error);
}

constexpr std::size_t TTextOutSpill = brenvik::TTextOut::SpillSize;

// A model of several pieces is written piece by piece while it is made: the file holds the same
// lines as the built text (times aside, which keep their lengths).
TEST(IfcLarge, SavedInPiecesAsBuilt) {
    TBrenvik beam;
    beam.Input.Ln = 30000;
    beam.Input.H = 15000;
    beam.Input.B = 1000;
    beam.Input.T = 2000;
    ASSERT_TRUE(beam.Calculate()) << beam.ErrorText;
    const fs::path p =
        fs::temp_directory_path() / ("brenvik_test_large_" + std::to_string(::getpid()) + ".ifc");
    SaveIfc(BuildBeamModel(beam, FixedTime), p.string());
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    fs::remove(p);
    const std::string saved = s.str();
    const std::string built = Build(beam, p.filename().string());
    ASSERT_GT(built.size(), 3 * TTextOutSpill);
    ASSERT_EQ(saved.size(), built.size());
    std::istringstream a(saved);
    std::istringstream b(built);
    std::string la;
    std::string lb;
    while (std::getline(b, lb)) {
        ASSERT_TRUE(std::getline(a, la));
        ASSERT_EQ(la.substr(0, std::min(la.find('('), la.size())),
                  lb.substr(0, std::min(lb.find('('), lb.size())));
    }
}

} // namespace
