// The report and listing tabs: read-only text that can be selected and copied, and shown dimmed
// while the results are stale.
#pragma once

#include "qtcanvas/uQtReport.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace brenvik {

// The formatted report: rich text with its figures; copying keeps the formatting.
class TReportView : public QTextEdit {
  public:
    explicit TReportView(QWidget* Parent = nullptr);
    // Shows the report anew, keeping the reader's place. The drawings must live as long as the
    // report is shown.
    void ShowReport(const TReport& Report, const TReportDrawings& Drawings,
                    const TReportDate& Date);
    void SetStale(bool Stale);
    bool Stale() const { return stale_; }

  protected:
    void paintEvent(QPaintEvent* Event) override;

  private:
    bool stale_ = false;
};

// A fixed-pitch listing (the bar schedule).
class TListing : public QPlainTextEdit {
  public:
    explicit TListing(QWidget* Parent = nullptr);
    void SetStale(bool Stale);
    bool Stale() const { return stale_; }

  protected:
    void paintEvent(QPaintEvent* Event) override;

  private:
    bool stale_ = false;
};

// Paints the veil that dims stale results over a widget that has just painted itself.
void PaintStaleVeil(QWidget* Surface);

} // namespace brenvik
