// brenvik-cli with beam files, project data and lists of beams: --open, --save, the project
// options, and --batch with its summary, as a user runs them.
#include "export/uBeamFile.h"
#include "export/uCsv.h"

#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace brenvik;
namespace fs = std::filesystem;
using brenvik::testing::ReadAll;
using brenvik::testing::RunCommand;

namespace {

class CliBeamFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("brenvik_cli_files_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    brenvik::testing::TCommandResult Cli(const std::string& args, bool err = true) {
        return RunCommand(std::string("cd '") + dir.string() + "' && '" + BRENVIK_CLI + "' " + args,
                          err);
    }
    fs::path dir;
};

TEST_F(CliBeamFiles, SaveOpenAndOverride) {
    const auto saved = Cli("--ln 6 --gk 55 --project 'Zgrada \"Lipa\"' --engineer 'A. Horvat' "
                           "--date 16.12.2026. --save zid.brenvik");
    EXPECT_EQ(saved.Code, 0) << saved.Out;
    EXPECT_EQ(saved.Out.rfind("Spremljeno: zid.brenvik\n", 0), 0u) << saved.Out;
    const TBeamFile file = ReadBeamFile((dir / "zid.brenvik").string());
    EXPECT_EQ(file.Input.Ln, 6000);
    EXPECT_EQ(file.Input.Gk, 55);
    EXPECT_EQ(file.Project.Project, "Zgrada \"Lipa\"");
    EXPECT_EQ(file.Project.Engineer, "A. Horvat");

    // Options override the file wherever they stand; the rest comes from it.
    const auto opened = Cli("--qk 10 --open zid.brenvik --gk 70 --json", false);
    EXPECT_EQ(opened.Code, 0);
    EXPECT_NE(opened.Out.find("\"Ln\":6000,"), std::string::npos);
    EXPECT_NE(opened.Out.find("\"Gk\":70,\"Qk\":10,"), std::string::npos);
    EXPECT_NE(opened.Out.find("\"Project\":{\"Project\":\"Zgrada \\\"Lipa\\\"\",\"Client\":\"\","
                              "\"Engineer\":\"A. Horvat\""),
              std::string::npos)
        << opened.Out;
    // The same result as typing every field.
    EXPECT_EQ(Cli("--open zid.brenvik --report").Out,
              Cli("--ln 6 --gk 55 --project 'Zgrada \"Lipa\"' --engineer 'A. Horvat' --date "
                  "16.12.2026. --report")
                  .Out);
}

TEST_F(CliBeamFiles, RefusedFilesAndOptions) {
    std::ofstream(dir / "bad.brenvik") << "{\"format\":\"brenvik-beam\",\"version\":9}";
    const auto bad = Cli("--open bad.brenvik");
    EXPECT_EQ(bad.Code, 2);
    EXPECT_EQ(bad.Out, "Datoteka bad.brenvik: inačica 9 je novija od one koju ovaj program čita "
                       "(1).\n");
    const auto missing = Cli("--open none.brenvik");
    EXPECT_EQ(missing.Code, 2);
    EXPECT_EQ(missing.Out.rfind("Datoteka none.brenvik ne može se otvoriti: ", 0), 0u);
    EXPECT_EQ(Cli("--save ''").Code, 2);
    EXPECT_EQ(Cli("--out x").Code, 2); // only with --batch
    EXPECT_EQ(Cli("--open a.brenvik --open b.brenvik").Code, 2);
    std::ofstream(dir / "huge.brenvik") << "{\"format\":\"brenvik-beam\",\"version\":"
                                           "18446744073709551615}";
    EXPECT_EQ(Cli("--open huge.brenvik").Out,
              "Datoteka huge.brenvik: inačica 18446744073709551615 je novija od one koju ovaj "
              "program čita (1).\n");
    const auto long_ = Cli("--project " + std::string(201, 'x'));
    EXPECT_EQ(long_.Code, 2);
    EXPECT_EQ(long_.Out, "Neispravna vrijednost: projekt - najviše 200 znakova (upisano 201)\n");
    EXPECT_FALSE(fs::exists(dir / "x"));
}

