// Safe file output: a file is written whole into a temporary file beside the target and then
// renamed over it, so a failed or killed export never leaves a truncated file, destroys the old
// one or leaves debris behind.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brenvik {

// The Croatian words for a system error number, then the system's own text:
// "pristup nije dopušten (Permission denied)".
std::string SystemReason(int Error);

// How long a named pipe is waited for its other end (a reader for a write, a writer for a
// read) before it is refused with a message that says so.
inline constexpr std::chrono::seconds PipePartnerWait{5};

// Writes Bytes to Path. A regular file (or a new one) is replaced atomically: written into an
// unnamed temporary file in the same folder, synced, then given the target's name; a new file
// appears under its name complete, with no other name ever; an existing one is replaced by a
// rename from a short hidden name (TempFileName) held for that instant alone (where the file
// system has no unnamed files, for the whole write), keeping the old file's permissions. A
// symbolic link is followed and the file it names is replaced; the link stays. An existing
// target that is no regular file (a device, a pipe) is written straight through; a pipe that
// nobody reads within PipePartnerWait is refused.
// Throws std::runtime_error with a Croatian message and the system's reason on any failure,
// including a write error of a device; a replaced target is then untouched and no temporary
// file is left behind. A write-protected file and a folder are refused.
void WriteFileAtomic(const std::string& Path, std::string_view Bytes);

// Takes the pieces of a file's text, in order.
using TChunkSink = std::function<void(std::string_view)>;

// Makes a file's text, handing each piece to the sink as soon as it is made.
using TFileProducer = std::function<void(const TChunkSink&)>;

// The same for a text made piece by piece: Produce hands each piece to the sink as soon as it
// is made, and each written piece starts on its way to the disk while the next is made, so that
// a large file is on disk soon after its last piece. What Produce throws is passed on, and the
// target is then left as it was.
void WriteFileAtomic(const std::string& Path, const TFileProducer& Produce);

// The hidden name under which the successor of the file Name waits for the instant before the
// rename. One name a target, so that a writer killed in that instant leaves a file that the
// next write of the same target removes, once no living writer holds it.
std::string TempFileName(std::string_view Name);

// A folder that files are written into by name: opened once (a link naming the folder itself
// is followed, as the user named it), then every file is made inside it and never through a
// link there. Writes as WriteFileAtomic does; a link, a pipe, a device or a folder under the
// name is refused.
// When the files of a folder go to the disk: each before its rename (a single save), or all at
// once when the writer says so (a batch of many files: one sync instead of one a file, their
// write-back handed to the system meanwhile, and the leftovers of killed writers cleared once,
// when the folder is opened, instead of looked for beside each new file).
enum class TFolderSync { EachFile, Once };

class TOutputFolder {
  public:
    // Throws std::runtime_error with a Croatian message when Path is no folder that can be opened.
    explicit TOutputFolder(const std::string& Path, TFolderSync Sync = TFolderSync::EachFile);
    ~TOutputFolder();
    TOutputFolder(const TOutputFolder&) = delete;
    TOutputFolder& operator=(const TOutputFolder&) = delete;

    // Name is a plain file name, without a folder.
    void Write(const std::string& Name, std::string_view Bytes) const;
    void Write(const std::string& Name, const TFileProducer& Produce) const;
    // Puts what was written into the folder on the disk (its whole file system, syncfs).
    // Throws std::runtime_error when the disk reports an error.
    void SyncAll() const;
    // Removes the file Name, if there is one; a link is removed, never followed.
    void Remove(const std::string& Name) const;
    // The name under which the file at Path (links followed) lies in this folder, if it does.
    std::optional<std::string> NameOf(const std::string& Path) const;
    const std::string& Path() const { return path_; }

  private:
    class TFlusher;
    int fd_;
    int syncFd_ = -1; // the folder opened for its syncs
    std::string path_;
    TFolderSync sync_;
    bool cleared_ = false; // of leftovers, when it was opened
    std::unique_ptr<TFlusher> flusher_;
};

// Makes a new folder in the system's temporary folder that only the user may enter, named
// Prefix and six random characters, and returns its path. Throws std::runtime_error with a
// Croatian message and the system's reason when it cannot be made.
std::string MakePrivateFolder(std::string_view Prefix);

// Reads the file at Path, but no more than Limit + 1 bytes, so that a caller refuses a file
// over its limit without reading (or holding) all of it. A named pipe that nobody writes to
// within PipePartnerWait is refused. Throws std::runtime_error with a Croatian message naming
// the file when it cannot be opened or read.
std::string ReadFileUpTo(const std::string& Path, std::size_t Limit);

} // namespace brenvik
