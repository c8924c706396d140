// EMF writer: record structure, header sizes, objects, Unicode text and the saved file.
#include "drawing/uEmf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

using namespace brenvik;

namespace {

std::uint32_t U32(const std::string& s, std::size_t pos) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(s.at(pos + static_cast<std::size_t>(i)));
    return v;
}

std::int32_t I32(const std::string& s, std::size_t pos) {
    return static_cast<std::int32_t>(U32(s, pos));
}

struct TRecord {
    std::uint32_t Type;
    std::size_t Pos;
    std::uint32_t Size;
};

// Walks the records, checking that they tile the file exactly.
std::vector<TRecord> Records(const std::string& emf) {
    std::vector<TRecord> out;
    std::size_t pos = 0;
    while (pos < emf.size()) {
        const std::uint32_t size = U32(emf, pos + 4);
        EXPECT_GE(size, 8u);
        EXPECT_EQ(size % 4, 0u);
        if (size < 8 || pos + size > emf.size()) {
            ADD_FAILURE() << "record overruns the file at " << pos;
            break;
        }
        out.push_back({U32(emf, pos), pos, size});
        pos += size;
    }
    return out;
}

TDrawing Sample() {
    TDrawing d;
    d.Scale = 10;
    d.AddRect(0, 2, 0, 0, 2000, 1000);
    d.AddHatch(6, 0, 0, 400, 1000, 5);
    d.AddLine(5, 0, 1000, -100, 1000, 1100, true);
    d.AddDimH("", 0, 2000, -200, 0);
    d.AddArrow(9, 1, 1500, 1400, 1500, 1000);
    d.AddLeader("1 ~O12 ~g ~t ~. ~x 45~o", THAlign::Left, 600, 500, 900, 700);
    d.AddDot(2, 300, 200, 20);
    d.NewPrim(pkCircle, 7).Pts = {Pt(1600, 500)};
    d.GetPrim(d.Count() - 1).Radius = 150;
    return d;
}

TEST(Metafile, RecordsTileTheFileAndHeaderCountsThem) {
    double aspect = 0;
    const std::string emf = MetafileBytes(Sample(), 1000, aspect);
    const auto recs = Records(emf);
    ASSERT_GE(recs.size(), 3u);
    EXPECT_EQ(recs.front().Type, 1u);
    EXPECT_EQ(recs.front().Size, 108u);
    EXPECT_EQ(U32(emf, 40), 0x464D4520u); // " EMF"
    EXPECT_EQ(U32(emf, 48), emf.size());
    EXPECT_EQ(U32(emf, 52), recs.size());
    EXPECT_EQ(recs.back().Type, 14u); // EOF
    EXPECT_EQ(recs.back().Size, 20u);

    // Every object selected or deleted was created first (or is a stock object).
    std::map<std::uint32_t, bool> live;
    std::map<std::uint32_t, int> seen;
    for (const auto& r : recs) {
        ++seen[r.Type];
        const std::uint32_t ih = r.Size >= 12 ? U32(emf, r.Pos + 8) : 0;
        if (r.Type == 38 || r.Type == 39 || r.Type == 82) {
            EXPECT_FALSE(live[ih]) << "slot reused while alive";
            EXPECT_LT(ih, U32(emf, 56) & 0xFFFF);
            live[ih] = true;
        } else if (r.Type == 37 && ih < 0x80000000u) {
            EXPECT_TRUE(live[ih]);
        } else if (r.Type == 40) {
            EXPECT_TRUE(live[ih]);
            live[ih] = false;
        }
    }
    for (std::uint32_t t :
         {3u, 4u, 18u, 22u, 24u, 27u, 37u, 38u, 39u, 40u, 42u, 43u, 54u, 82u, 84u})
        EXPECT_GT(seen[t], 0) << "record type " << t;
}

