// Values of an ISO 10303-21 file: quoted strings, reals and direction components.
#include "export/uStepWriter.h"

#include "base/uText.h"

#include <cmath>

namespace brenvik {

std::string StepQuoted(TMarkupView Markup) {
    std::string s(1, '\'');
    s += MarkupToStep(Markup);
    s += '\'';
    return s;
}

std::string StepPlain(std::string_view Plain) {
    return StepQuoted(TMarkupView(PlainToMarkup(Plain)));
}

std::string StepReal(double V, int Dec) {
    return FormatFixed(V, Dec < 1 ? 1 : Dec);
}

std::string StepDirection(double V) {
    const double whole = std::round(V);
    if (std::abs(V - whole) < 1e-12) {
        return FormatFixed(whole, 0) + ".";
    }
    return FormatFixed(V, 6);
}

} // namespace brenvik
