// Safe file output: whole files replace old ones; failures leave the old file and no debris.
#include "export/uFileOut.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using brenvik::WriteFileAtomic;

namespace {

class FileOut : public ::testing::Test {
  protected:
    void SetUp() override {
        Dir = fs::temp_directory_path() /
              ("brenvik_fileout_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    static std::string Read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::size_t EntryCount() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(Dir), fs::directory_iterator()));
    }

    fs::path Dir;
};

TEST_F(FileOut, WritesExactBytesAndReplacesOldFile) {
    const fs::path p = Dir / "a.dxf";
    const std::string first("x\r\n\0y\xE8", 6);
    WriteFileAtomic(p.string(), first);
    EXPECT_EQ(Read(p), first);
    WriteFileAtomic(p.string(), "short");
    EXPECT_EQ(Read(p), "short");
    WriteFileAtomic(p.string(), "");
    EXPECT_EQ(Read(p), "");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileOut, ReplacedFileKeepsItsPermissions) {
    const fs::path p = Dir / "b.ifc";
    WriteFileAtomic(p.string(), "1");
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
    WriteFileAtomic(p.string(), "2");
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileOut, FailureThrowsAndLeavesNoDebris) {
    // Missing folder.
    EXPECT_THROW(WriteFileAtomic((Dir / "nema" / "x.dxf").string(), "a"), std::runtime_error);
    // The target is a folder: the rename fails after the temporary file was written.
    fs::create_directories(Dir / "mapa");
    try {
        WriteFileAtomic((Dir / "mapa").string(), "a");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Datoteka se ne može spremiti"), std::string::npos);
    }
    EXPECT_TRUE(fs::is_directory(Dir / "mapa"));
    EXPECT_EQ(EntryCount(), 1u); // only "mapa": no temporary file left behind
    // A path that names a folder, not a file.
    EXPECT_THROW(WriteFileAtomic((Dir / "").string(), "a"), std::runtime_error);
    // A write-protected file is refused and kept, even where its folder is writable.
    const fs::path locked = Dir / "zakljucano.dxf";
    WriteFileAtomic(locked.string(), "staro");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THROW(WriteFileAtomic(locked.string(), "novo"), std::runtime_error);
    EXPECT_EQ(Read(locked), "staro");
    EXPECT_EQ(EntryCount(), 2u);
}

} // namespace
