// The one-line outcome of a calculation, as the status bar shows it.
#pragma once

#include "calc/uBVCalc.h"

#include <string>

namespace brenvik {

std::string StatusText(const TBrenvik& Beam);

} // namespace brenvik
