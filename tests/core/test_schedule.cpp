// The bar schedule listing: the exact lines of the default beam and columns that overflow.
#include "report/uSchedule.h"

#include <gtest/gtest.h>

using namespace brenvik;

namespace {

// The test compares whole vectors, so column padding and the empty second line count. Neighbouring
// literals with no comma between them join into one element, so a row and its "(zatega)" form one
// line. The printed masses add up to 203,28 while the total reads 203,29: the total cannot be a
// sum of the rounded row values.
const std::vector<std::string> DefaultListing = {
    "ISKAZ ARMATURE - BV-1 (B500B)",
    "",
    "Poz.  fi    Oblik  a[cm]  b[cm]   n[kom]   l[m]    L[m]     m[kg]   Opis",
    std::string(100, '-'),
    "1     12    ravna  554    -       8        5,54    44,32    39,35   glavna vlačna armatura "
    "(zatega)",
    "2     8     ravna  552    -       26       5,52    143,52   56,63   horizontalna mreža "
    "(obostrano)",
    "3     8     ravna  294    -       58       2,94    170,52   67,28   vertikalna mreža "
    "(obostrano)",
    "4     8     U      65     17      26       1,47    38,22    15,08   U-vilice na krajevima "
    "nosača",
    "5     8     U      45     19      29       1,09    31,61    12,47   U-vilice gornjeg ruba",
    "6     8     U      45     19      29       1,09    31,61    12,47   U-vilice donjeg ruba",
    std::string(100, '-'),
    "Ukupno armatura: 203,29 kg",
    "Beton C30/37: 4,200 m3",
    "Oplata: 36,35 m2",
};

TEST(ScheduleLines, DefaultBeam) {
    TBrenvik beam;
    ASSERT_TRUE(beam.Calculate());
    EXPECT_EQ(ScheduleLines(beam), DefaultListing);
}

TEST(ScheduleLines, WideValuesPushTheLineRightAndAreNeverCut) {
    TBrenvik beam;
    ASSERT_TRUE(beam.Calculate());
    // Changed after Calculate, so the listing has to work L and m out from Count itself: 12345678
    // x 5,54 = 68395056,12. Eight digits keep two blanks behind them, which moves the rest of the
    // line one place right.
    beam.Detailing.Positions[0].Count = 12345678;
    beam.Input.Mark = "Nosač Ž";
    const auto lines = ScheduleLines(beam);
    EXPECT_EQ(lines[0], "ISKAZ ARMATURE - Nosač Ž (B500B)");
    EXPECT_EQ(lines[4],
              "1     12    ravna  554    -       12345678  5,54    68395056,12  60722094,09 "
              "glavna vlačna armatura (zatega)");
}

} // namespace
