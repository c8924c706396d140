// Enhanced metafile writer: EMF records built in memory, little-endian, 96 pixels per inch.
#include "drawing/uEmf.h"

#include "base/uFileOut.h"
#include "drawing/uRender.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

namespace brenvik {

namespace {

// Record types of the enhanced-metafile format.
enum : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_EOF = 14,
    EMR_SETBKMODE = 18,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_MOVETOEX = 27,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_LINETO = 54,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
};

// Stock objects selected by index.
constexpr std::uint32_t NullBrush = 0x80000005;
constexpr std::uint32_t NullPen = 0x80000008;
constexpr std::uint32_t DeviceDefaultFont = 0x8000000E;

// Object table slots: two pens and two brushes alternate so that a new object is selected
// before the old one is deleted; slot 5 holds the font of one text.
constexpr std::uint32_t PenSlots[2] = {1, 2};
constexpr std::uint32_t BrushSlots[2] = {3, 4};
constexpr std::uint32_t FontSlot = 5;
constexpr std::uint16_t HandleCount = 6;

constexpr std::uint32_t TA_BASELINE = 24;
constexpr std::uint32_t TA_CENTER = 6;
constexpr std::uint32_t TA_RIGHT = 2;
constexpr std::uint32_t TRANSPARENT = 1;
constexpr std::uint32_t GM_COMPATIBLE = 1;

constexpr double PixelsPerInch = 96.0;
constexpr double HundredthsMmPerPixel = 2540.0 / PixelsPerInch;

constexpr std::size_t HeaderSize = 108;

std::uint32_t ColorRef(TRgb C) {
    return static_cast<std::uint32_t>(C.R) | static_cast<std::uint32_t>(C.G) << 8 |
           static_cast<std::uint32_t>(C.B) << 16;
}

void PutU32At(std::string& S, std::size_t Pos, std::uint32_t V) {
    for (int i = 0; i < 4; ++i)
        S[Pos + static_cast<std::size_t>(i)] = static_cast<char>((V >> (8 * i)) & 0xFF);
}

} // namespace

TEmfCanvas::TEmfCanvas(int Width, int Height) : width(Width), height(Height) {
    if (Width <= 0 || Height <= 0)
        throw std::invalid_argument("EMF picture size must be positive");
    bytes.reserve(4096);
    const int frameR = NInt(Width * HundredthsMmPerPixel) - 1;
    const int frameB = NInt(Height * HundredthsMmPerPixel) - 1;
    Begin(EMR_HEADER, HeaderSize);
    Rect(0, 0, Width - 1, Height - 1); // bounds, device pixels, inclusive
    Rect(0, 0, frameR, frameB);        // frame, 0.01 mm, inclusive
    U32(0x464D4520);                   // " EMF"
    U32(0x00010000);                   // version
    U32(0);                            // total bytes, set by Finish
    U32(0);                            // record count, set by Finish
    U32(HandleCount);                  // handles (16 bits) and reserved (16 bits)
    U32(0);                            // description length
    U32(0);                            // description offset
    U32(0);                            // palette entries
    // The reference device: a 96-dpi screen of 1920 x 1080 pixels.
    I32(1920);
    I32(1080);
    I32(508);
    I32(286);
    U32(0); // pixel format size
    U32(0); // pixel format offset
    U32(0); // no OpenGL
    I32(508000);
    I32(285750);
    Simple(EMR_SETBKMODE, TRANSPARENT);
}

void TEmfCanvas::Begin(std::uint32_t Type, std::uint32_t Size) {
    if (finished)
        throw std::logic_error("EMF canvas already finished");
    U32(Type);
    U32(Size);
    ++records;
}

void TEmfCanvas::U32(std::uint32_t V) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((V >> (8 * i)) & 0xFF));
}

void TEmfCanvas::I32(std::int32_t V) {
    U32(static_cast<std::uint32_t>(V));
}

void TEmfCanvas::Rect(int L, int T, int R, int B) {
    I32(L);
    I32(T);
    I32(R);
    I32(B);
}

void TEmfCanvas::Simple(std::uint32_t Type, std::uint32_t Value) {
    Begin(Type, 12);
    U32(Value);
}

