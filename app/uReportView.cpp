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

TReportView::TReportView(QWidget* Parent) : QTextEdit(Parent) {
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
    BuildScreenReport(*document(), Report, Drawings, Date);
    // The caret (and so the view) would follow the text to its end.
    setTextCursor(QTextCursor(document()));
    verticalScrollBar()->setValue(place);
}

void TReportView::SetStale(bool Stale) {
    if (stale_ != Stale) {
        stale_ = Stale;
        viewport()->update();
    }
}

void TReportView::paintEvent(QPaintEvent* Event) {
    QTextEdit::paintEvent(Event);
    if (stale_) {
        PaintStaleVeil(viewport());
    }
}

TListing::TListing(QWidget* Parent) : QPlainTextEdit(Parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

void TListing::SetStale(bool Stale) {
    if (stale_ != Stale) {
        stale_ = Stale;
        viewport()->update();
    }
}

void TListing::paintEvent(QPaintEvent* Event) {
    QPlainTextEdit::paintEvent(Event);
    if (stale_) {
        PaintStaleVeil(viewport());
    }
}

} // namespace brenvik
