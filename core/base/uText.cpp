// Number formatting and parsing, and the report markup with its conversions.
#include "base/uText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace brenvik {

namespace {

bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
}

} // namespace

namespace {

// The powers of ten up to 10^17 are exact doubles.
constexpr int FastDecimals = 17;

constexpr std::array<std::uint64_t, FastDecimals + 1> PowersOfTen() {
    std::array<std::uint64_t, FastDecimals + 1> p{};
    std::uint64_t v = 1;
    for (std::uint64_t& x : p) {
        x = v;
        v *= 10;
    }
    return p;
}

// Half a unit of the last decimal, computed exactly as the general path computes it: values
// below it print as zero without a sign.
constexpr double ZeroBelow(int Dec) {
    double t = 0.5;
    for (int i = 0; i < Dec; ++i) {
        t /= 10;
    }
    return t;
}

constexpr std::array<double, FastDecimals + 1> ZeroBelowTable() {
    std::array<double, FastDecimals + 1> t{};
    for (int d = 0; d <= FastDecimals; ++d) {
        t[static_cast<std::size_t>(d)] = ZeroBelow(d);
    }
    return t;
}

constexpr auto Pow10 = PowersOfTen();
constexpr auto ZeroLimit = ZeroBelowTable();

constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233"
                              "34353637383940414243444546474849505152535455565758596061626364656667"
                              "6869707172737475767778798081828384858687888990919293949596979899";

// Writes V as exactly Count digits (leading zeros where V is shorter) and returns the end.
char* WriteDigits(char* P, std::uint64_t V, int Count) {
    char* const end = P + Count;
    char* q = end;
    while (q - P >= 2) {
        const std::size_t k = static_cast<std::size_t>(V % 100) * 2;
        V /= 100;
        *--q = DigitPairs[k + 1];
        *--q = DigitPairs[k];
    }
    if (q > P) {
        *--q = static_cast<char>('0' + V % 10);
    }
    return end;
}

int DigitCount(std::uint64_t V) {
    int n = 1;
    while (n <= FastDecimals && V >= Pow10[static_cast<std::size_t>(n)]) {
        ++n;
    }
    return n;
}

// The 8 digits of X < 10^8 at P, by digit pairs.
void WriteEight(char* P, std::uint32_t X) {
    const std::uint32_t hi = X / 10000;
    const std::uint32_t lo = X % 10000;
    std::memcpy(P, DigitPairs + (hi / 100) * 2, 2);
    std::memcpy(P + 2, DigitPairs + (hi % 100) * 2, 2);
    std::memcpy(P + 4, DigitPairs + (lo / 100) * 2, 2);
    std::memcpy(P + 6, DigitPairs + (lo % 100) * 2, 2);
}

// Number of '0' characters at the start of the 8 characters at P.
int LeadingZeros(const char* P) {
    std::uint64_t w = 0;
    std::memcpy(&w, P, 8);
    w ^= 0x3030303030303030u;
    if (w == 0) {
        return 8;
    }
    if constexpr (std::endian::native == std::endian::little) {
        return std::countr_zero(w) / 8;
    } else {
        return std::countl_zero(w) / 8;
    }
}

// Writes N / 10^Dec with Dec decimals (N < 10^16, Dec < 16) without a branch per digit: all 16
// digits are made, and the leading zeros that are not needed are skipped. P has room for 40.
char* WriteScaled16(char* P, std::uint64_t N, int Dec) {
    char d[32];
    WriteEight(d, static_cast<std::uint32_t>(N / 100000000));
    WriteEight(d + 8, static_cast<std::uint32_t>(N % 100000000));
    std::memset(d + 16, '0', 16);
    int lead = LeadingZeros(d);
    if (lead == 8) {
        lead += LeadingZeros(d + 8);
    }
    lead = std::min(lead, 15 - Dec); // at least one digit before the point
    std::memcpy(P, d + lead, 16);
    P += 16 - Dec - lead;
    if (Dec > 0) {
        *P++ = '.';
        std::memcpy(P, d + 16 - Dec, 16);
        P += Dec;
    }
    return P;
}

// The fast path: writes the text at P and returns its end (at most FixedShortMax characters),
// or returns nullptr when the value needs the general path.
char* FastFixed(char* P, double X, int Dec) {
    if (Dec < 0) {
        Dec = 0;
    }
    if (Dec > FastDecimals) {
        return nullptr;
    }
    const auto dec = static_cast<std::size_t>(Dec);
    const double a = std::fabs(X);
    std::uint64_t n = 0;
    if (!(a < ZeroLimit[dec])) {
        // With p = a * 10^Dec rounded once, the general path's result is
        // floor(D * 10^Dec + 1/2), D being a rounded to 18 significant digits. D * 10^Dec lies
        // within 2^-57 * p of the exact product and p within 2^-53 * p of it, so when the
        // fraction of p is farther than 2^-50 * p from one half, D * 10^Dec rounds the same way
        // as p does. (Near an integer the two may fall on either side of it, but both round to
        // that integer.) Below 2^52 the fraction of p is exact. Everything else, ties and
        // infinities included, takes the general path.
        const double p = a * static_cast<double>(Pow10[dec]);
        if (!(p < 0x1p52)) {
            return nullptr;
        }
        const auto whole = static_cast<std::uint64_t>(p); // p >= 0: the floor
        const double frac = p - static_cast<double>(whole);
        if (!(std::fabs(frac - 0.5) > p * 0x1p-50)) {
            return nullptr;
        }
        n = whole + (frac > 0.5 ? 1 : 0);
        if (std::signbit(X)) {
            *P++ = '-';
        }
    }
    if (Dec < 16) {
        return WriteScaled16(P, n, Dec);
    }
    const std::uint64_t whole = n / Pow10[dec];
    P = WriteDigits(P, whole, DigitCount(whole));
    if (Dec > 0) {
        *P++ = '.';
        P = WriteDigits(P, n - whole * Pow10[dec], Dec);
    }
    return P;
}

// The general path for any finite magnitude V and any Dec >= 0: V is expanded to 18
// significant digits (value = 0.d0d1d2... * 10^(exp10 + 1)), the digits are rounded at Dec
// decimals, ties away from zero, and written in fixed notation.
void AppendFixedGeneral(std::string& Out, bool Negative, double V, int Dec) {
    char d[24];
    int n = 1;
    int exp10 = 0;
    if (V == 0.0) {
        d[0] = '0';
    } else {
        // One digit before the point and 17 after, then the exponent.
        char sci[40];
        const auto res = std::to_chars(sci, sci + sizeof sci, V, std::chars_format::scientific, 17);
        const char* s = sci;
        n = 0;
        for (; s != res.ptr && *s != 'e'; ++s) {
            if (*s != '.') {
                d[n++] = *s;
            }
        }
        ++s; // past 'e'
        const bool expNegative = *s == '-';
        ++s; // past the exponent's sign
        for (; s != res.ptr; ++s) {
            exp10 = exp10 * 10 + (*s - '0');
        }
        if (expNegative) {
            exp10 = -exp10;
        }
    }
    // Digits before the decimal point: exp10 + 1; digits kept: that plus Dec.
    int keep = exp10 + 1 + Dec;
    if (keep < 0) {
        n = 0;
        keep = 0;
        exp10 = -Dec - 1;
    } else if (keep < n) {
        const bool up = d[keep] >= '5';
        n = keep;
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d[i] == '9') {
                d[i] = '0';
                --i;
            }
            if (i >= 0) {
                ++d[i];
            } else {
                for (int k = n; k > 0; --k) {
                    d[k] = d[k - 1];
                }
                d[0] = '1';
                ++n;
                ++exp10;
                ++keep;
            }
        }
    }
    // Digit k of the kept `keep` digits; those past the expansion are zeros.
    const auto appendDigits = [&](int from, int to) {
        const int stored = std::clamp(to, from, std::max(from, n));
        if (stored > from) {
            Out.append(d + from, static_cast<std::size_t>(stored - from));
        }
        if (to > stored) {
            Out.append(static_cast<std::size_t>(to - stored), '0');
        }
    };
    if (Negative) {
        Out += '-';
    }
    const int intDigits = exp10 + 1;
    if (intDigits <= 0) {
        Out += '0';
        if (Dec > 0) {
            Out += '.';
            Out.append(static_cast<std::size_t>(-intDigits), '0');
            appendDigits(0, keep);
        }
    } else {
        appendDigits(0, intDigits);
        if (Dec > 0) {
            Out += '.';
            appendDigits(intDigits, keep);
        }
    }
}

