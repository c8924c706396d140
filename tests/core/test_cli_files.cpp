// brenvik-cli and the files it is asked to write: names, links, devices, the report's
// pictures, killed runs, and typed values that could mislead.
#include "base/uFileOut.h"
#include "tests/common/TestFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using brenvik::testing::ReadAll;
using Result = brenvik::testing::TCommandResult;

class CliFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("brenvik_cli_files_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "tmp");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the CLI inside the test folder, with its own temporary folder; stderr included.
    Result Run(const std::string& args) const {
        return brenvik::testing::RunCommand("cd '" + dir.string() + "' && TMPDIR='" +
                                                (dir / "tmp").string() + "' '" + BRENVIK_CLI +
                                                "' " + args,
                                            true);
    }
    // Starts the CLI on the largest beam the input domain holds (an IFC model of over 4 MB)
    // with Args, its output dropped and its own temporary folder.
    pid_t StartLargest(const std::vector<std::string>& Args) const {
        std::vector<std::string> args = {BRENVIK_CLI, "--ln", "100", "--h", "50",
                                         "--b",       "500",  "--t", "1000"};
        args.insert(args.end(), Args.begin(), Args.end());
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
            std::vector<char*> argv;
            for (std::string& a : args) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return pid;
    }
    std::vector<std::string> Entries(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

TEST_F(CliFiles, EmptyFileNamesAreRefused) {
    for (const char* option : {"--dxf", "--ifc", "--ifc4", "--docx", "--system", "--plan"}) {
        const Result r = Run(std::string(option) + " ''");
        EXPECT_EQ(r.Code, 2) << option;
        EXPECT_EQ(r.Out,
                  std::string("Neispravna vrijednost: prazno ime datoteke za ") + option + "\n");
    }
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"tmp"});
}

TEST_F(CliFiles, LinkIsFollowedAndTheFileItNamesReplaced) {
    ASSERT_EQ(Run("--ifc stari.ifc").Code, 0);
    fs::create_symlink("stari.ifc", dir / "veza.ifc");
    const Result r = Run("--mark NOVI --ifc veza.ifc");
    ASSERT_EQ(r.Code, 0) << r.Out;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "veza.ifc")));
    EXPECT_NE(ReadAll(dir / "stari.ifc").find("'NOVI'"), std::string::npos);
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"stari.ifc", "tmp", "veza.ifc"}));
}

TEST_F(CliFiles, FullDeviceIsAFailure) {
    fs::path full = "/dev/full";
    if (::geteuid() == 0) { // a node of our own: a faulty writer could replace only that one
        full = dir / "full";
        if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
            GTEST_SKIP() << "no device nodes can be made here";
        }
    }
    const Result r = Run("--dxf '" + full.string() + "'");
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Out.find("Greška: Datoteka se ne može spremiti: " + full.string()),
              std::string::npos)
        << r.Out;
    EXPECT_EQ(r.Out.find("Spremljeno"), std::string::npos);
    EXPECT_TRUE(fs::is_character_file(full));
}

TEST_F(CliFiles, LongestLegalNameIsWritten) {
    const std::string name = std::string(250, 'd') + ".docx"; // 255 bytes
    const Result r = Run("--dxf " + std::string(251, 'x') + ".dxf --docx " + name);
    ASSERT_EQ(r.Code, 0) << r.Out;
    EXPECT_TRUE(fs::is_regular_file(dir / name));
    EXPECT_EQ(Entries(dir).size(), 3u);
}

// The report's pictures live in a folder of their own: nothing beside the document, and
// nothing left in the temporary folder, whether the document is written or not.
TEST_F(CliFiles, ReportPicturesLeaveNoFilesBehind) {
    const Result ok = Run("--docx izvjestaj.docx");
    ASSERT_EQ(ok.Code, 0) << ok.Out;
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"izvjestaj.docx", "tmp"}));
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    fs::create_directories(dir / "mapa.docx");
    const Result failed = Run("--docx mapa.docx");
    EXPECT_EQ(failed.Code, 1) << failed.Out;
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"izvjestaj.docx", "mapa.docx", "tmp"}));
    EXPECT_TRUE(fs::is_empty(dir / "mapa.docx"));
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

