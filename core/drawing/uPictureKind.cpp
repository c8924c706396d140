// The kinds of picture a drawing is saved as, told by the file name.
#include "drawing/uPictureKind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string>
#include <utility>

namespace brenvik {

std::optional<TPictureKind> PictureKindOf(std::string_view FileName) {
    static constexpr std::array<std::pair<std::string_view, TPictureKind>, 4> Extensions{{
        {".emf", TPictureKind::Emf},
        {".png", TPictureKind::Png},
        {".svg", TPictureKind::Svg},
        {".pdf", TPictureKind::Pdf},
    }};
    std::string ext = std::filesystem::path(FileName).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [name, kind] : Extensions) {
        if (ext == name) {
            return kind;
        }
    }
    return std::nullopt;
}

bool PictureNeedsQt(TPictureKind Kind) {
    return Kind != TPictureKind::Emf;
}

} // namespace brenvik
