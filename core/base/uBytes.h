// Plain data as bytes, for a boundary between parts of the program that are linked apart:
// whole numbers little-endian, doubles by their exact bits, texts and lists with their length
// first. Reading is strict, since the bytes come from outside the reader's own code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace brenvik {

class TByteWriter {
  public:
    void U8(std::uint8_t V);
    void U32(std::uint32_t V);
    void I32(std::int32_t V);
    void F64(double V);
    // The length, then the bytes.
    void Text(std::string_view V);
    // A list's length, before its items.
    void Count(std::size_t N);

    std::string Take() { return std::move(out_); }

  private:
    std::string out_;
};

// Each read throws std::runtime_error when the bytes end before the value does.
class TByteReader {
  public:
    explicit TByteReader(std::string_view Bytes) : in_(Bytes) {}

    std::uint8_t U8();
    // A byte that must be at most Max (an enumeration's value).
    std::uint8_t U8Upto(std::uint8_t Max);
    bool Bool() { return U8Upto(1) != 0; }
    std::uint32_t U32();
    std::int32_t I32();
    double F64();
    std::string Text();
    // A list's length, refused where its items, each at least ItemBytes long, could not fit in
    // what is left: no length read can make the reader reserve more than the bytes it holds.
    std::size_t Count(std::size_t ItemBytes);
    // Throws when bytes are left over.
    void End() const;

  private:
    std::string_view Take(std::size_t N);

    std::string_view in_;
    std::size_t at_ = 0;
};

} // namespace brenvik
