// SHA-1 of a byte string.
#include "base/uSha1.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#define BRENVIK_SHA_NI 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace brenvik {

namespace {

#ifdef BRENVIK_SHA_NI
// Whether the processor has the SHA extensions (CPUID leaf 7, EBX bit 29) and SSE4.1.
bool HasShaInstructions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0 || (b & (1u << 29)) == 0) {
        return false;
    }
    return __get_cpuid(1, &a, &b, &c, &d) != 0 && (c & (1u << 19)) != 0;
}

// Four rounds with the round function F; Save holds the state of four rounds earlier, from
// which the next E comes.
template <int F>
__attribute__((target("sha,sse4.1"))) inline void Rounds(__m128i& Abcd, __m128i& Save, __m128i W) {
    const __m128i e = _mm_sha1nexte_epu32(Save, W);
    Save = Abcd;
    Abcd = _mm_sha1rnds4_epu32(Abcd, e, F);
}

// W[i] for i >= 4 from W[i-4..i-1], kept in W by i modulo 4: msg1 of the two oldest, the
// third xored in, msg2 with the newest.
__attribute__((target("sha,sse4.1"))) inline __m128i Next(__m128i* W, int I) {
    const __m128i folded =
        _mm_xor_si128(_mm_sha1msg1_epu32(W[I % 4], W[(I + 1) % 4]), W[(I + 2) % 4]);
    W[I % 4] = _mm_sha1msg2_epu32(folded, W[(I + 3) % 4]);
    return W[I % 4];
}

// One 64-byte block into the state H with the SHA instructions. The message words stand
// highest lane first, as the instructions take them.
__attribute__((target("sha,sse4.1"))) void CompressAccelerated(std::uint32_t* H,
                                                               const std::uint8_t* Block) {
    const __m128i order = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    const __m128i start =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(H)), 0x1B);
    const __m128i startE = _mm_set_epi32(static_cast<int>(H[4]), 0, 0, 0);
    __m128i w[4];
    for (int i = 0; i < 4; ++i) {
        w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Block + 16 * i)),
                                order);
    }
    __m128i abcd = start;
    __m128i save = start;
    abcd = _mm_sha1rnds4_epu32(abcd, _mm_add_epi32(startE, w[0]), 0);
    Rounds<0>(abcd, save, w[1]);
    Rounds<0>(abcd, save, w[2]);
    Rounds<0>(abcd, save, w[3]);
    Rounds<0>(abcd, save, Next(w, 4));
    for (int i = 5; i < 10; ++i) {
        Rounds<1>(abcd, save, Next(w, i));
    }
    for (int i = 10; i < 15; ++i) {
        Rounds<2>(abcd, save, Next(w, i));
    }
    for (int i = 15; i < 20; ++i) {
        Rounds<3>(abcd, save, Next(w, i));
    }
    const __m128i e = _mm_sha1nexte_epu32(save, startE);
    abcd = _mm_shuffle_epi32(_mm_add_epi32(abcd, start), 0x1B);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(H), abcd);
    H[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e, 3));
}
#endif

// N must lie between 1 and 31: with 0 the right shift would be by 32, which is undefined for a
// 32-bit value.
constexpr std::uint32_t Rotl(std::uint32_t X, int N) {
    return (X << N) | (X >> (32 - N));
}

class TSha1 {
  public:
    explicit TSha1(bool Accelerated) : accelerated_(Accelerated) {}

    void Add(std::string_view Data) {
        length_ += Data.size();
        // Empty input skips the loop, so a null Data pointer never reaches memcpy.
        while (!Data.empty()) {
            const std::size_t take = std::min(Data.size(), block_.size() - used_);
            std::memcpy(block_.data() + used_, Data.data(), take);
            used_ += take;
            Data.remove_prefix(take);
            // A full block is compressed at once, so used_ is below 64 between calls and Finish
            // has room for its 0x80 byte.
            if (used_ == block_.size()) {
                Compress();
                used_ = 0;
            }
        }
    }

