// A drawing as plain bytes and back.
#include "drawing/uDrawingBytes.h"

namespace brenvik {

namespace {

// The fewest bytes a primitive takes: its small fields, group, radius, height, angle and the
// lengths of its text and its points.
constexpr std::size_t PrimBytes = 9 + 4 + 3 * 8 + 4 + 4;
// One point as written below, X then Y as doubles; it has to change together with the point loops
// of the writer and the reader.
constexpr std::size_t PointBytes = 2 * 8;

} // namespace

// The order of these calls is the format, and ReadDrawingBytes must follow it field by field. The
// scale and the primitives go out; the list behind Dimensions() and the group counter do not.
void WriteDrawingBytes(TByteWriter& Out, const TDrawing& Drawing) {
    Out.F64(Drawing.Scale);
    Out.Count(static_cast<std::size_t>(Drawing.Count()));
    for (int i = 0; i < Drawing.Count(); ++i) {
        const TPrim& p = Drawing.GetPrim(i);
        Out.U8(p.Kind);
        // One byte is enough, as the layers run from 0 to LayerCount - 1, which is 14.
        Out.U8(static_cast<std::uint8_t>(p.Layer));
        Out.U8(p.Weight);
        Out.U8(p.Dashed);
        Out.U8(p.Closed);
        Out.U8(p.Alert);
        Out.U8(p.Role);
        Out.U8(static_cast<std::uint8_t>(p.HAlign));
        Out.U8(static_cast<std::uint8_t>(p.VAlign));
        Out.I32(p.Group);
        Out.F64(p.Radius);
        Out.F64(p.Height);
        Out.F64(p.Angle);
        Out.Text(p.Text);
        Out.Count(p.Pts.size());
        for (const TPt& pt : p.Pts) {
            Out.F64(pt.X);
            Out.F64(pt.Y);
        }
    }
}

TDrawing ReadDrawingBytes(TByteReader& In) {
    TDrawing d;
    d.Scale = In.F64();
    const std::size_t count = In.Count(PrimBytes);
    for (std::size_t i = 0; i < count; ++i) {
        // Read in a statement of its own: as two arguments of one call, the kind and the layer
        // could be read in either order. The limits name the last enumerator, so a value added
        // after it needs the limit moved.
        const auto kind = static_cast<TPrimKind>(In.U8Upto(pkSolid));
        TPrim& p = d.NewPrim(kind, In.U8Upto(LayerCount - 1));
        p.Weight = In.U8Upto(static_cast<std::uint8_t>(LineWeights.size() - 1));
        p.Dashed = In.Bool();
        p.Closed = In.Bool();
        p.Alert = In.Bool();
        p.Role = static_cast<TPrimRole>(In.U8Upto(prFixed));
        p.HAlign = static_cast<THAlign>(In.U8Upto(static_cast<std::uint8_t>(THAlign::Right)));
        p.VAlign = static_cast<TVAlign>(In.U8Upto(static_cast<std::uint8_t>(TVAlign::Top)));
        p.Group = In.I32();
        p.Radius = In.F64();
        // Radius and height are stored in model units already, so they are set directly and not
        // through AddText, which would apply the scale a second time.
        p.Height = In.F64();
        p.Angle = In.F64();
        p.Text = In.Text();
        // The points are sized from the stored count first, then filled in place in the written
        // order.
        p.Pts.resize(In.Count(PointBytes));
        for (TPt& pt : p.Pts) {
            pt.X = In.F64();
            pt.Y = In.F64();
        }
    }
    return d;
}

std::string DrawingBytes(const TDrawing& Drawing) {
    TByteWriter out;
    WriteDrawingBytes(out, Drawing);
    return out.Take();
}

// ReadDrawingBytes stops after the last primitive, which lets a drawing sit inside a longer
// stream; here the bytes hold nothing else, so End follows it.
TDrawing DrawingFromBytes(std::string_view Bytes) {
    TByteReader in(Bytes);
    TDrawing d = ReadDrawingBytes(in);
    in.End();
    return d;
}

} // namespace brenvik
