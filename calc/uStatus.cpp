// The one-line outcome of a calculation.
#include "calc/uStatus.h"

#include "report/uText.h"

namespace brenvik {

std::string StatusText(const TBrenvik& Beam) {
    if (!Beam.Warnings.empty()) {
        return "Proračun gotov uz upozorenja: " + MarkupToPlain(Beam.Warnings.front());
    }
    return "Proračun gotov. Glavna armatura: " + std::to_string(2 * Beam.MainLayers) + " fi" +
           std::to_string(Beam.MainDia) + ", ukupno armatura " + FormatNum(Beam.SteelMass, 1) +
           " kg.";
}

} // namespace brenvik
