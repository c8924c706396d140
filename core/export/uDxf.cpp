// DXF release 12 (AC1009) output of a drawing, in code page 1250, for CAD programs.
#include "export/uDxf.h"

#include "base/uFileOut.h"
#include "base/uText.h"
#include "base/uTextOut.h"
#include "drawing/uDrawing.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace brenvik {

namespace {

// Code page 1250 byte of each code point from U+0080 up, found by inverting the decoding table.
struct TCp1250 {
    std::array<std::pair<char32_t, unsigned char>, 128> Pairs{};
    std::size_t Count = 0;

    TCp1250() {
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char16_t c = AnsiCharToWide(static_cast<unsigned char>(b));
            if (c != u'?') { // the five undefined bytes
                Pairs[Count++] = {c, static_cast<unsigned char>(b)};
            }
        }
    }
    int Find(char32_t C) const {
        for (std::size_t i = 0; i < Count; ++i) {
            if (Pairs[i].first == C) {
                return Pairs[i].second;
            }
        }
        return -1;
    }
};

// Collects the groups of the file.
class TDxfOut {
  public:
    explicit TDxfOut(double Scale, const TChunkSink* Spill = nullptr)
        : Text(Out, Spill), Weight2_(LineWeights[2] * Scale) {}

    void Group(int Code, std::string_view Value) {
        CodeLine(Code);
        Text.Add(Value);
        Text.Add("\r\n");
    }
    // A text's markup as the value of group 1, in the file's code page.
    void TextValue(std::string_view Markup) {
        value_.clear();
        AppendDxf1250(value_, MarkupToDxf(TMarkupView(Markup)));
        Group(1, value_);
    }
    void Real(int Code, double Value) {
        CodeLine(Code);
        Text.Fixed(Value, 4);
        Text.Add("\r\n");
    }
    void Vertex(const TPrim& P, double X, double Y, double Bulge) {
        Text.Add(Head(enVertex, P));
        Point(0, X, Y);
        if (Bulge != 0) {
            Real(42, Bulge);
        }
    }
    // The head of a POLYLINE up to its flags; widths and vertices follow.
    void PolylineHead(const TPrim& P, bool Closed) {
        Text.Add(Head(enPolyline, P));
        Group(66, "1");
        Point(0, 0.0, 0.0);
        Group(70, Closed ? "1" : "0");
    }
    void Widths(double W) {
        Real(40, W);
        Real(41, W);
    }
    void SeqEnd(const TPrim& P) { Text.Add(Head(enSeqEnd, P)); }
    // The groups that open an entity: its name, its layer, and for a whole entity the dashed
    // line type and the alert colour where the primitive has them (the parts of a polyline
    // name the layer alone). Made once for each kind, layer and style.
    enum TEntity { enLine, enPolyline, enVertex, enSeqEnd, enCircle, enText, enSolid, enCount };
    std::string_view Head(TEntity E, const TPrim& P) {
        const bool part = E == enVertex || E == enSeqEnd;
        const bool dashed = !part && P.Dashed;
        const bool alert = !part && P.Alert;
        const int layer = P.Layer >= 0 && P.Layer < LayerCount ? P.Layer : LayerCount;
        std::string& head = heads_[static_cast<std::size_t>(
            ((E * (LayerCount + 1) + layer) * 2 + (dashed ? 1 : 0)) * 2 + (alert ? 1 : 0))];
        if (head.empty()) {
            static constexpr std::array<const char*, enCount> Names = {
                "LINE", "POLYLINE", "VERTEX", "SEQEND", "CIRCLE", "TEXT", "SOLID"};
            head = "0\r\n";
            head += Names[static_cast<std::size_t>(E)];
            head += "\r\n8\r\n";
            head += LayerName(P);
            head += "\r\n";
            if (dashed) {
                head += "6\r\nDASHED\r\n";
            }
            if (alert) {
                head += "62\r\n";
                head += std::to_string(AlertDxfColor);
                head += "\r\n";
            }
        }
        return head;
    }
    // A point of codes 1k, 2k and 3k (k = Index, 0 to 4) with z = 0.
    void Point(int Index, double X, double Y) {
        static constexpr std::array<std::string_view, 5> Middle = {
            "\r\n20\r\n", "\r\n21\r\n", "\r\n22\r\n", "\r\n23\r\n", "\r\n24\r\n"};
        static constexpr std::array<std::string_view, 5> Zero = {
            "\r\n30\r\n0.0000\r\n", "\r\n31\r\n0.0000\r\n", "\r\n32\r\n0.0000\r\n",
            "\r\n33\r\n0.0000\r\n", "\r\n34\r\n0.0000\r\n"};
        const auto k = static_cast<std::size_t>(Index);
        CodeLine(10 + Index);
        Text.Fixed(X, 4);
        Text.Add(Middle[k]);
        Text.Fixed(Y, 4);
        Text.Add(Zero[k]);
    }
    static std::string_view LayerName(const TPrim& P) {
        return P.Layer >= 0 && P.Layer < LayerCount ? LayerNames[static_cast<std::size_t>(P.Layer)]
                                                    : "0";
    }
    double HeavyWidth() const { return Weight2_; }

