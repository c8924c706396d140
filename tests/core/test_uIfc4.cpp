// The IFC model in both schemas: IFC4's own entities (the beam swept along its axis, bars on
// indexed curves with arcs, bar types, bars as parts of the beam), stable GlobalIds, the project
// data, the sets, and a well-formed file for any beam.
#include "calc/uBVCalc.h"
#include "export/uIfc.h"
#include "pipeline/uBeamModel.h"

#include "tests/common/BeamInputs.h"
#include "tests/common/StepFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace brenvik;

namespace {

const TIfcTime FixedTime{2026, 3, 5, 14, 7, 9};

using brenvik::testing::StepEntities;
using brenvik::testing::StepFind;
using brenvik::testing::StepGuidOf;
using brenvik::testing::StepRefs;

std::string Build(const TBrenvik& Beam, TIfcSchema Schema, const TIfcTime& T = FixedTime) {
    return BuildIfc(BuildBeamModel(Beam, T), "BV-1.ifc", T, Schema);
}

TBrenvik Designed(const std::function<void(TBVUlaz&)>& Change = [](TBVUlaz&) {}) {
    TBrenvik beam;
    Change(beam.Input);
    EXPECT_TRUE(beam.Calculate()) << beam.ErrorText;
    return beam;
}

class Ifc4Default : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(beam.Calculate());
        file = Build(beam, TIfcSchema::Ifc4);
        e = StepEntities(file);
    }
    TBrenvik beam;
    std::string file;
    std::map<int, std::string> e;
};

TEST_F(Ifc4Default, HeaderAndTheBeamSweptAlongItsAxis) {
    EXPECT_NE(file.find("\r\nFILE_SCHEMA(('IFC4'));\r\n"), std::string::npos);
    EXPECT_NE(file.find("FILE_DESCRIPTION(('ViewDefinition [ReferenceView_V1.2]'),'2;1');"),
              std::string::npos);
    // No presentation style assignments: IFC4 styles items with the surface style itself.
    EXPECT_TRUE(StepFind(e, "IFCPRESENTATIONSTYLEASSIGNMENT(").empty());
    EXPECT_EQ(StepFind(e, "IFCSTYLEDITEM(").size(), 1u + beam.Detailing.Bars.size());
    // The section, 250 wide and 3000 high, centred on the axis, swept 5600 along x.
    ASSERT_EQ(StepFind(e, "IFCRECTANGLEPROFILEDEF(").size(), 1u);
    const std::string profile = StepFind(e, "IFCRECTANGLEPROFILEDEF(")[0];
    EXPECT_TRUE(profile.ends_with(",250.00,3000.00)")) << profile;
    const int centre = StepRefs(StepFind(e, "IFCAXIS2PLACEMENT2D(")[0])[0];
    EXPECT_EQ(e[centre], "IFCCARTESIANPOINT((125.00,1500.00))");
    const std::string solid = StepFind(e, "IFCEXTRUDEDAREASOLID(")[0];
    EXPECT_TRUE(solid.ends_with(",#12,5600.00)")) << solid;
    const std::string placement = e[StepRefs(solid)[1]];
    EXPECT_EQ(e[StepRefs(placement)[1]], "IFCDIRECTION((1.,0.,0.))"); // its normal along the beam
    EXPECT_EQ(e[StepRefs(placement)[2]], "IFCDIRECTION((0.,1.,0.))"); // its width across it
    const std::string b = StepFind(e, "IFCBEAM(")[0];
    EXPECT_TRUE(
        std::regex_match(b, std::regex("IFCBEAM\\('[^']{22}',#5,'BV-1','Brenvik "
                                       "5600x250x3000 mm',\\$,#\\d+,#\\d+,'BV-1',\\.BEAM\\.\\)")))
        << b;
    EXPECT_EQ(StepFind(e, "IFCMATERIAL(")[0], "IFCMATERIAL('Beton C30/37',$,'concrete')");
    EXPECT_EQ(StepFind(e, "IFCMATERIAL(")[1], "IFCMATERIAL('B500B',$,'steel')");
}

