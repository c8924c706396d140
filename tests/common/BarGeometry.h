// Checks of the bars as laid, shared by the tests of the engine and of its outputs.
#pragma once

#include "calc/uBVCalc.h"

namespace brenvik::testing {

// Every bar at least the nominal cover inside every face of the concrete: its surface lies half
// a diameter from its axis, but along its own direction a bar ends at its end point.
inline bool BarsInsideTheCovers(const TBrenvik& b) {
    const TBVUlaz& in = b.Input;
    const double box[3] = {b.Actions.Ltot, in.B, in.H};
    auto coord = [](const TTocka3D& q, int a) { return a == 0 ? q.X : a == 1 ? q.Y : q.Z; };
    for (const TSipka& bar : b.Detailing.Bars) {
        const std::size_t last = bar.Points.size() - 1;
        for (std::size_t i = 0; i <= last; ++i) {
            const TTocka3D& q = bar.Points[i];
            const TTocka3D* next = i == 0      ? &bar.Points[1]
                                   : i == last ? &bar.Points[i - 1]
                                               : nullptr;
            for (int a = 0; a < 3; ++a) {
                const bool along = next != nullptr && coord(*next, a) != coord(q, a);
                const double r = along ? 0 : bar.Dia / 2.0;
                if (coord(q, a) - r < in.Cnom - 1e-6 || coord(q, a) + r > box[a] - in.Cnom + 1e-6) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace brenvik::testing
