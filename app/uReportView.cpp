// The report and listing tabs.
#include "app/uReportView.h"

#include "export/uWordBeam.h"
#include "qtcanvas/uQtPictures.h"

#include <QBuffer>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace brenvik {

namespace {

constexpr double ZoomStep = 1.15;

// Every sized run of the document scaled by Factor: the report gives each run its size.
void ScaleFonts(QTextDocument& Doc, double Factor) {
    struct TRun {
        int Position, Length;
        double Size;
    };
    std::vector<TRun> runs; // found first: merging formats joins fragments
    for (QTextBlock b = Doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (const double size = f.charFormat().fontPointSize(); size > 0) {
                runs.push_back({f.position(), f.length(), size});
            }
        }
    }
    QTextCursor cursor(&Doc);
    cursor.beginEditBlock();
    for (const TRun& r : runs) {
        cursor.setPosition(r.Position);
        cursor.setPosition(r.Position + r.Length, QTextCursor::KeepAnchor);
        QTextCharFormat scaled;
        scaled.setFontPointSize(r.Size * Factor);
        cursor.mergeCharFormat(scaled);
    }
    cursor.endEditBlock();
}

} // namespace

void PaintStaleVeil(QWidget* Surface) {
    QPainter painter(Surface);
    painter.fillRect(Surface->rect(), QColor(255, 255, 255, 150));
}

TReportView::TReportView(QWidget* Parent) : TStaleView<QTextEdit>(Parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setUndoRedoEnabled(false);
    // The page is white, as on paper, whatever the desktop's colours.
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
}

void TReportView::ShowReport(const TReport& Report, const TReportDrawings& Drawings,
                             const TReportDate& Date) {
    const int place = verticalScrollBar()->value();
    // A new document each time: written without a layout, it takes milliseconds, where
    // editing the one shown would lay it out after every change.
    // The previous one goes: ours is deleted here, the editor's first one by the editor.
    QTextDocument* old = document();
    QTextDocument* ours = old->parent() == this ? old : nullptr;
    drawings_ = Drawings;
    std::unique_ptr<QTextDocument> doc = ScreenReport(Report, Drawings, Date);
    doc->setParent(this);
    setDocument(doc.release());
    delete ours;
    // A new report keeps the reader's zoom.
    if (zoom_ != 0) {
        ScaleFonts(*document(), std::pow(ZoomStep, zoom_));
    }
    // The caret (and so the view) would follow the text to its end.
    setTextCursor(QTextCursor(document()));
    verticalScrollBar()->setValue(place);
}

QChar SuperscriptChar(QChar C) {
    static const char16_t digits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    if (C >= QLatin1Char('0') && C <= QLatin1Char('9')) {
        return QChar(digits[C.unicode() - u'0']);
    }
    switch (C.unicode()) {
    case u'+':
        return QChar(u'⁺');
    case u'-':
    case u'−':
        return QChar(u'⁻');
    case u'(':
        return QChar(u'⁽');
    case u')':
        return QChar(u'⁾');
    case u'n':
        return QChar(u'ⁿ');
    default:
        return C;
    }
}

QMimeData* TReportView::createMimeDataFromSelection() const {
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection()) {
        return QTextEdit::createMimeDataFromSelection();
    }
    // The selection in a document of its own, where each figure becomes a picture.
    QTextDocument copy;
    QTextCursor(&copy).insertFragment(selection.selection());
    std::vector<std::pair<int, int>> figures; // position, drawing
    for (QTextBlock b = copy.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int index = ReportFigureIndex(f.charFormat());
            if (index >= 0 && static_cast<std::size_t>(index) < drawings_.size() &&
                drawings_[static_cast<std::size_t>(index)] != nullptr) {
                for (int k = 0; k < f.length(); ++k) {
                    figures.emplace_back(f.position() + k, index);
                }
            }
        }
    }
    auto* mime = new QMimeData;
    QString plain;
    // Plain text first, while the figures are still objects: superscripts as their characters.
    for (QTextBlock b = copy.begin(); b.isValid(); b = b.next()) {
        if (b != copy.begin()) {
            plain += QLatin1Char('\n');
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            QString text = f.text();
            text.remove(QChar::ObjectReplacementCharacter);
            if (f.charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript) {
                for (QChar& c : text) {
                    c = SuperscriptChar(c);
                }
            }
            plain += text;
        }
    }
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    plain.replace(QChar::Nbsp, QLatin1Char(' '));
    // From the end, so that earlier positions stay.
    QList<QPair<QString, QByteArray>> pictures;
    std::vector<QImage> images(figures.size());
    for (std::size_t k = figures.size(); k-- > 0;) {
        const auto [position, index] = figures[k];
        const QImage image = RenderToImage(*drawings_[static_cast<std::size_t>(index)],
                                           FigurePictureWidth[index == 0 ? 0 : 1]);
        images[k] = image;
        const QString name = QStringLiteral("brenvik-slika-%1").arg(k);
        copy.addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextCursor c(&copy);
        c.setPosition(position);
        c.setPosition(position + 1, QTextCursor::KeepAnchor);
        QTextImageFormat picture;
        picture.setName(name);
        // As wide as the text column of a page, its proportions kept.
        picture.setWidth(600);
        picture.setHeight(600.0 * image.height() / std::max(image.width(), 1));
        c.insertImage(picture);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        pictures.append({name, png});
    }
    QString html = copy.toHtml();
    for (const auto& [name, png] : pictures) {
        html.replace(QStringLiteral("src=\"") + name + QLatin1Char('"'),
                     QStringLiteral("src=\"data:image/png;base64,") +
                         QString::fromLatin1(png.toBase64()) + QLatin1Char('"'));
    }
    mime->setHtml(html);
    mime->setText(plain);
    if (!images.empty()) {
        mime->setImageData(images.front());
    }
    return mime;
}

void TReportView::ZoomBy(int Steps) {
    const int to = Steps == 0 ? 0 : std::clamp(zoom_ + Steps, -4, 8);
    if (to != zoom_) {
        ScaleFonts(*document(), std::pow(ZoomStep, to - zoom_));
        zoom_ = to;
    }
}

void TReportView::wheelEvent(QWheelEvent* Event) {
    if (Event->modifiers() & Qt::ControlModifier) {
        if (Event->angleDelta().y() != 0) {
            ZoomBy(Event->angleDelta().y() > 0 ? 1 : -1);
        }
        Event->accept();
        return;
    }
    TStaleView<QTextEdit>::wheelEvent(Event);
}

TListing::TListing(QWidget* Parent) : TStaleView<QPlainTextEdit>(Parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

} // namespace brenvik
