// Reading a drawing back in tests: primitives filtered by layer and kind, texts by content.
#pragma once

#include "drawing/uDrawing.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace brenvik::probe {

inline std::vector<const TPrim*> Prims(const TDrawing& d,
                                       const std::function<bool(const TPrim&)>& keep) {
    std::vector<const TPrim*> out;
    for (int i = 0; i < d.Count(); ++i) {
        if (keep(d.GetPrim(i))) {
            out.push_back(&d.GetPrim(i));
        }
    }
    return out;
}

inline std::vector<const TPrim*> Of(const TDrawing& d, int layer, TPrimKind kind) {
    return Prims(d, [&](const TPrim& p) { return p.Layer == layer && p.Kind == kind; });
}

// All texts with exactly this stored content.
inline std::vector<const TPrim*> Texts(const TDrawing& d, const std::string& text) {
    return Prims(d, [&](const TPrim& p) { return p.Kind == pkText && p.Text == text; });
}

inline std::vector<std::string> AllTexts(const TDrawing& d) {
    std::vector<std::string> out;
    for (const TPrim* p : Prims(d, [](const TPrim& p) { return p.Kind == pkText; })) {
        out.push_back(p->Text);
    }
    return out;
}

inline double Round(double v, int dec) {
    const double f = std::pow(10.0, dec);
    return std::round(v * f) / f;
}

} // namespace brenvik::probe