// A list of 500 beams with a few bad rows, repeated marks, quoted decimal commas.
TEST_F(CliBeamFiles, BatchOfFiveHundred) {
    std::string list = "mark,ln,h,gk,qk,concrete,load,project\r\n";
    for (int k = 1; k <= 500; ++k) {
        const std::string mark = k % 100 == 7 ? "ZID" : "Z" + std::to_string(k);
        if (k == 13) {
            list += "Z13,abc,3,40,25,C30/37,top,P\r\n"; // unreadable span
        } else if (k == 14) {
            list += "Z14,5,3,40,25,C99/99,top,P\r\n"; // no such concrete
        } else if (k == 15) {
            list += "Z15,5,3,40,25,C30/37,top,P,extra\r\n"; // a field too many
        } else if (k == 16) {
            list += "Z16,0.2,3,40,25,C30/37,top,P\r\n"; // below the domain
        } else {
            const char* const classes[] = {"C20/25", "C25/30", "C30/37", "C35/45", "C40/50"};
            list += mark + ",\"" + std::to_string(3 + k % 5) + ",5\"," + std::to_string(2 + k % 3) +
                    "," + std::to_string(20 + k % 90) + ",," + classes[k % 5] + "," +
                    (k % 4 == 0 ? "bottom" : "top") + ",\"Projekt, faza 1\"\r\n";
        }
    }
    std::ofstream(dir / "beams.csv", std::ios::binary) << list;
    const auto run = Cli("--batch beams.csv --out out --dxf --save --gamma-g 1,35");
    EXPECT_EQ(run.Code, 2) << run.Out; // bad rows were refused
    // Progress on the standard error, one line per row when it is no terminal.
    EXPECT_NE(run.Out.find("1/500 Z1: proračunat"), std::string::npos) << run.Out.substr(0, 300);
    EXPECT_NE(run.Out.find("13/500 Z13: neispravan unos"), std::string::npos);

    const auto summary = ParseCsv(ReadAll(dir / "out" / "summary.csv"));
    ASSERT_EQ(summary.size(), 501u);
    EXPECT_EQ(summary[0],
              (std::vector<std::string>{"redak", "oznaka", "stanje", "glavna armatura",
                                        "masa armature [kg]", "najveće iskorištenje [%]",
                                        "prva nezadovoljena provjera ili greška", "datoteke"}));
    EXPECT_EQ(summary[13][2], "neispravan unos");
    EXPECT_EQ(summary[13][6], "Neispravna vrijednost: svijetli raspon");
    EXPECT_EQ(summary[14][6], "Neispravna vrijednost: beton");
    EXPECT_EQ(summary[15][6], "redak ima 9 polja, a zaglavlje 8");
    EXPECT_EQ(summary[16][2], "neispravan unos");
    int designed = 0;
    for (std::size_t r = 1; r < summary.size(); ++r) {
        ASSERT_EQ(summary[r].size(), 8u) << r;
        EXPECT_EQ(summary[r][0], std::to_string(r));
        const std::string& status = summary[r][2];
        if (status == "proračunat" || status == "proračunat - ne zadovoljava") {
            ++designed;
            EXPECT_FALSE(summary[r][3].empty()) << r;
            EXPECT_EQ(summary[r][6].empty(), status == "proračunat") << r;
        }
    }
    EXPECT_EQ(designed, 496);
    EXPECT_EQ(summary[107][1], "ZID");
    EXPECT_EQ(summary[107][7], "ZID (2)"); // which row wrote which files
    EXPECT_EQ(summary[13][1], "Z13");      // the row's own mark, though its span was bad

    // Every designed row has its files; repeated marks get " (2)", " (3)" ...
    for (const char* name : {"Z1_armatura.dxf", "Z1.brenvik", "ZID.brenvik", "ZID (2).brenvik",
                             "ZID (5).brenvik", "ZID (5)_armatura.dxf"}) {
        EXPECT_TRUE(fs::exists(dir / "out" / name)) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "out" / "ZID (6).brenvik"));
    EXPECT_FALSE(fs::exists(dir / "out" / "Z13.brenvik"));
    const TBeamFile z8 = ReadBeamFile((dir / "out" / "Z8.brenvik").string());
    EXPECT_EQ(z8.Input.Ln, 6500); // "6,5" in quotes
    EXPECT_EQ(z8.Input.LoadAtBottom, true);
    EXPECT_EQ(z8.Project.Project, "Projekt, faza 1");
    // A sample of the plans read by ezdxf.
    std::string files;
    for (int k = 1; k <= 500; k += 50) {
        files += " 'Z" + std::to_string(k) + "_armatura.dxf'";
    }
    const auto audit =
        RunCommand("cd '" + (dir / "out").string() +
                       "' && /usr/bin/python3 -c 'import sys, ezdxf\n"
                       "bad = [f for f in sys.argv[1:] if ezdxf.readfile(f).audit().has_errors]\n"
                       "print(\"bad\", bad) if bad else print(\"ok\", len(sys.argv) - 1)'" +
                       files,
                   true);
    EXPECT_EQ(audit.Out, "ok 10\n");
}

