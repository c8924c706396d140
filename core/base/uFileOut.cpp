// Safe file output: an unnamed temporary file beside the target, given its name once complete;
// devices and pipes are written straight through.
#include "base/uFileOut.h"

#include "base/uSignalCleanup.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenvik {

namespace fs = std::filesystem;

std::string SystemReason(int Error) {
    const char* words = nullptr;
    switch (Error) {
    case EACCES:
        words = "pristup nije dopušten";
        break;
    case EPERM:
        words = "radnja nije dopuštena";
        break;
    case EEXIST:
        words = "datoteka već postoji";
        break;
    case ENOENT:
        words = "datoteka ili mapa ne postoji";
        break;
    case ENOTDIR:
        words = "dio putanje nije mapa";
        break;
    case EISDIR:
        words = "to je mapa";
        break;
    case ENOSPC:
        words = "nema mjesta na disku";
        break;
    case EDQUOT:
        words = "prekoračena je kvota diska";
        break;
    case EROFS:
        words = "datotečni sustav je samo za čitanje";
        break;
    case ENAMETOOLONG:
        words = "ime je predugačko";
        break;
    case ELOOP:
        words = "previše simboličkih veza";
        break;
    case EPIPE:
        words = "čitatelj je zatvorio cijev";
        break;
    case EIO:
        words = "greška uređaja pri čitanju ili pisanju";
        break;
    case EFBIG:
        words = "datoteka je prevelika";
        break;
    case EMFILE:
    case ENFILE:
        words = "previše otvorenih datoteka";
        break;
    case EBUSY:
    case ETXTBSY:
        words = "datoteka je zauzeta";
        break;
    case ENXIO:
    case ENODEV:
        words = "uređaj ne postoji";
        break;
    case EXDEV:
        words = "različiti datotečni sustavi";
        break;
    default:
        words = "greška sustava";
    }
    return std::string(words) + " (" + std::strerror(Error) + ")";
}

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw std::runtime_error("Datoteka se ne može spremiti: " + path + " - " + reason);
}

[[noreturn]] void FailErrno(const std::string& path, int error) {
    Fail(path, SystemReason(error));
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
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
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

// A named temporary file in a folder: removed unless the rename has consumed it, also when a
// signal ends the program meanwhile.
class TTempName {
  public:
    TTempName(int Dir, std::string Name) : dir_(Dir), name_(std::move(Name)), signal_(Dir, name_) {}
    ~TTempName() {
        if (!name_.empty()) {
            ::unlinkat(dir_, name_.c_str(), 0);
        }
    }
    TTempName(const TTempName&) = delete;
    TTempName& operator=(const TTempName&) = delete;
    const std::string& Name() const { return name_; }
    // The file has its final name, or never had this one.
    void Release() {
        signal_.Release();
        name_.clear();
    }

  private:
    int dir_;
    std::string name_;
    TRemoveOnSignal signal_;
};

// A hidden name is HiddenStart, eight hexadecimal digits and HiddenEnd.
constexpr std::string_view HiddenStart = ".brenvik-";
constexpr std::string_view HiddenEnd = ".tmp";

std::string HiddenName(std::uint32_t V) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string s(HiddenStart);
    for (int k = 0; k < 8; ++k) {
        s += Hex[V & 0xF];
        V >>= 4;
    }
    return s.append(HiddenEnd);
}

