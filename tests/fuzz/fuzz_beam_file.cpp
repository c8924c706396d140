// The beam-file reader over arbitrary text: it accepts only input the design accepts, refuses
// everything else with its own message, and reads back what it writes.
#include "base/uText.h"
#include "calc/uBVInput.h"
#include "export/uBeamFile.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>

using namespace brenvik;
using brenvik::fuzz::Require;

namespace {

std::string Canonical(const TBeamFile& Beam) {
    return InputToJson(Beam.Input).dump() + ProjectToJson(Beam.Project).dump();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view text(reinterpret_cast<const char*>(Data), Size);
    TBeamFile beam;
    try {
        beam = ParseBeamFile(text, "f.brenvik");
    } catch (const EBeamFileError& e) {
        Require(std::string_view(e.what()).starts_with("Datoteka f.brenvik"),
                "a refusal names the file");
        return 0;
    }
    Require(InputDomainError(beam.Input).empty(), "an accepted file lies in the input domain");
    Require(Utf8Decode(beam.Input.Mark).size() <= MaxMarkLength, "an accepted mark is short");
    const TBeamFile again = ParseBeamFile(BeamFileText(beam), "f.brenvik");
    Require(Canonical(again) == Canonical(beam), "a written file reads back the same");
    return 0;
}
