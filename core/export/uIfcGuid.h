// IFC GlobalIds: the 22-character compression of a GUID, random ids, and the stable ids of a
// beam's model, derived from its project, its mark and each entity's role.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

namespace brenvik {

using TUuid = std::array<std::uint8_t, 16>;
using TGuidChars = std::array<char, 22>;

// The 22-character IFC compression of a 128-bit GUID given as 16 bytes, most significant first.
std::string IfcGuidFromBytes(const TUuid& Bytes);
TGuidChars IfcGuidChars(const TUuid& Bytes);

// A new GlobalId from Rng: a random (version 4) UUID in the 22-character IFC compression.
std::string NewIfcGuid(std::mt19937_64& Rng);
// The same from a generator seeded afresh from the system's entropy and the clock.
std::string NewIfcGuid();

// A name-based UUID of RFC 4122, version 5: SHA-1 over Namespace and Name.
TUuid NameUuid(const TUuid& Namespace, std::string_view Name);

// The GlobalIds of one beam's model. Each id is a version-5 UUID of the entity's role and
// index: in the project's own namespace for what every beam of the project shares (the project,
// site, building and storey), in the beam's namespace (the project's and the mark's) for the
// rest. So an export of the same input repeats every id, a changed beam keeps the ids of what
// it kept, and another mark gives other ids.
class TIfcIds {
  public:
    TIfcIds(std::string_view Project, std::string_view Mark);

    TGuidChars Shared(std::string_view Role, std::initializer_list<int> Index = {}) const;
    TGuidChars Own(std::string_view Role, std::initializer_list<int> Index = {}) const;

  private:
    TUuid project_;
    TUuid beam_;
};

} // namespace brenvik
