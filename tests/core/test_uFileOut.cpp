// Safe file output: whole files replace old ones; failures leave the old file and no debris.
#include "base/uFileOut.h"
#include "base/uSignalCleanup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

// A text made piece by piece arrives whole and in order; one whose making fails part way
// leaves the old file as it was and nothing beside it.
TEST_F(FileOut, TextMadeInPiecesArrivesWholeOrNotAtAll) {
    const fs::path p = Dir / "c.ifc";
    WriteFileAtomic(p.string(), "staro");
    std::string whole;
    WriteFileAtomic(p.string(), [&whole](const brenvik::TChunkSink& Sink) {
        for (int i = 0; i < 40; ++i) {
            const std::string piece(100000 + static_cast<std::size_t>(i),
                                    static_cast<char>('a' + i % 26));
            whole += piece;
            Sink(piece);
        }
    });
    EXPECT_EQ(Read(p), whole);
    const auto failing = [](const brenvik::TChunkSink& Sink) {
        Sink(std::string(300000, 'x'));
        Sink(std::string(300000, 'y'));
        throw std::runtime_error("prekinuto");
    };
    EXPECT_THROW(WriteFileAtomic(p.string(), failing), std::runtime_error);
    EXPECT_EQ(Read(p), whole);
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

TEST_F(FileOut, SymbolicLinkIsFollowedAndStays) {
    const fs::path file = Dir / "nacrt.dxf";
    WriteFileAtomic(file.string(), "staro");
    fs::create_symlink("nacrt.dxf", Dir / "veza.dxf");
    fs::create_symlink(Dir / "veza.dxf", Dir / "veza2.ifc"); // a chain, absolute this time
    WriteFileAtomic((Dir / "veza2.ifc").string(), "novo");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Dir / "veza.dxf")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Dir / "veza2.ifc")));
    EXPECT_EQ(Read(file), "novo");
    // A link to a file not yet written makes that file.
    fs::create_directories(Dir / "mapa");
    fs::create_symlink("mapa/novi.dxf", Dir / "buduca.dxf");
    WriteFileAtomic((Dir / "buduca.dxf").string(), "prvi");
    EXPECT_EQ(Read(Dir / "mapa" / "novi.dxf"), "prvi");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Dir / "buduca.dxf")));
    // Links that lead round in a circle are refused.
    fs::create_symlink("krug2", Dir / "krug1");
    fs::create_symlink("krug1", Dir / "krug2");
    EXPECT_THROW(WriteFileAtomic((Dir / "krug1").string(), "x"), std::runtime_error);
    EXPECT_EQ(EntryCount(), 7u); // nothing besides the files and links made here
}

TEST_F(FileOut, PipeIsWrittenStraightThrough) {
    const fs::path fifo = Dir / "cijev";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string data(300000, 'z'); // more than a pipe holds at once
    // The reader is open before the writer starts, so a writer that replaced the pipe
    // instead would end the test rather than leave it waiting.
    const int rd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(rd, 0);
    std::atomic<bool> done{false};
    std::string error;
    std::thread writer([&] {
        try {
            WriteFileAtomic(fifo.string(), data);
        } catch (const std::exception& e) {
            error = e.what();
        }
        done = true;
    });
    std::string received;
    std::array<char, 65536> buf{};
    for (;;) {
        const ssize_t n = ::read(rd, buf.data(), buf.size());
        if (n > 0) {
            received.append(buf.data(), static_cast<std::size_t>(n));
        } else if (n == 0 && done) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    writer.join();
    ::close(rd);
    EXPECT_EQ(error, "");
    EXPECT_EQ(received.size(), data.size());
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(EntryCount(), 1u);
}

// A reader that goes away makes the write fail; the program goes on.
TEST_F(FileOut, PipeWhoseReaderLeavesIsAFailure) {
    const fs::path fifo = Dir / "cijev";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int rd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(rd, 0);
    std::string error;
    std::thread writer([&] {
        try {
            WriteFileAtomic(fifo.string(), std::string(1 << 20, 'z')); // more than a pipe holds
        } catch (const std::exception& e) {
            error = e.what();
        }
    });
    // Once data arrives the writer has the pipe open; then the reader leaves.
    pollfd ready{rd, POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 10000), 1);
    ::close(rd);
    writer.join();
    EXPECT_NE(error.find(std::strerror(EPIPE)), std::string::npos) << error;
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// A device node of the given numbers in the test folder: as root a node of our own, so that a
// writer that replaced devices could never harm the system's; else the system's node.
fs::path Device(const fs::path& dir, const char* name, unsigned minor) {
    if (::geteuid() != 0) {
        return fs::path("/dev") / name;
    }
    const fs::path node = dir / name;
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) {
        return {};
    }
    return node;
}

