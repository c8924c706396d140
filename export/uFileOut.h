// Safe file output: a file is written whole into a temporary file beside the target and then
// renamed over it, so a failed export never leaves a truncated file or destroys the old one.
#pragma once

#include <string>
#include <string_view>

namespace brenvik {

// Writes Bytes to Path through a temporary file in the same folder and a rename.
// Throws std::runtime_error with a Croatian message and the system's reason on failure;
// the target is then untouched and no temporary file is left behind.
void WriteFileAtomic(const std::string& Path, std::string_view Bytes);

} // namespace brenvik