    std::string Out;
    TTextOut Text;

  private:
    double Weight2_;
    std::array<std::string, enCount*(LayerCount + 1) * 4> heads_;
    std::string value_; // a text value in the making

    // The line of a group code, "10\r\n"; the codes a file uses are all below 100.
    void CodeLine(int Code) {
        static constexpr std::string_view Codes =
            "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n";
        if (Code >= 0 && Code < 10) {
            Text.Add(Codes.substr(static_cast<std::size_t>(Code) * 3, 3));
        } else if (Code >= 10 && Code < 100) {
            const char line[4] = {static_cast<char>('0' + Code / 10),
                                  static_cast<char>('0' + Code % 10), '\r', '\n'};
            Text.Add(std::string_view(line, 4));
        } else {
            Text.Int(Code);
            Text.Add("\r\n");
        }
    }
};

} // namespace

TExtents DxfExtents(const TDrawing& Drawing) {
    TExtents e = Drawing.GetExtents();
    // CAD sets the texts in a font of its own where Arial is missing, often a wider one: the
    // extents give every text room for a third more width, so a zoom to them clips nothing.
    for (const TPrim& p : Drawing.Prims()) {
        if (p.Kind != pkText || p.Pts.empty()) {
            continue;
        }
        const TExtents box = TextBox(p);
        const double grow = (box.MaxX - box.MinX + box.MaxY - box.MinY) / 3;
        e.MinX = std::min(e.MinX, box.MinX - grow);
        e.MaxX = std::max(e.MaxX, box.MaxX + grow);
        e.MinY = std::min(e.MinY, box.MinY - grow);
        e.MaxY = std::max(e.MaxY, box.MaxY + grow);
    }
    const double margin = Drawing.Paper(DxfExtentsMarginMm);
    return {e.MinX - margin, e.MinY - margin, e.MaxX + margin, e.MaxY + margin};
}

