// File names proposed from a beam mark.
#include "calc/uFileName.h"

namespace brenvik {

std::string SafeFileStem(std::string_view Mark) {
    std::string out;
    out.reserve(Mark.size());
    for (char c : Mark) {
        const auto u = static_cast<unsigned char>(c);
        const bool refused = u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':' ||
                             c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
        out += refused ? '_' : c;
    }
    // A name of dots alone would mean this folder or its parent.
    if (out.find_first_not_of('.') == std::string::npos) {
        out = std::string(out.size(), '_');
    }
    if (out.empty()) {
        out = "BV";
    }
    return out;
}

} // namespace brenvik