// The general path with the zero threshold and the texts of the non-finite values.
void AppendFixedSlow(std::string& Out, double X, int Dec) {
    if (Dec < 0) {
        Dec = 0;
    }
    if (std::fabs(X) < ZeroBelow(Dec)) {
        X = 0.0;
    }
    if (!std::isfinite(X)) {
        Out += std::isnan(X) ? "NAN" : (X > 0 ? "INF" : "-INF");
        return;
    }
    AppendFixedGeneral(Out, std::signbit(X) && X != 0.0, std::fabs(X), Dec);
}

} // namespace

char* FormatFixedShort(char* Buf, double X, int Dec) {
    if (char* end = FastFixed(Buf, X, Dec)) {
        return end;
    }
    std::string s;
    AppendFixedSlow(s, X, Dec);
    if (s.size() > FixedShortMax) {
        return nullptr;
    }
    std::memcpy(Buf, s.data(), s.size());
    return Buf + s.size();
}

void AppendFixed(std::string& Out, double X, int Dec) {
    char buf[FixedShortMax];
    if (const char* end = FastFixed(buf, X, Dec)) {
        Out.append(buf, static_cast<std::size_t>(end - buf));
    } else {
        AppendFixedSlow(Out, X, Dec);
    }
}

std::string FormatFixed(double X, int Dec) {
    std::string out;
    AppendFixed(out, X, Dec);
    return out;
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

std::string_view TrimBlanks(std::string_view S) {
    std::size_t b = 0;
    std::size_t e = S.size();
    while (b < e && IsBlankOrControl(S[b])) {
        ++b;
    }
    while (e > b && IsBlankOrControl(S[e - 1])) {
        --e;
    }
    return S.substr(b, e - b);
}

std::string ShownInput(std::string_view Text) {
    const std::string_view t = TrimBlanks(Text);
    std::string out;
    std::size_t i = 0;
    for (std::size_t shown = 0; i < t.size() && shown < MaxShownInput; ++shown) {
        const char32_t u = DecodeAt(t, i);
        Utf8Append(out, u < 0x20 || (u >= 0x7F && u < 0xA0) ? U' ' : u);
    }
    if (i < t.size()) {
        out += "…";
    }
    return out;
}

double ParseNum(std::string_view S, double Default) {
    std::string s(TrimBlanks(S));
    for (char& c : s) {
        if (c == ',') {
            c = '.';
        }
    }
    std::string_view t(s);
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

double FloorTo(double V, double Step) {
    return Step * std::floor((V + 1e-6) / Step);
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

std::string Utf8Prefix(std::string_view S, std::size_t Chars) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < S.size(); ++i) {
        if ((static_cast<unsigned char>(S[i]) & 0xC0) != 0x80 && n++ == Chars) {
            break;
        }
    }
    return std::string(S.substr(0, i));
}

std::string PadRight(std::string_view S, std::size_t Width) {
    std::string out(S);
    const std::size_t len = Utf8Length(S);
    if (len < Width) {
        out.append(Width - len, ' ');
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Report markup

namespace {

// Windows-1250, bytes 80 to FF; undefined bytes read as '?'.
constexpr std::array<char16_t, 128> Cp1250High{
    0x20AC, 0x003F, 0x201A, 0x003F, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x003F, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, //
    0x003F, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x003F, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, //
};

struct TMarkupCode {
    char Letter;
    char32_t Code;
    const char* Word; // plain-text word, UTF-8
};

constexpr std::array<TMarkupCode, 29> MarkupCodes{{
    {'a', 0x03B1, "alfa"},  {'b', 0x03B2, "beta"}, {'g', 0x03B3, "gama"},  {'d', 0x03B4, "delta"},
    {'e', 0x03B5, "eps"},   {'h', 0x03B7, "eta"},  {'t', 0x03B8, "theta"}, {'n', 0x03BD, "ni"},
    {'p', 0x03C0, "pi"},    {'r', 0x03C1, "ro"},   {'s', 0x03C3, "sigma"}, {'f', 0x03C6, "fi"},
    {'D', 0x0394, "Delta"}, {'S', 0x03A3, "Suma"}, {'O', 0x00D8, "fi"},    {'o', 0x00B0, "°"},
    {'.', 0x00B7, "·"},     {'x', 0x00D7, "×"},    {'2', 0x00B2, "2"},     {'3', 0x00B3, "3"},
    {'<', 0x2264, "<="},    {'>', 0x2265, ">="},   {'R', 0x2192, "->"},    {'q', 0x221A, "sqrt"},
    {'~', 0x007E, "~"},     {'y', 0x03C8, "psi"},  {'{', 0x007B, "{"},     {'}', 0x007D, "}"},
    {'|', 0x007C, "|"},
}};

const TMarkupCode* FindCode(char32_t C) {
    for (const TMarkupCode& m : MarkupCodes) {
        if (static_cast<char32_t>(static_cast<unsigned char>(m.Letter)) == C) {
            return &m;
        }
    }
    return nullptr;
}

bool IsGroupOpener(char32_t C) {
    return C == U'_' || C == U'^' || C == U'*';
}

// The code character after a "~" at position i, if that tilde starts a code.
const TMarkupCode* CodeAt(const std::u32string& S, std::size_t i) {
    if (S[i] != U'~' || i + 1 >= S.size()) {
        return nullptr;
    }
    return FindCode(S[i + 1]);
}

void AppendHex(std::string& Out, std::uint32_t V, int Digits) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (int k = Digits - 1; k >= 0; --k) {
        Out += Hex[(V >> (4 * k)) & 0xF];
    }
}

} // namespace

char32_t MarkupChar(char32_t C) {
    const TMarkupCode* m = FindCode(C);
    return m != nullptr ? m->Code : 0;
}

char16_t AnsiCharToWide(unsigned char B) {
    return B < 0x80 ? static_cast<char16_t>(B) : Cp1250High[B - 0x80];
}

std::string MarkupCodeName(char32_t C) {
    if (const TMarkupCode* m = FindCode(C)) {
        return m->Word;
    }
    std::string out = "~";
    Utf8Append(out, C);
    return out;
}

std::optional<char32_t> Utf8Next(std::string_view S, std::size_t& I) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(S[k]); };
    const unsigned char b = byte(I);
    if (b < 0x80) {
        ++I;
        return b;
    }
    int len = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b & 0xE0) == 0xC0) {
        len = 2;
        c = b & 0x1F;
        min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3;
        c = b & 0x0F;
        min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4;
        c = b & 0x07;
        min = 0x10000;
    }
    bool valid = len > 0 && I + static_cast<std::size_t>(len) <= S.size();
    for (int k = 1; valid && k < len; ++k) {
        const unsigned char cb = byte(I + static_cast<std::size_t>(k));
        valid = (cb & 0xC0) == 0x80;
        c = (c << 6) | (cb & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
    valid = valid && c >= min && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (!valid) {
        ++I;
        return std::nullopt;
    }
    I += static_cast<std::size_t>(len);
    return c;
}

char32_t DecodeAt(std::string_view S, std::size_t& I) {
    const unsigned char lead = static_cast<unsigned char>(S[I]);
    if (lead < 0x80) {
        ++I;
        return lead;
    }
    const std::optional<char32_t> c = Utf8Next(S, I);
    return c ? *c : AnsiCharToWide(lead);
}

std::u32string Utf8Decode(std::string_view S) {
    std::u32string out;
    out.reserve(S.size());
    std::size_t i = 0;
    while (i < S.size()) {
        out += DecodeAt(S, i);
    }
    return out;
}

void Utf8Append(std::string& Out, char32_t C) {
    if (C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) {
        C = 0xFFFD;
    }
    if (C < 0x80) {
        Out += static_cast<char>(C);
    } else if (C < 0x800) {
        Out += static_cast<char>(0xC0 | (C >> 6));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        Out += static_cast<char>(0xE0 | (C >> 12));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (C >> 18));
        Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    }
}