namespace {

void WriteHeader(TDxfOut& D, const TDrawing& Drawing) {
    const TExtents e = DxfExtents(Drawing);
    D.Group(0, "SECTION");
    D.Group(2, "HEADER");
    D.Group(9, "$ACADVER");
    D.Group(1, "AC1009");
    D.Group(9, "$DWGCODEPAGE");
    D.Group(3, "ANSI_1250");
    D.Group(9, "$INSBASE");
    D.Real(10, 0.0);
    D.Real(20, 0.0);
    D.Real(30, 0.0);
    D.Group(9, "$EXTMIN");
    D.Real(10, e.MinX);
    D.Real(20, e.MinY);
    D.Real(30, 0.0);
    D.Group(9, "$EXTMAX");
    D.Real(10, e.MaxX);
    D.Real(20, e.MaxY);
    D.Real(30, 0.0);
    D.Group(9, "$LIMMIN");
    D.Real(10, e.MinX);
    D.Real(20, e.MinY);
    D.Group(9, "$LIMMAX");
    D.Real(10, e.MaxX);
    D.Real(20, e.MaxY);
    D.Group(9, "$LTSCALE");
    D.Real(40, Drawing.Scale);
    D.Group(9, "$TEXTSTYLE");
    D.Group(7, "STANDARD");
    // The dimensions' sizes in paper millimetres, for a CAD program that draws them anew from
    // their points: 2,5 mm text, 0,9 mm ticks, extension lines 1 mm off and 1,5 mm beyond.
    D.Group(9, "$DIMSCALE");
    D.Real(40, Drawing.Scale);
    D.Group(9, "$DIMTXT");
    D.Real(40, 2.5);
    D.Group(9, "$DIMTSZ");
    D.Real(40, 0.9);
    D.Group(9, "$DIMASZ");
    D.Real(40, 0.9);
    D.Group(9, "$DIMEXO");
    D.Real(40, 1.0);
    D.Group(9, "$DIMEXE");
    D.Real(40, 1.5);
    D.Group(9, "$DIMGAP");
    D.Real(40, 0.8);
    D.Group(0, "ENDSEC");
}

void WriteTables(TDxfOut& D, const TDrawing& Drawing) {
    D.Group(0, "SECTION");
    D.Group(2, "TABLES");

    D.Group(0, "TABLE");
    D.Group(2, "LTYPE");
    D.Group(70, "2");
    D.Group(0, "LTYPE");
    D.Group(2, "CONTINUOUS");
    D.Group(70, "0");
    D.Group(3, "Solid line");
    D.Group(72, "65");
    D.Group(73, "0");
    D.Real(40, 0.0);
    // A 5-unit dash and a 2.5-unit gap: 5 mm and 2.5 mm on paper with $LTSCALE = Scale.
    D.Group(0, "LTYPE");
    D.Group(2, "DASHED");
    D.Group(70, "0");
    D.Group(3, "__ __ __ __");
    D.Group(72, "65");
    D.Group(73, "2");
    D.Real(40, 7.5);
    D.Real(49, 5.0);
    D.Real(49, -2.5);
    D.Group(0, "ENDTAB");

    // Only the layers the drawing uses: a CAD technician gets no empty ones to purge.
    std::array<bool, LayerCount> used{};
    for (const TPrim& p : Drawing.Prims()) {
        const int layer = p.Layer;
        if (layer >= 0 && layer < LayerCount) {
            used[static_cast<std::size_t>(layer)] = true;
        }
    }
    D.Group(0, "TABLE");
    D.Group(2, "LAYER");
    D.Group(70, std::to_string(1 + std::count(used.begin(), used.end(), true)));
    D.Group(0, "LAYER");
    D.Group(2, "0");
    D.Group(70, "0");
    D.Group(62, "7");
    D.Group(6, "CONTINUOUS");
    for (int i = 0; i < LayerCount; ++i) {
        if (!used[static_cast<std::size_t>(i)]) {
            continue;
        }
        D.Group(0, "LAYER");
        D.Group(2, LayerNames[static_cast<std::size_t>(i)]);
        D.Group(70, "0");
        D.Group(62, std::to_string(LayerDxfColors[static_cast<std::size_t>(i)]));
        D.Group(6, i == lyOsi ? "DASHED" : "CONTINUOUS");
    }
    D.Group(0, "ENDTAB");

    D.Group(0, "TABLE");
    D.Group(2, "STYLE");
    D.Group(70, "1");
    D.Group(0, "STYLE");
    D.Group(2, "STANDARD");
    D.Group(70, "0");
    D.Real(40, 0.0);
    D.Real(41, 1.0);
    D.Real(50, 0.0);
    D.Group(71, "0");
    D.Real(42, 2.5 * Drawing.Scale);
    D.Group(3, "arial.ttf");
    D.Group(4, "");
    D.Group(0, "ENDTAB");

    // The dimensions' style: their look is in their blocks, the sizes (as in the header) only
    // for a CAD program that draws them anew.
    D.Group(0, "TABLE");
    D.Group(2, "DIMSTYLE");
    D.Group(70, "1");
    D.Group(0, "DIMSTYLE");
    D.Group(2, "STANDARD");
    D.Group(70, "0");
    D.Real(40, Drawing.Scale);
    D.Real(41, 0.9);
    D.Real(42, 1.0);
    D.Real(44, 1.5);
    D.Real(140, 2.5);
    D.Real(142, 0.9);
    D.Real(147, 0.8);
    D.Group(0, "ENDTAB");

    D.Group(0, "ENDSEC");
}

void WriteText(TDxfOut& D, const TPrim& P, const TPt& At) {
    D.Text.Add(D.Head(TDxfOut::enText, P));
    D.Point(0, At.X, At.Y);
    D.Real(40, P.Height);
    D.TextValue(P.Text);
    if (P.Angle != 0) {
        D.Real(50, P.Angle);
    }
    D.Group(7, "STANDARD");
    // The alignments are DXF's own codes; the defaults (left, baseline) are left out.
    const bool left = P.HAlign == THAlign::Left;
    const bool baseline = P.VAlign == TVAlign::Baseline;
    if (!left) {
        D.Group(72, std::to_string(static_cast<int>(P.HAlign)));
    }
    if (!left || !baseline) {
        D.Point(1, At.X, At.Y);
    }
    if (!baseline) {
        D.Group(73, std::to_string(static_cast<int>(P.VAlign)));
    }
}

void WriteSolid(TDxfOut& D, const TPrim& P) {
    const auto& p = P.Pts;
    D.Text.Add(D.Head(TDxfOut::enSolid, P));
    D.Point(0, p[0].X, p[0].Y);
    D.Point(1, p[1].X, p[1].Y);
    // DXF lists the third and fourth corners crosswise: polygon 0-1-2-3 is written 0, 1, 3, 2.
    const TPt& third = p.size() == 3 ? p[2] : p[3];
    D.Point(2, third.X, third.Y);
    D.Point(3, p[2].X, p[2].Y);
}

// One entity per primitive. Primitives without the points their kind needs are skipped,
// so a malformed primitive can never make the writer read past its points.
void WritePrim(TDxfOut& D, const TPrim& P) {
    switch (P.Kind) {
    case pkLine:
        if (P.Pts.size() < 2) {
            return;
        }
        if (P.Weight == 2) {
            D.PolylineHead(P, false);
            D.Widths(D.HeavyWidth());
            D.Vertex(P, P.Pts[0].X, P.Pts[0].Y, 0);
            D.Vertex(P, P.Pts[1].X, P.Pts[1].Y, 0);
            D.SeqEnd(P);
        } else {
            D.Text.Add(D.Head(TDxfOut::enLine, P));
            D.Point(0, P.Pts[0].X, P.Pts[0].Y);
            D.Point(1, P.Pts[1].X, P.Pts[1].Y);
        }
        return;
    case pkPolyline:
        D.PolylineHead(P, P.Closed);
        if (P.Weight == 2) {
            D.Widths(D.HeavyWidth());
        }
        for (const TPt& pt : P.Pts) {
            D.Vertex(P, pt.X, pt.Y, 0);
        }
        D.SeqEnd(P);
        return;
    case pkCircle:
        if (P.Pts.empty()) {
            return;
        }
        D.Text.Add(D.Head(TDxfOut::enCircle, P));
        D.Point(0, P.Pts[0].X, P.Pts[0].Y);
        D.Real(40, P.Radius);
        return;
    case pkDot: {
        if (P.Pts.empty()) {
            return;
        }
        // Two half-circle arcs of width r around the centre fill the disc of radius r.
        const double r = P.Radius;
        D.PolylineHead(P, true);
        D.Widths(r);
        D.Vertex(P, P.Pts[0].X - r / 2, P.Pts[0].Y, 1.0);
        D.Vertex(P, P.Pts[0].X + r / 2, P.Pts[0].Y, 1.0);
        D.SeqEnd(P);
        return;
    }
    case pkText:
        if (P.Pts.empty()) {
            return;
        }
        WriteText(D, P, P.Pts[0]);
        return;
    case pkSolid:
        if (P.Pts.size() >= 3) {
            WriteSolid(D, P);
        }
        return;
    }
}

} // namespace

