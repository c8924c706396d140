// SHA-1 of a byte string (FIPS 180-4): the hash behind name-based (version 5) UUIDs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace brenvik {

using TSha1Digest = std::array<std::uint8_t, 20>;

// The digest of the bytes of Data.
TSha1Digest Sha1(std::string_view Data);

// The digest of A followed by B, without joining them first.
TSha1Digest Sha1(std::string_view A, std::string_view B);

// Whether the digests come from the processor's SHA instructions.
bool Sha1Accelerated();

// The digest of A followed by B by the portable code, or by the SHA instructions when
// Accelerated and the processor has them: both give the same digest.
TSha1Digest Sha1With(bool Accelerated, std::string_view A, std::string_view B);

} // namespace brenvik