void TEmfCanvas::Select(std::uint32_t Index) {
    Simple(EMR_SELECTOBJECT, Index);
}

void TEmfCanvas::SetPen(TRgb Color, int Width) {
    pen = TPenState{Color, std::max(Width, 1)};
}
void TEmfCanvas::SetBrushColor(TRgb Color) {
    brush.Color = Color;
}
void TEmfCanvas::SetBrushSolid(bool Solid) {
    brush.Solid = Solid;
}

void TEmfCanvas::RealizePen() {
    if (penSlot != 0 && createdPen == pen) {
        if (selectedPen != penSlot) {
            Select(penSlot);
            selectedPen = penSlot;
        }
        return;
    }
    const std::uint32_t slot = penSlot == PenSlots[0] ? PenSlots[1] : PenSlots[0];
    Begin(EMR_CREATEPEN, 28);
    U32(slot);
    U32(0); // PS_SOLID; a wide pen of this style has round ends and joins
    I32(pen.Width);
    I32(0);
    U32(ColorRef(pen.Color));
    Select(slot);
    if (penSlot != 0)
        Simple(EMR_DELETEOBJECT, penSlot);
    penSlot = slot;
    selectedPen = slot;
    createdPen = pen;
}

void TEmfCanvas::RealizeBrush() {
    if (!brush.Solid) {
        if (selectedBrush != NullBrush) {
            Select(NullBrush);
            selectedBrush = NullBrush;
        }
        return;
    }
    if (brushSlot != 0 && createdBrush == brush) {
        if (selectedBrush != brushSlot) {
            Select(brushSlot);
            selectedBrush = brushSlot;
        }
        return;
    }
    const std::uint32_t slot = brushSlot == BrushSlots[0] ? BrushSlots[1] : BrushSlots[0];
    Begin(EMR_CREATEBRUSHINDIRECT, 24);
    U32(slot);
    U32(0); // BS_SOLID
    U32(ColorRef(brush.Color));
    U32(0);
    Select(slot);
    if (brushSlot != 0)
        Simple(EMR_DELETEOBJECT, brushSlot);
    brushSlot = slot;
    selectedBrush = slot;
    createdBrush = brush;
}

