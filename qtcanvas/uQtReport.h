// The formatted report in Qt's rich text: on screen as one flowing document, and on A4 pages
// (PDF and print) laid out as the word-processor document has them. Both follow the shared
// report rules (uReportStyle), as the Word export does.
#pragma once

#include "export/uReportPdf.h"
#include "report/uReport.h"
#include "report/uReportStyle.h"

#include <QTextDocument>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPagedPaintDevice;
class QPdfWriter;
class QBuffer;

namespace brenvik {

struct TDesignRun;
class TDrawing;

// The drawings the report's figures show, by figure index (0 static system, 1 reinforcement
// plan); a missing or null one skips its figure.
using TReportDrawings = std::vector<const TDrawing*>;

// The report as one flowing text for the screen: page breaks start no page, tables take the
// share of the width they take of a page, and a figure is at most as wide as the text. Figures
// are painted from their drawings when first shown, sharp at the screen's pixel ratio. The
// drawings must outlive the document's use.
std::unique_ptr<QTextDocument> ScreenReport(const TReport& Report, const TReportDrawings& Drawings,
                                            const TReportDate& Date);

// The drawing index of a figure of ScreenReport's document by its character format, or -1 for
// any other character.
int ReportFigureIndex(const QTextFormat& Format);

// A markup text as HTML: bold, subscript and superscript groups as tags, codes as characters.
QString MarkupHtml(std::string_view Markup);

// The report on A4 pages: portrait, landscape after a landscape page break; the page header
// holds the title (report markup) and the date, the footer "stranica N / M". Laid out once
// against a fixed 1200-dpi reference, so that every device gets the same pages. The figures
// are vectors, drawn on the grid of a 300-dpi picture.
class TReportPages {
  public:
    TReportPages(const TReport& Report, const TReportDrawings& Drawings, std::string_view Title,
                 const TReportDate& Date);
    ~TReportPages();
    TReportPages(const TReportPages&) = delete;
    TReportPages& operator=(const TReportPages&) = delete;

    int PageCount() const;
    // Paints every page onto Device (a PDF writer or a printer), each with its own size and
    // orientation. Throws std::runtime_error when the device cannot be painted on.
    void Paint(QPagedPaintDevice& Device) const;

  private:
    struct TSection;
    std::unique_ptr<QBuffer> referenceData_;
    std::unique_ptr<QPdfWriter> reference_;
    std::vector<std::unique_ptr<TSection>> sections_;
    std::u16string title_;
    std::string date_;
};

// The paged report as PDF bytes, and written whole (WriteFileAtomic).
std::string ReportPdfBytes(const TReportPages& Pages, std::string_view Title);
void SaveReportPdf(const TReportPages& Pages, std::string_view Title, const std::string& FileName);

// Report and drawings of a calculated beam, as the window shows them, written as a PDF.
void SaveBeamReportPdf(const TDesignRun& Run, const std::string& FileName, const TReportDate& Date);

} // namespace brenvik
