// The appending and the short number formatter against the routine they replaced: a table of hard
// cases and a seeded comparison over millions of values of every kind (random bit patterns, decimal
// inputs, drawing coordinates, values next to a rounding tie and next to the zero threshold).
#include "base/uText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

using namespace brenvik;

namespace {

// The previous routine, kept verbatim as the reference: the 18-significant-digit scientific
// expansion rounded at Dec decimals, ties away from zero.
namespace reference {

std::string FixedFromDigits(std::string digits, int exp10, int Dec) {
    int keep = exp10 + 1 + Dec;
    if (keep < 0) {
        digits.clear();
        keep = 0;
        exp10 = -Dec - 1;
    } else if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++exp10;
                ++keep;
            }
        }
    } else {
        digits.append(static_cast<std::size_t>(keep) - digits.size(), '0');
    }
    const int intDigits = exp10 + 1;
    std::string intPart;
    std::string fracPart;
    if (intDigits <= 0) {
        intPart = "0";
        fracPart.assign(static_cast<std::size_t>(-intDigits), '0');
        fracPart += digits;
    } else {
        intPart = digits.substr(0, static_cast<std::size_t>(intDigits));
        fracPart = digits.substr(static_cast<std::size_t>(intDigits));
    }
    fracPart.resize(static_cast<std::size_t>(Dec), '0');
    std::string out = intPart;
    if (Dec > 0) {
        out += '.';
        out += fracPart;
    }
    return out;
}

std::string FormatFixed(double X, int Dec) {
    if (Dec < 0) {
        Dec = 0;
    }
    double t = 0.5;
    for (int i = 0; i < Dec; ++i) {
        t /= 10;
    }
    if (std::fabs(X) < t) {
        X = 0.0;
    }
    if (!std::isfinite(X)) {
        return std::isnan(X) ? "NAN" : (X > 0 ? "INF" : "-INF");
    }
    const bool negative = std::signbit(X) && X != 0.0;
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(X), std::chars_format::scientific, 17);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const auto ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos)) {
        if (c != '.') {
            digits += c;
        }
    }
    const int exp10 = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
    std::string out;
    if (X == 0.0) {
        out = FixedFromDigits("0", 0, Dec);
    } else {
        out = FixedFromDigits(digits, exp10, Dec);
    }
    return negative ? "-" + out : out;
}

} // namespace reference

// Counts and reports (the first few) values where the two formatters differ.
class Comparison {
  public:
    void Check(double X, int Dec) {
        ++checked;
        const std::string expected = reference::FormatFixed(X, Dec);
        std::string actual = FormatFixed(X, Dec);
        // The short form writes the same text, or nothing when it is longer than its limit.
        char buf[FixedShortMax];
        const char* end = FormatFixedShort(buf, X, Dec);
        const std::string shortText =
            end != nullptr ? std::string(static_cast<const char*>(buf), end) : "(none)";
        if (shortText != (expected.size() <= FixedShortMax ? expected : "(none)")) {
            actual += " (short form " + shortText + ")";
        }
        if (actual != expected && ++mismatches <= 10) {
            char bits[32];
            std::uint64_t u = 0;
            std::memcpy(&u, &X, sizeof u);
            std::snprintf(bits, sizeof bits, "%016llx", static_cast<unsigned long long>(u));
            ADD_FAILURE() << "bits " << bits << " Dec " << Dec << ": " << actual << " instead of "
                          << expected;
        }
    }
    // X and its neighbours up to Ulps steps away on both sides.
    void CheckAround(double X, int Dec, int Ulps) {
        double up = X;
        double down = X;
        Check(X, Dec);
        for (int i = 0; i < Ulps; ++i) {
            up = std::nextafter(up, std::numeric_limits<double>::infinity());
            down = std::nextafter(down, -std::numeric_limits<double>::infinity());
            Check(up, Dec);
            Check(down, Dec);
        }
    }
    long checked = 0;
    long mismatches = 0;
};

TEST(AppendFixed, AppendsToWhatIsThere) {
    std::string out = "10\r\n";
    AppendFixed(out, 12.5, 4);
    AppendFixed(out, -0.0001, 2);
    EXPECT_EQ(out, "10\r\n12.50000.00");
}