TEST(Metafile, PictureSizeAndFrame) {
    TDrawing d;
    d.AddRect(0, 1, 0, 0, 2000, 1000);
    double aspect = 0;
    const std::string emf = MetafileBytes(d, 1800, aspect);
    EXPECT_DOUBLE_EQ(aspect, 924.0 / 1824.0);
    EXPECT_EQ(I32(emf, 16), 1823); // bounds, inclusive
    EXPECT_EQ(I32(emf, 20), 923);
    EXPECT_EQ(I32(emf, 32), 48259); // frame in 0.01 mm at 96 dpi
    EXPECT_EQ(I32(emf, 36), 24447);

    // An empty drawing: a white square picture.
    TDrawing empty;
    const std::string e = MetafileBytes(empty, 100, aspect);
    EXPECT_EQ(aspect, 1.0);
    EXPECT_EQ(I32(e, 16), 123);
    EXPECT_EQ(I32(e, 20), 123);
    const auto recs = Records(e);
    bool filled = false;
    for (const auto& r : recs)
        filled = filled || r.Type == 43;
    EXPECT_TRUE(filled);

    // A degenerate drawing gives a blank picture with nothing drawn.
    TDrawing flat;
    flat.AddLine(0, 1, 0, 5, 100, 5);
    const std::string f = MetafileBytes(flat, 100, aspect);
    EXPECT_EQ(I32(f, 20), 23);
    for (const auto& r : Records(f))
        EXPECT_TRUE(r.Type == 1 || r.Type == 18 || r.Type == 14) << r.Type;
}

TEST(Metafile, TextIsUtf16WithFontAndAlignment) {
    TDrawing d;
    d.Scale = 1;
    d.AddRect(0, 1, 0, 0, 100, 100);
    d.AddText("~O12 ~g_{c} ~t ~. ~x ~o", 4, 90, 50, 5, THAlign::Right, TVAlign::Baseline, 90);
    double aspect = 0;
    const std::string emf = MetafileBytes(d, 100, aspect);
    std::size_t textPos = 0, fontPos = 0;
    std::uint32_t align = 0;
    for (const auto& r : Records(emf)) {
        if (r.Type == 84)
            textPos = r.Pos;
        if (r.Type == 82)
            fontPos = r.Pos;
        if (r.Type == 22)
            align = U32(emf, r.Pos + 8);
    }
    ASSERT_NE(textPos, 0u);
    ASSERT_NE(fontPos, 0u);
    EXPECT_EQ(align, 24u | 2u); // baseline, right

    EXPECT_EQ(I32(emf, fontPos + 12), -7); // -nint(5 / 0.72)
    EXPECT_EQ(I32(emf, fontPos + 20), 900);
    EXPECT_EQ(I32(emf, fontPos + 28), 400);
    EXPECT_EQ(emf.substr(fontPos + 40, 10), std::string("A\0r\0i\0a\0l\0", 10));

    const std::u16string want = u"\u00D812 \u03B3c \u03B8 \u00B7 \u00D7 \u00B0";
    EXPECT_EQ(U32(emf, textPos + 44), want.size());
    const std::uint32_t off = U32(emf, textPos + 48);
    std::u16string got;
    for (std::size_t i = 0; i < want.size(); ++i)
        got +=
            static_cast<char16_t>(static_cast<unsigned char>(emf[textPos + off + 2 * i]) |
                                  static_cast<unsigned char>(emf[textPos + off + 2 * i + 1]) << 8);
    EXPECT_EQ(got, want);
}

TEST(Metafile, SaveReplacesTheFileWhole) {
    const auto dir = std::filesystem::temp_directory_path() / "brenvik_emf_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "bv_nacrt.emf").string();
    { std::ofstream(path) << "old"; }
    double aspect = 0;
    const TDrawing d = Sample();
    SaveMetafile(d, path, 2600, aspect);
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), {});
    double expected = 0;
    EXPECT_EQ(data, MetafileBytes(d, 2600, expected));
    EXPECT_EQ(aspect, expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    // A folder that does not exist: an error, and the aspect is left alone.
    aspect = -1;
    EXPECT_THROW(SaveMetafile(d, (dir / "no" / "x.emf").string(), 100, aspect), std::runtime_error);
    EXPECT_EQ(aspect, -1);
    std::filesystem::remove_all(dir);
}

} // namespace
