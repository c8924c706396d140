// Small helpers the tests share: reading a written file whole, running a command line.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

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

} // namespace brenvik::testing
