// JSON text of a designed beam, for scripts and tests that read every result.
#pragma once

#include "pipeline/uDesignRun.h"

#include <string>

namespace brenvik {

// The design's input, results and checks, and with WithBars every bar of its model: its
// corners and its bends. Doubles are written in their shortest round-trip form; non-finite
// ones as null.
std::string BeamJson(const TDesignRun& Run, bool WithBars);

} // namespace brenvik
