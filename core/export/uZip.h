// A zip archive built in memory (libzip), for packages such as .docx.
#pragma once

#include <string>
#include <vector>

namespace brenvik {

struct TZipEntry {
    std::string Name; // path inside the archive, "/" separated
    std::string Data;
};

// DOS date and time stamped on every entry, so equal input gives equal bytes.
struct TZipTime {
    int Year = 1980;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// The archive's bytes, entries deflated in the order given. Throws std::runtime_error.
std::string ZipArchive(const std::vector<TZipEntry>& Entries, const TZipTime& Time);

} // namespace brenvik