TEST(AppendFixed, HardCasesMatchTheReference) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double X;
        int Dec;
    } cases[] = {
        {0.125, 2},
        {2.675, 2},
        {0.005, 2},
        {-0.005, 2},
        {0.5, 0},
        {2.5, 0},
        {-2.5, 0},
        {9.995, 2},
        {9.9951, 2},
        {999.5, 0},
        {0.0996, 2},
        {1e20, 2},
        {1e300, 3},
        {-1e-300, 3},
        {tiny, 0},
        {tiny, 330},
        {1e22, 17},
        {4503599627370495.5, 0},
        {0x1p52, 0},
        {0x1p52 + 1, 1},
        {0x1p53, 4},
        {123456789012345678.0, 0},
        {0.05, 1},
        {0.15, 1},
        {0.25, 1},
        {0.35, 1},
        {1.0005, 3},
        {1.00049999, 3},
        {-0.0, 4},
        {0.0, -3},
        {7.45, -1},
        {1.5, 18},
        {0.1, 25},
        {inf, 2},
        {-inf, 0},
        {std::nan(""), 3},
        {-std::nan(""), 1},
        {0.000049999999999999996, 4},
        {-0.000049999999999999996, 4},
        {5e-5, 4},
    };
    Comparison c;
    for (const auto& k : cases) {
        c.CheckAround(k.X, k.Dec, 2);
    }
    EXPECT_EQ(c.mismatches, 0);
}

// Millions of values from a fixed seed; every kind of number the writers and reports print.
TEST(AppendFixed, SeededComparisonWithTheReference) {
    std::mt19937_64 rng(20240611);
    Comparison c;
    std::uniform_int_distribution<int> anyDec(-1, 20);
    std::uniform_int_distribution<int> usualDec(0, 6);

    // Any finite bit pattern: every exponent, subnormals, both signs.
    for (int i = 0; i < 1000000; ++i) {
        const std::uint64_t u = rng();
        double x = 0;
        std::memcpy(&x, &u, sizeof x);
        if (std::isfinite(x)) {
            c.Check(x, anyDec(rng));
        }
    }
    // Decimal input: an integer over a power of ten, as typed or computed from typed values.
    std::uniform_int_distribution<std::int64_t> mantissa(-2000000000, 2000000000);
    std::uniform_int_distribution<int> scale(0, 9);
    for (int i = 0; i < 1000000; ++i) {
        const double x = static_cast<double>(mantissa(rng)) / std::pow(10.0, scale(rng));
        c.Check(x, usualDec(rng));
    }
    // Drawing and model coordinates of every size a beam can have.
    std::uniform_real_distribution<double> coordinate(-2e5, 2e5);
    for (int i = 0; i < 600000; ++i) {
        c.Check(coordinate(rng), usualDec(rng));
    }
    // Next to a tie of the last kept decimal, where the fast path must give way.
    std::uniform_int_distribution<std::int64_t> whole(0, 100000000);
    for (int i = 0; i < 100000; ++i) {
        const int dec = std::uniform_int_distribution<int>(0, 17)(rng);
        const double tie = (static_cast<double>(whole(rng)) + 0.5) / std::pow(10.0, dec);
        c.CheckAround(rng() % 2 ? tie : -tie, dec, 3);
    }
    // Next to the zero threshold and to the top of the fast path's range.
    for (int dec = 0; dec <= 20; ++dec) {
        double t = 0.5;
        for (int i = 0; i < dec; ++i) {
            t /= 10;
        }
        c.CheckAround(t, dec, 40);
        c.CheckAround(-t, dec, 40);
        c.CheckAround(0x1p52 / std::pow(10.0, dec), dec, 40);
    }
    EXPECT_EQ(c.mismatches, 0);
}

} // namespace

namespace {

// A bad value of any size is quoted by its first 80 characters, readable on one line.
TEST(ShownInput, AtMostEightyCharactersOnOneLine) {
    const std::string eighty(80, 'm');
    std::string zeds;
    for (int k = 0; k < 81; ++k) {
        zeds += "ž";
    }
    const std::pair<std::string, std::string> cases[] = {
        {"  abc  ", "abc"},
        {eighty, eighty},
        {eighty + "x", eighty + "…"},
        {std::string(60'000'000, 'M'), std::string(80, 'M') + "…"},
        {zeds, zeds.substr(0, 160) + "…"},    // characters, not bytes
        {std::string("a\nb\0c", 5), "a b c"}, // no line break, no NUL byte
        {std::string("m\0a\0r\0k", 7), "m a r k"},
        {"Zid \xE8\x9A", "Zid č\xC5\xA1"}, // no UTF-8: Windows-1250
    };
    for (const auto& [text, want] : cases) {
        EXPECT_EQ(ShownInput(text), want) << text.substr(0, 100);
    }
}

} // namespace
