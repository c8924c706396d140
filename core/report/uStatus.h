// The one-line outcome of a calculation, as the status bar shows it, and the words every output
// uses for a design's verdict.
#pragma once

#include "calc/uBVCalc.h"

#include <optional>
#include <string>

namespace brenvik {

std::string StatusText(const TBrenvik& Beam);

// The verdict of one check or of a whole design.
const char* VerdictText(bool Ok);

// What marks the outputs of a failing design, so that none reaches a site unmarked.
inline constexpr const char* NotForConstruction = "NE ZADOVOLJAVA - nije za izvedbu";

// The standard the design follows, as the report names it.
inline constexpr const char* DesignStandard = "HRN EN 1992-1-1:2013";

// The largest utilisation among the checks that have one; none when none has.
std::optional<double> LargestUtilisation(const TBrenvik& Beam);

} // namespace brenvik