TEST_F(FileOut, DeviceIsWrittenStraightThroughAndItsErrorsReported) {
    const fs::path null = Device(Dir, "null", 3);
    const fs::path full = Device(Dir, "full", 7);
    if (null.empty() || full.empty()) {
        GTEST_SKIP() << "no device nodes can be made here";
    }
    WriteFileAtomic(null.string(), "nešto");
    EXPECT_TRUE(fs::is_character_file(null));
    try {
        WriteFileAtomic(full.string(), std::string(100000, 'x'));
        FAIL() << "a full device was reported as written";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(std::strerror(ENOSPC)), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_character_file(full));
}

TEST_F(FileOut, EveryLegalNameCanBeWritten) {
    // 255 bytes, the most a name may have; the temporary file must not need more.
    const fs::path p = Dir / (std::string(251, 'n') + ".dxf");
    WriteFileAtomic(p.string(), "1");
    WriteFileAtomic(p.string(), "22");
    EXPECT_EQ(Read(p), "22");
    EXPECT_EQ(EntryCount(), 1u);
    EXPECT_THROW(WriteFileAtomic((Dir / (std::string(252, 'n') + ".dxf")).string(), "x"),
                 std::runtime_error);
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileOut, NewFileTakesTheUsualPermissions) {
    const mode_t mask = ::umask(027);
    WriteFileAtomic((Dir / "n.ifc").string(), "x");
    ::umask(mask);
    EXPECT_EQ(fs::status(Dir / "n.ifc").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A writer killed at any moment leaves the old file whole and nothing else behind.
TEST_F(FileOut, KilledWriterLeavesTheOldFileAndNoDebris) {
    const fs::path p = Dir / "veliki.ifc";
    const std::string old = "stara datoteka";
    WriteFileAtomic(p.string(), old);
    const std::string big(64 << 20, 'b');
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> delayUs(0, 150000);
    int replaced = 0;
    for (int run = 0; run < 12; ++run) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                WriteFileAtomic(p.string(), big);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const auto size = fs::file_size(p);
        ASSERT_TRUE(size == old.size() || size == big.size()) << size;
        // Killed in the instant between naming its file and the rename, a writer leaves it under
        // the target's hidden name, which the next write of the target takes away.
        const bool leftover = fs::exists(Dir / brenvik::TempFileName("veliki.ifc"));
        if (size == big.size() || leftover) {
            replaced += size == big.size() ? 1 : 0;
            WriteFileAtomic(p.string(), old);
        }
        ASSERT_EQ(Read(p), old);
        ASSERT_EQ(EntryCount(), 1u) << "run " << run;
    }
    // Most runs are killed while writing; a run that finished first is no failure.
    EXPECT_LT(replaced, 12);
}

// System reasons come in Croatian words first, the system's own text after them.
TEST(SystemReason, CroatianWordsFirst) {
    const std::pair<int, const char*> cases[] = {{EACCES, "pristup nije dopušten"},
                                                 {EEXIST, "datoteka već postoji"},
                                                 {ENOSPC, "nema mjesta na disku"},
                                                 {ENOTDIR, "dio putanje nije mapa"},
                                                 {EOWNERDEAD, "greška sustava"}};
    for (const auto& [error, words] : cases) {
        EXPECT_EQ(brenvik::SystemReason(error),
                  std::string(words) + " (" + std::strerror(error) + ")");
    }
}

TEST_F(FileOut, FolderWritesNeverGoThroughALinkOrAPipe) {
    fs::create_directories(Dir / "out");
    const fs::path outside = Dir / "v.txt";
    fs::create_symlink("../v.txt", Dir / "out" / "A.brenvik");
    fs::create_symlink(outside, Dir / "out" / "abs.txt");
    ASSERT_EQ(::mkfifo((Dir / "out" / "cijev.txt").c_str(), 0600), 0);
    fs::create_directories(Dir / "out" / "mapa.txt");
    const brenvik::TOutputFolder folder((Dir / "out").string());
    const std::pair<const char*, const char*> refused[] = {
        {"A.brenvik", "simbolička veza"},        {"abs.txt", "simbolička veza"},
        {"cijev.txt", "nije obična datoteka"},   {"mapa.txt", "to je mapa"},
        {"../v.txt", "neispravno ime datoteke"},
    };
    for (const auto& [name, reason] : refused) {
        try {
            folder.Write(name, "sadržaj");
            ADD_FAILURE() << name << " was written";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(
                std::string(e.what()).rfind(
                    "Datoteka se ne može spremiti: " + (Dir / "out" / name).string() + " - ", 0),
                0u)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(fs::exists(outside));
    // Files of its own are made and replaced as anywhere; a link is removed, not followed.
    folder.Write("B.txt", "1");
    folder.Write("B.txt", "22");
    EXPECT_EQ(Read(Dir / "out" / "B.txt"), "22");
    folder.Remove("A.brenvik");
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(Dir / "out" / "A.brenvik")));
    EXPECT_EQ(folder.NameOf((Dir / "out" / "B.txt").string()), "B.txt");
    fs::create_symlink(Dir / "out" / "B.txt", Dir / "veza");
    EXPECT_EQ(folder.NameOf((Dir / "veza").string()), "B.txt");
    EXPECT_EQ(folder.NameOf((Dir / "veza2").string()), std::nullopt);
    EXPECT_EQ(folder.NameOf(outside.string()), std::nullopt);
    EXPECT_THROW(brenvik::TOutputFolder((Dir / "out" / "B.txt").string()), std::runtime_error);
}

// A writer killed between naming its file and the rename leaves it under the target's own
// hidden name; the next write of that target removes it, unless a living writer holds it.
TEST_F(FileOut, LeftoverOfAKilledWriterIsRemovedByTheNextWrite) {
    const fs::path p = Dir / "model.ifc";
    WriteFileAtomic(p.string(), "staro");
    const fs::path leftover = Dir / brenvik::TempFileName("model.ifc");
    std::ofstream(leftover) << "cijela, ali ostavljena";
    WriteFileAtomic(p.string(), "novo");
    EXPECT_EQ(Read(p), "novo");
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(EntryCount(), 1u);
    // The target gone meanwhile: the new file takes the leftover with it as well.
    fs::remove(p);
    std::ofstream(leftover) << "cijela, ali ostavljena";
    WriteFileAtomic(p.string(), "nova");
    EXPECT_EQ(Read(p), "nova");
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(EntryCount(), 1u);

    // One held by a writer at work stays; the write goes on under another name.
    std::ofstream(leftover) << "u radu";
    const int held = ::open(leftover.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    WriteFileAtomic(p.string(), "treće");
    EXPECT_EQ(Read(p), "treće");
    EXPECT_EQ(Read(leftover), "u radu");
    EXPECT_EQ(EntryCount(), 2u);
    ::close(held);
}

// A folder synced once clears the leftovers of killed writers when it is opened, not beside
// each new file, and keeps one a living writer holds; what it writes, past the amount after
// which its write-back is handed on, is whole once it is synced.
TEST_F(FileOut, FolderSyncedOnceClearsLeftoversWhenOpenedAndWritesWhole) {
    const fs::path gone = Dir / brenvik::TempFileName("Z1.ifc");
    const fs::path working = Dir / brenvik::TempFileName("Z2.ifc");
    std::ofstream(gone) << "cijela, ali ostavljena";
    std::ofstream(working) << "u radu";
    std::ofstream(Dir / ".brenvik-tuđa") << "nije naša";
    const int held = ::open(working.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    {
        const brenvik::TOutputFolder folder(Dir.string(), brenvik::TFolderSync::Once);
        EXPECT_FALSE(fs::exists(gone));
        EXPECT_EQ(Read(working), "u radu");
        EXPECT_TRUE(fs::exists(Dir / ".brenvik-tuđa"));
        // Larger than the amount after which a sync is started meanwhile, in pieces.
        const std::string piece(1 << 20, 'x');
        for (int k = 0; k < 3; ++k) {
            folder.Write("V" + std::to_string(k) + ".ifc", [&](const brenvik::TChunkSink& Sink) {
                for (int n = 0; n < 30; ++n) {
                    Sink(piece);
                }
            });
        }
        folder.Write("Z1.ifc", "novo");
        folder.SyncAll();
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(fs::file_size(Dir / ("V" + std::to_string(k) + ".ifc")), 30u << 20);
        }
        EXPECT_EQ(Read(Dir / "Z1.ifc"), "novo");
        folder.Write("kraj.csv", "1");
        folder.SyncAll();
    }
    EXPECT_EQ(Read(working), "u radu");
    EXPECT_EQ(EntryCount(), 7u);
    ::close(held);
}

TEST_F(FileOut, PipeWithoutAReaderIsRefusedAfterTheWait) {
    const fs::path fifo = Dir / "cijev";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto t0 = std::chrono::steady_clock::now();
    try {
        WriteFileAtomic(fifo.string(), "x");
        FAIL() << "written without a reader";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Datoteka se ne može spremiti: " + fifo.string() +
                                             " - cijev iz koje nitko ne čita (čekano 5 s)");
    }
    EXPECT_GE(std::chrono::steady_clock::now() - t0, brenvik::PipePartnerWait);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// A pipe read from: one nobody writes to is refused after the wait; a writer that comes late,
// or writes nothing, is served as today.
TEST_F(FileOut, PipeReadWaitsForItsWriterAWhile) {
    const fs::path fifo = Dir / "cijev";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    try {
        brenvik::ReadFileUpTo(fifo.string(), 100);
        FAIL() << "read without a writer";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Datoteka " + fifo.string() + " je cijev u koju nitko ne piše (čekano 5 s).");
    }
    for (const std::string& text : {std::string("kasni pisac"), std::string()}) {
        std::thread writer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            const int fd = ::open(fifo.c_str(), O_WRONLY);
            std::this_thread::sleep_for(std::chrono::milliseconds(300)); // open, not yet writing
            EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
            ::close(fd);
        });
        EXPECT_EQ(brenvik::ReadFileUpTo(fifo.string(), 100), text);
        writer.join();
    }
}

