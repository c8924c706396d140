// brenvik-cli with beam files, project data and lists of beams: --open, --save, the project
// options, and --batch with its summary, as a user runs them.
#include "export/uBeamFile.h"
#include "export/uCsv.h"

#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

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
                       "(2).\n");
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
              "program čita (2).\n");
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

// Rows are designed side by side where the process has several cores: the files, their names
// (repeated marks numbered in the rows' order), the summary and the progress are those of a
// run on one core.
TEST_F(CliBeamFiles, RowsSideBySideAsOneAfterAnother) {
    std::string list = "mark,ln,h,gk,qk\r\n";
    for (int k = 1; k <= 60; ++k) {
        const std::string mark = k % 7 == 0 ? "D" : "R" + std::to_string(k);
        list += k == 20 ? "R20,abc,3,40,25\r\n"
                : k == 21
                    ? "R21,0.2,3,40,25\r\n"
                    : mark + "," + std::to_string(3 + k % 5) + "," + std::to_string(2 + k % 3) +
                          "," + std::to_string(20 + 13 * k) + ",25\r\n";
    }
    std::ofstream(dir / "list.csv", std::ios::binary) << list;
    const std::string outputs = " --report --dxf --ifc --save";
    const auto one = RunCommand("cd '" + dir.string() + "' && taskset -c 0 '" + BRENVIK_CLI +
                                    "' --batch list.csv --out one" + outputs,
                                true);
    const auto all = Cli("--batch list.csv --out all" + outputs);
    EXPECT_EQ(one.Code, 2);
    EXPECT_EQ(all.Code, 2);
    EXPECT_EQ(all.Out, one.Out);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "one")) {
        names.push_back(e.path().filename().string());
    }
    EXPECT_GE(names.size(), 4u * 58 + 1);
    for (const std::string& name : names) {
        std::string a = ReadAll(dir / "one" / name);
        std::string b = ReadAll(dir / "all" / name);
        if (name.ends_with(".ifc")) { // but for the time of writing
            for (std::string* text : {&a, &b}) {
                std::string kept;
                std::istringstream lines(*text);
                for (std::string line; std::getline(lines, line);) {
                    if (line.find("FILE_NAME") == std::string::npos &&
                        line.find("IFCOWNERHISTORY") == std::string::npos) {
                        kept += line + "\n";
                    }
                }
                *text = kept;
            }
        }
        EXPECT_EQ(a, b) << name;
    }
    EXPECT_TRUE(fs::exists(dir / "all" / "D (3)_armatura.dxf"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "all"), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(names.size()));
}