TEST_F(Ifc4Default, BarsOnIndexedCurvesWithArcs) {
    // A straight bar: a polyline through its two points, the disk over the whole curve.
    const std::vector<std::string> lists = StepFind(e, "IFCCARTESIANPOINTLIST3D(");
    ASSERT_EQ(lists.size(), beam.Detailing.Bars.size());
    EXPECT_EQ(lists[0], "IFCCARTESIANPOINTLIST3D(((30.00,44.00,44.00),(5570.00,44.00,44.00)))");
    const std::vector<std::string> curves = StepFind(e, "IFCINDEXEDPOLYCURVE(");
    EXPECT_TRUE(curves[0].ends_with(",$,.F.)")) << curves[0];
    const std::vector<std::string> solids = StepFind(e, "IFCSWEPTDISKSOLID(");
    EXPECT_TRUE(solids[0].ends_with(",6.00,$,$,$)")) << solids[0];
    // The first U: straight, bend, straight, bend, straight, the bends of radius 20 through
    // their middles.
    const std::size_t u = 8 + 26 + 58;
    EXPECT_EQ(lists[u], "IFCCARTESIANPOINTLIST3D(((680.00,44.00,661.69),(54.00,44.00,661.69),"
                        "(39.86,49.86,661.69),(34.00,64.00,661.69),(34.00,186.00,661.69),"
                        "(39.86,200.14,661.69),(54.00,206.00,661.69),(680.00,206.00,661.69)))");
    EXPECT_TRUE(curves[u].ends_with(
        ",(IFCLINEINDEX((1,2)),IFCARCINDEX((2,3,4)),IFCLINEINDEX((4,5)),IFCARCINDEX((5,6,7)),"
        "IFCLINEINDEX((7,8))),.F.)"))
        << curves[u];
    // Its diameter, area, length, role and steel belong to its type.
    const std::string bar = StepFind(e, "IFCREINFORCINGBAR(")[u];
    EXPECT_TRUE(bar.ends_with(",'4',$,$,$,$,$,$)")) << bar;
}

TEST_F(Ifc4Default, EachPositionABarTypeOfItsBars) {
    const std::vector<std::string> types = StepFind(e, "IFCREINFORCINGBARTYPE(");
    ASSERT_EQ(types.size(), beam.Detailing.Positions.size());
    EXPECT_TRUE(types[0].ends_with(",'Poz. 1 \\X2\\00D8\\X0\\12','glavna vla\\X2\\010D\\X0\\na "
                                   "armatura (zatega)',$,$,$,'1',$,.MAIN.,12.0,113.10,5540.0,"
                                   ".TEXTURED.,'00',(IFCLENGTHMEASURE(5540.0)))"))
        << types[0];
    EXPECT_TRUE(types[3].ends_with(",'4',$,.EDGE.,8.0,50.27,1470.0,.TEXTURED.,'21',"
                                   "(IFCLENGTHMEASURE(650.0),IFCLENGTHMEASURE(170.0),"
                                   "IFCLENGTHMEASURE(32.0)))"))
        << types[3];
    // Every bar is an occurrence of exactly one type, the type of its position.
    std::map<int, int> typeOfBar;
    std::map<int, int> typeNumber;
    for (const auto& [n, body] : e) {
        if (body.rfind("IFCREINFORCINGBARTYPE(", 0) == 0) {
            typeNumber[n] = static_cast<int>(typeNumber.size()) + 1;
        }
    }
    for (const std::string& rel : StepFind(e, "IFCRELDEFINESBYTYPE(")) {
        std::vector<int> refs = StepRefs(rel);
        const int type = refs.back();
        for (std::size_t i = 1; i + 1 < refs.size(); ++i) { // after the owner history
            EXPECT_TRUE(typeOfBar.emplace(refs[i], type).second) << refs[i];
        }
    }
    std::vector<int> bars;
    for (const auto& [n, body] : e) {
        if (body.rfind("IFCREINFORCINGBAR(", 0) == 0) {
            bars.push_back(n);
        }
    }
    ASSERT_EQ(typeOfBar.size(), bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(typeNumber[typeOfBar[bars[i]]], beam.Detailing.Bars[i].Pos + 1) << i;
    }
}

TEST_F(Ifc4Default, BarsArePartsOfTheBeamAndTheBeamLiesInTheStorey) {
    std::vector<std::string> aggregates = StepFind(e, "IFCRELAGGREGATES(");
    ASSERT_EQ(aggregates.size(), 4u); // project, site, building; then the beam's bars
    const std::vector<int> refs = StepRefs(aggregates.back());
    const int beamNumber = refs[1];
    EXPECT_EQ(e[beamNumber].rfind("IFCBEAM(", 0), 0u);
    EXPECT_EQ(refs.size(), 2 + beam.Detailing.Bars.size());
    const std::vector<std::string> contained = StepFind(e, "IFCRELCONTAINEDINSPATIALSTRUCTURE(");
    ASSERT_EQ(contained.size(), 1u);
    EXPECT_TRUE(contained[0].ends_with(",$,$,(#" + std::to_string(beamNumber) + "),#22)"))
        << contained[0];
}

