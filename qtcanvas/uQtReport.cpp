// The formatted report in Qt's rich text, on screen and on A4 pages.
#include "qtcanvas/uQtReport.h"

#include "base/uFileOut.h"
#include "base/uText.h"
#include "drawing/uDrawing.h"
#include "drawing/uRender.h"
#include "export/uWordBeam.h"
#include "pipeline/uDesignRun.h"
#include "qtcanvas/uQtCanvas.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace brenvik {

namespace {

// The resolution pages are laid out at, and the grid their figures are drawn on.
constexpr double ReferenceDpi = 1200;
constexpr double FigureDpi = 300;
// Qt's unit for paragraph spacing and the lengths of tables and pictures: a pixel of 96 per
// inch, scaled to the device that lays the text out.
constexpr double QtPxPerCm = 96 / 2.54;
// Word's default space left and right of a cell's text.
constexpr double CellSideCm = 0.19;

constexpr int FigureObject = QTextFormat::UserObject + 1;
constexpr int FigureIndexProperty = QTextFormat::UserProperty + 1;
constexpr int FigureWidthProperty = QTextFormat::UserProperty + 2;
constexpr int FigureHeightProperty = QTextFormat::UserProperty + 3;

QString ToQ(const std::u16string& s) {
    QString q = QString::fromStdU16String(s);
    // A line break would split the paragraph: the report's lines are whole paragraphs.
    for (QChar& c : q) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = QLatin1Char(' ');
        }
    }
    return q;
}

QColor ToColor(std::uint32_t Rgb) {
    return QColor::fromRgb(static_cast<QRgb>(Rgb));
}

// Device units of the document's layout per centimetre: the unit of an object's size.
double UnitsPerCm(const QTextDocument* Doc) {
    const QPaintDevice* device = Doc->documentLayout()->paintDevice();
    return (device != nullptr ? device->logicalDpiX() : 96.0) / 2.54;
}

// The figures, painted from their drawings when shown, at the size they are shown: on screen
// as a picture kept until its size changes, on paper as vectors.
class TFigureHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

  public:
    // GridDpi 0: pictures at the screen's pixel ratio, and no wider than the text (screen).
    // Otherwise the figure is painted as vectors on the grid of a picture of that resolution,
    // so that it looks on paper as the word-processor document's picture does.
    TFigureHandler(TReportDrawings Drawings, double GridDpi, QObject* Parent)
        : QObject(Parent), drawings_(std::move(Drawings)), gridDpi_(GridDpi) {}

    QSizeF intrinsicSize(QTextDocument* Doc, int /*Pos*/, const QTextFormat& Format) override {
        const double perCm = UnitsPerCm(Doc);
        double w = Format.doubleProperty(FigureWidthProperty) * perCm;
        double h = Format.doubleProperty(FigureHeightProperty) * perCm;
        if (gridDpi_ <= 0 && Doc->textWidth() > 0) {
            const double room = Doc->textWidth() - 2 * Doc->documentMargin() - 2;
            if (room > 1 && w > room) {
                h *= room / w;
                w = room;
            }
        }
        return {w, h};
    }

    void drawObject(QPainter* Painter, const QRectF& Rect, QTextDocument* Doc, int /*Pos*/,
                    const QTextFormat& Format) override {
        const int index = Format.intProperty(FigureIndexProperty);
        if (index < 0 || static_cast<std::size_t>(index) >= drawings_.size() ||
            drawings_[static_cast<std::size_t>(index)] == nullptr) {
            return;
        }
        // A figure moved on to the top of the next page is still asked for on the page
        // before, touching its clip's edge: drawn there, it would only add an invisible copy.
        if (Painter->hasClipping()) {
            const QRectF seen = Painter->clipBoundingRect().intersected(Rect);
            if (seen.height() < 1 || seen.width() < 1) {
                return;
            }
        }
        const TDrawing& drawing = *drawings_[static_cast<std::size_t>(index)];
        const double scale = gridDpi_ > 0 ? gridDpi_ / (UnitsPerCm(Doc) * 2.54)
                                          : Painter->device()->devicePixelRatioF();
        const QSize pixels(std::max(1, qRound(Rect.width() * scale)),
                           std::max(1, qRound(Rect.height() * scale)));
        if (gridDpi_ > 0) {
            // Vectors: a fraction of a picture's time and bytes, and sharp at any zoom.
            Painter->save();
            Painter->setClipRect(Rect, Qt::IntersectClip);
            Painter->translate(Rect.topLeft());
            Painter->scale(Rect.width() / pixels.width(), Rect.height() / pixels.height());
            RenderToPainter(*Painter, QRect(QPoint(0, 0), pixels), drawing);
            Painter->restore();
            return;
        }
        QImage& picture = pictures_[index];
        if (picture.size() != pixels) {
            picture = QImage(pixels, QImage::Format_RGB32);
            if (picture.isNull()) {
                // No memory for it: the figure stays blank, as no exception may cross Qt's
                // layout code.
                return;
            }
            picture.fill(Qt::white);
            QPainter p(&picture);
            RenderToPainter(p, QRect(QPoint(0, 0), pixels), drawing, true);
        }
        Painter->drawImage(Rect, picture);
    }

  private:
    TReportDrawings drawings_;
    double gridDpi_;
    std::map<int, QImage> pictures_;
};

