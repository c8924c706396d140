// File names proposed from a beam mark.
#pragma once

#include <string>
#include <string_view>

namespace brenvik {

// The mark with path separators, characters file systems refuse and control characters
// replaced by "_", so that a proposed name always stays in the chosen folder.
std::string SafeFileStem(std::string_view Mark);

} // namespace brenvik

namespace brenvik {

// A path in Folder named Stem + Ext, or Stem + " (2)" + Ext and so on: the first that does
// not exist yet, so a document a program may still hold open is never overwritten.
std::string FreshFileName(const std::string& Folder, std::string_view Stem, std::string_view Ext);

} // namespace brenvik