// The file is well formed in either schema for any beam: instance numbers from 1 without a
// gap, each entity referring only to those before it, printable ASCII, every GlobalId valid and
// its own, and the sets each schema names on the beam and on every bar's position.
struct WellFormedCase {
    const char* Name;
    std::function<void(TBVUlaz&)> Change;
    TIfcSchema Schema;
};

void PrintTo(const WellFormedCase& c, std::ostream* os) {
    *os << c.Name << (c.Schema == TIfcSchema::Ifc4 ? " IFC4" : " IFC2X3");
}

class IfcWellFormed : public ::testing::TestWithParam<WellFormedCase> {};

const auto Default = [](TBVUlaz&) {};
const auto Loops = [](TBVUlaz& in) { in.T = 150; };
const auto Failing = [](TBVUlaz& in) {
    in.B = 100;
    in.Cnom = 20;
    in.Gk = 1500;
    in.Qk = 1000;
};

INSTANTIATE_TEST_SUITE_P(
    Beams, IfcWellFormed,
    ::testing::Values(
        WellFormedCase{"Default", Default, TIfcSchema::Ifc2x3},
        WellFormedCase{"Default", Default, TIfcSchema::Ifc4},
        WellFormedCase{"Loops", Loops, TIfcSchema::Ifc2x3},
        WellFormedCase{"Loops", Loops, TIfcSchema::Ifc4},
        WellFormedCase{"Failing", Failing, TIfcSchema::Ifc2x3},
        WellFormedCase{"Failing", Failing, TIfcSchema::Ifc4},
        WellFormedCase{"NoHorizontalBars", brenvik::testing::NoHorizontalBars, TIfcSchema::Ifc2x3},
        WellFormedCase{"NoHorizontalBars", brenvik::testing::NoHorizontalBars, TIfcSchema::Ifc4}));

TEST_P(IfcWellFormed, NumbersReferencesIdsAndSets) {
    const WellFormedCase& c = GetParam();
    const TBrenvik beam = Designed(c.Change);
    const std::string file = Build(beam, c.Schema);
    for (const char ch : file) {
        ASSERT_TRUE(ch == '\r' || ch == '\n' || (ch >= 32 && ch <= 126));
    }
    const std::map<int, std::string> e = StepEntities(file);
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.begin()->first, 1);
    EXPECT_EQ(e.rbegin()->first, static_cast<int>(e.size()));
    for (const auto& [n, body] : e) {
        for (const int r : StepRefs(body)) {
            ASSERT_LT(r, n) << "#" << n << "=" << body;
        }
    }
    std::set<std::string> ids;
    std::size_t rooted = 0;
    static const std::regex guid("^[A-Z0-9]+\\('([^']*)',#5,");
    for (const auto& [n, body] : e) {
        std::smatch m;
        if (std::regex_search(body, m, guid)) {
            ASSERT_TRUE(std::regex_match(m[1].str(), std::regex("[0-3][0-9A-Za-z_$]{21}"))) << body;
            ids.insert(m[1]);
            ++rooted;
        }
    }
    EXPECT_EQ(ids.size(), rooted);
    const bool ifc4 = c.Schema == TIfcSchema::Ifc4;
    for (const char* set : {"Pset_BeamCommon", "Pset_ConcreteElementGeneral", "Brenvik_Kolicine",
                            "Brenvik_Proracun"}) {
        EXPECT_NE(file.find(std::string("',#5,'") + set + "',$,"), std::string::npos) << set;
    }
    EXPECT_NE(file.find(ifc4 ? "'Qto_BeamBaseQuantities'" : "'BaseQuantities'"), std::string::npos);
    const std::regex barSet(ifc4 ? "'Qto_ReinforcingElementBaseQuantities'" : "'BaseQuantities'");
    const auto count = [&](const std::regex& re) {
        return static_cast<std::size_t>(std::distance(
            std::sregex_iterator(file.begin(), file.end(), re), std::sregex_iterator()));
    };
    EXPECT_EQ(count(barSet), beam.Detailing.Positions.size() + (ifc4 ? 0 : 1));
    EXPECT_EQ(count(std::regex("'Brenvik_Pozicija'")), beam.Detailing.Positions.size());
    // The status where a coordinator looks for it.
    const std::string status = beam.AllChecksOk() ? "'ZADOVOLJAVA'" : "'NE ZADOVOLJAVA'";
    EXPECT_NE(file.find("IFCPROPERTYSINGLEVALUE('Status',$,IFCLABEL(" + status + "),$)"),
              std::string::npos);
    EXPECT_EQ(file.find("NE ZADOVOLJAVA - nije za izvedbu") != std::string::npos,
              !beam.AllChecksOk());
}

