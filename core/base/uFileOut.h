// Safe file output: a file is written whole into a temporary file beside the target and then
// renamed over it, so a failed or killed export never leaves a truncated file, destroys the old
// one or leaves debris behind.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace brenvik {

// Writes Bytes to Path. A regular file (or a new one) is replaced atomically: written into an
// unnamed temporary file in the same folder (a short hidden name where the file system has no
// unnamed files), synced, then renamed over the target, keeping the old file's permissions. A
// symbolic link is followed and the file it names is replaced; the link stays. An existing
// target that is no regular file (a device, a pipe) is written straight through.
// Throws std::runtime_error with a Croatian message and the system's reason on any failure,
// including a write error of a device; a replaced target is then untouched and no temporary
// file is left behind. A write-protected file and a folder are refused.
void WriteFileAtomic(const std::string& Path, std::string_view Bytes);

// Takes the pieces of a file's text, in order.
using TChunkSink = std::function<void(std::string_view)>;

// The same for a text made piece by piece: Produce hands each piece to the sink as soon as it
// is made, and each written piece starts on its way to the disk while the next is made, so that
// a large file is on disk soon after its last piece. What Produce throws is passed on, and the
// target is then left as it was.
void WriteFileAtomic(const std::string& Path,
                     const std::function<void(const TChunkSink&)>& Produce);

// Reads the file at Path, but no more than Limit + 1 bytes, so that a caller refuses a file
// over its limit without reading (or holding) all of it. Throws std::runtime_error with a
// Croatian message naming the file when it cannot be opened or read.
std::string ReadFileUpTo(const std::string& Path, std::size_t Limit);

// A new folder of its own (readable by its owner only) in the system's temporary folder, for
// files that serve one command; removed with everything in it when the object goes.
// Throws std::runtime_error when it cannot be made.
class TPrivateFolder {
  public:
    TPrivateFolder();
    ~TPrivateFolder();
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace brenvik
