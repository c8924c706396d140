// The main window: input panel, four commands, four result tabs and the status bar.
#pragma once

#include "app/uDialogs.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "report/uReport.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <memory>

class QAction;
class QCloseEvent;
class QComboBox;
class QMenu;
class QSettings;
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
    // Dialogs may be replaced (tests); by default the real ones are used. The list of recent
    // files lives in SettingsFile when one is named (tests), else in the user's settings.
    explicit TMainForm(std::unique_ptr<TUserDialogs> Dialogs = nullptr, QWidget* Parent = nullptr,
                       const QString& SettingsFile = {});
    ~TMainForm() override;

    QWidget* PnlInput = nullptr;
    QScrollArea* SbInput = nullptr;
    QLineEdit* EdProject = nullptr;
    QLineEdit* EdClient = nullptr;
    QLineEdit* EdEngineer = nullptr;
    QLineEdit* EdRevision = nullptr;
    QLineEdit* EdDate = nullptr;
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
    QLabel* LblSteel = nullptr; // the steel the design uses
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
    QMenu* MnuFile = nullptr;
    QAction* ActNew = nullptr;
    QAction* ActOpen = nullptr;
    QAction* ActSave = nullptr;
    QAction* ActSaveAs = nullptr;
    QAction* ActExit = nullptr;
    std::array<QAction*, 5> ActRecent{}; // the last five files, hidden while unused

    TBrenvik Beam;
    TReport Report;
    TDrawing DrwSystem;
    TDrawing DrwPlan;
    bool Calculated = false;
    QString FileName;      // the beam file shown; empty for a beam not saved yet
    bool Modified = false; // input changed since the beam was opened, saved or begun

    bool ReadInput();
    void NewClick();
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    // Opens a beam file: fills the fields and calculates. A file that cannot be read changes
    // nothing and is shown in an error box.
    void OpenFile(const QString& Path);
    QStringList RecentFiles() const;
    void CalculateClick();
    void WordClick();
    void DxfClick();
    void IfcClick();
    void FillSchedule();

    TUserDialogs& Dialogs() { return *dialogs_; }

  protected:
    void closeEvent(QCloseEvent* Event) override;

  private:
    QLabel* AddLabel(const QString& Caption, int Top, Qt::TextFormat Format = Qt::PlainText);
    void AddSection(const QString& Caption, int Top); // a bold section caption
    QLineEdit* AddEdit(const QString& Caption, const QString& Text, int& Y);
    void BuildMenu();
    // Reads every field into In and Project; shows the first invalid one and returns false.
    bool ReadFields(TBVUlaz& In, TProjectInfo& Project);
    void FillFields(const TBVUlaz& In, const TProjectInfo& Project);
    // Asks about unsaved changes; false when the user cancels (or a save fails).
    bool ConfirmDiscard();
    bool SaveTo(const QString& Path);
    void SetFile(const QString& Path);
    void UpdateTitle();
    void ShowSteel(double Fyk);
    void AddRecent(const QString& Path);
    void UpdateRecentMenu();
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
    std::unique_ptr<QSettings> settings_;
    QWidget* inputArea_ = nullptr;
    bool filling_ = false; // fields being filled by the program, not typed
};

} // namespace brenvik
