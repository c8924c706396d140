// brenvik-cli and the pictures module beside it: the module's stamp read from its file alone,
// the module of the program's own build used, one of any other build refused unloaded.
#include "base/uVersion.h"
#include "cli/uCliModule.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using brenvik::ReadPicturesStamp;
using brenvik::testing::ReadAll;
using Result = brenvik::testing::TCommandResult;

const fs::path OwnModule = fs::path(BRENVIK_CLI).parent_path() / BrenvikPicturesModule;
const fs::path Foreign = BRENVIK_FOREIGN_PICTURES;

class PicturesModule : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("brenvik_cli_module_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A copy of the program in a folder of its own, with Module beside it.
    fs::path CliBeside(const fs::path& Module, const std::string& Folder) const {
        const fs::path bin = dir / Folder;
        fs::create_directories(bin);
        fs::copy_file(BRENVIK_CLI, bin / "brenvik-cli");
        fs::copy_file(Module, bin / BrenvikPicturesModule);
        return bin / "brenvik-cli";
    }
    Result Run(const fs::path& Cli, const std::string& Args) const {
        return brenvik::testing::RunCommand(
            "cd '" + dir.string() + "' && '" + Cli.string() + "' " + Args, true);
    }
    fs::path dir;
};

TEST_F(PicturesModule, StampIsReadFromTheFileAndOnlyFromAWholeOne) {
    if (BRENVIK_CLI_QT) {
        const auto own = ReadPicturesStamp(OwnModule);
        ASSERT_TRUE(own);
        constexpr brenvik_pictures_stamp expected = ThisPicturesStamp();
        EXPECT_EQ(std::memcmp(&*own, &expected, sizeof expected), 0);
    }
    const auto foreign = ReadPicturesStamp(Foreign / "version" / BrenvikPicturesModule);
    ASSERT_TRUE(foreign);
    EXPECT_STREQ(foreign->version, "0.0.7");
    EXPECT_STREQ(foreign->build, brenvik::BuildId);

    // Files without a stamp: the program itself, a module from before stamps, a module cut
    // short, and files that are no ELF file at all.
    const std::string whole = ReadAll(Foreign / "version" / BrenvikPicturesModule);
    const auto write = [this](const std::string& Name, const std::string& Bytes) {
        std::ofstream(dir / Name, std::ios::binary) << Bytes;
        return dir / Name;
    };
    for (const fs::path& file : {fs::path(BRENVIK_CLI), Foreign / "none" / BrenvikPicturesModule,
                                 write("half.so", whole.substr(0, whole.size() / 2)),
                                 write("head.so", whole.substr(0, 64)),
                                 write("magic.so", "\x7f"
                                                   "ELF"),
                                 write("empty.so", ""), write("text.so", "brenvik-pictures 0.1\n"),
                                 dir / "missing.so", dir}) {
        EXPECT_FALSE(ReadPicturesStamp(file)) << file;
    }
}

// Each field of the stamp on its own is enough for a refusal; the module ends any process that
// loads it (exit status 99), so a refusal with 1 shows that it was never loaded. Nothing is
// written, not even the outputs that need no module.
TEST_F(PicturesModule, AModuleOfAnotherBuildIsRefusedNamingBothBuilds) {
    const std::string version = brenvik::ProgramVersion;
    const std::string abi = std::to_string(BRENVIK_PICTURES_ABI);
    const std::string build = brenvik::BuildId;
    const std::string program = version + ", sučelje " + abi + ", izvedba " + build;
    const struct {
        const char* Field;
        std::string Module;
    } cases[] = {
        {"version", "0.0.7, sučelje " + abi + ", izvedba " + build},
        {"abi",
         version + ", sučelje " + std::to_string(BRENVIK_PICTURES_ABI + 1) + ", izvedba " + build},
        {"build", version + ", sučelje " + abi + ", izvedba druga-izvedba"},
        {"none", "bez oznake izvedbe"},
    };
    for (const auto& c : cases) {
        const fs::path cli = CliBeside(Foreign / c.Field / BrenvikPicturesModule, c.Field);
        const std::string message = "Greška: Modul za slike " +
                                    (cli.parent_path() / BrenvikPicturesModule).string() +
                                    " je iz druge izvedbe (modul " + c.Module + "; program " +
                                    program + "); ne učitava se.\n";
        for (const char* args :
             {"--dxf a.dxf --plan p.png", "--dxf a.dxf --pdf r.pdf", "--system s.svg"}) {
            const Result r = Run(cli, args);
            EXPECT_EQ(r.Code, 1) << c.Field << ": " << args << "\n" << r.Out;
            EXPECT_NE(r.Out.find(message), std::string::npos) << c.Field << "\n" << r.Out;
        }
        // The metafile needs no module.
        EXPECT_EQ(Run(cli, "--plan p.emf").Code, 0) << c.Field;
        for (const char* name : {"a.dxf", "p.png", "r.pdf", "s.svg"}) {
            EXPECT_FALSE(fs::exists(dir / name)) << c.Field << ": " << name;
        }
        fs::remove(dir / "p.emf");
    }
}

// A copy of the program with a copy of its own module writes what the build's program writes.
TEST_F(PicturesModule, ItsOwnModuleIsUsedWhereverThePairIsCopied) {
    if (!BRENVIK_CLI_QT) {
        GTEST_SKIP() << "no Qt canvas in this build";
    }
    const fs::path cli = CliBeside(OwnModule, "bin");
    ASSERT_EQ(Run(cli, "--plan copy.png --width 300 --pdf r.pdf").Code, 0);
    ASSERT_EQ(Run(BRENVIK_CLI, "--plan own.png --width 300").Code, 0);
    EXPECT_EQ(ReadAll(dir / "copy.png"), ReadAll(dir / "own.png"));
    EXPECT_EQ(ReadAll(dir / "r.pdf").substr(0, 5), "%PDF-");
}

} // namespace