TEST(IfcStableIds, SameBeamSameBytesAndWhatStaysKeepsItsIds) {
    for (const TIfcSchema schema : {TIfcSchema::Ifc2x3, TIfcSchema::Ifc4}) {
        const TBrenvik beam = Designed();
        const std::string a = Build(beam, schema);
        EXPECT_EQ(Build(Designed(), schema), a);
        // A longer beam of the same mark keeps the ids of the project, the spatial structure
        // and of the beam itself.
        const std::string longer = Build(Designed([](TBVUlaz& in) { in.Ln = 6000; }), schema);
        EXPECT_NE(longer, a);
        // Another mark keeps the project's, but is another beam.
        const std::string other = Build(Designed([](TBVUlaz& in) { in.Mark = "BV-2"; }), schema);
        for (const char* kind : {"IFCPROJECT", "IFCSITE", "IFCBUILDING", "IFCBUILDINGSTOREY"}) {
            ASSERT_NE(StepGuidOf(a, kind), "") << kind;
            EXPECT_EQ(StepGuidOf(longer, kind), StepGuidOf(a, kind)) << kind;
            EXPECT_EQ(StepGuidOf(other, kind), StepGuidOf(a, kind)) << kind;
        }
        EXPECT_EQ(StepGuidOf(longer, "IFCBEAM"), StepGuidOf(a, "IFCBEAM"));
        EXPECT_EQ(StepGuidOf(longer, "IFCREINFORCINGBAR"), StepGuidOf(a, "IFCREINFORCINGBAR"));
        EXPECT_NE(StepGuidOf(other, "IFCBEAM"), StepGuidOf(a, "IFCBEAM"));
        EXPECT_NE(StepGuidOf(other, "IFCREINFORCINGBAR"), StepGuidOf(a, "IFCREINFORCINGBAR"));
        // Another project is another project.
        TBrenvik elsewhere = Designed();
        elsewhere.Project.Project = "Most";
        EXPECT_NE(StepGuidOf(Build(elsewhere, schema), "IFCPROJECT"), StepGuidOf(a, "IFCPROJECT"));
    }
    // Both schemas name the same things alike.
    const TBrenvik beam = Designed();
    const std::string v2 = Build(beam, TIfcSchema::Ifc2x3);
    const std::string v4 = Build(beam, TIfcSchema::Ifc4);
    for (const char* kind : {"IFCPROJECT", "IFCSITE", "IFCBEAM", "IFCREINFORCINGBAR"}) {
        EXPECT_EQ(StepGuidOf(v2, kind), StepGuidOf(v4, kind)) << kind;
    }
}

TEST(IfcStableIds, TwoExportsDifferOnlyInTheirTimeStamps) {
    for (const TIfcSchema schema : {TIfcSchema::Ifc2x3, TIfcSchema::Ifc4}) {
        const TBrenvik beam = Designed();
        const TBeamModel model = BuildBeamModel(beam, FixedTime);
        const std::string a = BuildIfc(model, "BV-1.ifc", FixedTime, schema);
        const std::string b = BuildIfc(model, "BV-1.ifc", TIfcTime{2027, 1, 2, 3, 4, 5}, schema);
        ASSERT_EQ(a.size(), b.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            differing += a[i] != b[i] ? 1 : 0;
        }
        // The header's stamp and the owner history's seconds, nothing else.
        EXPECT_GT(differing, 0u);
        const std::string stampA = "2026-03-05T14:07:09";
        const std::string stampB = "2027-01-02T03:04:05";
        std::string normal = b;
        normal.replace(normal.find(stampB), stampB.size(), stampA);
        normal = std::regex_replace(normal, std::regex(",\\$,\\.ADDED\\.,\\$,\\$,\\$,\\d+\\)"),
                                    ",$,.ADDED.,$,$,$,1772719629)");
        EXPECT_EQ(normal, a);
    }
}

struct ProjectCase {
    const char* Name;
    TProjectInfo Project;
    const char* ProjectTail; // of IFCPROJECT after its name
    const char* Author;
};

void PrintTo(const ProjectCase& c, std::ostream* os) {
    *os << c.Name;
}

