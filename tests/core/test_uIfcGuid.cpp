// The hash and the ids behind the IFC GlobalIds: SHA-1, name-based UUIDs and a beam's stable ids.
#include "base/uSha1.h"
#include "export/uIfcGuid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

using namespace brenvik;

namespace {

std::string Hex(const std::uint8_t* Bytes, std::size_t Size) {
    std::string s;
    char buf[3];
    for (std::size_t i = 0; i < Size; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", Bytes[i]);
        s += buf;
    }
    return s;
}

struct ShaCase {
    std::string Input;
    const char* Digest;
};

void PrintTo(const ShaCase& c, std::ostream* os) {
    *os << c.Input.size() << " bytes";
}

class Sha1Digest : public ::testing::TestWithParam<ShaCase> {};

// FIPS 180 examples and lengths about the padding's edges: 55 bytes fit one block with the
// length, 56 and 64 need a second, 119 a third.
INSTANTIATE_TEST_SUITE_P(
    Known, Sha1Digest,
    ::testing::Values(ShaCase{"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
                      ShaCase{"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
                      ShaCase{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                              "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
                      ShaCase{std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
                      ShaCase{std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
                      ShaCase{std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
                      ShaCase{std::string(119, 'a'), "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
                      ShaCase{std::string(1000000, 'a'),
                              "34aa973cd4c4daa4f61eeb2bdbad27316534016f"}));

TEST_P(Sha1Digest, MatchesTheStandard) {
    const ShaCase& c = GetParam();
    const TSha1Digest d = Sha1(c.Input);
    EXPECT_EQ(Hex(d.data(), d.size()), c.Digest);
    // Hashed in two parts, split anywhere, the digest is the same.
    for (const std::size_t cut : {std::size_t{0}, c.Input.size() / 3, c.Input.size()}) {
        const TSha1Digest parts =
            Sha1(std::string_view(c.Input).substr(0, cut), std::string_view(c.Input).substr(cut));
        EXPECT_EQ(Hex(parts.data(), parts.size()), c.Digest) << cut;
        // The portable code and the processor's instructions agree wherever the split falls.
        for (const bool accelerated : {false, true}) {
            const TSha1Digest with = Sha1With(accelerated, std::string_view(c.Input).substr(0, cut),
                                              std::string_view(c.Input).substr(cut));
            EXPECT_EQ(Hex(with.data(), with.size()), c.Digest) << cut << " " << accelerated;
        }
    }
}

TUuid Parse(const std::string& Text) {
    TUuid u{};
    std::size_t k = 0;
    for (std::size_t i = 0; i + 1 < Text.size() && k < u.size();) {
        if (Text[i] == '-') {
            ++i;
            continue;
        }
        u[k++] = static_cast<std::uint8_t>(std::stoi(Text.substr(i, 2), nullptr, 16));
        i += 2;
    }
    return u;
}

TEST(NameUuid, IsVersion5OfRfc4122) {
    // RFC 4122's DNS and URL namespaces, with the values Python's uuid.uuid5 gives.
    const TUuid dns = Parse("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
    const TUuid url = Parse("6ba7b811-9dad-11d1-80b4-00c04fd430c8");
    TUuid u = NameUuid(dns, "python.org");
    EXPECT_EQ(Hex(u.data(), u.size()), "886313e13b8a53729b900c9aee199e5d");
    u = NameUuid(url, "https://example.com/brenvik");
    EXPECT_EQ(Hex(u.data(), u.size()), "f52687fe91e15154a2cc3587b13f467a");
}

const std::regex GuidRe("[0-3][0-9A-Za-z_$]{21}");

std::string Text(const TGuidChars& Id) {
    return std::string(Id.data(), Id.size());
}

TEST(IfcIds, RepeatForTheSameBeamAndKeepTheProjectsForAnother) {
    const TIfcIds a("Most Sava", "BV-1");
    const TIfcIds again("Most Sava", "BV-1");
    const TIfcIds other("Most Sava", "BV-2");
    const TIfcIds elsewhere("Most Drava", "BV-1");
    for (const char* role : {"IfcProject", "IfcSite", "IfcBuilding", "IfcBuildingStorey"}) {
        EXPECT_EQ(Text(a.Shared(role)), Text(again.Shared(role))) << role;
        EXPECT_EQ(Text(a.Shared(role)), Text(other.Shared(role))) << role;
        EXPECT_NE(Text(a.Shared(role)), Text(elsewhere.Shared(role))) << role;
    }
    EXPECT_EQ(Text(a.Own("IfcBeam")), Text(again.Own("IfcBeam")));
    EXPECT_NE(Text(a.Own("IfcBeam")), Text(other.Own("IfcBeam")));
    EXPECT_NE(Text(a.Own("IfcBeam")), Text(elsewhere.Own("IfcBeam")));
    EXPECT_EQ(Text(a.Own("IfcReinforcingBar", {3, 17})),
              Text(again.Own("IfcReinforcingBar", {3, 17})));
}

TEST(IfcIds, AreDistinctValidVersion5Ids) {
    // Every role and index of a large beam, and the same roles of another mark and project; the
    // project's own ids once for each project.
    std::set<std::string> seen;
    std::size_t count = 0;
    for (const auto& [project, mark] : {std::pair{"", "BV-1"}, {"", "BV-2"}, {"P", "BV-1"}}) {
        const TIfcIds ids(project, mark);
        const auto add = [&](const TGuidChars& Id) {
            const std::string g = Text(Id);
            EXPECT_TRUE(std::regex_match(g, GuidRe)) << g;
            seen.insert(g);
            ++count;
        };
        if (std::string_view(mark) == "BV-1") {
            add(ids.Shared("IfcProject"));
        }
        add(ids.Own("IfcBeam"));
        add(ids.Own("IfcRelAggregates"));
        for (int pos = 1; pos <= 8; ++pos) {
            add(ids.Own("IfcReinforcingBarType", {pos}));
            for (int bar = 1; bar <= 1200; ++bar) {
                add(ids.Own("IfcReinforcingBar", {pos, bar}));
            }
        }
    }
    EXPECT_EQ(seen.size(), count);
    // A mark that spells a role of the project's own gives none of the project's ids.
    const TIfcIds spelled("", "IfcSite");
    EXPECT_NE(Text(spelled.Own("IfcSite")), Text(spelled.Shared("IfcSite")));
}

TEST(IfcIds, CarryVersionAndVariant) {
    const TIfcIds ids("Projekt", "BV-1");
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
    for (int i = 0; i < 200; ++i) {
        const TGuidChars g = ids.Own("IfcReinforcingBar", {1, i});
        // Back to the 16 bytes: 2 bits from the first character, 6 from each other one.
        TUuid b{};
        int bit = 0;
        for (std::size_t k = 0; k < g.size(); ++k) {
            const auto v = static_cast<unsigned>(alphabet.find(g[k]));
            for (int w = k == 0 ? 1 : 5; w >= 0; --w, ++bit) {
                if ((v >> w) & 1u) {
                    b[static_cast<std::size_t>(bit / 8)] |=
                        static_cast<std::uint8_t>(0x80u >> (bit % 8));
                }
            }
        }
        EXPECT_EQ(IfcGuidFromBytes(b), Text(g));
        EXPECT_EQ(b[6] >> 4, 5);
        EXPECT_EQ(b[8] & 0xC0, 0x80);
    }
}

} // namespace