// A list becomes a project (a mark met again numbered, an unreadable row left out, a refused
// one kept); every beam of the project is then designed as a batch, and one of them alone.
TEST_F(CliBeamFiles, ProjectOfAListAndEveryBeamOfIt) {
    std::ofstream(dir / "list.csv", std::ios::binary)
        << "mark,ln,h,gk\nA,5,3,40\nB,6,3,50\nA,4,2.5,30\nbad,x,3,1\nR,90,1,100\n";
    const auto made =
        Cli("--batch list.csv --out o --save-project toranj.brenvik --project Toranj");
    EXPECT_EQ(made.Code, 2) << made.Out; // a row was invalid, one refused
    EXPECT_NE(made.Out.find("Spremljen projekt: toranj.brenvik (4 nosača)\n"), std::string::npos)
        << made.Out;
    const TProjectFile project = ReadProjectFile((dir / "toranj.brenvik").string());
    ASSERT_EQ(project.Beams.size(), 4u);
    EXPECT_EQ(project.Beams[2].Mark, "A (2)");
    EXPECT_EQ(project.Beams[2].Ln, 4000);
    EXPECT_EQ(project.Beams[3].Mark, "R");
    EXPECT_EQ(project.Project.Project, "Toranj");

    const auto all = Cli("--open toranj.brenvik --all --out sve --dxf --save --gk 45");
    EXPECT_EQ(all.Code, 2) << all.Out; // R is refused
    const auto summary = ParseCsv(ReadAll(dir / "sve" / "summary.csv"));
    ASSERT_EQ(summary.size(), 5u);
    EXPECT_EQ(summary[3][1], "A (2)");
    EXPECT_EQ(summary[3][7], "A (2)");
    EXPECT_EQ(summary[4][2], "odbijen");
    EXPECT_EQ(ReadBeamFile((dir / "sve" / "B.brenvik").string()).Input.Gk, 45); // the option's
    EXPECT_TRUE(fs::exists(dir / "sve" / "A (2)_armatura.dxf"));

    // One beam of it, and the refusals that name what is wrong.
    const auto b = Cli("--open toranj.brenvik --beam B --report", false);
    EXPECT_EQ(b.Code, 0);
    EXPECT_NE(b.Out.find("PRORAČUN BRENVIK B\n"), std::string::npos);
    const struct {
        std::string Args;
        const char* Message;
    } refused[] = {
        {"--open toranj.brenvik --report",
         "Datoteka toranj.brenvik je projekt od 4 nosača: odaberite jedan s --beam OZNAKA ili sve "
         "s --all.\n"},
        {"--open toranj.brenvik --beam X", "Datoteka toranj.brenvik nema nosača s oznakom X.\n"},
        {"--all --out x", "--all ide uz --open PROJEKT, bez --batch i --beam\n"},
        {"--save-project p.brenvik", "--save-project ide samo uz --batch\n"},
        {"--beam B", "--beam ide samo uz --open\n"},
    };
    for (const auto& r : refused) {
        const auto run = Cli(r.Args);
        EXPECT_EQ(run.Code, 2) << r.Args;
        EXPECT_EQ(run.Out.rfind(r.Message, 0), 0u) << r.Args << ": " << run.Out;
    }
}

// A file of the first version opens as a project of its beam and is saved as version 2, with
// the same design.
TEST_F(CliBeamFiles, FirstVersionFileSavedAsTheSecond) {
    std::ofstream(dir / "stari.brenvik")
        << "{\"format\":\"brenvik-beam\",\"version\":1,\"Input\":{\"Mark\":\"S-1\",\"Ln\":6500,"
           "\"Gk\":55},\"Project\":{\"Project\":\"Stari\"}}";
    const auto saved = Cli("--open stari.brenvik --save novi.brenvik");
    EXPECT_EQ(saved.Code, 0) << saved.Out;
    EXPECT_NE(ReadAll(dir / "novi.brenvik").find("\"version\": 2,"), std::string::npos);
    EXPECT_EQ(Cli("--open novi.brenvik --report --schedule", false).Out,
              Cli("--open stari.brenvik --report --schedule", false).Out);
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

// Links planted in the output folder: a batch writes nothing outside it, and a link in the way
// is an error for its row.
TEST_F(CliBeamFiles, PlantedLinksWriteNothingOutsideTheFolder) {
    fs::create_directories(dir / "o");
    fs::create_symlink("../v.txt", dir / "o" / "A.brenvik");
    std::ofstream(dir / "l.csv") << "mark,ln\nA,5\nB,5\n";
    const auto run = Cli("--batch l.csv --out o --save");
    EXPECT_EQ(run.Code, 1) << run.Out;
    EXPECT_FALSE(fs::exists(dir / "v.txt"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "o" / "A.brenvik")));
    EXPECT_TRUE(fs::is_regular_file(dir / "o" / "B.brenvik"));
    const auto summary = ParseCsv(ReadAll(dir / "o" / "summary.csv"));
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(summary[1][2], "greška pri spremanju");
    EXPECT_EQ(summary[1][6], "Datoteka se ne može spremiti: o/A.brenvik - na tom je mjestu "
                             "simbolička veza, a u mapu izlaza ne piše se kroz veze");
    EXPECT_EQ(summary[1][7], "");
    EXPECT_EQ(summary[2][7], "B");

    // The summary the same way: refused, and nothing written where the link points.
    fs::create_directories(dir / "p");
    fs::create_symlink("../s.csv", dir / "p" / "summary.csv");
    const auto linked = Cli("--batch l.csv --out p");
    EXPECT_EQ(linked.Code, 1);
    EXPECT_NE(linked.Out.find("Greška: Datoteka se ne može spremiti: p/summary.csv - na tom je "
                              "mjestu simbolička veza"),
              std::string::npos)
        << linked.Out;
    EXPECT_FALSE(fs::exists(dir / "s.csv"));
}

