// The bar schedule as fixed-pitch text lines (the listing tab and the command line).
#pragma once

#include "calc/uBVCalc.h"

#include <string>
#include <vector>

namespace brenvik {

std::vector<std::string> ScheduleLines(const TBrenvik& Beam);

// The line under a schedule whose bars are lapped within the stock length: "Šipke dulje od
// 12,0 m nastavljene su preklopima."; empty when no bar is.
std::string LapScheduleNote(const TBrenvik& Beam);

} // namespace brenvik