// Runs killed at random moments of a large export never leave a partial file: the target is
// the previous file or the complete new one. A run killed in the instant of its swap leaves the
// target's own hidden name, and the next save of that target takes it away; nothing else is
// ever left.
TEST_F(CliFiles, KilledExportsLeaveNoPartialFileAndNoDebris) {
    const auto start = [&](const std::string& option, const std::string& file) {
        return StartLargest({option, (dir / file).string()});
    };
    // How long a whole run takes, so that the kills spread over all of it.
    const auto t0 = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(start("--ifc", "model.ifc"), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - t0);
    ASSERT_GT(fs::file_size(dir / "model.ifc"), 1000000u);
    ASSERT_EQ(Run("--ln 100 --h 50 --b 500 --t 1000 --dxf plan.dxf").Code, 0);
    const std::string plan = ReadAll(dir / "plan.dxf");

    std::mt19937 rng(11);
    std::uniform_int_distribution<long> delay(0, whole.count() * 6 / 5);
    for (int run = 0; run < 24; ++run) {
        const bool ifc = run % 2 == 0;
        if (run % 4 >= 2) { // every other pair starts without the file
            fs::remove(dir / (ifc ? "model.ifc" : "plan.dxf"));
        }
        const pid_t pid = start(ifc ? "--ifc" : "--dxf", ifc ? "model.ifc" : "plan.dxf");
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        const fs::path target = dir / (ifc ? "model.ifc" : "plan.dxf");
        if (fs::exists(target)) {
            const std::string now = ReadAll(target);
            if (ifc) { // identifiers and time differ from run to run; the ending does not
                ASSERT_TRUE(now.size() > 1000000 && now.ends_with("END-ISO-10303-21;\r\n"))
                    << "run " << run << ": " << now.size() << " bytes";
            } else {
                ASSERT_EQ(now, plan) << "run " << run;
            }
        }
        const std::string hidden = brenvik::TempFileName(ifc ? "model.ifc" : "plan.dxf");
        if (fs::exists(dir / hidden)) {
            // Killed between naming the new file and the rename: saved again, it is gone.
            ASSERT_EQ(Run(ifc ? "--ln 100 --h 50 --b 500 --t 1000 --ifc model.ifc"
                              : "--ln 100 --h 50 --b 500 --t 1000 --dxf plan.dxf")
                          .Code,
                      0);
            ASSERT_FALSE(fs::exists(dir / hidden)) << "run " << run;
        }
        const std::vector<std::string> left = Entries(dir);
        for (const std::string& name : left) {
            ASSERT_TRUE(name == "tmp" || name == "model.ifc" || name == "plan.dxf")
                << "run " << run << " left " << name;
        }
        ASSERT_TRUE(fs::is_empty(dir / "tmp"));
    }
}

TEST_F(CliFiles, NumbersThatCouldMisleadAndOverlongMarksAreRefused) {
    const Result load = Run("--gk 1.000");
    EXPECT_EQ(load.Code, 2);
    EXPECT_EQ(load.Out, "Neispravna vrijednost: stalno opterećenje - dvosmisleno \"1.000\": "
                        "decimalni zarez pišite zarezom (1,000), tisuće bez točke (1000)\n");
    EXPECT_EQ(Run("--gk 1,000 --qk 12.5").Code, 0);
    const Result thin = Run("--t 4.9e-324");
    EXPECT_EQ(thin.Code, 2);
    EXPECT_EQ(thin.Out, "Širina oslonca mora biti između 5 i 1000 cm.\n");
    const Result mark = Run("--mark " + std::string(61, 'M'));
    EXPECT_EQ(mark.Code, 2);
    EXPECT_EQ(mark.Out, "Neispravna vrijednost: oznaka nosača - najviše 60 znakova (upisano 61)\n");
}

TEST_F(CliFiles, JsonOfAMarkThatIsNoUtf8ReadsItAsWindows1250) {
    const Result r = Run("--mark \"$(printf 'Zid \\350\\232\\377')\" --json");
    ASSERT_EQ(r.Code, 0) << r.Out;
    EXPECT_NE(r.Out.find("\"Mark\":\"Zid čš˙\""), std::string::npos) << r.Out;
    std::ofstream(dir / "out.json") << r.Out;
    const Result parsed = brenvik::testing::RunCommand(
        "PYTHONIOENCODING=utf-8 /usr/bin/python3 -c \"import json,sys; "
        "print(json.loads(open(sys.argv[1], "
        "encoding='utf-8', errors='strict').read())['Input']['Mark'])\" '" +
            (dir / "out.json").string() + "'",
        true);
    EXPECT_EQ(parsed.Code, 0) << parsed.Out;
    EXPECT_EQ(parsed.Out, "Zid čš˙\n");
}