// Marks that a spreadsheet would run as formulas get an apostrophe in every cell of user text.
TEST_F(CliBeamFiles, SummaryCellsNeverStartAFormula) {
    std::ofstream(dir / "l.csv") << "mark\n=1+1\n+A\n-B\n@C\n\"\tD\"\nE\n";
    const auto run = Cli("--batch l.csv --out o --save");
    ASSERT_EQ(run.Code, 0) << run.Out;
    const std::string text = ReadAll(dir / "o" / "summary.csv");
    EXPECT_NE(text.find("\r\n1,'=1+1,"), std::string::npos) << text;
    const auto summary = ParseCsv(text);
    ASSERT_EQ(summary.size(), 7u);
    const char* const marks[] = {"'=1+1", "'+A", "'-B", "'@C", "D", "E"};
    for (std::size_t r = 1; r < summary.size(); ++r) {
        EXPECT_EQ(summary[r][1], marks[r - 1]) << r;
        EXPECT_EQ(summary[r][7], marks[r - 1]) << r;
    }
    // The files keep the names the marks give them.
    EXPECT_TRUE(fs::exists(dir / "o" / "=1+1.brenvik"));
    EXPECT_TRUE(fs::exists(dir / "o" / "-B.brenvik"));
}

// A legal mark of 60 four-byte characters, repeated, with every file: each name fits 255
// bytes, and none is left behind.
TEST_F(CliBeamFiles, LongMarksMakeNamesThatFit) {
    std::string mark;
    for (int k = 0; k < 60; ++k) {
        mark += "😀";
    }
    std::ofstream(dir / "l.csv") << "mark\n" << mark << "\n" << mark << "\n" << mark << "\n";
    const auto run = Cli("--batch l.csv --out o --report --dxf --ifc --docx --save");
    ASSERT_EQ(run.Code, 0) << run.Out;
    std::size_t count = 0;
    for (const auto& e : fs::directory_iterator(dir / "o")) {
        EXPECT_LE(e.path().filename().string().size(), 255u) << e.path();
        ++count;
    }
    EXPECT_EQ(count, 3 * 5 + 1u);
    EXPECT_TRUE(fs::exists(dir / "o" / (mark + "_armatura.dxf")));
}

// A row whose files cannot all be written leaves none of them; the other rows are written.
TEST_F(CliBeamFiles, FailedRowLeavesNoneOfItsFiles) {
    fs::create_directories(dir / "o" / "X.docx");
    std::ofstream(dir / "l.csv") << "mark\nX\nY\n";
    const auto run = Cli("--batch l.csv --out o --report --dxf --docx --save");
    EXPECT_EQ(run.Code, 1) << run.Out;
    for (const char* name : {"X.txt", "X_armatura.dxf", "X.brenvik"}) {
        EXPECT_FALSE(fs::exists(dir / "o" / name)) << name;
    }
    for (const char* name : {"Y.txt", "Y_armatura.dxf", "Y.docx", "Y.brenvik"}) {
        EXPECT_TRUE(fs::exists(dir / "o" / name)) << name;
    }
    const auto summary = ParseCsv(ReadAll(dir / "o" / "summary.csv"));
    EXPECT_EQ(summary[1][2], "greška pri spremanju");
    EXPECT_NE(summary[1][6].find("o/X.docx - to je mapa"), std::string::npos) << summary[1][6];
    EXPECT_EQ(summary[1][7], "");
}

