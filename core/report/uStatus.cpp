// The one-line outcome of a calculation, and the words of a verdict.
#include "report/uStatus.h"

#include "base/uText.h"
#include "report/uWarnings.h"

#include <algorithm>

namespace brenvik {

std::string StatusText(const TBrenvik& Beam) {
    // A failing check outranks every warning: a design that fails must never read as done.
    if (const TCheck* first = Beam.FirstFailing()) {
        std::string text = "Proračun gotov - NE ZADOVOLJAVA: " + first->Name;
        if (const int more = Beam.FailingCount() - 1; more > 0) {
            text += " (i još " + std::to_string(more) + ")";
        }
        return text;
    }
    if (!Beam.Verdicts.Warnings.empty()) {
        return "Proračun gotov uz upozorenja: " +
               MarkupToPlain(TMarkupView(WarningText(Beam.Verdicts.Warnings.front())));
    }
    return "Proračun gotov. Glavna armatura: " + std::to_string(2 * Beam.Layout.MainLayers) +
           " fi" + std::to_string(Beam.Layout.MainDia) + ", ukupno armatura " +
           FormatNum(Beam.Detailing.SteelMass, 1) + " kg.";
}

const char* VerdictText(bool Ok) {
    return Ok ? "ZADOVOLJAVA" : "NE ZADOVOLJAVA";
}

std::optional<double> LargestUtilisation(const TBrenvik& Beam) {
    std::optional<double> largest;
    for (const TCheck& c : Beam.Verdicts.Checks) {
        if (c.Eta) {
            largest = std::max(largest.value_or(*c.Eta), *c.Eta);
        }
    }
    return largest;
}

} // namespace brenvik
