// What the program designs and by which rules: the text of the "O programu" box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

// Paragraphs of report markup: the program and its version, the standard, the nationally
// determined values the design uses (taken from the engine) and the scope of the design.
std::vector<std::string> AboutText(std::string_view Version);

} // namespace brenvik
