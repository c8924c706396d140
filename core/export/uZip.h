// A zip archive built in memory (libzip), for packages such as .docx.
#pragma once

#include "base/uClock.h"

#include <string>
#include <vector>

namespace brenvik {

struct TZipEntry {
    std::string Name; // path inside the archive, "/" separated
    std::string Data;
};

// The archive's bytes, entries deflated in the order given, each stamped with Time as its DOS
// date and time (years outside 1980..2107 clamped), so equal input gives equal bytes. Throws
// std::runtime_error.
std::string ZipArchive(const std::vector<TZipEntry>& Entries, const TLocalTime& Time);

} // namespace brenvik
