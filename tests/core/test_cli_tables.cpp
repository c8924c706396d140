// The command line read from the field and output tables: the usage lists every entry, help and
// version go to standard output, and an output added to the table reaches the single run and
// the batch without any other change.
#include "calc/uBVInput.h"
#include "cli/uCommandLine.h"
#include "export/uOutputs.h"
#include "pipeline/uDesignRun.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace brenvik;
namespace fs = std::filesystem;

namespace {

struct TRun {
    int Code = -1;
    std::string Out;
    std::string Err;
};

TRun RunCli(const std::vector<std::string>& Args, const TOutputs& Outputs) {
    std::ostringstream out;
    std::ostringstream err;
    TRun r;
    r.Code = RunCommandLine(Args, Outputs, out, err, false);
    r.Out = out.str();
    r.Err = err.str();
    return r;
}

// A made-up output: one line naming the beam and its bars.
TOutputs WithProbe() {
    TOutputs outputs = StandardOutputs();
    TOutput probe;
    probe.Id = probe.Option = "probe";
    probe.Help = "probni izlaz";
    probe.Filter = "Proba (*.prb)";
    probe.Suffix = "_proba_dugog_imena.prb";
    probe.Batch = true;
    probe.Caption = "Spremi probu…";
    probe.Produce = [](const TDesignRun& Run, const TOutputRequest& Request,
                       const TChunkSink& Sink) {
        Sink(Run.Beam.Input.Mark + " " + std::to_string(Run.Model.Bars.size()) + " " +
             fs::path(Request.Name).filename().string() + "\n");
    };
    outputs.push_back(std::move(probe));
    return outputs;
}

class CliTables : public ::testing::Test {
  protected:
    CliTables() {
        dir = fs::temp_directory_path() / ("brenvik-cli-tables-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~CliTables() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(CliTables, UsageListsEveryFieldAndEveryOutputOfTheTables) {
    const TOutputs outputs = StandardOutputs();
    const std::string usage = UsageText(outputs);
    for (const TInputField& f : InputFields()) {
        if (*f.Key != '\0') {
            EXPECT_NE(usage.find("\n  --" + std::string(f.Key) + " "), std::string::npos) << f.Key;
        }
    }
    for (const TOutput& o : outputs) {
        if (o.Writable()) {
            EXPECT_NE(
                usage.find("\n  --" + o.Option + (o.Target == TOutputTarget::File ? " " : "")),
                std::string::npos)
                << o.Option;
        } else {
            // This table has no writer for Qt's kinds bound: not offered, and refused by name.
            EXPECT_EQ(usage.find("\n  --" + o.Option + " "), std::string::npos) << o.Option;
            const TRun r = RunCli({"--" + o.Option, "x.pdf"}, outputs);
            EXPECT_EQ(r.Code, ExitRefused);
            EXPECT_EQ(r.Err.rfind("Ova izvedba ne piše " + o.Help, 0), 0u) << r.Err;
        }
    }
}

TEST_F(CliTables, HelpAndVersionGoToStandardOutputAndSucceed) {
    for (const char* option : {"--help", "-h", "--version"}) {
        const brenvik::testing::TCommandResult r =
            brenvik::testing::RunCommand(std::string("'") + BRENVIK_CLI + "' " + option, false);
        EXPECT_EQ(r.Code, 0) << option;
        EXPECT_EQ(r.Out.rfind(option == std::string("--version") ? "brenvik-cli " : "Upotreba:", 0),
                  0u)
            << option << ": " << r.Out;
    }
    // Nothing goes to the error stream.
    const TRun help = RunCli({"--help"}, StandardOutputs());
    EXPECT_EQ(help.Code, ExitOk);
    EXPECT_TRUE(help.Err.empty());
    EXPECT_EQ(help.Out, UsageText(StandardOutputs()));
    // A bad option shows the usage on the error stream.
    const TRun bad = RunCli({"--nema"}, StandardOutputs());
    EXPECT_EQ(bad.Code, ExitRefused);
    EXPECT_TRUE(bad.Out.empty());
    EXPECT_EQ(bad.Err, "Nepoznata opcija: --nema\n" + UsageText(StandardOutputs()));
}

TEST_F(CliTables, AnOutputAddedToTheTableIsOfferedWrittenAndBatched) {
    const TOutputs outputs = WithProbe();
    EXPECT_NE(UsageText(outputs).find("\n  --probe DATOTEKA        probni izlaz\n"),
              std::string::npos);
    EXPECT_NE(UsageText(outputs).find("--ifc4 --probe]"), std::string::npos);

    // A single run names the file.
    const fs::path file = dir / "jedan.prb";
    const TRun single = RunCli({"--mark", "Z-7", "--probe", file.string()}, outputs);
    EXPECT_EQ(single.Code, ExitOk) << single.Err;
    EXPECT_EQ(brenvik::testing::ReadAll(file), "Z-7 176 jedan.prb\n");
    EXPECT_EQ(single.Out.rfind("Spremljeno: " + file.string() + "\n", 0), 0u) << single.Out;

    // A batch names it by the mark and the entry's suffix.
    const fs::path list = dir / "popis.csv";
    std::ofstream(list) << "mark,h\nA,3\nB,2.5\n";
    const fs::path out = dir / "izlaz";
    const TRun batch =
        RunCli({"--batch", list.string(), "--out", out.string(), "--probe", "--dxf"}, outputs);
    EXPECT_EQ(batch.Code, ExitOk) << batch.Err;
    EXPECT_EQ(brenvik::testing::ReadAll(out / "A_proba_dugog_imena.prb"),
              "A 176 A_proba_dugog_imena.prb\n");
    EXPECT_TRUE(fs::exists(out / "B_proba_dugog_imena.prb"));
    EXPECT_TRUE(fs::exists(out / "B_armatura.dxf"));
    // Outputs outside the batch are refused with the table's list.
    const TRun refused =
        RunCli({"--batch", list.string(), "--out", out.string(), "--json"}, outputs);
    EXPECT_EQ(refused.Code, ExitRefused);
    EXPECT_EQ(refused.Err.rfind("U skupnom proračunu izlazi su --save, --report, --docx, --dxf, "
                                "--ifc, --ifc4 i --probe.\n",
                                0),
              0u)
        << refused.Err;
}

TEST_F(CliTables, RefusedBeamStillGetsItsInputAndJsonButNoDesignOutput) {
    const TOutputs outputs = WithProbe();
    const fs::path saved = dir / "zid.brenvik";
    const fs::path probe = dir / "zid.prb";
    // No room between the covers: the design refuses the beam.
    const TRun r = RunCli(
        {"--b", "10", "--cnom", "3", "--save", saved.string(), "--probe", probe.string(), "--json"},
        outputs);
    EXPECT_EQ(r.Code, ExitRefused);
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_FALSE(fs::exists(probe));
    // JSON stands alone on standard output.
    EXPECT_EQ(r.Out.rfind("{", 0), 0u) << r.Out;
    EXPECT_EQ(r.Out.find("Spremljeno"), std::string::npos);
    EXPECT_FALSE(r.Err.empty());
}

} // namespace
