// Scale texts of views shown at their size or fitted into a page.
#include "drawing/uScale.h"

#include "base/uText.h"

#include <cmath>

namespace brenvik {

namespace {

// Builds the scale text of a view from its stated scale and the size it is shown at, comparing
// scales by relative error so that one tolerance suits the whole series.
bool Near(double Real, int Scale) {
    return std::fabs(Real / Scale - 1) <= ScaleTolerance;
}

const char* const Reduced = " (umanjeno)";
const char* const Enlarged = " (uvećano)";

} // namespace

std::string ScaleLabel(int Stated, double Shown) {
    const std::string stated = "M 1:" + std::to_string(Stated);
    // A Shown of zero, below zero or NaN falls back to the stated scale.
    if (!(Shown > 0) || Near(Stated / Shown, Stated)) {
        return stated;
    }
    // Stated 50 shown at 0.5 is really 1:100, which is in the series; at 0.4 it is 1:125, so the
    // stated text gets the suffix.
    const double real = Stated / Shown;
    for (const int scale : IsoScales) {
        if (Near(real, scale)) {
            return "M 1:" + std::to_string(scale);
        }
    }
    return stated + (Shown < 1 ? Reduced : Enlarged);
}

std::string WidestScaleLabel(int Stated) {
    const std::string stated = "M 1:" + std::to_string(Stated);
    std::string widest = stated;
    auto consider = [&widest](std::string Text) {
        if (Utf8Length(Text) > Utf8Length(widest)) {
            widest = std::move(Text);
        }
    };
    for (const int scale : IsoScales) {
        consider("M 1:" + std::to_string(scale));
    }
    consider(stated + Reduced);
    consider(stated + Enlarged);
    return widest;
}

} // namespace brenvik
