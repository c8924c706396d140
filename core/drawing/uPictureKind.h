// The kinds of picture a drawing is saved as, told by the file name: the window and the command
// line read the same table, each with its own writers for the kinds.
#pragma once

#include <optional>
#include <string_view>

namespace brenvik {

enum class TPictureKind { Emf, Png, Svg, Pdf };

// The kind of picture a file name asks for (extension, any letter case); none for others.
std::optional<TPictureKind> PictureKindOf(std::string_view FileName);

// PNG, SVG and PDF are painted through Qt; the metafile is written by the core itself.
bool PictureNeedsQt(TPictureKind Kind);

} // namespace brenvik
