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
#include <QSvgGenerator>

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

TPictureSize SavePng(const TDrawing& Drawing, const std::string& FileName, int WidthPx) {
    const int width = RasterWidth(Drawing, WidthPx);
    const QImage image = RenderToImage(Drawing, width);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error("Slika crteža se ne može sažeti u PNG.");
    Write(FileName, data);
    return PictureSize(Drawing, width);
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