class IfcProjectData : public ::testing::TestWithParam<ProjectCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, IfcProjectData,
    ::testing::Values(ProjectCase{"None", {}, "'Brenvik BV-1',$,$,$,$,(#15),#10)", "''"},
                      ProjectCase{
                          "Everything",
                          {"Most ~ Sava 'A'", "Grad Zagreb", "Ana Šarić", "B", "2026-03-05"},
                          "'Most ~ Sava ''A''',$,$,'Most ~ Sava ''A'', investitor: Grad Zagreb',"
                          "'revizija B, 2026-03-05',(#15),#10)",
                          "'Ana \\X2\\0160\\X0\\ari\\X2\\0107\\X0\\'"},
                      ProjectCase{"ClientAlone",
                                  {"", "Grad", "", "", ""},
                                  "'Brenvik BV-1',$,$,'investitor: Grad',$,(#15),#10)",
                                  "''"},
                      ProjectCase{"DateAlone",
                                  {"", "", "", "", "1. 3. 2026."},
                                  "'Brenvik BV-1',$,$,$,'1. 3. 2026.',(#15),#10)",
                                  "''"}));

TEST_P(IfcProjectData, GoesWhereTheSchemaHoldsIt) {
    const ProjectCase& c = GetParam();
    for (const TIfcSchema schema : {TIfcSchema::Ifc2x3, TIfcSchema::Ifc4}) {
        TBrenvik beam = Designed();
        beam.Project = c.Project;
        const std::string file = Build(beam, schema);
        const std::map<int, std::string> e = StepEntities(file);
        EXPECT_TRUE(e.at(16).ends_with(std::string(",#5,") + c.ProjectTail)) << e.at(16);
        EXPECT_NE(file.find(std::string("',(") + c.Author + "),('Projektant'),'Brenvik',"),
                  std::string::npos)
            << c.Name;
        if (!c.Project.Engineer.empty()) {
            EXPECT_EQ(e.at(1), std::string("IFCPERSON($,") + c.Author + ",$,$,$,$,$,$)");
        }
    }
}

TEST(IfcFailingDesign, SaysSoOnTheBeamAndInItsSet) {
    const TBrenvik beam = Designed(Failing);
    ASSERT_FALSE(beam.AllChecksOk());
    for (const TIfcSchema schema : {TIfcSchema::Ifc2x3, TIfcSchema::Ifc4}) {
        const std::string file = Build(beam, schema);
        const std::map<int, std::string> e = StepEntities(file);
        const std::string b = StepFind(e, "IFCBEAM(")[0];
        EXPECT_NE(b.find(",'Brenvik 5600x100x3000 mm, NE ZADOVOLJAVA - nije za izvedbu',"),
                  std::string::npos)
            << b;
        ASSERT_EQ(beam.FirstFailing()->Name, "Zaštitni sloj");
        EXPECT_NE(file.find("IFCPROPERTYSINGLEVALUE('PrvaNezadovoljenaProvjera',$,IFCTEXT('"
                            "Za\\X2\\0161\\X0\\titni sloj (EC2 4.4.1)'),$)"),
                  std::string::npos);
    }
}

// A position the engine may add, such as the pieces of a bar longer than a stock length, comes
// into both files with its type and its sets.
TEST(IfcAnyPositions, AddedPositionsAndBarsAreWritten) {
    TBrenvik beam = Designed();
    TPozicija piece;
    piece.Number = static_cast<int>(beam.Detailing.Positions.size()) + 1;
    piece.Dia = 12;
    piece.Count = 2;
    piece.A = piece.Length = 2000;
    piece.Desc = "nastavak";
    beam.Detailing.Positions.push_back(piece);
    const int pos = static_cast<int>(beam.Detailing.Positions.size()) - 1;
    beam.Detailing.Bars.push_back({pos, 12, {Tocka3D(100, 44, 44), Tocka3D(2100, 44, 44)}});
    beam.Detailing.Bars.push_back({pos, 12, {Tocka3D(1800, 44, 44), Tocka3D(3800, 44, 44)}});
    const std::string v4 = Build(beam, TIfcSchema::Ifc4);
    EXPECT_NE(v4.find("'Poz. 7 \\X2\\00D8\\X0\\12','nastavak',$,$,$,'7',$,.MAIN.,12.0,113.10,"
                      "2000.0,.TEXTURED.,'00',(IFCLENGTHMEASURE(2000.0)))"),
              std::string::npos);
    const std::string v2 = Build(beam, TIfcSchema::Ifc2x3);
    for (const std::string& file : {v2, v4}) {
        EXPECT_NE(file.find("IFCPROPERTYSINGLEVALUE('Pozicija',$,IFCIDENTIFIER('7'),$)"),
                  std::string::npos);
        EXPECT_NE(file.find("IFCPROPERTYSINGLEVALUE('BrojSipki',$,IFCINTEGER(2),$)"),
                  std::string::npos);
    }
}

} // namespace
