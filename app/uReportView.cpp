// The report and listing tabs.
#include "app/uReportView.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>

namespace brenvik {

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
    std::unique_ptr<QTextDocument> doc = ScreenReport(Report, Drawings, Date);
    doc->setParent(this);
    setDocument(doc.release());
    delete ours;
    // The caret (and so the view) would follow the text to its end.
    setTextCursor(QTextCursor(document()));
    verticalScrollBar()->setValue(place);
}

TListing::TListing(QWidget* Parent) : TStaleView<QPlainTextEdit>(Parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

} // namespace brenvik
