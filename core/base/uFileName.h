// File names proposed from a beam mark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace brenvik {

// The mark with path separators, characters file systems refuse and control characters
// replaced by "_", so that a proposed name always stays in the chosen folder.
std::string SafeFileStem(std::string_view Mark);

// The most bytes a file name may have on the file systems the program writes to.
inline constexpr std::size_t MaxFileNameBytes = 255;

// The longest start of S that has at most MaxBytes bytes and ends at a character boundary.
std::string_view CutAtCharacter(std::string_view S, std::size_t MaxBytes);

// The file stems of a list of beams, one a row: the row's mark made safe, cut at a character
// boundary so that the stem, a " (n)" and the longest suffix a row's file has fit in a name,
// and given " (2)", " (3)" ... where an earlier row took that stem already. The next number
// of every stem is kept, so that a list of equal marks is named in time linear in its length.
class TUniqueStems {
  public:
    explicit TUniqueStems(std::size_t LongestSuffixBytes);
    std::string Take(std::string_view Mark);

  private:
    std::size_t room_;
    std::unordered_set<std::string> taken_;
    std::unordered_map<std::string, int> next_;
};

// A path in Folder named Stem + Ext, or Stem + " (2)" + Ext and so on: the first that does
// not exist yet, so a document a program may still hold open is never overwritten.
std::string FreshFileName(const std::string& Folder, std::string_view Stem, std::string_view Ext);

} // namespace brenvik
