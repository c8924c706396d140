// Number formatting and parsing: rounding, signs, separators, noise tolerance.
#include "base/uText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace brenvik;

namespace {

// Fixes the exact text numbers are printed as and the input accepted when they are read back, with
// one table or a few direct checks per function. FormatFixed writes a decimal point and FormatNum
// a comma, while ParseNum takes either one and returns the caller's fallback for anything it can't
// read whole. One test switches the locale of the whole process and must put it back, or the tests
// after it would run under the wrong one.
struct FormatCase {
    double X;
    int Dec;
    const char* Fixed;
};

TEST(FormatFixed, TableOfCases) {
    // Rounding works on the stored double, not on the digits typed. Near 1.2e17 doubles lie 16
    // apart, so 123456789012345678 is stored, and printed, as 123456789012345680.
    const FormatCase cases[] = {
        {0.125, 2, "0.13"},   // a tie rounds away from zero
        {2.675, 2, "2.67"},   // the double lies just below the tie
        {0.005, 2, "0.01"},   // not below the zero threshold
        {-0.005, 2, "-0.01"}, //
        {-0.0049, 2, "0.00"}, // no negative zero
        {0.004, 2, "0.00"},   //
        {-0.004, 2, "0.00"},  //
        {-0.006, 2, "-0.01"}, //
        {-0.4, 0, "0"},       //
        {-0.6, 0, "-1"},      //
        {0.5, 0, "1"},        //
        {2.5, 0, "3"},        // ties away from zero, not to even
        {1234567.891, 3, "1234567.891"},
        {5000.0 / 1000, 2, "5.00"},
        {0, 4, "0.0000"},
        {-0.0, 2, "0.00"},
        {-0.00004, 4, "0.0000"},
        {12.34567, 4, "12.3457"},
        {9.995, 2, "9.99"},   // 9.99499999999999922...
        {9.9951, 2, "10.00"}, // carry into a new digit
        {999.5, 0, "1000"},
        {0.0996, 2, "0.10"},
        {203.49, 1, "203.5"},
        {1e20, 2, "100000000000000000000.00"},
        {123456789012345678.0, 0, "123456789012345680"},
        {-2.25, 1, "-2.3"},
        {1.0 / 3, 4, "0.3333"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatFixed(c.X, c.Dec), c.Fixed) << c.X << " with " << c.Dec;
    }
}

TEST(FormatNum, DecimalComma) {
    EXPECT_EQ(FormatNum(5000.0 / 1000, 2), "5,00");
    EXPECT_EQ(FormatNum(0.005, 2), "0,01");
    EXPECT_EQ(FormatNum(-0.005, 2), "-0,01");
    EXPECT_EQ(FormatNum(-0.0049, 2), "0,00");
    EXPECT_EQ(FormatNum(-0.006, 2), "-0,01");
    EXPECT_EQ(FormatNum(3.32, 0), "3");
    EXPECT_EQ(FormatNum(410157890.625, 1), "410157890,6");
}

TEST(FormatFixed, SameBytesUnderCommaLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The name is copied because a later setlocale call may overwrite the string that the pointer
    // refers to.
    const std::string saved = old ? old : "C";
    // A failed setlocale returns null and changes nothing, so the skip below has no locale to
    // restore.
    if (std::setlocale(LC_ALL, "hr_HR.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no comma-decimal locale installed";
    }
    EXPECT_EQ(FormatFixed(1234.5678, 2), "1234.57");
    EXPECT_EQ(ParseNum("2,5", 0), 2.5);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(DiaLabel, MarkupOfTheDiameterSign) {
    // The label is markup: "~O" becomes a diameter sign only when a conversion reads it.
    EXPECT_EQ(DiaLabel(12), "~O12");
    EXPECT_EQ(DiaLabel(8), "~O8");
}

struct ParseCase {
    const char* Text;
    double Expected; // NAN: the fallback
};

TEST(ParseNum, TableOfCases) {
    // No row expects this value, so getting it back can only mean that the text was refused.
    const double fb = -1e30;
    const ParseCase cases[] = {
        {"  2,50  ", 2.5},
        {"2.50", 2.5},
        {"1,5", 1.5},
        {"1E3", 1000},
        {"1e-3", 0.001},
        {"-0,01", -0.01},
        {"+4", 4},
        {"\t7\r\n", 7},
        {".5", 0.5},
        {"", NAN},
        {"   ", NAN},
        {"abc", NAN},
        {"1,2,3", NAN},
        {"1.000,5", NAN},
        {"1 2", NAN},
        {"1e999", NAN},
        {"-1e999", NAN},
        {"inf", NAN},
        {"-inf", NAN},
        {"nan", NAN},
        {"infinity", NAN},
        {"0x10", NAN},
        {"--1", NAN},
        {"+-1", NAN},
        {"\xe2\x88\x92"
         "1",
         NAN}, // a typographic minus sign
        {"5m", NAN},
        {"e5", NAN},
    };
    for (const ParseCase& c : cases) {
        const double got = ParseNum(c.Text, fb);
        // NAN equals nothing, not even itself, so the marker has to be tested with isnan.
        if (std::isnan(c.Expected)) {
            EXPECT_EQ(got, fb) << '"' << c.Text << '"';
        } else {
            EXPECT_DOUBLE_EQ(got, c.Expected) << '"' << c.Text << '"';
        }
    }
}

TEST(CeilTo, TableOfCases) {
    struct Case {
        double V, Step, Expected;
    };
    // The result is at least one step, which is why 0 gives 10 and -120 gives 50. A tiny excess
    // counts as noise: 1000.0000005 stays at 1000, while 1000.01 goes up to 1050.
    const Case cases[] = {
        {37.5, 5, 40},
        {35, 5, 35},
        {0, 10, 10},
        {-120, 50, 50},
        {1000, 50, 1000},
        {1000.01, 50, 1050},
        {1000.0000005, 50, 1000},
        {612.69, 50, 650},
        {5540, 10, 5540},
        {179.999, 10, 180},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(CeilTo(c.V, c.Step), c.Expected) << c.V << " step " << c.Step;
    }
}

TEST(PadRight, CountsCharactersNotBytes) {
    // The letter takes two bytes but counts as one character, so two spaces are added. Text that
    // is already longer comes back uncut, as the next line shows.
    EXPECT_EQ(PadRight("č", 3), "č  ");
    EXPECT_EQ(PadRight("abcdef", 3), "abcdef");
    EXPECT_EQ(Utf8Length("Ø12"), 3u);
}

} // namespace
