// Scale texts of views shown at their size or fitted into a page.
#include "drawing/uScale.h"

#include <cmath>

namespace brenvik {

namespace {

bool Near(double Real, int Scale) {
    return std::fabs(Real / Scale - 1) <= ScaleTolerance;
}

} // namespace

std::string ScaleLabel(int Stated, double Shown) {
    const std::string stated = "M 1:" + std::to_string(Stated);
    if (!(Shown > 0) || Near(Stated / Shown, Stated)) {
        return stated;
    }
    const double real = Stated / Shown;
    for (const int scale : IsoScales) {
        if (Near(real, scale)) {
            return "M 1:" + std::to_string(scale);
        }
    }
    return stated + (Shown < 1 ? " (umanjeno)" : " (uvećano)");
}

} // namespace brenvik
