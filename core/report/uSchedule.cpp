// The bar schedule as fixed-pitch text lines.
#include "report/uSchedule.h"

#include "base/uText.h"

#include <algorithm>

namespace brenvik {

// Prints the bar schedule of a beam as lines for a fixed-pitch font: a heading, one padded row per
// position, then the totals. The rows come from the detailing results already stored in the beam,
// so those must be computed first. LapScheduleNote adds a closing line only when some bar run is
// lapped.
std::vector<std::string> ScheduleLines(const TBrenvik& Beam) {
    std::vector<std::string> lines;
    const std::string rule(100, '-');
    lines.push_back("ISKAZ ARMATURE - " + Beam.Input.Mark + " (" +
                    StripGroups(SteelGradeName(Beam.Input.Fyk)) + ")");
    lines.emplace_back();
    // The headings are spaced by hand to match the padding below: "fi" starts at column 6 (5 + 1)
    // and "Oblik" at 12. A changed pad width needs this text changed too.
    lines.emplace_back("Poz.  fi    Oblik  a[cm]  b[cm]   n[kom]   l[m]    L[m]     m[kg]   Opis");
    lines.push_back(rule);
    for (const TPozicija& p : Beam.Detailing.Positions) {
        const bool u = p.Shape == shU;
        // Columns as "%-5d %-5d %-6s %-6s %-6s  %-7d  %-6s  %-7s  %-7s %s": padded, never cut.
        std::string line =
            PadRight(std::to_string(p.Number), 5) + " " + PadRight(std::to_string(p.Dia), 5) + " " +
            PadRight(u ? "U" : "ravna", 6) + " " + PadRight(FormatNum(p.A / 10, 0), 6) + " " +
            PadRight(u ? FormatNum(p.B / 10, 0) : "-", 6) + "  " +
            PadRight(std::to_string(p.Count), 7) + "  " +
            PadRight(FormatNum(p.Length / 1000, 2), 6) + "  " +
            PadRight(FormatNum(PositionLength(p), 2), 7) + "  " +
            PadRight(FormatNum(PositionMass(p), 2), 7) + " " + p.Desc;
        lines.push_back(std::move(line));
    }
    lines.push_back(rule);
    // The total is the stored steel mass, not a sum of the rounded masses printed above, so the
    // two may differ in the last digit.
    lines.push_back("Ukupno armatura: " + FormatNum(Beam.Detailing.SteelMass, 2) + " kg");
    lines.push_back("Beton " + std::string(ConcreteName(Beam.Input.ConcreteClass)) + ": " +
                    FormatNum(Beam.Detailing.ConcreteVolume, 3) + " m3");
    lines.push_back("Oplata: " + FormatNum(Beam.Detailing.FormworkArea, 2) + " m2");
    if (std::string note = LapScheduleNote(Beam); !note.empty()) {
        lines.push_back(std::move(note));
    }
    return lines;
}

std::string LapScheduleNote(const TBrenvik& Beam) {
    // A beam without runs gives false here, hence an empty note.
    const bool lapped = std::any_of(Beam.Detailing.Runs.begin(), Beam.Detailing.Runs.end(),
                                    [](const TBarRun& r) { return r.Lapped; });
    return lapped ? "Šipke dulje od " + FormatNum(Beam.Input.StockLength / 1000, 1) +
                        " m nastavljene su preklopima."
                  : std::string();
}

} // namespace brenvik