TEST_F(CliBeamFiles, BrokenRowsStopNothingElse) {
    // A byte-order mark as a spreadsheet writes it; a stray quote in row 2; a span before the
    // mark that cannot be read; a mark with a line break.
    std::ofstream(dir / "list.csv", std::ios::binary)
        << "\xEF\xBB\xBFmark,ln\r\nA,5\r\nB,5\"x\"\r\nC,abc\r\n\"D\nE\",6\r\n";
    const auto run = Cli("--batch list.csv --out out --save");
    EXPECT_EQ(run.Code, 2) << run.Out;
    const auto summary = ParseCsv(ReadAll(dir / "out" / "summary.csv"));
    ASSERT_EQ(summary.size(), 5u);
    EXPECT_EQ(summary[1][2], "proračunat");
    EXPECT_EQ(summary[2][2], "neispravan unos");
    EXPECT_EQ(summary[2][6], "Redak 3: navodnik usred polja (polje s navodnicima počinje njima).");
    EXPECT_EQ(summary[3][1], "C");
    EXPECT_EQ(summary[3][6], "Neispravna vrijednost: svijetli raspon");
    EXPECT_EQ(summary[4][1], "D E"); // a line break in a mark becomes a blank
    EXPECT_EQ(summary[4][2], "proračunat");
    EXPECT_TRUE(fs::exists(dir / "out" / "D E.brenvik"));
}

TEST_F(CliBeamFiles, BatchListsThatCannotBeRead) {
    std::ofstream(dir / "unknown.csv") << "mark,span\nA,5\n";
    const auto unknown = Cli("--batch unknown.csv --out out");
    EXPECT_EQ(unknown.Code, 2);
    EXPECT_EQ(unknown.Out, "Datoteka unknown.csv: nepoznat stupac \"span\".\n");
    std::ofstream(dir / "open.csv") << "mark,ln\n\"A,5\n";
    EXPECT_EQ(Cli("--batch open.csv").Code, 2); // no folder given
    EXPECT_EQ(Cli("--batch unknown.csv --out out --json").Code, 2);
    EXPECT_FALSE(fs::exists(dir / "out"));
    std::ofstream(dir / "badhead.csv") << "mark,\"ln\"x\nA,5\n";
    EXPECT_EQ(Cli("--batch badhead.csv --out out").Out,
              "Datoteka badhead.csv: Redak 1: tekst iza zatvorenih navodnika.\n");
    EXPECT_FALSE(fs::exists(dir / "out"));
    // A quote left open spoils the rest of the list: that row is invalid, the list goes on.
    const auto open = Cli("--batch open.csv --out opened");
    EXPECT_EQ(open.Code, 2);
    EXPECT_EQ(open.Out, "1/1 A,5: neispravan unos\n");
    std::ofstream(dir / "good.csv") << "mark\nA\nB\n";
    const auto good = Cli("--batch good.csv --out out --report --ifc --ifc4 --docx");
    EXPECT_EQ(good.Code, 0) << good.Out;
    for (const char* name : {"A.txt", "A.ifc", "A_ifc4.ifc", "A.docx", "B.txt", "summary.csv"}) {
        EXPECT_TRUE(fs::exists(dir / "out" / name)) << name;
    }
    EXPECT_NE(ReadAll(dir / "out" / "A.ifc").find("FILE_SCHEMA(('IFC2X3'));"), std::string::npos);
    EXPECT_NE(ReadAll(dir / "out" / "A_ifc4.ifc").find("FILE_SCHEMA(('IFC4'));"),
              std::string::npos);
    const std::string rule(18, '=');
    EXPECT_EQ(ReadAll(dir / "out" / "A.txt").rfind(rule + "\nPRORAČUN BRENVIK A\n" + rule, 0), 0u);
}

} // namespace
