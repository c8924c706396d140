// IFC GlobalIds: compression, random ids and the stable ids of a beam's model.
#include "export/uIfcGuid.h"

#include "base/uSha1.h"

#include <charconv>
#include <chrono>

namespace brenvik {

namespace {

constexpr char GuidAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";

// The namespace of every Brenvik model's ids; fixed once, never to change, or every id would.
constexpr TUuid BrenvikNamespace{0x6f, 0x1c, 0x2a, 0x7e, 0x3b, 0x5d, 0x4c, 0x8e,
                                 0x9a, 0x41, 0x2d, 0x7e, 0x5b, 0x0c, 0x9f, 0x13};

// Version (the high four bits of byte 6) and the RFC 4122 variant (the high two of byte 8).
void Stamp(TUuid& U, std::uint8_t Version) {
    U[6] = static_cast<std::uint8_t>((U[6] & 0x0F) | (Version << 4));
    U[8] = static_cast<std::uint8_t>((U[8] & 0x3F) | 0x80);
}

TUuid RandomUuid(std::mt19937_64& Rng) {
    // Two draws of 64 bits give the 16 bytes: a draw per byte made the ids a sixth of the model's
    // build time.
    TUuid b{};
    const std::uint64_t hi = Rng();
    const std::uint64_t lo = Rng();
    for (std::size_t i = 0; i < 8; ++i) {
        b[i] = static_cast<std::uint8_t>(hi >> (56 - 8 * i));
        b[i + 8] = static_cast<std::uint8_t>(lo >> (56 - 8 * i));
    }
    Stamp(b, 4);
    return b;
}

// A generator seeded once from the system's entropy and the clock.
std::mt19937_64 FreshRng() {
    std::random_device rd;
    const auto tick =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq seq{
        rd(), rd(), rd(), rd(), static_cast<unsigned>(tick), static_cast<unsigned>(tick >> 32)};
    return std::mt19937_64(seq);
}

// Role "/" index "/" index ...: the roles are the writer's own words, so no user text meets
// another field here.
TGuidChars IdOf(const TUuid& Namespace, std::string_view Role, std::initializer_list<int> Index) {
    char name[96];
    std::size_t used = 0;
    for (const char c : Role.substr(0, sizeof name - 40)) {
        name[used++] = c;
    }
    for (const int i : Index) {
        if (sizeof name - used < 13) {
            break; // never reached by the writer's few indices
        }
        name[used++] = '/';
        used =
            static_cast<std::size_t>(std::to_chars(name + used, name + sizeof name, i).ptr - name);
    }
    return IfcGuidChars(NameUuid(Namespace, std::string_view(name, used)));
}

} // namespace

TGuidChars IfcGuidChars(const TUuid& Bytes) {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        hi = (hi << 8) | Bytes[i];
        lo = (lo << 8) | Bytes[i + 8];
    }
    // 2 bits, then 21 groups of 6: groups 1 ... 10 lie in the high word, group 11 spans both,
    // 12 ... 21 lie in the low word.
    TGuidChars text{};
    text[0] = GuidAlphabet[hi >> 62];
    for (std::size_t k = 1; k <= 10; ++k) {
        text[k] = GuidAlphabet[(hi >> (62 - 6 * k)) & 0x3Fu];
    }
    text[11] = GuidAlphabet[((hi & 0x3u) << 4) | (lo >> 60)];
    for (std::size_t k = 12; k <= 21; ++k) {
        text[k] = GuidAlphabet[(lo >> (60 - 6 * (k - 11))) & 0x3Fu];
    }
    return text;
}

std::string IfcGuidFromBytes(const TUuid& Bytes) {
    const TGuidChars id = IfcGuidChars(Bytes);
    return std::string(id.data(), id.size());
}

std::string NewIfcGuid(std::mt19937_64& Rng) {
    return IfcGuidFromBytes(RandomUuid(Rng));
}

std::string NewIfcGuid() {
    std::mt19937_64 rng = FreshRng();
    return NewIfcGuid(rng);
}

TUuid NameUuid(const TUuid& Namespace, std::string_view Name) {
    const TSha1Digest h = Sha1(
        std::string_view(reinterpret_cast<const char*>(Namespace.data()), Namespace.size()), Name);
    TUuid u{};
    for (std::size_t i = 0; i < u.size(); ++i) {
        u[i] = h[i];
    }
    Stamp(u, 5);
    return u;
}

TIfcIds::TIfcIds(std::string_view Project, std::string_view Mark)
    : project_(NameUuid(BrenvikNamespace, Project)) {
    // "beam:" keeps a mark from ever naming one of the project's own roles.
    std::string name("beam:");
    name += Mark;
    beam_ = NameUuid(project_, name);
}

TGuidChars TIfcIds::Shared(std::string_view Role, std::initializer_list<int> Index) const {
    return IdOf(project_, Role, Index);
}

TGuidChars TIfcIds::Own(std::string_view Role, std::initializer_list<int> Index) const {
    return IdOf(beam_, Role, Index);
}

} // namespace brenvik