// A beam file nested 100 000 deep crashed the program; on the 1 MB stack of a Windows main
// thread it is refused like any broken file.
TEST_F(CliFiles, DeeplyNestedBeamFileIsRefusedOnASmallStack) {
    std::ofstream(dir / "x.brenvik")
        << "{\"format\":\"brenvik-beam\",\"version\":1,\"Input\":{\"Mark\":"
        << std::string(100000, '[') << std::string(100000, ']')
        << ",\"a\":1,\"b\":1,\"c\":1,\"d\":1}}\n";
    const Result r = brenvik::testing::RunCommand(
        "cd '" + dir.string() + "' && ulimit -s 1024 && '" + BRENVIK_CLI + "' --open x.brenvik",
        true);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "Datoteka x.brenvik: nije ispravan JSON (greška kod znaka 60).\n");
}

// A pipe nobody reads or writes holds the program for a bounded time, then is refused; one
// with a partner works as before.
TEST_F(CliFiles, PipesWithoutAPartnerAreRefusedAfterAWait) {
    ASSERT_EQ(::mkfifo((dir / "cijev").c_str(), 0600), 0);
    const Result out = Run("--dxf cijev");
    EXPECT_EQ(out.Code, 1);
    EXPECT_EQ(out.Out, "Greška: Datoteka se ne može spremiti: cijev - cijev iz koje nitko ne "
                       "čita (čekano 5 s)\n");
    const Result in = Run("--open cijev");
    EXPECT_EQ(in.Code, 2);
    EXPECT_EQ(in.Out, "Datoteka cijev je cijev u koju nitko ne piše (čekano 5 s).\n");
    const Result read =
        Run("--ifc cijev & sleep 1; cat '" + (dir / "cijev").string() + "' | tail -c 22; wait");
    EXPECT_NE(read.Out.find("END-ISO-10303-21;"), std::string::npos) << read.Out;
    EXPECT_TRUE(fs::is_fifo(dir / "cijev"));
}

// A run ended by SIGTERM or SIGINT while it writes leaves no temporary file, in its folder or
// in the temporary folder.
TEST_F(CliFiles, InterruptedRunsLeaveNoTemporaryFiles) {
    const auto start = [&](const std::vector<std::string>& Args) { return StartLargest(Args); };
    const auto t0 = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(start({"--docx", (dir / "r.docx").string(), "--ifc", (dir / "m.ifc").string()}),
              &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - t0);
    std::mt19937 rng(29);
    std::uniform_int_distribution<long> delay(0, whole.count());
    for (int run = 0; run < 16; ++run) {
        const int sig = run % 2 == 0 ? SIGTERM : SIGINT;
        const pid_t pid =
            start({"--docx", (dir / "r.docx").string(), "--ifc", (dir / "m.ifc").string()});
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(pid, sig);
        ::waitpid(pid, &status, 0);
        for (const std::string& name : Entries(dir)) {
            ASSERT_TRUE(name == "tmp" || name == "r.docx" || name == "m.ifc")
                << "run " << run << " left " << name;
        }
        ASSERT_TRUE(fs::is_empty(dir / "tmp")) << "run " << run;
    }
}

TEST_F(CliFiles, SystemReasonsComeInCroatianFirst) {
    std::ofstream(dir / "datoteka") << "x";
    const Result r = Run("--dxf datoteka/plan.dxf");
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out, "Greška: Datoteka se ne može spremiti: datoteka/plan.dxf - dio putanje nije "
                     "mapa (" +
                         std::string(std::strerror(ENOTDIR)) + ")\n");
    const Result option = Run("--" + std::string(100000, 'x'));
    EXPECT_EQ(option.Code, 2);
    EXPECT_EQ(option.Out.rfind("Nepoznata opcija: --" + std::string(78, 'x') + "…\n", 0), 0u);
}

} // namespace
