// Beams the tests of several units share.
#pragma once

#include "calc/uBVCalc.h"

namespace brenvik::testing {

// A shallow, heavily loaded beam whose main layers leave no room for horizontal mesh bars:
// slots 2 and 4 stay empty and the vertical mesh becomes position 2.
inline void NoHorizontalBars(TBVUlaz& In) {
    In.Ln = 1900;
    In.H = 850;
    In.B = 450;
    In.T = 400;
    In.Cnom = 40;
    In.Gk = 2750;
    In.Qk = 1950;
}

} // namespace brenvik::testing