namespace {

// Hands the code points of markup S to Each with the group markers removed. A code stays
// whole: its letter is no group marker ("~}" is a brace of the text). Walked with one code
// point of look-ahead, so that no copy of the text is made.
template <class F> void ForStripped(std::string_view S, F&& Each) {
    std::size_t k = 0;
    auto take = [&](char32_t& C) {
        if (k >= S.size()) {
            return false;
        }
        C = DecodeAt(S, k);
        return true;
    };
    char32_t cur = 0;
    char32_t next = 0;
    if (!take(cur)) {
        return;
    }
    bool hasNext = take(next);
    int depth = 0;
    for (;;) {
        if ((cur == U'~' && hasNext) || (hasNext && next == U'{' && IsGroupOpener(cur))) {
            if (cur == U'~') {
                Each(cur);
                Each(next);
            } else {
                ++depth;
            }
            if (!take(cur)) {
                return;
            }
            hasNext = take(next);
            continue;
        }
        if (cur == U'}' && depth > 0) {
            --depth;
        } else {
            Each(cur);
        }
        if (!hasNext) {
            return;
        }
        cur = next;
        hasNext = take(next);
    }
}

// The code point at In[I], a code's own character for "~" and its letter; advances I past it.
char32_t TakeCodePoint(const std::u32string& In, std::size_t& I) {
    if (const TMarkupCode* m = CodeAt(In, I)) {
        I += 2;
        return m->Code;
    }
    return In[I++];
}

} // namespace

