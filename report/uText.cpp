// Number formatting and parsing shared by every output of the program.
#include "report/uText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace brenvik {

namespace {

// Rounds the decimal digit string (value = 0.d0d1d2... * 10^(Exp10 + 1)) at Dec decimals,
// ties away from zero, and writes the magnitude in fixed notation.
std::string FixedFromDigits(std::string digits, int exp10, int Dec) {
    // Number of digits before the decimal point is exp10 + 1.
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
    // digits now holds exactly `keep` digits: (exp10 + 1) integer digits and Dec decimals,
    // possibly fewer integer digits when the value is below 1.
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

bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
}

} // namespace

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
    // 18 significant digits: one before the point and 17 after, in scientific notation.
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

std::string FormatNum(double X, int Dec) {
    std::string s = FormatFixed(X, Dec);
    const auto p = s.find('.');
    if (p != std::string::npos) {
        s[p] = ',';
    }
    return s;
}

std::string DiaLabel(int Dia) {
    return "~O" + std::to_string(Dia);
}

double ParseNum(std::string_view S, double Default) {
    std::string s(S);
    for (char& c : s) {
        if (c == ',') {
            c = '.';
        }
    }
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsBlankOrControl(s[b])) {
        ++b;
    }
    while (e > b && IsBlankOrControl(s[e - 1])) {
        --e;
    }
    std::string_view t(s.data() + b, e - b);
    if (t.empty()) {
        return Default;
    }
    bool neg = false;
    if (t.front() == '+' || t.front() == '-') {
        neg = t.front() == '-';
        t.remove_prefix(1);
    }
    // Only digits, one point and an exponent: no "inf", "nan", hex or a second sign.
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t.front())) || t.front() == '.')) {
        return Default;
    }
    double v = 0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != t.data() + t.size() || !std::isfinite(v)) {
        return Default;
    }
    return neg ? -v : v;
}

double CeilTo(double V, double Step) {
    const double k = std::trunc((V - 1e-6) / Step + 1);
    const double r = Step * k;
    return r >= Step ? r : Step;
}

std::size_t Utf8Length(std::string_view S) {
    std::size_t n = 0;
    for (char c : S) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}

std::string PadRight(std::string_view S, std::size_t Width) {
    std::string out(S);
    const std::size_t len = Utf8Length(S);
    if (len < Width) {
        out.append(Width - len, ' ');
    }
    return out;
}

} // namespace brenvik