// Types report items into a document.
class TWriter {
  public:
    // UnitsPerCm: device units per centimetre of the layout the document will get; Qt lays
    // the text out after every change once it has a layout, so it gets one only when written.
    TWriter(QTextDocument& Doc, const TReportDrawings& Drawings, const TReportDate& Date,
            double UnitsPerCm)
        : doc_(Doc), cursor_(&Doc), drawings_(Drawings), date_(Date), unitsPerCm_(UnitsPerCm) {
        QFont font;
        font.setFamilies(Families());
        font.setPointSizeF(StyleLook(TReportStyle::Normal).SizePt);
        doc_.setDefaultFont(font);
    }

    bool Landscape = false;
    bool Screen = false; // a flowing text as wide as the window, not a page

    void Item(const TRepItem& Item) {
        switch (Item.Kind) {
        case TRepKind::Title:
            Title(Item);
            break;
        case TRepKind::Chapter:
        case TRepKind::Section:
        case TRepKind::Paragraph:
        case TRepKind::Formula:
        case TRepKind::Check:
        case TRepKind::Warning:
            Body(Item);
            break;
        case TRepKind::Table:
            Table(Item);
            break;
        case TRepKind::Figure:
            Figure(Item);
            break;
        case TRepKind::PageBreak:
            Landscape = Item.Landscape;
            break;
        }
    }

  private:
    QTextDocument& doc_;
    QTextCursor cursor_;
    const TReportDrawings& drawings_;
    TReportDate date_;
    double unitsPerCm_;
    bool started_ = false;    // the document's first block is in use
    bool afterTable_ = false; // the next block follows a table

    static QStringList Families() {
        // Liberation Sans has Arial's metrics, so lines break as in the document.
        return {QString::fromLatin1(ReportFont), QStringLiteral("Liberation Sans"),
                QStringLiteral("DejaVu Sans")};
    }

    QTextCharFormat CharFormat(double SizePt, bool Bold = false) const {
        QTextCharFormat f;
        f.setFontFamilies(Families());
        f.setFontPointSize(SizePt);
        f.setFontWeight(Bold ? QFont::Bold : QFont::Normal);
        f.setForeground(Qt::black);
        return f;
    }

    QTextBlockFormat BlockFormat(TReportAlign Align, double IndentCm, TReportStyle Style) const {
        const TStyleLook look = StyleLook(Style);
        QTextBlockFormat b;
        b.setAlignment(Align == raCenter    ? Qt::AlignHCenter
                       : Align == raRight   ? Qt::AlignRight
                       : Align == raJustify ? Qt::AlignJustify
                                            : Qt::AlignLeft);
        // Qt scales a paragraph's spacing to the layout's device, but not its indent.
        b.setLeftMargin(IndentCm * unitsPerCm_);
        double before = look.SpaceBeforeCm;
        if (afterTable_ && Style == TReportStyle::Normal) {
            before = std::max(before, AfterTableSpaceCm);
        }
        b.setTopMargin(before * QtPxPerCm);
        b.setBottomMargin(look.SpaceAfterCm * QtPxPerCm);
        if (Style != TReportStyle::Normal) {
            b.setHeadingLevel(Style == TReportStyle::Heading1 ? 1 : 2);
        }
        return b;
    }

