// Fast building of a large file text: pieces are gathered in a small block that is appended to
// the text a block at a time, so that each piece costs a copy, not a call into the string; and
// the texts of recent numbers are kept, since a drawing or a model repeats its coordinates.
#pragma once

#include "base/uFileOut.h"
#include "base/uText.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

class TTextOut {
  public:
    // The text gathers in Out. With a Spill, Out is handed on whenever it holds SpillSize bytes
    // or more (and emptied), so a file is written while it is made; Finish hands on the rest.
    explicit TTextOut(std::string& Out, const TChunkSink* Spill = nullptr)
        : out_(Out), spill_(Spill) {}
    ~TTextOut() { out_.append(block_, used_); } // never spills: a sink may throw
    static constexpr std::size_t SpillSize = std::size_t{1} << 18;
    // Room enough for the text of a spilling writer: a piece and what is added past its size
    // before the next flush.
    static constexpr std::size_t SpillRoom = SpillSize + 65536;
    TTextOut(const TTextOut&) = delete;
    TTextOut& operator=(const TTextOut&) = delete;

    void Add(std::string_view S) {
        if (S.size() <= Room()) {
            std::memcpy(block_ + used_, S.data(), S.size());
            used_ += S.size();
        } else {
            AddLong(S);
        }
    }
    // The first Size characters of Chars, copied whole (a fixed-size copy is cheaper than one
    // of a varying length).
    template <std::size_t N> void AddFirst(const std::array<char, N>& Chars, std::size_t Size) {
        if (Room() < N) {
            Flush();
        }
        std::memcpy(block_ + used_, Chars.data(), N);
        used_ += Size;
    }
    void Add(char C) {
        if (Room() == 0) {
            Flush();
        }
        block_[used_++] = C;
    }
    // FormatFixed(X, Dec).
    void Fixed(double X, int Dec) {
        if (Room() < FixedShortMax) {
            Flush();
        }
        Dec = Dec < 0 ? 0 : Dec;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &X, sizeof bits);
        TKnown& known =
            known_[((bits ^ static_cast<std::uint64_t>(Dec)) * 0x9E3779B97F4A7C15u) >> KnownShift];
        char* at = block_ + used_;
        if (known.Bits == bits && known.Dec == Dec) {
            std::memcpy(at, known.Text, sizeof known.Text);
            used_ += known.Size;
            return;
        }
        if (const char* end = FormatFixedShort(at, X, Dec)) {
            const auto size = static_cast<std::size_t>(end - at);
            used_ += size;
            if (size <= sizeof known.Text) {
                known.Bits = bits;
                known.Dec = static_cast<std::int16_t>(Dec);
                known.Size = static_cast<std::uint8_t>(size);
                std::memcpy(known.Text, at, sizeof known.Text);
            }
        } else {
            Flush();
            AppendFixed(out_, X, Dec);
        }
    }
    // A whole number in decimal digits.
    void Int(long long V) {
        if (Room() < 24) {
            Flush();
        }
        unsigned long long u = static_cast<unsigned long long>(V);
        if (V < 0) {
            block_[used_++] = '-';
            u = 0 - u;
        }
        int digits = 1;
        unsigned long long k = u;
        while (k >= 100) {
            k /= 100;
            digits += 2;
        }
        digits += k >= 10 ? 1 : 0;
        char* p = block_ + used_ + digits;
        used_ += static_cast<std::size_t>(digits);
        while (u >= 100) {
            const auto k = static_cast<std::size_t>(u % 100) * 2;
            u /= 100;
            p -= 2;
            std::memcpy(p, Pairs + k, 2);
        }
        if (u >= 10) {
            std::memcpy(p - 2, Pairs + static_cast<std::size_t>(u) * 2, 2);
        } else {
            *--p = static_cast<char>('0' + u);
        }
    }
    // Everything gathered so far into the text.
    void Flush() {
        out_.append(block_, used_);
        used_ = 0;
        if (spill_ != nullptr && out_.size() >= SpillSize) {
            (*spill_)(out_);
            out_.clear();
        }
    }
    // The whole text gathered, and with a Spill handed on.
    void Finish() {
        Flush();
        if (spill_ != nullptr && !out_.empty()) {
            (*spill_)(out_);
            out_.clear();
        }
    }

  private:
    // The text of one formatted value; Dec -1 marks a free slot.
    struct TKnown {
        std::uint64_t Bits = 0;
        std::int16_t Dec = -1;
        std::uint8_t Size = 0;
        char Text[21] = {}; // no longer than FixedShortMax, the room Fixed makes
    };
    static constexpr char Pairs[] = "0001020304050607080910111213141516171819"
                                    "2021222324252627282930313233343536373839"
                                    "4041424344454647484950515253545556575859"
                                    "6061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    static constexpr int KnownBits = 11;
    static constexpr int KnownShift = 64 - KnownBits;

    std::string& out_;
    const TChunkSink* spill_;
    std::vector<TKnown> known_ = std::vector<TKnown>(std::size_t{1} << KnownBits);
    char block_[4096];
    std::size_t used_ = 0;

    std::size_t Room() const { return sizeof block_ - used_; }
    [[gnu::noinline]] void AddLong(std::string_view S) {
        Flush();
        if (S.size() > sizeof block_) {
            out_ += S;
        } else {
            std::memcpy(block_, S.data(), S.size());
            used_ = S.size();
        }
    }
};

} // namespace brenvik
