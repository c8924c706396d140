// File names from beam marks: cut to fit a file system's name, and unique within a list.
#include "base/uFileName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace brenvik;

namespace {

TEST(CutAtCharacter, NeverSplitsACharacter) {
    const std::string s = "aŽ😀b"; // 1, 2, 4 and 1 bytes
    const std::pair<std::size_t, std::string> cases[] = {
        {0, ""}, {1, "a"}, {2, "a"}, {3, "aŽ"}, {6, "aŽ"}, {7, "aŽ😀"}, {8, s}, {100, s},
    };
    for (const auto& [bytes, want] : cases) {
        EXPECT_EQ(CutAtCharacter(s, bytes), want) << bytes;
    }
}

TEST(UniqueStems, RepeatedMarksAreNumberedAndNamesOfOtherRowsRespected) {
    TUniqueStems stems(13);
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"BV", "BV"},   {"BV", "BV (2)"},   {"BV (3)", "BV (3)"},     {"BV", "BV (4)"},
        {"a/b", "a_b"}, {"a:b", "a_b (2)"}, {"BV (2)", "BV (2) (2)"}, {"BV", "BV (5)"},
    };
    for (const auto& [mark, want] : rows) {
        EXPECT_EQ(stems.Take(mark), want) << mark;
    }
}

// A legal mark of 60 four-byte characters once made a name of 257 bytes with " (2)" and
// "_armatura.dxf"; every name now fits 255 bytes and stays unique.
TEST(UniqueStems, EveryNameFitsTheFileSystemWithTheLongestSuffix) {
    const std::string suffix = "_armatura.dxf";
    std::string mark;
    for (int k = 0; k < 60; ++k) {
        mark += "😀";
    }
    TUniqueStems stems(suffix.size());
    std::set<std::string> names;
    for (int row = 0; row < 120; ++row) {
        const std::string name = stems.Take(mark) + suffix;
        EXPECT_LE(name.size(), MaxFileNameBytes) << row;
        EXPECT_TRUE(names.insert(name).second) << row;
        // Cut at a character: the stem is whole emoji, then the number.
        const std::string stem =
            name.substr(0, std::min(name.find(" ("), name.size() - suffix.size()));
        EXPECT_EQ(stem.size() % 4, 0u) << row;
    }
    EXPECT_TRUE(names.count(mark + suffix)); // the first fits whole
}

} // namespace