void AppendDxf1250(std::string& Out, std::string_view Utf8) {
    static const TCp1250 Table;
    std::size_t i = 0;
    while (i < Utf8.size()) {
        const char32_t c = DecodeAt(Utf8, i);
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            Out += ' '; // control characters (C0, DEL, C1) never reach a value line
        } else if (c < 0x80) {
            Out += static_cast<char>(c);
        } else if (const int b = Table.Find(c); b >= 0) {
            Out += static_cast<char>(b);
        } else {
            char buf[12];
            std::snprintf(buf, sizeof buf, "\\U+%04X",
                          c > 0xFFFF ? 0xFFFDu : static_cast<unsigned>(c));
            Out += buf;
        }
    }
}

std::string DxfEncode1250(std::string_view Utf8) {
    std::string out;
    out.reserve(Utf8.size());
    AppendDxf1250(out, Utf8);
    return out;
}

namespace {

// Each dimension's primitives, found by their composite: the first index and the count of
// primitives of each group that is a dimension (count 0 for other groups), and the last
// primitive of the group (a leader placement added may follow the dimension's own).
struct TDimParts {
    std::vector<int> First;
    std::vector<int> Last;
    std::vector<int> Count;
    std::vector<int> Dim; // index into Dimensions(), or -1

    explicit TDimParts(const TDrawing& Drawing) {
        const std::vector<TDimension>& dims = Drawing.Dimensions();
        std::size_t groups = 0;
        for (const TDimension& dim : dims) {
            groups = std::max(groups, static_cast<std::size_t>(dim.Group) + 1);
        }
        First.assign(groups, -1);
        Last.assign(groups, -1);
        Count.assign(groups, 0);
        Dim.assign(groups, -1);
        for (std::size_t k = 0; k < dims.size(); ++k) {
            Dim[static_cast<std::size_t>(dims[k].Group)] = static_cast<int>(k);
        }
        const TPrimList& prims = Drawing.Prims();
        for (int i = 0; i < Drawing.Count(); ++i) {
            const TPrim& p = prims[static_cast<std::size_t>(i)];
            const auto g = static_cast<std::size_t>(p.Group);
            if (p.Group > 0 && g < groups) {
                Last[g] = i;
            }
            if (p.Role == prDimension && p.Group > 0 && g < groups && Dim[g] >= 0) {
                if (First[g] < 0) {
                    First[g] = i;
                }
                ++Count[g];
            }
        }
    }
    // The dimension a primitive is drawn in, or -1.
    int Of(const TPrim& P) const {
        const auto g = static_cast<std::size_t>(P.Group);
        return P.Role == prDimension && P.Group > 0 && g < Dim.size() ? Dim[g] : -1;
    }
};

std::string DimBlockName(int K) {
    return "*D" + std::to_string(K + 1);
}

// The dimensions' anonymous blocks: each holds the lines and the text that draw it, in the
// drawing's own coordinates, so the file looks as the drawing does.
void WriteBlocks(TDxfOut& D, const TDrawing& Drawing, const TDimParts& Parts) {
    D.Group(0, "SECTION");
    D.Group(2, "BLOCKS");
    const std::vector<TDimension>& dims = Drawing.Dimensions();
    for (std::size_t k = 0; k < dims.size(); ++k) {
        const auto g = static_cast<std::size_t>(dims[k].Group);
        if (Parts.Count[g] == 0) {
            continue;
        }
        const std::string name = DimBlockName(static_cast<int>(k));
        D.Group(0, "BLOCK");
        D.Group(8, "0");
        D.Group(2, name);
        D.Group(70, "1");
        D.Point(0, 0.0, 0.0);
        D.Group(3, name);
        for (int i = Parts.First[g]; i <= Parts.Last[g]; ++i) {
            const TPrim& p = Drawing.Prims()[static_cast<std::size_t>(i)];
            if (p.Group == dims[k].Group) {
                WritePrim(D, p);
            }
        }
        D.Group(0, "ENDBLK");
        D.Group(8, "0");
    }
    D.Group(0, "ENDSEC");
}

// A linear dimension: its block, its measured points, where its line runs and its text as
// drawn (centimetres, while the drawing is in millimetres).
void WriteDimension(TDxfOut& D, const TDrawing& Drawing, const TDimParts& Parts, int K) {
    const TDimension& dim = Drawing.Dimensions()[static_cast<std::size_t>(K)];
    const auto g = static_cast<std::size_t>(dim.Group);
    const TPrim* text = nullptr;
    int layer = lyKote;
    for (int i = Parts.First[g]; i <= Parts.Last[g] && text == nullptr; ++i) {
        const TPrim& p = Drawing.Prims()[static_cast<std::size_t>(i)];
        layer = i == Parts.First[g] ? p.Layer : layer;
        if (p.Group == dim.Group && p.Kind == pkText && !p.Pts.empty()) {
            text = &p;
        }
    }
    D.Group(0, "DIMENSION");
    D.Group(8, LayerNames[static_cast<std::size_t>(layer)]);
    D.Group(2, DimBlockName(K));
    if (dim.Vertical) {
        D.Point(0, dim.At, dim.To.Y);
    } else {
        D.Point(0, dim.To.X, dim.At);
    }
    if (text != nullptr) {
        D.Point(1, text->Pts[0].X, text->Pts[0].Y);
    }
    D.Group(70, "0");
    if (text != nullptr) {
        D.TextValue(text->Text);
    }
    D.Group(3, "STANDARD");
    D.Point(3, dim.From.X, dim.From.Y);
    D.Point(4, dim.To.X, dim.To.Y);
    D.Real(50, dim.Vertical ? 90.0 : 0.0);
}

// The drawing's whole text into D.
void WriteDxf(TDxfOut& d, const TDrawing& Drawing) {
    const TDimParts parts(Drawing);
    WriteHeader(d, Drawing);
    WriteTables(d, Drawing);
    WriteBlocks(d, Drawing, parts);
    d.Group(0, "SECTION");
    d.Group(2, "ENTITIES");
    const TPrimList& prims = Drawing.Prims();
    for (int i = 0; i < Drawing.Count(); ++i) {
        const TPrim& p = prims[static_cast<std::size_t>(i)];
        const int dim = parts.Of(p);
        if (dim < 0) {
            WritePrim(d, p);
        } else if (parts.First[static_cast<std::size_t>(p.Group)] == i) {
            WriteDimension(d, Drawing, parts, dim);
        }
    }
    d.Group(0, "ENDSEC");
    d.Group(0, "EOF");
    d.Text.Finish();
}

} // namespace

std::string BuildDxf(const TDrawing& Drawing) {
    TDxfOut d(Drawing.Scale);
    // Room for the whole file at once: about 200 bytes an entity and 80 a vertex.
    std::size_t room = 4096;
    for (const TPrim& p : Drawing.Prims()) {
        room += 200 + p.Pts.size() * 80;
    }
    d.Out.reserve(room);
    WriteDxf(d, Drawing);
    return std::move(d.Out);
}

void StreamDxf(const TDrawing& Drawing, const TChunkSink& Sink) {
    TDxfOut d(Drawing.Scale, &Sink);
    d.Out.reserve(TTextOut::SpillRoom);
    WriteDxf(d, Drawing);
}

void SaveDxf(const TDrawing& Drawing, const std::string& FileName) {
    // Written as it is made: a large plan is on disk soon after its last entity.
    WriteFileAtomic(FileName, [&Drawing](const TChunkSink& Sink) { StreamDxf(Drawing, Sink); });
}

} // namespace brenvik
