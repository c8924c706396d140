// PNG, SVG and PDF pictures of a drawing.
#include "qtcanvas/uQtPictures.h"

#include "base/uFileOut.h"
#include "drawing/uEmf.h"
#include "qtcanvas/uQtCanvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QSvgGenerator>
#include <QSysInfo>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <utility>
#include <vector>

#include <stdexcept>

namespace brenvik {

namespace {

constexpr int PixelsPerInch = 96;

std::string StdBytes(const QByteArray& Data) {
    return std::string(Data.constData(), static_cast<std::size_t>(Data.size()));
}

TPictureSize Save(const std::string& FileName, const TPictureBytes& Picture) {
    WriteFileAtomic(FileName, Picture.Bytes);
    return Picture.Size;
}

void Paint(QPainter& Painter, const TPictureSize& Size, const TDrawing& Drawing) {
    if (!Painter.isActive())
        throw std::runtime_error("Crtež se ne može iscrtati.");
    const QRect rect(0, 0, Size.Width, Size.Height);
    Painter.fillRect(rect, Qt::white);
    RenderToPainter(Painter, rect, Drawing);
    Painter.end();
}

} // namespace

QImage RenderToImage(const TDrawing& Drawing, int WidthPx) {
    const TPictureSize size = PictureSize(Drawing, RasterWidth(Drawing, WidthPx));
    QImage image(size.Width, size.Height, QImage::Format_RGB32);
    if (image.isNull())
        throw std::runtime_error("Nema dovoljno memorije za sliku crteža.");
    image.setDotsPerMeterX(qRound(PixelsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(PixelsPerInch / 0.0254));
    QPainter painter(&image);
    Paint(painter, size, Drawing);
    return image;
}

namespace {

// libpng reports errors by a long jump: each call is made from a frame of its own that holds
// nothing to destroy, and its outcome is returned.
struct TPngOut {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    std::string Bytes;
    bool Failed = false;
};

void PngWrite(png_structp Png, png_bytep Data, png_size_t Size) {
    auto* out = static_cast<TPngOut*>(png_get_io_ptr(Png));
    try {
        out->Bytes.append(reinterpret_cast<const char*>(Data), Size);
    } catch (...) {
        out->Failed = true;
        png_error(Png, "out of memory");
    }
}

void PngFlush(png_structp /*Png*/) {}

bool PngHeader(TPngOut& Out, int Width, int Height) {
    if (setjmp(png_jmpbuf(Out.Png)))
        return false;
    png_set_write_fn(Out.Png, &Out, PngWrite, PngFlush);
    png_set_IHDR(Out.Png, Out.Info, static_cast<png_uint_32>(Width),
                 static_cast<png_uint_32>(Height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const auto dpm = static_cast<png_uint_32>(qRound(PixelsPerInch / 0.0254));
    png_set_pHYs(Out.Png, Out.Info, dpm, dpm, PNG_RESOLUTION_METER);
    png_write_info(Out.Png, Out.Info);
    // Rows are 32-bit pixels 0xffRRGGBB: blue first in memory on a little-endian machine.
    png_set_filler(Out.Png, 0, PNG_FILLER_AFTER);
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        png_set_bgr(Out.Png);
    else
        png_set_swap_alpha(Out.Png);
    return true;
}

bool PngRows(TPngOut& Out, png_bytepp Rows, png_uint_32 Count) {
    if (setjmp(png_jmpbuf(Out.Png)))
        return false;
    png_write_rows(Out.Png, Rows, Count);
    return true;
}

bool PngEnd(TPngOut& Out) {
    if (setjmp(png_jmpbuf(Out.Png)))
        return false;
    png_write_end(Out.Png, Out.Info);
    return true;
}

// Rows of a picture painted at a time: about 8 MB of pixels, so that a picture of any size
// needs no more memory than that while it is painted and compressed.
int BandRows(int Width) {
    constexpr qint64 bandBytes = 8 << 20;
    return static_cast<int>(std::clamp<qint64>(bandBytes / (4 * qint64{Width}), 16, 4096));
}

// Finds the rows where a band of a picture may start: Qt draws a text or a slanted line a shade
// differently when the edge of the picture cuts it (it clips the glyphs or the line before it
// steps along the line), so a band starts inside one only where no other row is near.
// Axis-parallel lines and filled shapes come out the same either way. Draws nothing.
class TBandCuts : public TCanvas {
  public:
    TBandCuts(QPaintDevice* Device, int Height, int Overlap)
        : device(Device), overlap(Overlap), blocked(static_cast<std::size_t>(Height) + 2, 0) {}

    void SetPen(TRgb, int) override {}
    void SetBrushColor(TRgb) override {}
    void SetBrushSolid(bool) override {}
    void FillRect(const TDevRect&) override {}
    void MoveTo(int X, int Y) override { current = {X, Y}; }
    void LineTo(int X, int Y) override {
        Segment(current, {X, Y});
        current = {X, Y};
    }
    void Polyline(std::span<const TDevPt> Pts) override {
        for (std::size_t i = 1; i < Pts.size(); ++i)
            Segment(Pts[i - 1], Pts[i]);
    }
    void Polygon(std::span<const TDevPt> Pts) override {
        Polyline(Pts);
        if (Pts.size() > 2)
            Segment(Pts.back(), Pts.front());
    }
    void Ellipse(const TDevRect&) override {}
    void TextOut(int X, int Y, std::u16string_view Text, const TFontSpec& Font, TRgb,
                 THAlign Align) override {
        const QRectF box = TextOutBounds(X, Y, Text, Font, Align, device);
        if (!box.isEmpty())
            Block(std::floor(box.top()), std::ceil(box.bottom()));
    }

    // For each row, whether a band may start there.
    std::vector<bool> Cuttable() const {
        std::vector<bool> cuttable(blocked.size() - 1);
        int depth = 0;
        for (std::size_t r = 0; r < cuttable.size(); ++r) {
            depth += blocked[r];
            cuttable[r] = depth == 0;
        }
        return cuttable;
    }

  private:
    QPaintDevice* device;
    int overlap;
    std::vector<int> blocked; // +1 where a blocked run of rows starts, -1 after it ends
    TDevPt current;

    void Segment(TDevPt A, TDevPt B) {
        if (A.X != B.X && A.Y != B.Y)
            Block(std::min(A.Y, B.Y), std::max(A.Y, B.Y));
    }
    // No band may start where its painted rows, from Overlap rows above its top, would cut
    // rows Top ... Bottom (with a few rows for pen widths and antialiased fringes).
    void Block(double Top, double Bottom) {
        constexpr int fringe = 4;
        const double last = static_cast<double>(blocked.size()) - 2;
        const auto from = static_cast<std::size_t>(std::clamp(Top - fringe, 0.0, last));
        const auto to = static_cast<std::size_t>(std::clamp(Bottom + fringe + overlap, 0.0, last));
        ++blocked[from];
        --blocked[to + 1];
    }
};

} // namespace

TPictureBytes PngBytes(const TDrawing& Drawing, int WidthPx) {
    // The pixel count is bounded (RasterWidth): the height follows the drawing, and a tall one
    // at a large width would take minutes and gigabytes of file.
    const TPictureSize size = PictureSize(Drawing, RasterWidth(Drawing, WidthPx));
    TPngOut out;
    out.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (out.Png != nullptr)
        out.Info = png_create_info_struct(out.Png);
    const auto release = qScopeGuard([&out] { png_destroy_write_struct(&out.Png, &out.Info); });
    if (out.Info == nullptr || !PngHeader(out, size.Width, size.Height))
        throw std::runtime_error("Slika crteža se ne može sažeti u PNG.");

    // The picture is painted in horizontal bands, each with the whole drawing moved up by the
    // band's top, and streamed to the compressor: the same pixels as one whole picture. A band
    // is painted from a few rows above its top, since the antialiasing of the first rows under
    // a clip edge differs by a shade, and starts where TBandCuts allows.
    constexpr int overlap = 8;
    const int rows = std::min(BandRows(size.Width), std::max(size.Height, 1));
    QImage band(size.Width, rows + overlap, QImage::Format_RGB32);
    if (band.isNull())
        throw std::runtime_error("Nema dovoljno memorije za sliku crteža.");
    band.setDotsPerMeterX(qRound(PixelsPerInch / 0.0254));
    band.setDotsPerMeterY(qRound(PixelsPerInch / 0.0254));
    TBandCuts cuts(&band, size.Height, overlap);
    RenderDrawing(cuts, TDevRect{0, 0, size.Width, size.Height}, Drawing);
    const std::vector<bool> cuttable = cuts.Cuttable();
    // The next band's top: the allowed row nearest above a full band's end, down to half a
    // band; else a full band all the same.
    const auto nextTop = [&](int top) {
        if (top + rows >= size.Height)
            return size.Height;
        for (int r = top + rows; r > top + rows / 2; --r)
            if (cuttable[static_cast<std::size_t>(r)])
                return r;
        return top + rows;
    };
    std::vector<png_bytep> rowPointers(static_cast<std::size_t>(rows));
    for (int top = 0; top < size.Height;) {
        const int next = nextTop(top);
        const int count = next - top;
        {
            QPainter painter(&band);
            painter.translate(0, overlap - top);
            Paint(painter, size, Drawing);
        }
        for (int r = 0; r < count; ++r)
            rowPointers[static_cast<std::size_t>(r)] = band.scanLine(overlap + r);
        if (!PngRows(out, rowPointers.data(), static_cast<png_uint_32>(count)))
            throw std::runtime_error(out.Failed ? "Nema dovoljno memorije za sliku crteža."
                                                : "Slika crteža se ne može sažeti u PNG.");
        top = next;
    }
    if (!PngEnd(out))
        throw std::runtime_error("Slika crteža se ne može sažeti u PNG.");
    return {std::move(out.Bytes), size};
}

namespace {

// Sets the width and height of the SVG element to the picture's size on paper, in millimetres.
QByteArray SvgInMillimetres(const QByteArray& Svg, const TPaperPicture& Paper) {
    const qsizetype start = Svg.indexOf("<svg");
    const qsizetype end = start < 0 ? -1 : Svg.indexOf('>', start);
    if (end < 0)
        throw std::runtime_error("SVG crteža nije ispravan.");
    QByteArray head = Svg.mid(start, end - start);
    const auto set = [&head](const QByteArray& Name, double Mm) {
        const QByteArray value = Name + "=\"" + QByteArray::number(Mm, 'f', 3) + "mm\"";
        const qsizetype at = head.indexOf(" " + Name + "=\"");
        if (at < 0) {
            head += " " + value;
            return;
        }
        const qsizetype close = head.indexOf('"', at + Name.size() + 3);
        head.replace(at + 1, close - at, value);
    };
    set("width", Paper.WidthMm);
    set("height", Paper.HeightMm);
    return Svg.left(start) + head + Svg.mid(end);
}

} // namespace

TPictureBytes SvgBytes(const TDrawing& Drawing, int WidthPx) {
    // WidthPx pixels across the drawing, the picture as large as the drawing's scale makes it.
    const TPaperPicture paper = PaperPicture(Drawing, WidthPx);
    const TPictureSize& size = paper.Pixels;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(size.Width, size.Height));
    svg.setViewBox(QRect(0, 0, size.Width, size.Height));
    svg.setResolution(PixelsPerInch);
    svg.setTitle(QStringLiteral("Brenvik"));
    {
        QPainter painter(&svg);
        Paint(painter, size, Drawing);
    }
    buffer.close();
    return {StdBytes(SvgInMillimetres(data, paper)), size};
}

TPictureBytes PdfBytes(const TDrawing& Drawing, int WidthPx) {
    // A page of the drawing's size at its scale, WidthPx pixels across the drawing.
    const TPaperPicture paper = PaperPicture(Drawing, WidthPx);
    const TPictureSize& size = paper.Pixels;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Brenvik"));
        pdf.setResolution(PixelsPerInch);
        pdf.setPageLayout(
            QPageLayout(QPageSize(QSizeF(paper.WidthMm, paper.HeightMm), QPageSize::Millimeter,
                                  QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter painter(&pdf);
        const double scale = paper.WidthMm / 25.4 * PixelsPerInch / size.Width;
        painter.scale(scale, scale);
        Paint(painter, size, Drawing);
    }
    return {StdBytes(data), size};
}

TPictureBytes PictureBytes(TPictureKind Kind, const TDrawing& Drawing, int WidthPx) {
    switch (Kind) {
    case TPictureKind::Emf: {
        TPictureBytes file{{}, PictureSize(Drawing, WidthPx)};
        file.Bytes = MetafileBytes(Drawing, WidthPx, file.Size.Aspect);
        return file;
    }
    case TPictureKind::Png:
        return PngBytes(Drawing, WidthPx);
    case TPictureKind::Svg:
        return SvgBytes(Drawing, WidthPx);
    case TPictureKind::Pdf:
        return PdfBytes(Drawing, WidthPx);
    }
    throw std::invalid_argument("Nepodržana vrsta slike.");
}

TPictureSize SavePng(const TDrawing& Drawing, const std::string& FileName, int WidthPx) {
    return Save(FileName, PngBytes(Drawing, WidthPx));
}

TPictureSize SaveSvg(const TDrawing& Drawing, const std::string& FileName, int WidthPx) {
    return Save(FileName, SvgBytes(Drawing, WidthPx));
}

TPictureSize SavePdf(const TDrawing& Drawing, const std::string& FileName, int WidthPx) {
    return Save(FileName, PdfBytes(Drawing, WidthPx));
}

TPictureSize SavePicture(TPictureKind Kind, const TDrawing& Drawing, const std::string& FileName,
                         int WidthPx) {
    return Save(FileName, PictureBytes(Kind, Drawing, WidthPx));
}

} // namespace brenvik