    // A new paragraph at the end, or the empty one the document (or a table) left there.
    void NewBlock(const QTextBlockFormat& Block, const QTextCharFormat& Char) {
        cursor_.movePosition(QTextCursor::End);
        if (started_ && !afterTable_) {
            cursor_.insertBlock(Block, Char);
        } else {
            cursor_.setBlockFormat(Block);
            cursor_.setBlockCharFormat(Char);
        }
        started_ = true;
        afterTable_ = false;
    }

    static void Runs(QTextCursor& Cursor, std::string_view Markup, const QTextCharFormat& Base) {
        for (const TMarkupRun& run : MarkupRuns(Markup)) {
            QTextCharFormat f = Base;
            if (run.Bold) {
                f.setFontWeight(QFont::Bold);
            }
            if (run.Subscript) {
                f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
            } else if (run.Superscript) {
                f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            }
            Cursor.insertText(ToQ(run.Text), f);
        }
    }

    void Title(const TRepItem& Item) {
        QTextBlockFormat b = BlockFormat(raCenter, 0, TReportStyle::Normal);
        b.setBottomMargin(TitleSpaceAfterCm * QtPxPerCm);
        const QTextCharFormat title = CharFormat(TitleSizePt, true);
        NewBlock(b, title);
        cursor_.insertText(ToQ(PlainRun(Item.Text)), title);
        const QTextCharFormat body = CharFormat(StyleLook(TReportStyle::Normal).SizePt);
        NewBlock(BlockFormat(raCenter, 0, TReportStyle::Normal), body);
        cursor_.insertText(QString::fromStdString(DateLine(date_)), body);
    }

    void Body(const TRepItem& Item) {
        const TItemLook look = ItemLook(Item);
        const TStyleLook style = StyleLook(look.Style);
        QTextCharFormat base = CharFormat(style.SizePt, style.Bold);
        if (look.Color) {
            base.setForeground(ToColor(*look.Color));
        }
        NewBlock(BlockFormat(look.Align, look.IndentCm, look.Style), base);
        Runs(cursor_, Item.Text, base);
    }

    void Figure(const TRepItem& Item) {
        const std::int32_t k = Item.FigureIndex;
        if (k < 0 || static_cast<std::size_t>(k) >= drawings_.size() ||
            static_cast<std::size_t>(k) >= std::size(FigurePictureWidth) ||
            drawings_[static_cast<std::size_t>(k)] == nullptr) {
            return;
        }
        const double aspect =
            PictureSize(*drawings_[static_cast<std::size_t>(k)], FigurePictureWidth[k]).Aspect;
        const TFigureLook size = FigureLook(aspect, Landscape);
        const QTextCharFormat body = CharFormat(StyleLook(TReportStyle::Normal).SizePt);
        NewBlock(BlockFormat(raCenter, 0, TReportStyle::Normal), body);
        QTextCharFormat figure = body;
        figure.setObjectType(FigureObject);
        figure.setProperty(FigureIndexProperty, static_cast<int>(k));
        figure.setProperty(FigureWidthProperty, size.WidthCm);
        figure.setProperty(FigureHeightProperty, size.HeightCm);
        cursor_.insertText(QString(QChar::ObjectReplacementCharacter), figure);
        QTextCharFormat caption = CharFormat(CaptionSizePt);
        caption.setFontItalic(true);
        NewBlock(BlockFormat(raCenter, 0, TReportStyle::Normal), caption);
        cursor_.insertText(ToQ(PlainRun(Item.Text)), caption);
    }

