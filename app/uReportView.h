// The report and listing tabs: read-only text that can be selected and copied, and shown dimmed
// while the results are stale.
#pragma once

#include "qtcanvas/uQtReport.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace brenvik {

// Paints the veil that dims stale results over a widget that has just painted itself.
void PaintStaleVeil(QWidget* Surface);

// A text view of Qt's (TBase) that shows its text dimmed while the results are stale.
template <typename TBase> class TStaleView : public TBase {
  public:
    using TBase::TBase;
    void SetStale(bool Stale) {
        if (stale_ != Stale) {
            stale_ = Stale;
            this->viewport()->update();
        }
    }
    bool Stale() const { return stale_; }

  protected:
    void paintEvent(QPaintEvent* Event) override {
        TBase::paintEvent(Event);
        if (stale_) {
            PaintStaleVeil(this->viewport());
        }
    }

  private:
    bool stale_ = false;
};

// The formatted report: rich text with its figures; copying keeps the formatting.
class TReportView : public TStaleView<QTextEdit> {
  public:
    explicit TReportView(QWidget* Parent = nullptr);
    // Shows the report anew, keeping the reader's place. The drawings must live as long as the
    // report is shown.
    void ShowReport(const TReport& Report, const TReportDrawings& Drawings,
                    const TReportDate& Date);

    // The selection as HTML with each figure embedded as a PNG, the first figure as an image,
    // and plain text with superscripts as their characters (m², m³) where Unicode has them.
    QMimeData* createMimeDataFromSelection() const override;
    // Zooms the report by Steps (0: back to its own size).
    void ZoomBy(int Steps);
    int Zoom() const { return zoom_; }

  protected:
    // Ctrl+wheel zooms the report.
    void wheelEvent(QWheelEvent* Event) override;

  private:
    TReportDrawings drawings_;
    int zoom_ = 0; // steps from the report's own size
};

// Plain text of a character with its superscript digit or sign where Unicode has one.
QChar SuperscriptChar(QChar C);

// A fixed-pitch listing (the bar schedule).
class TListing : public TStaleView<QPlainTextEdit> {
  public:
    explicit TListing(QWidget* Parent = nullptr);
};

} // namespace brenvik