std::string StripGroups(std::string_view S) {
    std::string out;
    out.reserve(S.size());
    ForStripped(S, [&](char32_t C) { Utf8Append(out, C); });
    return out;
}

std::string DropControlChars(std::string_view S) {
    std::string out;
    out.reserve(S.size());
    for (std::size_t i = 0; i < S.size();) {
        const char32_t c = DecodeAt(S, i);
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        if (!control && c != 0xFFFE && c != 0xFFFF) {
            Utf8Append(out, c);
        }
    }
    return out;
}

namespace {

bool ValidUtf8(std::string_view S) {
    std::size_t i = 0;
    while (i < S.size()) {
        if (static_cast<unsigned char>(S[i]) < 0x80) {
            ++i;
        } else if (!Utf8Next(S, i)) {
            return false;
        }
    }
    return true;
}

// The bytes that can start a markup's marker or code; no byte of a longer UTF-8 sequence is
// one of them.
bool MarkerByte(char C) {
    return C == '~' || C == '_' || C == '^' || C == '*' || C == '}';
}

// MarkupToPlain of text that is all UTF-8, appended to Out: every marker is ASCII, so the runs
// between them are copied whole.
void AppendPlainOfValid(std::string& Out, std::string_view S) {
    std::string& out = Out;
    const std::size_t n = S.size();
    int depth = 0;
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = i;
        while (j < n && !MarkerByte(S[j])) {
            ++j;
        }
        out.append(S.data() + i, j - i);
        if (j == n) {
            break;
        }
        const char c = S[j];
        i = j + 1;
        if (c == '~') {
            // Every tilde but the last spells its follower, so "~Z" stays "~Z".
            if (i < n) {
                out += MarkupCodeName(DecodeAt(S, i));
            } else {
                out += '~';
            }
        } else if (c != '}' && i < n && S[i] == '{') {
            ++depth;
            ++i;
        } else if (c == '}' && depth > 0) {
            --depth;
        } else {
            out += c;
        }
    }
}

} // namespace