    void Table(const TRepItem& Item) {
        const int columns = TableColumns(Item);
        if (columns == 0) {
            return;
        }
        const int rows = static_cast<int>(Item.Rows.size());
        // The table follows the paragraph before it directly; after another table, the
        // paragraph that table left stands between the two.
        cursor_.movePosition(QTextCursor::End);
        if (!started_) {
            NewBlock(BlockFormat(raLeft, 0, TReportStyle::Normal),
                     CharFormat(StyleLook(TReportStyle::Normal).SizePt));
        }
        QTextTableFormat format;
        format.setAlignment(Qt::AlignHCenter);
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(Qt::black);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(0);
        format.setMargin(0);
        format.setHeaderRowCount(1);
        // On paper the columns have their widths; on screen the same share of the text's
        // width, so that a table never runs past the window's edge.
        const TPageLook page = PageLook(Landscape);
        const double body = page.Width - page.Left - page.Right;
        double total = 0;
        for (int c = 0; c < columns && static_cast<std::size_t>(c) < Item.ColWidths.size(); ++c) {
            total += Item.ColWidths[static_cast<std::size_t>(c)];
        }
        const double share = 100 / std::max(body, total);
        QList<QTextLength> widths;
        for (int c = 0; c < columns; ++c) {
            const auto col = static_cast<std::size_t>(c);
            if (col >= Item.ColWidths.size()) {
                widths.append(QTextLength(QTextLength::VariableLength, 0));
            } else if (Screen) {
                widths.append(
                    QTextLength(QTextLength::PercentageLength, Item.ColWidths[col] * share));
            } else {
                widths.append(
                    QTextLength(QTextLength::FixedLength, Item.ColWidths[col] * QtPxPerCm));
            }
        }
        format.setColumnWidthConstraints(widths);
        QTextTable* table = cursor_.insertTable(rows, columns, format);
        // Formats first, cell by cell; then the texts from the last cell back to the first, so
        // that the cells' positions stay valid and Qt need not find its cells anew after every
        // insertion (which made a table take seconds).
        struct TCellText {
            int Position;
            std::string Text;
            QTextCharFormat Format;
        };
        std::vector<TCellText> texts;
        std::vector<std::string> cells;
        for (int r = 0; r < rows; ++r) {
            const auto row = static_cast<std::size_t>(r);
            SplitCells(Item.Rows[row], cells);
            QTextCharFormat base = CharFormat(TableSizePt, r == 0);
            if (IsAlertRow(Item, row)) {
                base.setForeground(ToColor(ReportRed));
            }
            for (int c = 0; c < columns; ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                // The cell's format is its first paragraph's character format as well.
                QTextTableCellFormat cf;
                cf.merge(base);
                cf.setTopPadding(CellPaddingCm * QtPxPerCm);
                cf.setBottomPadding(CellPaddingCm * QtPxPerCm);
                cf.setLeftPadding(CellSideCm * QtPxPerCm);
                cf.setRightPadding(CellSideCm * QtPxPerCm);
                if (r == 0) {
                    cf.setBackground(ToColor(ReportGrey));
                }
                cell.setFormat(cf);
                QTextCursor at = cell.firstCursorPosition();
                QTextBlockFormat b;
                const TReportAlign align = CellAlign(Item, row, static_cast<std::size_t>(c));
                b.setAlignment(align == raLeft ? Qt::AlignLeft : Qt::AlignHCenter);
                at.setBlockFormat(b);
                const auto col = static_cast<std::size_t>(c);
                if (col < cells.size() && !IsBlankCell(cells[col])) {
                    texts.push_back({cell.firstPosition(), cells[col], base});
                }
            }
        }
        for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
            QTextCursor at(&doc_);
            at.setPosition(it->Position);
            Runs(at, it->Text, it->Format);
        }
        cursor_.movePosition(QTextCursor::End);
        cursor_.setBlockFormat(BlockFormat(raLeft, 0, TReportStyle::Normal));
        afterTable_ = true;
    }
};

void WriteItems(TWriter& Writer, const TReport& Report, int From, int To) {
    for (int i = From; i < To; ++i) {
        Writer.Item(Report.GetItem(i));
    }
}

// Top of a paragraph's first line and bottom of its last, in document coordinates.
std::pair<double, double> LineSpan(const QTextDocument& Doc, const QTextBlock& Block) {
    const QTextLayout* layout = Block.layout();
    const double top = Doc.documentLayout()->blockBoundingRect(Block).top();
    if (layout->lineCount() == 0) {
        return {top, top};
    }
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    return {top + layout->lineAt(0).y(), top + last.y() + last.height()};
}

