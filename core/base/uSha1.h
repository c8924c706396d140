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

} // namespace brenvik
