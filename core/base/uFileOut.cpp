// Safe file output: an unnamed (or briefly named) temporary file beside the target, renamed
// over it once complete; devices and pipes are written straight through.
#include "base/uFileOut.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenvik {

namespace fs = std::filesystem;

namespace {

using TProduce = std::function<void(const TChunkSink&)>;

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw std::runtime_error("Datoteka se ne može spremiti: " + path + " (" + reason + ")");
}

[[noreturn]] void FailErrno(const std::string& path, int error) {
    Fail(path, std::strerror(error));
}

// Closes a descriptor it owns when it goes out of scope.
class TFd {
  public:
    explicit TFd(int Fd = -1) : fd_(Fd) {}
    ~TFd() { Reset(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void Reset(int Fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = Fd;
    }
    // Closes now and reports the result: a late write error (e.g. on a network file system)
    // shows only here.
    int Close() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

  private:
    int fd_;
};

// Removes a named temporary file unless the rename has consumed it.
struct TTempName {
    std::string Path;
    ~TTempName() {
        if (!Path.empty()) {
            ::unlink(Path.c_str());
        }
    }
};

// A short random name, the same length whatever the target's name is, so that any name the
// file system accepts for the target leaves room for it.
std::string TempName() {
    static constexpr char Hex[] = "0123456789abcdef";
    std::random_device rd;
    std::string s = ".brenvik-";
    for (int i = 0; i < 2; ++i) {
        unsigned v = rd();
        for (int k = 0; k < 4; ++k) {
            s += Hex[v & 0xF];
            v >>= 4;
        }
    }
    return s + ".tmp";
}

void WriteAll(int Fd, std::string_view Bytes, const std::string& Path) {
    const char* p = Bytes.data();
    std::size_t left = Bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(Fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailErrno(Path, errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// The data must be on disk before the rename makes it the file of record.
void Sync(int Fd, const std::string& Path) {
    if (::fsync(Fd) != 0) {
        FailErrno(Path, errno);
    }
}

// The file a chain of symbolic links ends at (the path itself when it is no link). The link
// stays a link: the file it names is the one replaced.
fs::path FollowLinks(fs::path P, const std::string& Path) {
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(P, ec))) {
            return P;
        }
        const fs::path to = fs::read_symlink(P, ec);
        if (ec) {
            Fail(Path, ec.message());
        }
        P = to.is_absolute() ? to : P.parent_path() / to;
    }
    FailErrno(Path, ELOOP);
}

// A pipe whose reader has gone must fail the write, not end the program: SIGPIPE is held back
// for this thread while it writes, and one it raised is discarded.
class TNoSigpipe {
  public:
    TNoSigpipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~TNoSigpipe() {
        sigset_t pending;
        sigpending(&pending);
        if (!pendingBefore_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{0, 0};
            sigtimedwait(&pipe_, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    TNoSigpipe(const TNoSigpipe&) = delete;
    TNoSigpipe& operator=(const TNoSigpipe&) = delete;

  private:
    sigset_t pipe_{};
    sigset_t old_{};
    bool pendingBefore_ = false;
};

// A device or a pipe is written as a program writing to it would: straight through, every
// error reported.
void WriteThrough(const fs::path& Target, const TProduce& Produce, const std::string& Path) {
    const TNoSigpipe noSigpipe;
    TFd fd(::open(Target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) {
        FailErrno(Path, errno);
    }
    Produce([&](std::string_view Piece) { WriteAll(fd.Get(), Piece, Path); });
    // Pipes and character devices cannot be synced; that is no failure of the write.
    if (::fsync(fd.Get()) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
        FailErrno(Path, errno);
    }
    if (fd.Close() != 0) {
        FailErrno(Path, errno);
    }
}

// Refuses a write-protected file, as a direct write would: the rename could otherwise replace
// it whenever its folder is writable.
void CheckWritable(const fs::path& Target, const std::string& Path) {
    std::error_code ec;
    const fs::perms p = fs::status(Target, ec).permissions();
    constexpr fs::perms anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (!ec && (p & anyWrite) == fs::perms::none) {
        Fail(Path, "datoteka je zaštićena od pisanja");
    }
    if (::access(Target.c_str(), W_OK) != 0 && errno != ENOENT) {
        FailErrno(Path, errno);
    }
}

// Writes what Produce makes, keeps the old file's permissions and syncs; Mode < 0 for a new
// file. From the second piece on, the write-back of what is written is started at once, so the
// disk works while the rest is made (errors show at the sync); a file of one piece goes to the
// disk with the sync alone.
void Fill(int Fd, const TProduce& Produce, int Mode, const std::string& Path) {
    off_t done = 0;
    int pieces = 0;
    Produce([&](std::string_view Piece) {
        WriteAll(Fd, Piece, Path);
        done += static_cast<off_t>(Piece.size());
#ifdef SYNC_FILE_RANGE_WRITE
        if (++pieces > 1) {
            ::sync_file_range(Fd, 0, done, SYNC_FILE_RANGE_WRITE);
        }
#endif
    });
    if (Mode >= 0 && ::fchmod(Fd, static_cast<mode_t>(Mode)) != 0) {
        FailErrno(Path, errno);
    }
    Sync(Fd, Path);
}

void Publish(const std::string& Temp, const fs::path& Target, const std::string& Path) {
    if (::rename(Temp.c_str(), Target.c_str()) != 0) {
        FailErrno(Path, errno);
    }
}

#ifdef O_TMPFILE
// An unnamed file in the folder, named only for the instant between link and rename, so that
// a process killed while writing leaves nothing behind. False when the folder's file system
// (or the kernel) cannot make one; the caller then writes a named temporary file.
bool ReplaceUnnamed(const fs::path& Folder, const fs::path& Target, const TProduce& Produce,
                    int Mode, const std::string& Path) {
    TFd fd(::open(Folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!fd.Valid()) {
        return false;
    }
    Fill(fd.Get(), Produce, Mode, Path);
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd.Get());
    for (int attempt = 0; attempt < 8; ++attempt) {
        TTempName temp{(Folder / TempName()).string()};
        int r = ::linkat(AT_FDCWD, self, AT_FDCWD, temp.Path.c_str(), AT_SYMLINK_FOLLOW);
        if (r != 0 && errno == ENOENT) { // no /proc: the direct form, where it is allowed
            r = ::linkat(fd.Get(), "", AT_FDCWD, temp.Path.c_str(), AT_EMPTY_PATH);
        }
        if (r == 0) {
            Publish(temp.Path, Target, Path);
            temp.Path.clear();
            return true;
        }
        const int error = errno;
        temp.Path.clear(); // nothing was linked under that name
        if (error != EEXIST) {
            return false;
        }
    }
    return false;
}
#endif

void ReplaceNamed(const fs::path& Folder, const fs::path& Target, const TProduce& Produce, int Mode,
                  const std::string& Path) {
    TFd fd;
    TTempName temp;
    for (int attempt = 0; attempt < 8 && !fd.Valid(); ++attempt) {
        const std::string name = (Folder / TempName()).string();
        // Exclusive creation: a name that appeared meanwhile is never overwritten.
        fd.Reset(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.Valid()) {
            temp.Path = name;
        } else if (errno != EEXIST) {
            FailErrno(Path, errno);
        }
    }
    if (!fd.Valid()) {
        Fail(Path, "privremena datoteka se ne može stvoriti");
    }
    Fill(fd.Get(), Produce, Mode, Path);
    if (fd.Close() != 0) {
        FailErrno(Path, errno);
    }
    Publish(temp.Path, Target, Path);
    temp.Path.clear();
}

} // namespace

void WriteFileAtomic(const std::string& Path, std::string_view Bytes) {
    WriteFileAtomic(Path, [Bytes](const TChunkSink& Sink) { Sink(Bytes); });
}

void WriteFileAtomic(const std::string& Path, const TProduce& Produce) {
    if (Path.empty() || fs::path(Path).filename().empty()) {
        Fail(Path, "nedostaje ime datoteke");
    }
    const fs::path target = FollowLinks(fs::path(Path), Path);

    struct stat st {};
    int mode = -1;
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            FailErrno(Path, EISDIR);
        }
        if (!S_ISREG(st.st_mode)) {
            WriteThrough(target, Produce, Path);
            return;
        }
        CheckWritable(target, Path);
        mode = static_cast<int>(st.st_mode & 07777);
    } else if (errno != ENOENT) {
        FailErrno(Path, errno);
    }

    fs::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
#ifdef O_TMPFILE
    // The folder is not synced as well: the file's data is on disk before the rename, so a
    // crash leaves either the old file or the new one, whole; syncing the folder would only
    // make the new name durable sooner, at the cost of a second journal commit per save.
    if (ReplaceUnnamed(folder, target, Produce, mode, Path)) {
        return;
    }
#endif
    ReplaceNamed(folder, target, Produce, mode, Path);
}

TPrivateFolder::TPrivateFolder() {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    std::string pattern = ((ec ? fs::path("/tmp") : temp) / "brenvik-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("Privremena mapa se ne može stvoriti: " + pattern + " (" +
                                 std::strerror(errno) + ")");
    }
    path_ = pattern;
}

TPrivateFolder::~TPrivateFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string ReadFileUpTo(const std::string& Path, std::size_t Limit) {
    std::ifstream f(Path, std::ios::binary);
    if (!f) {
        throw std::runtime_error("Datoteka " + Path +
                                 " ne može se otvoriti: " + std::strerror(errno));
    }
    // In pieces: a small file takes little memory and a huge one stops past the limit.
    std::string text;
    char piece[65536];
    while (text.size() <= Limit &&
           f.read(piece, static_cast<std::streamsize>(sizeof piece)).gcount() > 0) {
        text.append(piece, static_cast<std::size_t>(f.gcount()));
    }
    if (f.bad()) {
        throw std::runtime_error("Datoteka " + Path + " ne može se pročitati.");
    }
    if (text.size() > Limit + 1) {
        text.resize(Limit + 1);
    }
    return text;
}

} // namespace brenvik
