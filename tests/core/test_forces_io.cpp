// The forces through every input: the command line, a batch list, the beam file and the JSON.
#include "calc/uBVInput.h"
#include "cli/uCommandLine.h"
#include "export/uBeamFile.h"
#include "export/uBeamList.h"
#include "export/uCsv.h"
#include "export/uJson.h"
#include "export/uOutputs.h"
#include "pipeline/uDesignRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace brenvik;

namespace {

const std::vector<TForce> Two{{1500, 200, 50, 400, 200}, {4200, 100, 0, 300, {}}};

TEST(ForcesIo, CommandLineGathersRepeatedOptions) {
    const std::vector<std::string> args{"--force", "1,5:200:50:40:20", "--gk",
                                        "30",      "--force",          "4,2:100:0:30"};
    const TCommandLine c = ReadCommandLine(args, StandardOutputs());
    EXPECT_EQ(c.Beam.Input.Forces, Two);
    EXPECT_EQ(c.Beam.Input.Gk, 30);
    // The usage shows the option once, with its form.
    EXPECT_NE(UsageText(StandardOutputs()).find("--force X:GK:QK:A[:BW]"), std::string::npos);
    // A bad item is refused with the force's number.
    const std::vector<std::string> bad{"--force", "1,5:200:50:40", "--force", "4,2:100"};
    try {
        (void)ReadCommandLine(bad, StandardOutputs());
        FAIL();
    } catch (const EInputError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Neispravna vrijednost: sila 2 - \"4,2:100\"", 0), 0u)
            << e.what();
    }
}

// The whole run: the report of the forces given on the command line, and a refusal that names
// the force.
TEST(ForcesIo, CommandLineRun) {
    std::ostringstream out, err;
    const std::vector<std::string> args{"--force", "1,5:200:50:40:20", "--force", "4,2:100:0:30",
                                        "--report"};
    EXPECT_EQ(RunCommandLine(args, StandardOutputs(), out, err, false), 0) << err.str();
    EXPECT_NE(out.str().find("Čvor pod silom 2:"), std::string::npos);
    EXPECT_NE(out.str().find("Naprezanje na ležaju B:"), std::string::npos);
    std::ostringstream out2, err2;
    const std::vector<std::string> overlap{"--force", "1,5:1:1:40", "--force", "1,6:1:1:40"};
    EXPECT_NE(RunCommandLine(overlap, StandardOutputs(), out2, err2, false), 0);
    EXPECT_EQ(err2.str(), "Sila 2: ležajna ploča preklapa se s pločom sile 1.\n");
}

TEST(ForcesIo, BatchColumnReplacesTheList) {
    const std::vector<std::string> columns = ListColumns({"mark", "forces"});
    TBeamFile base;
    base.Input.Forces = {{2800, 1, 1, 100, {}}};
    const std::vector<TCsvRecord> rows =
        ParseCsvRecords("BV-2,\"1,5:200:50:40:20;4,2:100:0:30\"\nBV-3,\n");
    ASSERT_EQ(rows.size(), 2u);
    TBeamFile one = base;
    ApplyListRow(columns, rows[0], one);
    EXPECT_EQ(one.Input.Forces, Two);
    // An empty cell keeps the list's own.
    TBeamFile other = base;
    ApplyListRow(columns, rows[1], other);
    EXPECT_EQ(other.Input.Forces, base.Input.Forces);
    // A row outside the domain is refused with the force named.
    const std::vector<TCsvRecord> overlap = ParseCsvRecords("BV-4,\"1,5:1:1:40;1,6:1:1:40\"\n");
    TBeamFile refused = base;
    EXPECT_THROW(ApplyListRow(columns, overlap[0], refused), EInputError);
}

TEST(ForcesIo, BeamFileRoundTrip) {
    TBeamFile beam;
    beam.Input.Forces = Two;
    const std::string text = BeamFileText(beam);
    EXPECT_NE(
        text.find("\"Forces\": [\n          {\n            \"X\": 1500,\n            \"Gk\": 200,"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("\"Bw\": null"), std::string::npos);
    const TBeamFile read = ParseBeamFile(text, "sile.brenvik");
    EXPECT_EQ(read.Input.Forces, Two);
    // A beam without forces writes no such key.
    EXPECT_EQ(BeamFileText(TBeamFile{}).find("Forces"), std::string::npos);
}

// The JSON holds the forces in its input, and with them each support's strut and the node under
// each force; a beam without forces has neither.
TEST(ForcesIo, JsonInputAndResults) {
    TBVUlaz in;
    in.Forces = Two;
    const nlohmann::json j = nlohmann::json::parse(BeamJson(DesignBeam(in, {}), false));
    ASSERT_EQ(j["Input"]["Forces"].size(), 2u);
    EXPECT_EQ(j["Input"]["Forces"][0]["Bw"], 200);
    EXPECT_TRUE(j["Input"]["Forces"][1]["Bw"].is_null());
    const nlohmann::json& r = j["Results"];
    ASSERT_EQ(r["Supports"].size(), 2u);
    EXPECT_EQ(r["Supports"][0]["V"], r["VEd"]);
    EXPECT_NE(r["Supports"][0]["V"], r["Supports"][1]["V"]);
    ASSERT_EQ(r["ForceNodes"].size(), 2u);
    // F_Ed = 1,35 x 200 + 1,5 x 50 = 345 kN at 1,50 - 0,15 = 1,35 m from the left axis.
    EXPECT_EQ(r["ForceNodes"][0]["FEd"], 345000);
    EXPECT_EQ(r["ForceNodes"][0]["X"], 1350);
    EXPECT_TRUE(r.contains("XM"));

    const nlohmann::json plain = nlohmann::json::parse(BeamJson(DesignBeam(TBVUlaz{}, {}), false));
    EXPECT_FALSE(plain["Input"].contains("Forces"));
    EXPECT_FALSE(plain["Results"].contains("Supports"));
    EXPECT_FALSE(plain["Results"].contains("XM"));
}

struct TBadFile {
    const char* Forces;
    const char* Message;
};

TEST(ForcesIo, BeamFileRefusals) {
    const TBadFile cases[] = {
        {"{}", "polje Input.Forces mora biti popis od najviše 6 sila."},
        {"[1]", "polje Input.Forces[0] mora biti objekt."},
        {"[{\"X\": 2000, \"Gk\": 1, \"Qk\": 1}]", "polje Input.Forces[0].A nedostaje."},
        {"[{\"X\": \"2\", \"Gk\": 1, \"Qk\": 1, \"A\": 300}]",
         "polje Input.Forces[0].X mora biti konačan broj."},
        {"[{\"X\": 100, \"Gk\": 1, \"Qk\": 1, \"A\": 100}]",
         "polje Input.Forces - Sila 1: težište mora ležati između osi ležajeva (x između 0,15 i "
         "5,45 m)."},
    };
    for (const TBadFile& c : cases) {
        const std::string text = std::string("{\"format\": \"brenvik-beam\", \"version\": 1, "
                                             "\"Input\": {\"Forces\": ") +
                                 c.Forces + "}}";
        try {
            (void)ParseBeamFile(text, "f.brenvik");
            ADD_FAILURE() << c.Forces;
        } catch (const EBeamFileError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Datoteka f.brenvik: ") + c.Message);
        }
    }
}

} // namespace