void TEmfCanvas::FillRect(const TDevRect& R) {
    RealizeBrush();
    if (selectedPen != NullPen) {
        Select(NullPen);
        selectedPen = NullPen;
    }
    // Without a pen a rectangle leaves out its right column and bottom row; widen by one.
    Begin(EMR_RECTANGLE, 24);
    Rect(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
}

void TEmfCanvas::MoveTo(int X, int Y) {
    Begin(EMR_MOVETOEX, 16);
    I32(X);
    I32(Y);
}

void TEmfCanvas::LineTo(int X, int Y) {
    RealizePen();
    Begin(EMR_LINETO, 16);
    I32(X);
    I32(Y);
}

void TEmfCanvas::Poly(std::uint32_t Type, std::span<const TDevPt> Pts) {
    if (Pts.empty())
        return;
    int l = Pts[0].X, t = Pts[0].Y, r = l, b = t;
    for (const TDevPt& p : Pts) {
        l = std::min(l, p.X);
        t = std::min(t, p.Y);
        r = std::max(r, p.X);
        b = std::max(b, p.Y);
    }
    Begin(Type, static_cast<std::uint32_t>(28 + 8 * Pts.size()));
    Rect(l, t, r, b);
    U32(static_cast<std::uint32_t>(Pts.size()));
    for (const TDevPt& p : Pts) {
        I32(p.X);
        I32(p.Y);
    }
}

void TEmfCanvas::Polyline(std::span<const TDevPt> Pts) {
    RealizePen();
    Poly(EMR_POLYLINE, Pts);
}

void TEmfCanvas::Polygon(std::span<const TDevPt> Pts) {
    RealizePen();
    RealizeBrush();
    Poly(EMR_POLYGON, Pts);
}

void TEmfCanvas::Ellipse(const TDevRect& Box) {
    RealizePen();
    RealizeBrush();
    Begin(EMR_ELLIPSE, 24);
    Rect(Box.Left, Box.Top, Box.Right, Box.Bottom);
}

void TEmfCanvas::TextOut(int X, int Y, std::u16string_view Text, const TFontSpec& Font, TRgb Color,
                         THAlign Align) {
    if (Text.empty())
        return;
    const std::uint32_t align = TA_BASELINE | (Align == THAlign::Centre  ? TA_CENTER
                                               : Align == THAlign::Right ? TA_RIGHT
                                                                         : 0);
    if (static_cast<int>(align) != textAlign) {
        Simple(EMR_SETTEXTALIGN, align);
        textAlign = static_cast<int>(align);
    }
    if (ColorRef(Color) != textColor) {
        textColor = ColorRef(Color);
        Simple(EMR_SETTEXTCOLOR, textColor);
    }

    // The font: a LOGFONTW of 92 bytes.
    Begin(EMR_EXTCREATEFONTINDIRECTW, 104);
    U32(FontSlot);
    I32(Font.Height);
    I32(0);               // width: from the height
    I32(Font.Escapement); // escapement
    I32(Font.Escapement); // orientation
    I32(Font.Weight);
    // italic, underline, strike-out, DEFAULT_CHARSET; OUT_TT_PRECIS, clip default,
    // ANTIALIASED_QUALITY, default pitch and family
    U32(0x01000000);
    U32(0x00040004);
    std::u16string face(Font.Face.begin(), Font.Face.end());
    face.resize(32, u'\0');
    face[31] = u'\0';
    for (std::size_t i = 0; i < 32; i += 2)
        U32(static_cast<std::uint32_t>(face[i]) | static_cast<std::uint32_t>(face[i + 1]) << 16);
    Select(FontSlot);

    // The text: header, EMRTEXT, then the UTF-16 string padded to four bytes; no spacing
    // array, so a reader lays the characters out with the font's own advances.
    const std::size_t n = Text.size();
    const std::size_t strBytes = (n * 2 + 3) / 4 * 4;
    const std::uint32_t offString = 76;
    if (n > (std::numeric_limits<std::uint32_t>::max() - offString) / 2)
        throw std::length_error("EMF text too long");
    Begin(EMR_EXTTEXTOUTW, static_cast<std::uint32_t>(offString + strBytes));
    Rect(0, 0, -1, -1); // bounds: not used by readers
    U32(GM_COMPATIBLE);
    U32(std::bit_cast<std::uint32_t>(static_cast<float>(HundredthsMmPerPixel)));
    U32(std::bit_cast<std::uint32_t>(static_cast<float>(HundredthsMmPerPixel)));
    I32(X);
    I32(Y);
    U32(static_cast<std::uint32_t>(n));
    U32(offString);
    U32(0);           // options
    Rect(0, 0, 0, 0); // clipping rectangle, not used without options
    U32(0);           // no spacing array
    for (char16_t c : Text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    bytes.append(strBytes - n * 2, '\0');

    Select(DeviceDefaultFont);
    Simple(EMR_DELETEOBJECT, FontSlot);
}

std::string TEmfCanvas::Finish() {
    if (!finished) {
        Begin(EMR_EOF, 20);
        U32(0);  // palette entries
        U32(16); // palette offset
        U32(20); // size of this record again
        finished = true;
        PutU32At(bytes, 48, static_cast<std::uint32_t>(bytes.size()));
        PutU32At(bytes, 52, records);
    }
    return bytes;
}

std::string MetafileBytes(const TDrawing& Drawing, int WidthPx, double& Aspect) {
    const TPictureSize size = PictureSize(Drawing, WidthPx);
    TEmfCanvas canvas(size.Width, size.Height);
    RenderDrawing(canvas, TDevRect{0, 0, size.Width, size.Height}, Drawing);
    Aspect = size.Aspect;
    return canvas.Finish();
}

void SaveMetafile(const TDrawing& Drawing, const std::string& FileName, int WidthPx,
                  double& Aspect) {
    double aspect = 1.0;
    const std::string data = MetafileBytes(Drawing, WidthPx, aspect);
    WriteFileAtomic(FileName, data);
    Aspect = aspect;
}

} // namespace brenvik