// A batch syncs its folder once, after every row's files and before the summary that names
// them, and no file one by one; a single save still syncs its file before the rename.
TEST_F(CliBeamFiles, BatchSyncsOnceBeforeItsSummary) {
    // strace needs ptrace, which a container may forbid.
    if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no working strace";
    }
    std::ofstream(dir / "l.csv") << "mark,ln\nA,5\nB,6\nC,7\n";
    const auto batch = Cli("--batch l.csv --out o --report --dxf --ifc --docx", false);
    ASSERT_EQ(batch.Code, 0) << batch.Out;
    const auto traced = [&](const std::string& args) {
        return RunCommand(
                   std::string("cd '") + dir.string() +
                       "' && strace -f -e trace=fsync,fdatasync,syncfs,renameat,linkat -o t '" +
                       BRENVIK_CLI + "' " + args + " >/dev/null 2>&1; cat t",
                   false)
            .Out;
    };
    const std::string again = traced("--batch l.csv --out o --report --dxf --ifc --docx");
    EXPECT_EQ(again.find("fsync("), std::string::npos) << again;
    const std::size_t sync = again.find("syncfs(");
    const std::size_t summary = again.find("summary.csv");
    ASSERT_NE(sync, std::string::npos) << again;
    ASSERT_NE(summary, std::string::npos) << again;
    EXPECT_LT(sync, summary) << again;
    EXPECT_LT(again.rfind("C_armatura.dxf"), sync) << again;
    const std::string single = traced("--dxf one.dxf");
    EXPECT_NE(single.find("fsync("), std::string::npos) << single;
}

// The list inside the output folder is never overwritten: as summary.csv it is refused, under
// a row's file name that row is.
TEST_F(CliBeamFiles, ListInsideTheFolderIsNeverOverwritten) {
    fs::create_directories(dir / "o");
    const std::string list = "mark,ln\nA,5\nB,5\n";
    std::ofstream(dir / "o" / "summary.csv") << list;
    fs::create_symlink("o/summary.csv", dir / "veza.csv");
    for (const char* file : {"o/summary.csv", "veza.csv", "./o/../o/summary.csv"}) {
        const auto run = Cli(std::string("--batch ") + file + " --out o");
        EXPECT_EQ(run.Code, 2) << file;
        EXPECT_EQ(run.Out, std::string("Datoteka ") + file +
                               " je u mapi izlaza pod imenom sažetka (summary.csv) i bila bi "
                               "prepisana; premjestite popis ili odaberite drugu mapu.\n");
        EXPECT_EQ(ReadAll(dir / "o" / "summary.csv"), list);
    }
    std::ofstream(dir / "o" / "A.txt") << list;
    const auto row = Cli("--batch o/A.txt --out o --report");
    EXPECT_EQ(row.Code, 1) << row.Out;
    EXPECT_EQ(ReadAll(dir / "o" / "A.txt"), list);
    EXPECT_TRUE(fs::exists(dir / "o" / "B.txt"));
    const auto summary = ParseCsv(ReadAll(dir / "o" / "summary.csv"));
    EXPECT_EQ(summary[1][6], "Datoteka A.txt je popis koji se proračunava i ne prepisuje se.");
}

// Cells as people type them: blanks around text, "0.500" that no one reads as thousands.
TEST_F(CliBeamFiles, CellsAsPeopleTypeThem) {
    std::ofstream(dir / "l.csv") << "mark,load,concrete,exposure,psi2,gk\n"
                                    "A, bottom , C40/50 , XC2 ,0.500,0.001\n";
    const auto run = Cli("--batch l.csv --out o --save");
    ASSERT_EQ(run.Code, 0) << run.Out;
    const TBeamFile a = ReadBeamFile((dir / "o" / "A.brenvik").string());
    EXPECT_TRUE(a.Input.LoadAtBottom);
    EXPECT_EQ(a.Input.ConcreteClass, 4);
    EXPECT_EQ(a.Input.Psi2, 0.5);
    EXPECT_EQ(a.Input.Gk, 0.001);
}