// Headings keep with what follows them, as the word processor's heading styles do: a heading
// whose next paragraph or figure begins on a later page, or below which the first two rows of
// its table do not fit, starts that page itself.
void KeepHeadingsWithNext(QTextDocument& Doc) {
    const double pageHeight = Doc.pageSize().height();
    QFont cellFont;
    cellFont.setPointSizeF(TableSizePt);
    const double rows = 2 * (QFontMetricsF(cellFont, Doc.documentLayout()->paintDevice()).height() +
                             (2 * CellPaddingCm * QtPxPerCm + 1) * UnitsPerCm(&Doc) * 2.54 / 96);
    for (int pass = 0; pass < Doc.blockCount(); ++pass) {
        bool moved = false;
        for (QTextBlock b = Doc.begin(); b.isValid() && b.next().isValid(); b = b.next()) {
            QTextBlockFormat format = b.blockFormat();
            if (format.headingLevel() == 0 ||
                (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0) {
                continue;
            }
            const auto [top, bottom] = LineSpan(Doc, b);
            const double page = std::floor(top / pageHeight);
            if (top - page * pageHeight < 1) {
                continue; // already heads its page
            }
            const QTextBlock next = b.next();
            const bool alone = QTextCursor(next).currentTable() != nullptr
                                   ? bottom + rows > (page + 1) * pageHeight
                                   : std::floor(LineSpan(Doc, next).first / pageHeight) > page;
            if (alone) {
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor(b).setBlockFormat(format);
                // Everything below is laid out anew; Qt would keep stale lines otherwise.
                Doc.markContentsDirty(b.position(), Doc.characterCount() - b.position());
                moved = true;
                break; // what follows moves with it: look again from the start
            }
        }
        if (!moved) {
            return;
        }
    }
}

// A QPainter font of a size in points on the reference layout, whatever device paints it.
QFont PageFont(double SizePt) {
    QFont f;
    f.setFamilies({QString::fromLatin1(ReportFont), QStringLiteral("Liberation Sans"),
                   QStringLiteral("DejaVu Sans")});
    f.setPixelSize(qRound(SizePt / 72 * ReferenceDpi));
    return f;
}

} // namespace

std::unique_ptr<QTextDocument> ScreenReport(const TReport& Report, const TReportDrawings& Drawings,
                                            const TReportDate& Date) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    TWriter writer(*doc, Drawings, Date, 96 / 2.54);
    writer.Screen = true;
    WriteItems(writer, Report, 0, Report.Count());
    doc->documentLayout()->registerHandler(FigureObject,
                                           new TFigureHandler(Drawings, 0, doc.get()));
    return doc;
}

int ReportFigureIndex(const QTextFormat& Format) {
    return Format.objectType() == FigureObject ? Format.intProperty(FigureIndexProperty) : -1;
}

QString MarkupHtml(std::string_view Markup) {
    QString html;
    for (const TMarkupRun& run : MarkupRuns(Markup)) {
        QString text = ToQ(run.Text).toHtmlEscaped();
        if (run.Subscript) {
            text = QStringLiteral("<sub>") + text + QStringLiteral("</sub>");
        } else if (run.Superscript) {
            text = QStringLiteral("<sup>") + text + QStringLiteral("</sup>");
        }
        if (run.Bold) {
            text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
        }
        html += text;
    }
    return html;
}

struct TReportPages::TSection {
    TPageLook Page;
    std::unique_ptr<QTextDocument> Doc;
    int Pages = 0;
};

TReportPages::TReportPages(const TReport& Report, const TReportDrawings& Drawings,
                           std::string_view Title, const TReportDate& Date)
    : referenceData_(std::make_unique<QBuffer>()), title_(PlainRun(Title)), date_(DateText(Date)) {
    referenceData_->open(QIODevice::WriteOnly);
    reference_ = std::make_unique<QPdfWriter>(referenceData_.get());
    reference_->setResolution(static_cast<int>(ReferenceDpi));
    const double perCm = ReferenceDpi / 2.54;
    int from = 0;
    bool landscape = false;
    while (from <= Report.Count()) {
        int to = from;
        while (to < Report.Count() && Report.GetItem(to).Kind != TRepKind::PageBreak) {
            ++to;
        }
        auto section = std::make_unique<TSection>();
        section->Page = PageLook(landscape);
        section->Doc = std::make_unique<QTextDocument>();
        QTextDocument& doc = *section->Doc;
        doc.setUndoRedoEnabled(false);
        doc.setDocumentMargin(0);
        TWriter writer(doc, Drawings, Date, ReferenceDpi / 2.54);
        writer.Landscape = landscape;
        WriteItems(writer, Report, from, to);
        doc.documentLayout()->setPaintDevice(reference_.get());
        doc.documentLayout()->registerHandler(FigureObject,
                                              new TFigureHandler(Drawings, FigureDpi, &doc));
        const TPageLook& page = section->Page;
        doc.setPageSize(QSizeF((page.Width - page.Left - page.Right) * perCm,
                               (page.Height - page.Top - page.Bottom) * perCm));
        KeepHeadingsWithNext(doc);
        section->Pages = doc.pageCount();
        sections_.push_back(std::move(section));
        if (to < Report.Count()) {
            landscape = Report.GetItem(to).Landscape;
        }
        from = to + 1;
    }
}

