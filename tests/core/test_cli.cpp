// brenvik-cli as a user runs it: options, outputs, messages and exit codes.
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Result = brenvik::testing::TCommandResult;

// Runs the CLI with the given argument text (already shell-quoted).
Result RunCli(const std::string& args, bool withStderr = false) {
    // The single quotes keep a program path with blanks as one shell word. The arguments are
    // appended as they stand, so a caller can also pass a pipe, as the verdict test does.
    return brenvik::testing::RunCommand(std::string("'") + BRENVIK_CLI + "' " + args, withStderr);
}

TEST(Cli, DefaultBeamStatusLine) {
    const Result r = RunCli("");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "Proračun gotov. Glavna armatura: 8 fi12, ukupno armatura 203,3 kg.\n");
}

TEST(Cli, ScheduleHasFourteenLines) {
    const Result r = RunCli("--schedule");
    EXPECT_EQ(r.Code, 0);
    int lines = 0;
    for (char c : r.Out) {
        // The comparison adds 0 or 1, so this counts newline characters; a last line without one
        // would not be counted.
        lines += c == '\n';
    }
    EXPECT_EQ(lines, 14);
    // A search starting at position 0 can match at index 0 or not at all, so this is a prefix
    // test.
    EXPECT_EQ(r.Out.rfind("ISKAZ ARMATURE - BV-1 (B500B)\n", 0), 0u);
    EXPECT_NE(r.Out.find("Oplata: 36,35 m2\n"), std::string::npos);
}

TEST(Cli, ReportPrintsThePlainTextLayout) {
    const Result r = RunCli("--report");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(
        r.Out.rfind("=====================\nPRORAČUN BRENVIK BV-1\n=====================\n", 0),
        0u);
    // The leading newline ties the match to the start of a line, and the blanks pin the column
    // widths.
    EXPECT_NE(r.Out.find("\n  Parcijalni koef. betona / čelika        gamac / gamas  1,50 / 1,15  "
                         "-\n"),
              std::string::npos);
    EXPECT_NE(r.Out.find("\n10. Iskaz armature\n"), std::string::npos);
    EXPECT_NE(r.Out.find("    Potrošnja armature:  48,4 kg/m3\n"), std::string::npos);
    // The 8 bars of 12 mm in the default status line give 8 x 36 x pi = 904.8 mm2, hence 9,05 cm2
    // here.
    EXPECT_TRUE(r.Out.ends_with("    As,prov = 9,05 cm2 >= As,min = 6,11 cm2  ->  ZADOVOLJAVA\n"))
        << r.Out;
    EXPECT_EQ(r.Out.find("~"), std::string::npos);
    // Asking for a report replaces the one-line status instead of adding to it.
    EXPECT_EQ(r.Out.find("Proračun gotov"), std::string::npos);
    // Outputs combine in a fixed order: report, then schedule.
    const Result both = RunCli("--schedule --report");
    // The options are typed in the reverse of the printed order, so echoing the command line would
    // fail here.
    EXPECT_LT(both.Out.find("PRORAČUN BRENVIK"), both.Out.find("ISKAZ ARMATURE - BV-1"));
}

TEST(Cli, FieldsInTheWindowsUnits) {
    // 8 m span, 2,5 m depth: the failing slenderness check is the outcome (and the concrete in
    // the loops' bends), and the design still completes with exit status 0.
    const Result r = RunCli("--ln 8 --h 2,5");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "Proračun gotov - NE ZADOVOLJAVA: Omjer l/h (i još 1)\n");
    // A thin web that passes every check: the first warning in plain text is the outcome.
    const Result thin = RunCli("--b 11,9 --cnom 2,5");
    // 11,9 is in centimetres, or 119 mm, just under the 120 mm limit in the message. A warning
    // leaves the exit status at 0.
    EXPECT_EQ(thin.Code, 0);
    EXPECT_EQ(thin.Out, "Proračun gotov uz upozorenja: Debljina b < 120 mm - provjeriti "
                        "izvedivost i bočnu stabilnost.\n");
    // Decimal point and decimal comma are mixed on purpose: both are accepted. Input is in metres
    // or centimetres while the JSON is in millimetres, so 5.5 m becomes 5500 and 3,5 cm becomes
    // 35.
    const Result json = RunCli("--ln 5.5 --b 30 --cnom 3,5 --mark '  ' --load bottom "
                               "--concrete C40/50 --json");
    EXPECT_EQ(json.Code, 0);
    // The comma in the pattern ends the number; without it 55000 would match too.
    EXPECT_NE(json.Out.find("\"Ln\":5500,"), std::string::npos);
    EXPECT_NE(json.Out.find("\"B\":300,"), std::string::npos);
    EXPECT_NE(json.Out.find("\"Cnom\":35,"), std::string::npos);
    // A mark of blanks alone becomes "BV", which differs from the "BV-1" used when no mark is
    // given.
    EXPECT_NE(json.Out.find("\"Mark\":\"BV\""), std::string::npos);
    EXPECT_NE(json.Out.find("\"LoadAtBottom\":true"), std::string::npos);
    EXPECT_NE(json.Out.find("\"ConcreteClass\":4"), std::string::npos);
}