// A short random name, the same length whatever the target's name is, so that any name the
// file system accepts for the target leaves room for it.
std::string RandomTempName() {
    std::random_device rd;
    return HiddenName(rd());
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
            FailErrno(Path, ec.value());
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

std::string WaitedText() {
    return "čekano " + std::to_string(PipePartnerWait.count()) + " s";
}

void SetBlocking(int Fd) {
    const int flags = ::fcntl(Fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(Fd, F_SETFL, flags & ~O_NONBLOCK);
    }
}

// Opens a named pipe for writing once it has a reader: without blocking, so that a pipe nobody
// reads is refused after the wait instead of holding the program for ever.
int OpenPipeForWriting(int Dir, const std::string& Name, const std::string& Path) {
    const auto deadline = std::chrono::steady_clock::now() + PipePartnerWait;
    for (;;) {
        const int fd = ::openat(Dir, Name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            SetBlocking(fd);
            return fd;
        }
        if (errno != ENXIO) {
            FailErrno(Path, errno);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            Fail(Path, "cijev iz koje nitko ne čita (" + WaitedText() + ")");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A device or a pipe is written as a program writing to it would: straight through, every
// error reported.
void WriteThrough(int Dir, const std::string& Name, bool Pipe, const TFileProducer& Produce,
                  const std::string& Path) {
    const TNoSigpipe noSigpipe;
    TFd fd(Pipe ? OpenPipeForWriting(Dir, Name, Path)
                : ::openat(Dir, Name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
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
void CheckWritable(int Dir, const std::string& Name, const struct stat& St,
                   const std::string& Path) {
    if ((St.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        Fail(Path, "datoteka je zaštićena od pisanja");
    }
    if (::faccessat(Dir, Name.c_str(), W_OK, 0) != 0 && errno != ENOENT) {
        FailErrno(Path, errno);
    }
}

// How a file is put in place: synced on its own (a single save), or left to one sync of its
// whole folder (a batch); and whether a leftover of a killed writer is looked for beside a new
// file, which a folder cleared of them when it was opened need not do.
struct TPutWay {
    bool SyncFile = true;
    bool SeekLeftover = true;
};

// Writes what Produce makes and keeps the old file's permissions; a file synced on its own is
// synced here. Its write-back is then started from the second piece on, so that the disk works
// while the rest is made (errors show at the sync); a file of one piece goes to the disk with
// the sync alone. A file left to its folder's sync is only written: the folder hands its
// write-back to the system as a whole, which costs the writer far less than starting it file
// by file.
void Fill(int Fd, const TFileProducer& Produce, int Mode, const TPutWay& Way,
          const std::string& Path) {
    off_t done = 0;
    int pieces = 0;
    Produce([&](std::string_view Piece) {
        WriteAll(Fd, Piece, Path);
        done += static_cast<off_t>(Piece.size());
#ifdef SYNC_FILE_RANGE_WRITE
        if (Way.SyncFile && ++pieces > 1) {
            ::sync_file_range(Fd, 0, done, SYNC_FILE_RANGE_WRITE);
        }
#endif
    });
    if (Mode >= 0 && ::fchmod(Fd, static_cast<mode_t>(Mode)) != 0) {
        FailErrno(Path, errno);
    }
    if (Way.SyncFile) {
        Sync(Fd, Path);
    }
}

void Publish(int Dir, TTempName& Temp, const std::string& Name, const std::string& Path) {
    if (::renameat(Dir, Temp.Name().c_str(), Dir, Name.c_str()) != 0) {
        FailErrno(Path, errno);
    }
    Temp.Release();
}

// Removes the file under Name when it is a temporary file whose writer is gone: its lock,
// held by a living writer's open file, is free. The name is checked to still be that file.
bool RemoveLeftover(int Dir, const std::string& Name) {
    const TFd fd(::openat(Dir, Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat held {};
    struct stat named {};
    return fd.Valid() && ::fstat(fd.Get(), &held) == 0 && S_ISREG(held.st_mode) &&
           ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 &&
           ::fstatat(Dir, Name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino &&
           ::unlinkat(Dir, Name.c_str(), 0) == 0;
}

#ifdef O_TMPFILE
// An unnamed file in the folder. A new target gets its name straight away; an existing one is
// replaced by a rename from its hidden name, which then exists between two system calls. The
// file stays locked while its writer lives, so that a writer killed in that instant is told
// from one at work. False when the folder's file system (or the kernel) cannot make one; the
// caller then writes a named temporary file.
bool ReplaceUnnamed(int Dir, const std::string& Name, const TFileProducer& Produce, int Mode,
                    const TPutWay& Way, const std::string& Path) {
    TFd fd(::openat(Dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!fd.Valid()) {
        return false;
    }
    Fill(fd.Get(), Produce, Mode, Way, Path);
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd.Get());
    const auto link = [&](const std::string& As) {
        // The direct form where the kernel allows it (to its own creator since Linux 6.10, else
        // with the right to search any folder); else through /proc, which every writer may.
        int r = ::linkat(fd.Get(), "", Dir, As.c_str(), AT_EMPTY_PATH);
        if (r != 0 && errno == ENOENT) {
            r = ::linkat(AT_FDCWD, self, Dir, As.c_str(), AT_SYMLINK_FOLLOW);
        }
        return r == 0 ? 0 : errno;
    };
    if (Mode < 0) {
        const int error = link(Name);
        if (error == 0) {
            // A writer killed in the instant of its swap left the hidden name of a target that
            // has gone since; the new file takes that leftover with it.
            if (Way.SeekLeftover) {
                RemoveLeftover(Dir, TempFileName(Name));
            }
            return true;
        }
        if (error != EEXIST) {
            return false;
        }
        // Made meanwhile by another writer: replaced like any existing file.
    }
    // Locked before it has a name, so that another writer never takes it for a leftover.
    ::flock(fd.Get(), LOCK_EX);
    const std::string own = TempFileName(Name);
    int error = link(own);
    if (error == EEXIST && RemoveLeftover(Dir, own)) {
        error = link(own);
    }
    std::string name = own;
    // Another writer of the same target holds the name: a random one serves.
    for (int attempt = 0; attempt < 8 && error == EEXIST; ++attempt) {
        name = RandomTempName();
        error = link(name);
    }
    if (error != 0) {
        return false;
    }
    TTempName temp(Dir, name);
    Publish(Dir, temp, Name, Path);
    return true;
}
#endif

void ReplaceNamed(int Dir, const std::string& Name, const TFileProducer& Produce, int Mode,
                  const TPutWay& Way, const std::string& Path) {
    TFd fd;
    std::optional<TTempName> temp;
    for (int attempt = 0; attempt < 8 && !fd.Valid(); ++attempt) {
        const std::string name = RandomTempName();
        // Exclusive creation: a name that appeared meanwhile is never overwritten.
        fd.Reset(::openat(Dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0666));
        if (fd.Valid()) {
            temp.emplace(Dir, name);
        } else if (errno != EEXIST) {
            FailErrno(Path, errno);
        }
    }
    if (!fd.Valid()) {
        Fail(Path, "privremena datoteka se ne može stvoriti");
    }
    // Locked while it is written and until it has its name, as an unnamed file is, so that a
    // folder clearing leftovers never takes it for one; a copy of the descriptor holds the lock
    // past the close, whose error is the write's.
    const TFd held(::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));
    if (held.Valid()) {
        ::flock(held.Get(), LOCK_EX);
    }
    Fill(fd.Get(), Produce, Mode, Way, Path);
    if (fd.Close() != 0) {
        FailErrno(Path, errno);
    }
    Publish(Dir, *temp, Name, Path);
}

void Replace(int Dir, const std::string& Name, const TFileProducer& Produce, int Mode,
             const TPutWay& Way, const std::string& Path) {
#ifdef O_TMPFILE
    // The folder is not synced as well: the file's data is on disk before the rename, so a
    // crash leaves either the old file or the new one, whole; syncing the folder would only
    // make the new name durable sooner, at the cost of a second journal commit per save.
    if (ReplaceUnnamed(Dir, Name, Produce, Mode, Way, Path)) {
        return;
    }
#endif
    ReplaceNamed(Dir, Name, Produce, Mode, Way, Path);
}

// A folder as a handle that names are looked up in; it need not be readable.
int OpenFolder(const fs::path& Folder) {
    return ::open(Folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Puts the file Name of the folder Dir in place: St describes what is there now (null when
// nothing is); a device or a pipe is written through.
void Put(int Dir, const std::string& Name, const struct stat* St, const TFileProducer& Produce,
         const TPutWay& Way, const std::string& Path) {
    int mode = -1;
    if (St != nullptr) {
        if (S_ISDIR(St->st_mode)) {
            FailErrno(Path, EISDIR);
        }
        if (!S_ISREG(St->st_mode)) {
            WriteThrough(Dir, Name, S_ISFIFO(St->st_mode), Produce, Path);
            return;
        }
        CheckWritable(Dir, Name, *St, Path);
        mode = static_cast<int>(St->st_mode & 07777);
    }
    Replace(Dir, Name, Produce, mode, Way, Path);
}

// What is under Name in the folder Dir, links followed or not: false when there is nothing.
bool StatIn(int Dir, const std::string& Name, struct stat& St, bool Follow,
            const std::string& Path) {
    if (::fstatat(Dir, Name.c_str(), &St, Follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0) {
        return true;
    }
    if (errno != ENOENT) {
        FailErrno(Path, errno);
    }
    return false;
}

} // namespace

std::string TempFileName(std::string_view Name) {
    // FNV-1a: a short name that depends on the target's name alone.
    std::uint32_t h = 2166136261u;
    for (char c : Name) {
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return HiddenName(h);
}

void WriteFileAtomic(const std::string& Path, std::string_view Bytes) {
    WriteFileAtomic(Path, [Bytes](const TChunkSink& Sink) { Sink(Bytes); });
}

void WriteFileAtomic(const std::string& Path, const TFileProducer& Produce) {
    if (Path.empty() || fs::path(Path).filename().empty()) {
        Fail(Path, "nedostaje ime datoteke");
    }
    const fs::path target = FollowLinks(fs::path(Path), Path);
    fs::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const TFd dir(OpenFolder(folder));
    if (!dir.Valid()) {
        FailErrno(Path, errno);
    }
    const std::string name = target.filename().string();
    struct stat st {};
    const bool exists = StatIn(dir.Get(), name, st, true, Path);
    Put(dir.Get(), name, exists ? &st : nullptr, Produce, TPutWay{}, Path);
}

// Hands the write-back of a folder's files to the system while they are being written: after
// each FlushEvery bytes, a thread of its own syncs the file system (syncfs), whose flusher does
// the work while the writers go on; so the folder's last sync has little left to wait for. A
// sync's failure is kept for the last sync to report.
class TOutputFolder::TFlusher {
  public:
    static constexpr std::size_t FlushEvery = std::size_t{64} << 20;

    explicit TFlusher(int SyncFd) : syncFd_(SyncFd) {}
    ~TFlusher() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
    }
    TFlusher(const TFlusher&) = delete;
    TFlusher& operator=(const TFlusher&) = delete;

    void Wrote(std::size_t Bytes) {
        const std::lock_guard lock(mutex_);
        written_ += Bytes;
        if (written_ < FlushEvery || syncing_) {
            return;
        }
        written_ = 0;
        syncing_ = true;
        if (!thread_.joinable()) {
            thread_ = std::jthread([this] { Run(); });
        }
        wake_.notify_all();
    }

    // Waits for a sync under way; the error of the first that failed, else 0.
    int Quiet() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return !syncing_; });
        written_ = 0;
        return error_;
    }

  private:
    int syncFd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::size_t written_ = 0;
    bool syncing_ = false;
    bool stop_ = false;
    int error_ = 0;
    std::jthread thread_; // last: it ends before what it uses

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return syncing_ || stop_; });
            if (stop_) {
                return;
            }
            lock.unlock();
            const int error = ::syncfs(syncFd_) == 0 ? 0 : errno;
            lock.lock();
            if (error_ == 0) {
                error_ = error;
            }
            syncing_ = false;
            done_.notify_all();
        }
    }
};

namespace {

// Removes what killed writers left in the folder Dir under hidden names, listed through
// Readable, the folder opened for reading; false when it cannot be listed, so that each new
// file must look for its own.
bool ClearLeftovers(int Dir, int Readable) {
    const int readable = ::fcntl(Readable, F_DUPFD_CLOEXEC, 0);
    if (readable < 0) {
        return false;
    }
    DIR* listing = ::fdopendir(readable);
    if (listing == nullptr) {
        ::close(readable);
        return false;
    }
    std::vector<std::string> hidden;
    while (const dirent* e = ::readdir(listing)) {
        const std::string_view name = e->d_name;
        if (name.starts_with(HiddenStart) && name.ends_with(HiddenEnd)) {
            hidden.emplace_back(name);
        }
    }
    ::closedir(listing);
    for (const std::string& name : hidden) {
        RemoveLeftover(Dir, name);
    }
    return true;
}

} // namespace

TOutputFolder::TOutputFolder(const std::string& Path, TFolderSync Sync)
    : fd_(OpenFolder(Path)), path_(Path), sync_(Sync) {
    if (fd_ < 0) {
        throw std::runtime_error("Mapa " + Path + " ne može se otvoriti: " + SystemReason(errno));
    }
    if (sync_ == TFolderSync::Once) {
        // The folder's handle only names it; a sync needs it opened, where it can be, and else
        // syncs every file system. Opened now, it reports every write-back error from here on.
        syncFd_ = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (syncFd_ >= 0) {
            flusher_ = std::make_unique<TFlusher>(syncFd_);
            cleared_ = ClearLeftovers(fd_, syncFd_);
        }
    }
}

TOutputFolder::~TOutputFolder() {
    flusher_.reset();
    if (syncFd_ >= 0) {
        ::close(syncFd_);
    }
    ::close(fd_);
}

void TOutputFolder::Write(const std::string& Name, std::string_view Bytes) const {
    Write(Name, [Bytes](const TChunkSink& Sink) { Sink(Bytes); });
}

void TOutputFolder::Write(const std::string& Name, const TFileProducer& Produce) const {
    const std::string path = (fs::path(path_) / Name).string();
    if (Name.empty() || Name == "." || Name == ".." || Name.find('/') != std::string::npos) {
        Fail(path, "neispravno ime datoteke");
    }
    struct stat st {};
    const bool exists = StatIn(fd_, Name, st, false, path);
    if (exists && S_ISLNK(st.st_mode)) {
        Fail(path, "na tom je mjestu simbolička veza, a u mapu izlaza ne piše se kroz veze");
    }
    if (exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        Fail(path, "na tom mjestu nije obična datoteka");
    }
    const TPutWay way{sync_ == TFolderSync::EachFile, !cleared_};
    if (!flusher_) {
        Put(fd_, Name, exists ? &st : nullptr, Produce, way, path);
        return;
    }
    std::size_t bytes = 0;
    Put(
        fd_, Name, exists ? &st : nullptr,
        [&](const TChunkSink& Sink) {
            Produce([&](std::string_view Piece) {
                bytes += Piece.size();
                Sink(Piece);
            });
        },
        way, path);
    flusher_->Wrote(bytes);
}

void TOutputFolder::SyncAll() const {
    if (const int error = flusher_ ? flusher_->Quiet() : 0; error != 0) {
        FailErrno(path_, error);
    }
    if (syncFd_ < 0) {
        ::sync();
        return;
    }
    if (::syncfs(syncFd_) != 0) {
        FailErrno(path_, errno);
    }
}

void TOutputFolder::Remove(const std::string& Name) const {
    ::unlinkat(fd_, Name.c_str(), 0);
}

std::optional<std::string> TOutputFolder::NameOf(const std::string& Path) const {
    std::error_code ec;
    const fs::path file = fs::canonical(Path, ec);
    struct stat parent {};
    struct stat self {};
    if (ec || ::stat(file.parent_path().c_str(), &parent) != 0 || ::fstat(fd_, &self) != 0 ||
        parent.st_dev != self.st_dev || parent.st_ino != self.st_ino) {
        return std::nullopt;
    }
    return file.filename().string();
}

namespace {

// Waits for a named pipe opened without blocking to have a writer, or to have had one; the
// bytes that arrived meanwhile go to Text. False when nobody came within the wait.
bool AwaitWriter(int Fd, std::string& Text, const std::string& Path) {
    const auto deadline = std::chrono::steady_clock::now() + PipePartnerWait;
    bool hadWriter = false;
    for (;;) {
        char piece[4096];
        const ssize_t n = ::read(Fd, piece, sizeof piece);
        if (n > 0) {
            Text.append(piece, static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && errno == EAGAIN) {
            return true; // a writer holds it open, not yet writing
        }
        if (n < 0 && errno != EINTR) {
            throw std::runtime_error("Datoteka " + Path +
                                     " ne može se pročitati: " + SystemReason(errno));
        }
        if (n == 0 && hadWriter) {
            return true; // came and went without a word
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd p{Fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100))) > 0 &&
            (p.revents & POLLHUP) != 0) {
            hadWriter = true;
        }
    }
}

} // namespace

std::string MakePrivateFolder(std::string_view Prefix) {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    std::string pattern =
        ((ec ? fs::path("/tmp") : temp) / (std::string(Prefix) + "XXXXXX")).string();
    // mkdtemp makes the folder with mode 0700, under a name nobody had.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("Privremena mapa " + pattern +
                                 " ne može se stvoriti: " + SystemReason(errno));
    }
    return pattern;
}

std::string ReadFileUpTo(const std::string& Path, std::size_t Limit) {
    struct stat st {};
    const bool pipe = ::stat(Path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    TFd fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | (pipe ? O_NONBLOCK : 0)));
    if (!fd.Valid()) {
        throw std::runtime_error("Datoteka " + Path +
                                 " ne može se otvoriti: " + SystemReason(errno));
    }
    std::string text;
    if (pipe) {
        if (!AwaitWriter(fd.Get(), text, Path)) {
            throw std::runtime_error("Datoteka " + Path + " je cijev u koju nitko ne piše (" +
                                     WaitedText() + ").");
        }
        SetBlocking(fd.Get());
    }
    // In pieces: a small file takes little memory and a huge one stops past the limit.
    char piece[65536];
    while (text.size() <= Limit) {
        const ssize_t n = ::read(fd.Get(), piece, sizeof piece);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("Datoteka " + Path +
                                     " ne može se pročitati: " + SystemReason(errno));
        }
        text.append(piece, static_cast<std::size_t>(n));
    }
    if (text.size() > Limit + 1) {
        text.resize(Limit + 1);
    }
    return text;
}

} // namespace brenvik
