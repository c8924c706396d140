// File names proposed from a beam mark.
#include "base/uFileName.h"

#include <filesystem>
#include <system_error>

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

std::string_view CutAtCharacter(std::string_view S, std::size_t MaxBytes) {
    if (S.size() <= MaxBytes) {
        return S;
    }
    std::size_t end = MaxBytes;
    // A byte 10xxxxxx continues the character before it.
    while (end > 0 && (static_cast<unsigned char>(S[end]) & 0xC0) == 0x80) {
        --end;
    }
    return S.substr(0, end);
}

TUniqueStems::TUniqueStems(std::size_t LongestSuffixBytes)
    : room_(MaxFileNameBytes - LongestSuffixBytes) {}

std::string TUniqueStems::Take(std::string_view Mark) {
    const std::string stem = SafeFileStem(Mark);
    const auto candidate = [&](int N) {
        if (N == 1) {
            return std::string(CutAtCharacter(stem, room_));
        }
        const std::string number = " (" + std::to_string(N) + ")";
        return std::string(CutAtCharacter(stem, room_ - number.size())) + number;
    };
    int& next = next_.try_emplace(stem, 1).first->second;
    std::string name = candidate(next);
    while (!taken_.insert(name).second) {
        name = candidate(++next);
    }
    ++next;
    return name;
}

std::string FreshFileName(const std::string& Folder, std::string_view Stem, std::string_view Ext) {
    const std::filesystem::path dir(Folder);
    const std::string stem = SafeFileStem(Stem);
    for (int n = 1;; ++n) {
        std::string name = stem;
        if (n > 1) {
            name += " (" + std::to_string(n) + ")";
        }
        name += Ext;
        const std::filesystem::path candidate = dir / name;
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec) || n >= 100000) {
            return candidate.string();
        }
    }
}

} // namespace brenvik