TEST(Cli, InvalidValuesStopWithTheWindowsMessage) {
    struct Case {
        const char* Args;
        const char* Message;
    };
    // Each row breaks a number in its own way: empty, negative, not a number, too large for a
    // double (which ends near 1.8e308), NaN, and zero where a positive size is needed.
    const Case cases[] = {
        {"--h ''", "Neispravna vrijednost: visina\n"},
        {"--qk -0,01", "Neispravna vrijednost: promjenjivo opterećenje\n"},
        {"--ln abc", "Neispravna vrijednost: svijetli raspon\n"},
        {"--gamma-c 1e999", "Neispravna vrijednost: gama,c\n"},
        {"--t nan", "Neispravna vrijednost: širina oslonca\n"},
        {"--dg 0", "Neispravna vrijednost: zrno agregata\n"},
    };
    for (const Case& c : cases) {
        const Result r = RunCli(c.Args, true);
        EXPECT_EQ(r.Code, 2) << c.Args;
        // Both streams are captured and compared whole, so a status line or a second message would
        // fail the case.
        EXPECT_EQ(r.Out, c.Message) << c.Args;
    }
    // Zero is the accepted edge of the range that refuses -0,01 above.
    EXPECT_EQ(RunCli("--qk 0").Code, 0);
}

TEST(Cli, RefusedGeometryPrintsTheReason) {
    // The combination is refused: 100 mm less two covers of 30 mm leaves 40 mm. The same width
    // with a 20 mm cover is designed in the verdict test below.
    const Result r = RunCli("--b 10 --cnom 3", true);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "Debljina nosača premala je za zadani zaštitni sloj.\n");
}

TEST(Cli, UnknownOptionIsRefused) {
    EXPECT_EQ(RunCli("--frobnicate").Code, 2);
    // A known option with its value missing gets the same exit code as an unknown one.
    EXPECT_EQ(RunCli("--ln").Code, 2);
}

TEST(Cli, JsonCarriesEveryResultAndOptionallyTheBars) {
    const Result r = RunCli("--json");
    EXPECT_EQ(r.Code, 0);
    for (const char* key :
         {"\"Input\"", "\"Ok\":true", "\"ErrorText\":\"\"", "\"Warnings\":[]", "\"Fck\":30",
          "\"FormworkArea\"", "\"MainZ\":[44,189,334,479]", "\"HZ\"", "\"VX\"",
          "\"Slots\":[-1,0,1,2,3,4,5,-1]", "\"Positions\"", "\"BarCount\":176"}) {
        EXPECT_NE(r.Out.find(key), std::string::npos) << key;
    }
    // The closing quote matters, because "BarCount" is present even without --bars.
    EXPECT_EQ(r.Out.find("\"Bars\""), std::string::npos);
    const Result bars = RunCli("--json --bars");
    EXPECT_NE(bars.Out.find("\"Bars\":[{\"Pos\":0,\"Dia\":12,\"Points\":[[30,44,44],[5570,44,44]],"
                            "\"Bends\":[]}"),
              std::string::npos);
    // A U-bar of diameter 8 through its four corners, bent round a mandrel of 4 diameters: the
    // centre line's radius is 20 mm, each bend a quarter turn.
    EXPECT_NE(bars.Out.find("{\"Pos\":3,\"Dia\":8,\"Points\":[[680,44,661.6923076923076],"
                            "[34,44,661.6923076923076],[34,206,661.6923076923076],"
                            "[680,206,661.6923076923076]],\"Bends\":[{\"Start\":[54,44,"
                            "661.6923076923076],\"End\":[34,64,661.6923076923076],\"Centre\":"
                            "[54,64,661.6923076923076],\"Radius\":20,\"Angle\":"
                            "1.5707963267948966}"),
              std::string::npos)
        << bars.Out.substr(bars.Out.find("{\"Pos\":3,"), 400);
}

