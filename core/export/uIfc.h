// IFC 2x3 model of a designed deep beam: the concrete body and every bar as a swept disk.
#pragma once

#include "base/uClock.h"

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace brenvik {

class TBrenvik;

// A local calendar date and time, to the second.
using TIfcTime = TLocalTime;

// The current local time, to the second.
TIfcTime IfcLocalNow();

// The 22-character IFC compression of a 128-bit GUID given as 16 bytes, most significant first.
std::string IfcGuidFromBytes(const std::array<std::uint8_t, 16>& Bytes);

// A new GlobalId from Rng: a random (version 4) UUID in the 22-character IFC compression.
std::string NewIfcGuid(std::mt19937_64& Rng);
// The same from a generator seeded afresh from the system's entropy and clock.
std::string NewIfcGuid();

// The whole file text (ASCII, CR LF lines) for a calculated beam. FileName is the path it
// will be saved under (only its last component is written); Now stamps the header and the
// owner history; Rng draws the GlobalIds. Pure apart from Rng.
std::string BuildIfc(const TBrenvik& Beam, const std::string& FileName, const TIfcTime& Now,
                     std::mt19937_64& Rng);

// The file text with the current time and fresh GlobalIds, handed to Sink piece by piece as it
// is made; FileName as for BuildIfc.
void StreamIfc(const TBrenvik& Beam, const std::string& FileName,
               const std::function<void(std::string_view)>& Sink);

// Writes the beam to FileName with the current time and fresh GlobalIds, replacing an existing
// file only once the whole text is written. Throws std::runtime_error when the file cannot be
// written.
void SaveIfc(const TBrenvik& Beam, const std::string& FileName);

} // namespace brenvik
