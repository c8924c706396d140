// The beams every benchmark measures: the default one, the largest geometry with the default
// materials, and the beam with the most bars the input domain allows.
#pragma once

#include "calc/uBVCalc.h"

#include <benchmark/benchmark.h>

namespace brenvik::bench {

// Beam 0: the default beam (176 bars); beam 1: the largest geometry with default materials
// and loads (35 332 bars, its straight bars lapped within 12 m stock bars); beam 2: the largest
// geometry with the strongest steel, whose laps would outgrow half a stock bar, so its 8800
// bars stay whole.
inline constexpr int BenchBeamCount = 3;

// The input alone, for benchmarks that time the design itself.
inline TBVUlaz BenchInput(int Which) {
    TBVUlaz in;
    if (Which >= 1) {
        in.Ln = 100000;
        in.H = 50000;
        in.T = 10000;
        in.B = 5000;
    }
    if (Which >= 2) {
        in.Cnom = 10;
        in.Dg = 4;
        in.GammaS = 0.5;
        in.GammaC = 10;
        in.ConcreteClass = 0;
        in.Gk = 13890;
    }
    return in;
}

// The designed beam; false in Ok when the design refused it.
struct TBenchBeam {
    TBrenvik Beam;
    bool Ok = false;
};

inline TBenchBeam BenchBeam(int Which) {
    TBenchBeam b;
    b.Beam.Input = BenchInput(Which);
    b.Ok = b.Beam.Calculate();
    return b;
}

// Registers a benchmark once for every beam, with the argument named "beam".
inline void EveryBeam(benchmark::internal::Benchmark* B) {
    B->ArgName("beam");
    for (int i = 0; i < BenchBeamCount; ++i) {
        B->Arg(i);
    }
}

} // namespace brenvik::bench