    TSha1Digest Finish() {
        const std::uint64_t bits = length_ * 8;
        block_[used_++] = 0x80;
        // The last 8 bytes of a block hold the length. A 55-byte message gives used_ = 56 and
        // fits; one of 56 bytes gives 57, so this block is filled with zeros and the length goes
        // into another.
        if (used_ > 56) {
            std::memset(block_.data() + used_, 0, block_.size() - used_);
            Compress();
            used_ = 0;
        }
        std::memset(block_.data() + used_, 0, 56 - used_);
        for (std::size_t i = 0; i < 8; ++i) {
            // Most significant byte first, whatever the machine's byte order.
            block_[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
        }
        Compress();
        TSha1Digest digest{};
        for (std::size_t i = 0; i < 20; ++i) {
            digest[i] = static_cast<std::uint8_t>(h_[i / 4] >> (24 - 8 * (i % 4)));
        }
        return digest;
    }

  private:
    std::array<std::uint32_t, 5> h_{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u,
                                    0xC3D2E1F0u};
    std::array<std::uint8_t, 64> block_{};
    std::size_t used_ = 0;
    std::uint64_t length_ = 0;
    bool accelerated_;

    // One block into the state, with the processor's SHA instructions where it has them (an
    // id is one block, so this is the whole cost of an id).
    void Compress() {
#ifdef BRENVIK_SHA_NI
        if (accelerated_) {
            CompressAccelerated(h_.data(), block_.data());
            return;
        }
#endif
        CompressPortable();
    }

    // The whole message schedule first, then four rounds of twenty steps each without a branch
    // among them.
    void CompressPortable() {
        std::array<std::uint32_t, 80> w{};
        for (std::size_t t = 0; t < 16; ++t) {
            w[t] = static_cast<std::uint32_t>(block_[4 * t]) << 24 |
                   static_cast<std::uint32_t>(block_[4 * t + 1]) << 16 |
                   static_cast<std::uint32_t>(block_[4 * t + 2]) << 8 | block_[4 * t + 3];
        }
        for (std::size_t t = 16; t < 80; ++t) {
            w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
        }
        std::uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4];
        const auto step = [&](std::uint32_t f, std::uint32_t k, std::uint32_t word) {
            const std::uint32_t temp = Rotl(a, 5) + f + e + k + word;
            e = d;
            d = c;
            c = Rotl(b, 30);
            b = a;
            a = temp;
        };
        for (std::size_t t = 0; t < 20; ++t) {
            step((b & c) | (~b & d), 0x5A827999u, w[t]);
        }
        for (std::size_t t = 20; t < 40; ++t) {
            step(b ^ c ^ d, 0x6ED9EBA1u, w[t]);
        }
        for (std::size_t t = 40; t < 60; ++t) {
            step((b & c) | (b & d) | (c & d), 0x8F1BBCDCu, w[t]);
        }
        for (std::size_t t = 60; t < 80; ++t) {
            step(b ^ c ^ d, 0xCA62C1D6u, w[t]);
        }
        h_[0] += a;
        h_[1] += b;
        h_[2] += c;
        h_[3] += d;
        h_[4] += e;
    }
};

} // namespace

bool Sha1Accelerated() {
#ifdef BRENVIK_SHA_NI
    static const bool has = HasShaInstructions();
    return has;
#else
    return false;
#endif
}

TSha1Digest Sha1(std::string_view Data) {
    return Sha1With(Sha1Accelerated(), Data, {});
}

TSha1Digest Sha1(std::string_view A, std::string_view B) {
    return Sha1With(Sha1Accelerated(), A, B);
}

TSha1Digest Sha1With(bool Accelerated, std::string_view A, std::string_view B) {
    TSha1 s(Accelerated && Sha1Accelerated());
    s.Add(A);
    s.Add(B);
    return s.Finish();
}

} // namespace brenvik
