// Small helpers the tests share: reading a written file whole, running a command line, a
// folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace brenvik::testing {

inline std::string ReadAll(const std::filesystem::path& File) {
    std::ifstream in(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TCommandResult {
    int Code;
    std::string Out;
};

// Runs a shell command line; its standard error joins the output when asked, else is dropped.
inline TCommandResult RunCommand(const std::string& CommandLine, bool WithStderr) {
    const std::string cmd = CommandLine + (WithStderr ? " 2>&1" : " 2>/dev/null");
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) {
        return {-1, ""};
    }
    std::string out;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) {
        out.append(buf.data(), n);
    }
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A fresh folder in the temporary directory, named by the process and the test, removed with
// everything in it when the owner goes. A fixture declares it before whatever writes into it
// (a window saving its settings as it closes), so that it is removed last.
class TTempDir {
  public:
    explicit TTempDir(const std::string& Prefix)
        : path(std::filesystem::temp_directory_path() /
               (Prefix + "_" + std::to_string(getpid()) + "_" + TestName())) {
        std::filesystem::create_directories(path);
    }
    ~TTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& Name) const { return path / Name; }

  private:
    std::filesystem::path path;

    static std::string TestName() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return info != nullptr ? info->name() : "outside";
    }
};

} // namespace brenvik::testing
