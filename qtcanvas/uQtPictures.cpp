// PNG, SVG and PDF pictures of a drawing.
#include "qtcanvas/uQtPictures.h"

#include "export/uFileOut.h"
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
#include <csetjmp>
#include <vector>

#include <stdexcept>

namespace brenvik {

namespace {

constexpr int PixelsPerInch = 96;

void Write(const std::string& FileName, const QByteArray& Data) {
    WriteFileAtomic(FileName,
                    std::string_view(Data.constData(), static_cast<std::size_t>(Data.size())));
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
    const TPictureSize size = PictureSize(Drawing, WidthPx);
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

} // namespace

TPictureSize SavePng(const TDrawing& Drawing, const std::string& FileName, int WidthPx) {
    const TPictureSize size = PictureSize(Drawing, WidthPx);
    TPngOut out;
    out.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (out.Png != nullptr)
        out.Info = png_create_info_struct(out.Png);
    const auto release = qScopeGuard([&out] { png_destroy_write_struct(&out.Png, &out.Info); });
    if (out.Info == nullptr || !PngHeader(out, size.Width, size.Height))
        throw std::runtime_error("Slika crteža se ne može sažeti u PNG.");

    // The picture is painted in horizontal bands, each with the whole drawing moved up by the
    // band's top, and streamed to the compressor. A band is painted from a few rows above its
    // top, since the antialiasing of the first rows under a clip edge differs by a shade.
    constexpr int overlap = 8;
    const int rows = std::min(BandRows(size.Width), std::max(size.Height, 1));
    QImage band(size.Width, rows + overlap, QImage::Format_RGB32);
    if (band.isNull())
        throw std::runtime_error("Nema dovoljno memorije za sliku crteža.");
    std::vector<png_bytep> rowPointers(static_cast<std::size_t>(rows));
    for (int top = 0; top < size.Height; top += rows) {
        {
            QPainter painter(&band);
            painter.translate(0, overlap - top);
            Paint(painter, size, Drawing);
        }
        const int count = std::min(rows, size.Height - top);
        for (int r = 0; r < count; ++r)
            rowPointers[static_cast<std::size_t>(r)] = band.scanLine(overlap + r);
        if (!PngRows(out, rowPointers.data(), static_cast<png_uint_32>(count)))
            throw std::runtime_error(out.Failed ? "Nema dovoljno memorije za sliku crteža."
                                                : "Slika crteža se ne može sažeti u PNG.");
    }
    if (!PngEnd(out))
        throw std::runtime_error("Slika crteža se ne može sažeti u PNG.");
    WriteFileAtomic(FileName, out.Bytes);
    return size;
}

TPictureSize SaveSvg(const TDrawing& Drawing, const std::string& FileName, int WidthPx) {
    const TPictureSize size = PictureSize(Drawing, WidthPx);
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
    Write(FileName, data);
    return size;
}

TPictureSize SavePdf(const TDrawing& Drawing, const std::string& FileName, int WidthPx) {
    const TPictureSize size = PictureSize(Drawing, WidthPx);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Brenvik"));
        pdf.setResolution(PixelsPerInch);
        const double toPoints = 72.0 / PixelsPerInch;
        pdf.setPageLayout(
            QPageLayout(QPageSize(QSizeF(size.Width * toPoints, size.Height * toPoints),
                                  QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QPainter painter(&pdf);
        Paint(painter, size, Drawing);
    }
    Write(FileName, data);
    return size;
}

} // namespace brenvik