std::string MarkupToPlain(TMarkupView Markup) {
    std::string out;
    out.reserve(Markup.Str().size());
    AppendPlain(out, Markup);
    return out;
}

void AppendPlain(std::string& Out, TMarkupView Markup) {
    const std::string_view S = Markup.Str();
    if (ValidUtf8(S)) {
        AppendPlainOfValid(Out, S);
        return;
    }
    std::string& out = Out;
    // Every tilde but the last spells its follower, so "~Z" stays "~Z".
    bool tilde = false;
    ForStripped(S, [&](char32_t C) {
        if (tilde) {
            out += MarkupCodeName(C);
            tilde = false;
        } else if (C == U'~') {
            tilde = true;
        } else if (C < 0x80) {
            out.push_back(static_cast<char>(C));
        } else {
            Utf8Append(out, C);
        }
    });
    if (tilde) {
        out += '~';
    }
}

std::u16string MarkupToWide(TMarkupView Markup) {
    const std::string_view S = Markup.Str();
    const std::u32string in = Utf8Decode(S);
    std::u16string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        char32_t c = TakeCodePoint(in, i);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string PlainToMarkup(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (char c : Text) {
        if (c == '~' || c == '{' || c == '}' || c == '|') {
            out += '~';
        }
        out += c;
    }
    return out;
}

namespace {

// Hands the code points of stripped markup to Plain, and each code's entry to Code: a tilde
// followed by no code's letter is a character of the text, and so is its follower.
template <class P, class C> void ForCodes(std::string_view S, P&& Plain, C&& Code) {
    bool tilde = false;
    ForStripped(S, [&](char32_t Ch) {
        if (tilde) {
            tilde = false;
            if (const TMarkupCode* m = FindCode(Ch)) {
                Code(*m);
                return;
            }
            Plain(U'~');
        }
        if (Ch == U'~') {
            tilde = true;
        } else {
            Plain(Ch);
        }
    });
    if (tilde) {
        Plain(U'~');
    }
}

} // namespace

std::string MarkupToDxf(TMarkupView Markup) {
    const std::string_view S = Markup.Str();
    std::string out;
    out.reserve(S.size());
    auto plain = [&](char32_t C) {
        // "%%" starts a control code in CAD; "%%%" is how a text shows one "%". A caret and the
        // character after it stand for a control character; "^ " is the caret itself.
        if (C == U'%') {
            out += "%%%";
        } else if (C == U'^') {
            out += "^ ";
        } else {
            Utf8Append(out, C);
        }
    };
    ForCodes(S, plain, [&](const TMarkupCode& Code) {
        const TMarkupCode* m = &Code;
        switch (m->Letter) {
        case 'O':
            out += "%%c";
            break;
        case 'o':
            out += "%%d";
            break;
        case '.':
        case 'x':
        case '~':
        case '{':
        case '}':
        case '|':
            // Characters the drawing's code page has: written as themselves.
            Utf8Append(out, m->Code);
            break;
        default:
            out += "\\U+";
            AppendHex(out, m->Code, 4);
            break;
        }
    });
    return out;
}

std::string MarkupToStep(TMarkupView Markup) {
    const std::string_view S = Markup.Str();
    std::string out;
    out.reserve(S.size());
    auto each = [&](char32_t c) {
        if (c == U'\'') {
            out += "''";
        } else if (c == U'\\') {
            out += "\\\\";
        } else if (c >= 0x10000) {
            out += "\\X4\\";
            AppendHex(out, c, 8);
            out += "\\X0\\";
        } else if (c < 0x20 || c > 0x7E) {
            out += "\\X2\\";
            AppendHex(out, c, 4);
            out += "\\X0\\";
        } else {
            out += static_cast<char>(c);
        }
    };
    ForCodes(S, each, [&](const TMarkupCode& Code) { each(Code.Code); });
    return out;
}

} // namespace brenvik
