// Plain data as bytes: little-endian numbers, exact doubles, texts and lists by their length.
#include "base/uBytes.h"

#include <bit>
#include <stdexcept>

namespace brenvik {

namespace {

void Little(std::string& Out, std::uint64_t V, int Bytes) {
    for (int k = 0; k < Bytes; ++k) {
        Out.push_back(static_cast<char>((V >> (8 * k)) & 0xff));
    }
}

std::uint64_t FromLittle(std::string_view Bytes) {
    std::uint64_t v = 0;
    for (std::size_t k = Bytes.size(); k-- > 0;) {
        v = (v << 8) | static_cast<unsigned char>(Bytes[k]);
    }
    return v;
}

[[noreturn]] void Malformed(const char* What) {
    throw std::runtime_error(std::string("Neispravni podaci: ") + What + ".");
}

} // namespace

void TByteWriter::U8(std::uint8_t V) {
    out_.push_back(static_cast<char>(V));
}

void TByteWriter::U32(std::uint32_t V) {
    Little(out_, V, 4);
}

void TByteWriter::I32(std::int32_t V) {
    U32(static_cast<std::uint32_t>(V));
}

void TByteWriter::F64(double V) {
    Little(out_, std::bit_cast<std::uint64_t>(V), 8);
}

void TByteWriter::Text(std::string_view V) {
    Count(V.size());
    out_.append(V);
}

void TByteWriter::Count(std::size_t N) {
    if (N > UINT32_MAX) {
        throw std::length_error("Popis je predug za zapis.");
    }
    U32(static_cast<std::uint32_t>(N));
}

std::string_view TByteReader::Take(std::size_t N) {
    if (N > in_.size() - at_) {
        Malformed("završavaju prije vrijednosti");
    }
    const std::string_view bytes = in_.substr(at_, N);
    at_ += N;
    return bytes;
}

std::uint8_t TByteReader::U8() {
    return static_cast<std::uint8_t>(FromLittle(Take(1)));
}

std::uint8_t TByteReader::U8Upto(std::uint8_t Max) {
    const std::uint8_t v = U8();
    if (v > Max) {
        Malformed("vrijednost izvan svog raspona");
    }
    return v;
}

std::uint32_t TByteReader::U32() {
    return static_cast<std::uint32_t>(FromLittle(Take(4)));
}

std::int32_t TByteReader::I32() {
    return static_cast<std::int32_t>(U32());
}

double TByteReader::F64() {
    return std::bit_cast<double>(FromLittle(Take(8)));
}

std::string TByteReader::Text() {
    return std::string(Take(Count(1)));
}

std::size_t TByteReader::Count(std::size_t ItemBytes) {
    const std::size_t n = U32();
    if (ItemBytes > 0 && n > (in_.size() - at_) / ItemBytes) {
        Malformed("popis dulji od onoga što slijedi");
    }
    return n;
}

void TByteReader::End() const {
    if (at_ != in_.size()) {
        Malformed("višak na kraju");
    }
}

} // namespace brenvik
