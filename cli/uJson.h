// JSON text of a designed beam, for scripts and tests that read every result.
#pragma once

#include "calc/uBVCalc.h"

#include <string>

namespace brenvik {

// Doubles are written in their shortest round-trip form; non-finite ones as null.
std::string BeamJson(const TBrenvik& Beam, bool Ok, bool WithBars);

} // namespace brenvik
