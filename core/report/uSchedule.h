// The bar schedule as fixed-pitch text lines (the listing tab and the command line).
#pragma once

#include "calc/uBVCalc.h"

#include <string>
#include <vector>

namespace brenvik {

std::vector<std::string> ScheduleLines(const TBrenvik& Beam);

} // namespace brenvik
