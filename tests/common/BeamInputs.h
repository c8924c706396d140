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

// A 14 m span: the tie (14,74 m) and the horizontal mesh (14,72 m) are longer than a 12 m stock
// bar and lapped.
inline void FourteenMetres(TBVUlaz& In) {
    In.Ln = 14000;
    In.H = 6000;
    In.B = 300;
    In.T = 400;
    In.Gk = 60;
    In.Qk = 30;
}

} // namespace brenvik::testing
