// What the fuzz targets share: a failed property aborts, which libFuzzer reports as a crash
// and keeps the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace brenvik::fuzz {

inline void Require(bool Holds, const char* What) {
    if (!Holds) {
        std::fprintf(stderr, "property failed: %s\n", What);
        std::abort();
    }
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
inline bool ValidUtf8(std::string_view S) {
    std::size_t i = 0;
    while (i < S.size()) {
        const auto b = static_cast<unsigned char>(S[i]);
        int len = 0;
        char32_t c = 0;
        char32_t min = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0) {
            len = 2, c = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, c = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, c = b & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(len) > S.size()) {
            return false;
        }
        for (int k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(S[i + static_cast<std::size_t>(k)]);
            if ((cb & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(len);
    }
    return true;
}

} // namespace brenvik::fuzz