TReportPages::~TReportPages() = default;

int TReportPages::PageCount() const {
    int n = 0;
    for (const auto& s : sections_) {
        n += s->Pages;
    }
    return n;
}

void TReportPages::Paint(QPagedPaintDevice& Device) const {
    const int total = PageCount();
    const double perCm = ReferenceDpi / 2.54;
    QPainter painter;
    int number = 0;
    for (const auto& s : sections_) {
        const TPageLook& page = s->Page;
        QPageLayout layout(QPageSize(QPageSize::A4),
                           page.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF());
        layout.setMode(QPageLayout::FullPageMode);
        for (int k = 0; k < s->Pages; ++k) {
            Device.setPageLayout(layout);
            if (number == 0) {
                if (!painter.begin(&Device)) {
                    throw std::runtime_error("Izvještaj se ne može iscrtati.");
                }
            } else if (!Device.newPage()) {
                throw std::runtime_error("Izvještaj se ne može iscrtati.");
            }
            ++number;
            const double scale = Device.logicalDpiX() / ReferenceDpi;
            painter.save();
            painter.scale(scale, scale);
            const double width = page.Width * perCm;
            const double height = page.Height * perCm;
            const double left = page.Left * perCm;
            const double right = width - page.Right * perCm;

            // Header: title on the left, date on the right; footer: the page number.
            painter.setPen(Qt::black);
            painter.setFont(PageFont(HeaderSizePt));
            const double lineHeight = HeaderSizePt / 72 * ReferenceDpi * 1.5;
            const QRectF header(left, page.HeaderDistance * perCm, right - left, lineHeight);
            // A long title is cut with "…" where it would reach the date.
            const QFontMetricsF metrics(painter.font(), reference_.get());
            const QString date = QString::fromStdString(date_);
            const double room =
                header.width() - metrics.horizontalAdvance(date) - metrics.averageCharWidth() * 3;
            painter.drawText(header, Qt::AlignLeft | Qt::AlignTop,
                             metrics.elidedText(QString::fromStdU16String(title_), Qt::ElideRight,
                                                std::max(room, 0.0)));
            painter.drawText(header, Qt::AlignRight | Qt::AlignTop, date);
            const QRectF footer(left, height - page.FooterDistance * perCm - lineHeight,
                                right - left, lineHeight);
            painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom,
                             QStringLiteral("stranica %1 / %2").arg(number).arg(total));

            // Body: page k of the section's document.
            const QSizeF body = s->Doc->pageSize();
            painter.translate(left, page.Top * perCm);
            const QRectF view(0, k * body.height(), body.width(), body.height());
            painter.setClipRect(QRectF(QPointF(0, 0), body));
            painter.translate(0, -view.top());
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = view;
            context.palette.setColor(QPalette::Text, Qt::black);
            s->Doc->documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }
    painter.end();
}

std::string ReportPdfBytes(const TReportPages& Pages, std::string_view Title) {
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(static_cast<int>(ReferenceDpi));
        pdf.setCreator(QStringLiteral("Brenvik"));
        pdf.setTitle(QString::fromStdU16String(PlainRun(Title)));
        Pages.Paint(pdf);
    }
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

void SaveReportPdf(const TReportPages& Pages, std::string_view Title, const std::string& FileName) {
    WriteFileAtomic(FileName, ReportPdfBytes(Pages, Title));
}

void SaveBeamReportPdf(const TDesignRun& Run, const std::string& FileName,
                       const TReportDate& Date) {
    const std::string title = ReportTitle(Run.Beam);
    const TReportPages pages(Run.Report, {&Run.System, &Run.PlanFigure}, title, Date);
    SaveReportPdf(pages, title, FileName);
}

} // namespace brenvik

#include "uQtReport.moc"
