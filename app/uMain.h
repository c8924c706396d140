// The main window: input panel, four commands, four result tabs and the status bar.
#pragma once

#include "app/uDialogs.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "report/uReport.h"

#include <QMainWindow>

#include <memory>

class QComboBox;
class QPainter;
class QRect;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace brenvik {

class TPaintBox;

class TMainForm : public QMainWindow {
    Q_OBJECT

  public:
    // Dialogs may be replaced (tests); by default the real ones are used.
    explicit TMainForm(std::unique_ptr<TUserDialogs> Dialogs = nullptr, QWidget* Parent = nullptr);
    ~TMainForm() override;

    QWidget* PnlInput = nullptr;
    QScrollArea* SbInput = nullptr;
    QLineEdit* EdMark = nullptr;
    QLineEdit* EdLn = nullptr;
    QLineEdit* EdH = nullptr;
    QLineEdit* EdB = nullptr;
    QLineEdit* EdT = nullptr;
    QLineEdit* EdCnom = nullptr;
    QLineEdit* EdGk = nullptr;
    QLineEdit* EdQk = nullptr;
    QLineEdit* EdGammaC = nullptr;
    QLineEdit* EdGammaS = nullptr;
    QLineEdit* EdGammaG = nullptr;
    QLineEdit* EdGammaQ = nullptr;
    QLineEdit* EdPsi2 = nullptr;
    QComboBox* CbWk = nullptr;
    QLineEdit* EdDg = nullptr;
    QComboBox* CbConcrete = nullptr;
    QComboBox* CbLoadPos = nullptr;
    QPushButton* BtnCalc = nullptr;
    QPushButton* BtnWord = nullptr;
    QPushButton* BtnDxf = nullptr;
    QPushButton* BtnIfc = nullptr;
    QTabWidget* Pages = nullptr;
    QPlainTextEdit* MemoReport = nullptr;
    QPlainTextEdit* MemoSchedule = nullptr;
    TPaintBox* PbSystem = nullptr;
    TPaintBox* PbPlan = nullptr;
    QStatusBar* StatusBar = nullptr;

    TBrenvik Beam;
    TReport Report;
    TDrawing DrwSystem;
    TDrawing DrwPlan;
    bool Calculated = false;

    bool ReadInput();
    void CalculateClick();
    void WordClick();
    void DxfClick();
    void IfcClick();
    void FillSchedule();

    TUserDialogs& Dialogs() { return *dialogs_; }

  private:
    QLabel* AddLabel(const QString& Caption, int Top, Qt::TextFormat Format = Qt::PlainText);
    void AddSection(const QString& Caption, int Top); // a bold section caption
    QLineEdit* AddEdit(const QString& Caption, const QString& Text, int& Y);
    QComboBox* AddCombo(const QString& Caption, int& Y, Qt::TextFormat Format = Qt::PlainText);
    QPushButton* AddButton(const QString& Caption, int& Y, void (TMainForm::*Handler)());
    QWidget* AddTab(const QString& Caption);
    void InputChanged();
    void PaintDrawing(QPainter& Painter, const QRect& Rect, const TDrawing& Drawing) const;
    void SetStatus(const QString& Text);
    // Runs a command; a failure it lets pass is shown the way the whole program shows them.
    template <typename F> void Guarded(F&& Command);
    // Common start of the export commands: current results, or false.
    bool EnsureCalculated();

    std::unique_ptr<TUserDialogs> dialogs_;
    QWidget* inputArea_ = nullptr;
};

} // namespace brenvik
