// What a design warns of, in words: the report's head, the status line and the JSON output.
#pragma once

#include "calc/uBVCalc.h"

#include <string>
#include <vector>

namespace brenvik {

// One warning in report markup.
std::string WarningText(const TWarning& Warning);

// Every warning of a design, in its order.
std::vector<std::string> WarningTexts(const TBrenvik& Beam);

} // namespace brenvik
