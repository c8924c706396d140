// File names proposed from a beam mark.
#pragma once

#include <string>
#include <string_view>

namespace brenvik {

// The mark with path separators, characters file systems refuse and control characters
// replaced by "_", so that a proposed name always stays in the chosen folder.
std::string SafeFileStem(std::string_view Mark);

} // namespace brenvik
