// Writes the IFC model of a project of many beams for the reader to check, and what each of its
// beams should be there, as the design gives it.
// Usage: project_ifc IFC2X3|IFC4 COUNT FILE EXPECTED
// The beams are drawn from a fixed seed over short to middling spans, a refused input drawn
// again; EXPECTED is a JSON list, a beam an entry in the file's order: its mark, box (total
// length, width and height, mm), cover, number of bars, steel weight and status.
#include "export/uIfc.h"
#include "pipeline/uDesignRun.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

using namespace brenvik;

namespace {

// A whole number in [Low, High] from the generator's raw output, the same on every platform.
int Draw(std::mt19937& Rng, int Low, int High) {
    return Low + static_cast<int>(Rng() % static_cast<std::uint32_t>(High - Low + 1));
}

TBVUlaz DrawInput(std::mt19937& Rng) {
    TBVUlaz in;
    in.Ln = 100.0 * Draw(Rng, 10, 70);
    in.H = 10.0 * static_cast<int>(in.Ln * Draw(Rng, 40, 120) / 1000.0);
    in.B = 10.0 * Draw(Rng, 15, 50);
    in.T = 10.0 * Draw(Rng, 15, 45);
    in.Cnom = Draw(Rng, 25, 50);
    in.Gk = Draw(Rng, 10, 300);
    in.Qk = Draw(Rng, 0, 150);
    in.LoadAtBottom = Draw(Rng, 0, 3) == 0;
    return in;
}

// Marks as a user might type them, and a few that the file must escape.
std::string MarkOf(int K) {
    static const char* const odd[] = {"O'1", "Ω-2", "a\\b", "中-4", "\"5\""};
    return K % 40 == 39 ? odd[(K / 40) % 5] : "G-" + std::to_string(K + 1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: project_ifc IFC2X3|IFC4 COUNT FILE EXPECTED\n";
        return 2;
    }
    try {
        const std::string schemaName = argv[1];
        const TIfcSchema schema = schemaName == "IFC4" ? TIfcSchema::Ifc4 : TIfcSchema::Ifc2x3;
        const int count = std::stoi(argv[2]);
        const TProjectInfo project{"Most ~ Sava 'A'", "Grad Zagreb", "Ana Horvat-Šarić", "B",
                                   "2026-03-05"};
        const TLocalTime calculated{2026, 3, 5, 14, 7, 9};
        std::mt19937 rng(2511);
        std::vector<TBeamModel> models;
        nlohmann::json expected = nlohmann::json::array();
        for (int tries = 0; static_cast<int>(models.size()) < count && tries < 20 * count;
             ++tries) {
            TBVUlaz in = DrawInput(rng);
            in.Mark = MarkOf(static_cast<int>(models.size()));
            const TDesignRun run = DesignBeam(in, project, 0);
            if (!run.Ok) {
                continue;
            }
            const TBrenvik& b = run.Beam;
            models.push_back(BuildBeamModel(b, calculated));
            expected.push_back({{"mark", in.Mark},
                                {"box", {b.Actions.Ltot, b.Input.B, b.Input.H}},
                                {"cover", b.Input.Cnom},
                                {"bars", b.Detailing.Bars.size()},
                                {"steel", b.Detailing.SteelMass},
                                {"status", b.AllChecksOk() ? "ZADOVOLJAVA" : "NE ZADOVOLJAVA"}});
        }
        if (static_cast<int>(models.size()) < count) {
            std::cerr << "only " << models.size() << " beams designed\n";
            return 1;
        }
        std::vector<const TBeamModel*> list;
        for (const TBeamModel& m : models) {
            list.push_back(&m);
        }
        SaveProjectIfc(list, argv[3], schema);
        std::ofstream(argv[4]) << expected.dump() << '\n';
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