// Bad input of any size is quoted by its first 80 characters, in the summary and on stderr.
TEST_F(CliBeamFiles, HugeBadCellsAreQuotedShort) {
    const std::string huge(2'000'000, 'M');
    std::ofstream(dir / "l.csv") << "mark\n" << huge << "\nB\n";
    const auto run = Cli("--batch l.csv --out o");
    EXPECT_EQ(run.Code, 2);
    EXPECT_EQ(run.Out, "1/2 " + std::string(80, 'M') + "…: neispravan unos\n2/2 B: proračunat\n");
    const auto summary = ParseCsv(ReadAll(dir / "o" / "summary.csv"));
    EXPECT_EQ(summary[1][1], std::string(80, 'M') + "…");
    EXPECT_EQ(summary[1][6],
              "Neispravna vrijednost: oznaka nosača - najviše 60 znakova (upisano 2000000)");
    std::ofstream(dir / "h.csv") << "mark," << huge << "\nA,5\n";
    EXPECT_EQ(Cli("--batch h.csv --out o").Out,
              "Datoteka h.csv: nepoznat stupac \"" + std::string(80, 'M') + "…\".\n");
}

// A list saved as UTF-16 is named for what it is, with no NUL bytes in the message.
TEST_F(CliBeamFiles, Utf16ListIsNamed) {
    for (const std::string bom : {"\xFF\xFE", "\xFE\xFF"}) {
        std::ofstream(dir / "l.csv", std::ios::binary)
            << bom << std::string("m\0a\0r\0k\0\n\0A\0\n\0", 14);
        const auto run = Cli("--batch l.csv --out o");
        EXPECT_EQ(run.Code, 2);
        EXPECT_EQ(run.Out, "Datoteka l.csv zapisana je u UTF-16; popis mora biti u UTF-8.\n");
    }
    EXPECT_FALSE(fs::exists(dir / "o"));
}

// The file-name column names files only when files were asked for.
TEST_F(CliBeamFiles, FileColumnIsEmptyWithoutFiles) {
    std::ofstream(dir / "l.csv") << "ln\n5\n6\n";
    ASSERT_EQ(Cli("--batch l.csv --out o").Code, 0);
    const auto summary = ParseCsv(ReadAll(dir / "o" / "summary.csv"));
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(summary[1][7], "");
    EXPECT_EQ(summary[2][7], "");
    ASSERT_EQ(Cli("--batch l.csv --out o --save").Code, 0);
    const auto named = ParseCsv(ReadAll(dir / "o" / "summary.csv"));
    EXPECT_EQ(named[1][7], "BV-1");
    EXPECT_EQ(named[2][7], "BV-1 (2)");
}

// A list that is a pipe nobody writes to is refused after the wait.
TEST_F(CliBeamFiles, ListPipeWithoutAWriterIsRefused) {
    ASSERT_EQ(::mkfifo((dir / "l.csv").c_str(), 0600), 0);
    const auto run = Cli("--batch l.csv --out o");
    EXPECT_EQ(run.Code, 2);
    EXPECT_EQ(run.Out, "Datoteka l.csv je cijev u koju nitko ne piše (čekano 5 s).\n");
    // A writer that comes a little later is waited for.
    const auto fed = Cli("--batch l.csv --out o 2>&1 & sleep 1; printf 'mark\\nA\\n' > '" +
                         (dir / "l.csv").string() + "'; wait");
    EXPECT_EQ(fed.Out, "1/1 A: proračunat\n");
}

} // namespace