// SIGTERM and SIGINT remove the registered temporary files, then end the program as before.
TEST_F(FileOut, SignalRemovesRegisteredTemporaryFiles) {
    for (const int sig : {SIGTERM, SIGINT}) {
        std::ofstream(Dir / ".brenvik-1.tmp") << "x";
        std::ofstream(Dir / "ostaje") << "y";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const brenvik::TSignalCleanup cleanup;
            const int dir = ::open(Dir.c_str(), O_PATH | O_DIRECTORY);
            const brenvik::TRemoveOnSignal temp(dir, ".brenvik-1.tmp");
            brenvik::TRemoveOnSignal released(dir, "ostaje");
            released.Release();
            ::raise(sig);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_FALSE(fs::exists(Dir / ".brenvik-1.tmp"));
        EXPECT_TRUE(fs::exists(Dir / "ostaje"));
    }
}

// A private folder is new each time, in the system's temporary folder, and only the user may
// enter it; one that cannot be made is refused with the system's reason.
TEST_F(FileOut, PrivateFoldersAreNewAndTheUsersAlone) {
    const char* was = std::getenv("TMPDIR");
    const std::string old = was != nullptr ? was : "";
    ::setenv("TMPDIR", Dir.c_str(), 1);
    std::vector<std::string> made;
    std::string refused;
    try {
        made = {brenvik::MakePrivateFolder("brenvik-"), brenvik::MakePrivateFolder("brenvik-")};
        brenvik::MakePrivateFolder("nema/");
    } catch (const std::runtime_error& e) {
        refused = e.what();
    }
    if (was != nullptr) {
        ::setenv("TMPDIR", old.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NE(made[0], made[1]);
    for (const std::string& f : made) {
        EXPECT_EQ(fs::path(f).parent_path(), Dir);
        EXPECT_EQ(fs::path(f).filename().string().size(), std::string("brenvik-XXXXXX").size());
        EXPECT_TRUE(fs::is_directory(f));
        EXPECT_TRUE(fs::is_empty(f));
        EXPECT_EQ(fs::status(f).permissions(), fs::perms::owner_all);
    }
    EXPECT_EQ(EntryCount(), 2u);
    EXPECT_NE(refused.find("ne može se stvoriti"), std::string::npos) << refused;
    EXPECT_NE(refused.find("datoteka ili mapa ne postoji"), std::string::npos) << refused;
}

} // namespace
