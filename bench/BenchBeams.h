// The beams every benchmark measures: the default one and the largest the design accepts.
#pragma once

#include "calc/uBVCalc.h"

namespace brenvik::bench {

// The input alone, for benchmarks that time the design itself.
inline TBVUlaz BenchInput(bool Largest) {
    TBVUlaz in;
    if (Largest) {
        in.Ln = 100000;
        in.H = 50000;
        in.T = 10000;
        in.B = 5000;
    }
    return in;
}

// The designed beam; false in Ok when the design refused it.
struct TBenchBeam {
    TBrenvik Beam;
    bool Ok = false;
};

inline TBenchBeam BenchBeam(bool Largest) {
    TBenchBeam b;
    b.Beam.Input = BenchInput(Largest);
    b.Ok = b.Beam.Calculate();
    return b;
}

} // namespace brenvik::bench
