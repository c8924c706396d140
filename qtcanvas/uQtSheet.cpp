// The drawing sheet as a vector PDF page and on a printer, at its true size.
#include "qtcanvas/uQtSheet.h"

#include "base/uText.h"
#include "drawing/uRender.h"
#include "export/uReportPdf.h"
#include "pipeline/uDesignRun.h"
#include "qtcanvas/uQtCanvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace brenvik {

namespace {

// Fine enough that rounding to device pixels moves nothing by more than 0.02 mm.
constexpr int SheetDpi = 1200;

} // namespace

void SetSheetPage(QPagedPaintDevice& Device, const TSheet& Sheet) {
    const QPageSize size(QSizeF(Sheet.Format.Width, Sheet.Format.Height), QPageSize::Millimeter,
                         QString(), QPageSize::FuzzyMatch);
    Device.setPageLayout(
        QPageLayout(size, Sheet.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

void PaintSheet(QPainter& Painter, const TSheet& Sheet, int Resolution) {
    if (!Painter.isActive()) {
        throw std::runtime_error("Nacrt se ne može iscrtati.");
    }
    TQtCanvas canvas(Painter);
    RenderDrawingAt(canvas, Sheet.Drawing, 0, Sheet.Height, Resolution / 25.4);
}

std::string SheetPdfBytes(const TSheet& Sheet, std::string_view Title) {
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(SheetDpi);
        pdf.setCreator(QStringLiteral("Brenvik"));
        pdf.setTitle(QString::fromStdU16String(PlainRun(Title)));
        SetSheetPage(pdf, Sheet);
        QPainter painter(&pdf);
        PaintSheet(painter, Sheet, pdf.resolution());
    }
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

std::string BeamSheetPdf(const TDesignRun& Run, const TReportDate& Date) {
    return SheetPdfBytes(BeamSheet(Run, Date), SheetTitle(Run.Beam));
}

} // namespace brenvik
