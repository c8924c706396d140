// Safe file output through a temporary file and a rename.
#include "export/uFileOut.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define BRENVIK_HAVE_UNISTD 1
#endif

namespace brenvik {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw std::runtime_error("Datoteka se ne može spremiti: " + path + " (" + reason + ")");
}

std::string RandomSuffix() {
    std::random_device rd;
    static constexpr char Hex[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 4; ++i) {
        unsigned v = rd();
        for (int k = 0; k < 4; ++k) {
            s += Hex[v & 0xF];
            v >>= 4;
        }
    }
    return s;
}

// Removes the temporary file unless the rename has consumed it.
struct TempGuard {
    fs::path Path;
    bool Armed = true;
    ~TempGuard() {
        if (Armed) {
            std::error_code ec;
            fs::remove(Path, ec);
        }
    }
};

} // namespace

void WriteFileAtomic(const std::string& Path, std::string_view Bytes) {
    const fs::path target(Path);
    if (target.filename().empty()) {
        Fail(Path, "nedostaje ime datoteke");
    }
    fs::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    // A write-protected file is refused, as a direct write would be: the rename below could
    // otherwise replace it whenever its folder is writable.
    if (std::error_code ec; fs::is_regular_file(target, ec)) {
        const fs::perms p = fs::status(target, ec).permissions();
        constexpr fs::perms anyWrite =
            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        if (!ec && (p & anyWrite) == fs::perms::none) {
            Fail(Path, "datoteka je zaštićena od pisanja");
        }
#ifdef BRENVIK_HAVE_UNISTD
        if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT) {
            Fail(Path, std::strerror(errno));
        }
#endif
    }

    // Exclusive creation ("x") so a name that appeared meanwhile is never overwritten.
    FilePtr file;
    fs::path temp;
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        std::string name(1, '.');
        name += target.filename().string();
        name += '.';
        name += RandomSuffix();
        name += ".tmp";
        temp = folder / name;
        errno = 0;
        file.reset(std::fopen(temp.string().c_str(), "wbx"));
        if (!file && errno != EEXIST) {
            Fail(Path, std::strerror(errno));
        }
    }
    if (!file) {
        Fail(Path, "privremena datoteka se ne može stvoriti");
    }
    TempGuard guard{temp};

    if (!Bytes.empty() && std::fwrite(Bytes.data(), 1, Bytes.size(), file.get()) != Bytes.size()) {
        Fail(Path, std::strerror(errno));
    }
    if (std::fflush(file.get()) != 0) {
        Fail(Path, std::strerror(errno));
    }
#ifdef BRENVIK_HAVE_UNISTD
    // The data must be on disk before the rename makes it the file of record.
    if (::fsync(::fileno(file.get())) != 0) {
        Fail(Path, std::strerror(errno));
    }
#endif
    if (std::fclose(file.release()) != 0) {
        Fail(Path, std::strerror(errno));
    }

    // A replaced file keeps its permissions.
    std::error_code ec;
    const fs::file_status old = fs::status(target, ec);
    if (!ec && fs::is_regular_file(old)) {
        fs::permissions(temp, old.permissions(), ec);
    }

    fs::rename(temp, target, ec);
    if (ec) {
        Fail(Path, ec.message());
    }
    guard.Armed = false;
}

} // namespace brenvik
