// Typed numbers: ParseNum and the field reader over arbitrary text.
#include "base/uText.h"
#include "calc/uBVInput.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

using namespace brenvik;
using brenvik::fuzz::Require;

namespace {

bool Same(double A, double B) {
    return (std::isnan(A) && std::isnan(B)) || std::memcmp(&A, &B, sizeof A) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string text(reinterpret_cast<const char*>(Data), Size);
    const double v = ParseNum(text, NAN);
    Require(std::isnan(v) || std::isfinite(v), "ParseNum gives a finite number or the default");

    // Surrounding blanks never change the reading, nor does a comma in place of a point.
    Require(Same(ParseNum(" \t" + text + "\r\n", NAN), v), "blanks around the text");
    std::string commas = text;
    for (char& c : commas) {
        if (c == '.') {
            c = ',';
        }
    }
    Require(Same(ParseNum(commas, NAN), v), "comma reads as point");

    // A field either yields a finite value above its bound or refuses with a message.
    try {
        const double f = ReadNumText(text, "polje", -1e-9);
        Require(std::isfinite(f) && f > -1e-9, "a read field is finite and above its bound");
        Require(!AmbiguousThousands(text), "an ambiguous number is never read");
        Require(Same(f, v), "a read field is what ParseNum reads");
    } catch (const EInputError& e) {
        const std::string message = e.what();
        Require(message.rfind("Neispravna vrijednost: polje", 0) == 0, "message names the field");
        Require(AmbiguousThousands(text) == (message.find("dvosmisleno") != std::string::npos),
                "only an ambiguous number is called ambiguous");
    }
    return 0;
}