// The check list as a JSON reader sees it: one line per check, then the overall verdict.
TEST(Cli, JsonListsEveryCheckAndTheOverallVerdict) {
    // Python needs double quotes inside, as the shell text is in single quotes. The list
    // comprehension stands in for a loop, since a for statement cannot follow a semicolon. Eta may
    // be null, which round() would reject, hence the None branch.
    const std::string summarise =
        " --json | python3 -c 'import json,sys; d=json.load(sys.stdin); r=d[\"Results\"]; "
        "print(round(r[\"REd\"], 1), r[\"SigmaRdStrut\"], r[\"OkStrutWeb\"]); "
        "[print(c[\"Name\"], c[\"Clause\"], c[\"Demand\"], c[\"Resistance\"], "
        "None if c[\"Eta\"] is None else round(c[\"Eta\"], 4), c[\"Ok\"]) for c in "
        "d[\"Checks\"] if c[\"Name\"] in (\"Naprezanje na ležaju\", "
        "\"Razmak zatege po debljini\")]; print(d[\"AllChecksOk\"])'";
    // A shell pipe normally returns the status of its last command, here python3, so 0 also means
    // that the output parsed as JSON.
    const Result ok = RunCli(summarise);
    EXPECT_EQ(ok.Code, 0);
    // Eta is demand over resistance: 21 / 150 = 0.14 and 4.361 / 14.96 = 0.2915. The checks print
    // in the order of the JSON list, not that of the names in the filter.
    EXPECT_EQ(ok.Out, "327075 10.56 True\n"
                      "Razmak zatege po debljini EC2 8.2 21 150 0.14 True\n"
                      "Naprezanje na ležaju EC2 6.5.4(4)b 4.361 14.96 0.2915 True\n"
                      "True\n");
    const Result failing = RunCli("--b 10 --cnom 2 --gk 1500 --qk 1000" + summarise);
    EXPECT_EQ(failing.Code, 0); // a design that fails its checks still completes
    // The resistance is negative (-6), so no meaningful ratio exists: Eta is null and the check
    // fails.
    EXPECT_NE(failing.Out.find("Razmak zatege po debljini EC2 8.2 25 -6 None False\n"),
              std::string::npos)
        << failing.Out;
    // The newline before False singles out the verdict, as a check's own False follows a blank.
    EXPECT_TRUE(failing.Out.ends_with("\nFalse\n")) << failing.Out;
    // A refused design has no verdict to stand on.
    const Result refused = RunCli("--b 10 --cnom 3 --json");
    EXPECT_EQ(refused.Code, 2);
    EXPECT_NE(refused.Out.find("\"Checks\":[],\"AllChecksOk\":false"), std::string::npos);
}

TEST(Cli, WritesFilesAndReportsWriteFailures) {
    const std::string dir = ::testing::TempDir();
    for (const char* kind : {"dxf", "ifc", "ifc4"}) {
        // The process id keeps test runs that share the temporary folder from touching each
        // other's files.
        const std::string file =
            dir + "brenvik_cli_test_" + std::to_string(::getpid()) + "." + kind;
        // A leftover file would let the open below succeed even if the program wrote nothing.
        std::remove(file.c_str());
        const Result ok = RunCli(std::string("--") + kind + " '" + file + "'");
        EXPECT_EQ(ok.Code, 0) << kind;
        FILE* f = std::fopen(file.c_str(), "rb");
        // This must stop the test, because fclose on a null pointer is undefined.
        ASSERT_NE(f, nullptr) << kind;
        std::fclose(f);
        std::remove(file.c_str());

        // The folder in this path is not created beforehand, so the save fails. That gives exit
        // code 1, while refused input gives 2.
        const Result bad = RunCli(
            std::string("--") + kind + " '" + dir + "brenvik_nema_mape/x." + kind + "'", true);
        EXPECT_EQ(bad.Code, 1) << kind;
        EXPECT_NE(bad.Out.find("Greška: Datoteka se ne može spremiti:"), std::string::npos)
            << bad.Out;
    }
}

} // namespace
