// SHA-1 of a byte string.
#include "base/uSha1.h"

#include <algorithm>
#include <cstring>

namespace brenvik {

namespace {

constexpr std::uint32_t Rotl(std::uint32_t X, int N) {
    return (X << N) | (X >> (32 - N));
}

class TSha1 {
  public:
    void Add(std::string_view Data) {
        length_ += Data.size();
        while (!Data.empty()) {
            const std::size_t take = std::min(Data.size(), block_.size() - used_);
            std::memcpy(block_.data() + used_, Data.data(), take);
            used_ += take;
            Data.remove_prefix(take);
            if (used_ == block_.size()) {
                Compress();
                used_ = 0;
            }
        }
    }

    TSha1Digest Finish() {
        const std::uint64_t bits = length_ * 8;
        block_[used_++] = 0x80;
        if (used_ > 56) {
            std::memset(block_.data() + used_, 0, block_.size() - used_);
            Compress();
            used_ = 0;
        }
        std::memset(block_.data() + used_, 0, 56 - used_);
        for (std::size_t i = 0; i < 8; ++i) {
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

    // One block into the state: the whole message schedule first, then four rounds of twenty
    // steps each without a branch among them (an id is one block, so this is the whole cost of
    // an id).
    void Compress() {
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

TSha1Digest Sha1(std::string_view Data) {
    TSha1 s;
    s.Add(Data);
    return s.Finish();
}

TSha1Digest Sha1(std::string_view A, std::string_view B) {
    TSha1 s;
    s.Add(A);
    s.Add(B);
    return s.Finish();
}

} // namespace brenvik
