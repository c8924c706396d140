// The main window: input panel, four commands, four result tabs and the status bar.
#pragma once

#include "app/uAppSetup.h"
#include "app/uDialogs.h"
#include "calc/uBVInput.h"
#include "export/uBeamFile.h"
#include "export/uIfc.h"
#include "export/uOutputs.h"
#include "pipeline/uDesignRun.h"
#include "pipeline/uProject.h"

#include <QIcon>
#include <QMainWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

class QAction;
class QCloseEvent;
class QShowEvent;
class QResizeEvent;
class QComboBox;
class QMenu;
class QSettings;
class QPainter;
class QRect;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;

namespace brenvik {
class TForcesTable;
}
class QToolBar;
class QUndoStack;
class QWidget;

namespace brenvik {

class THelpViewer;
class TListing;
class TPaintBox;
class TReportView;

class TMainForm : public QMainWindow {
    Q_OBJECT

  public:
    // Dialogs may be replaced (tests); by default the real ones are used. The list of recent
    // files lives in SettingsFile when one is named (tests), else in the user's settings. The
    // export commands are those of Outputs with a caption (by default WindowOutputs()).
    explicit TMainForm(std::unique_ptr<TUserDialogs> Dialogs = nullptr, QWidget* Parent = nullptr,
                       const QString& SettingsFile = {}, TOutputs Outputs = {});
    ~TMainForm() override;

    QSplitter* Splitter = nullptr; // the input panel | the result tabs
    QWidget* PnlInput = nullptr;
    QScrollArea* SbInput = nullptr;
    // The widgets of each input field of the table: an edit, a combo (two for a mesh), or a
    // label for a field shown as text.
    struct TFieldWidgets {
        const TInputField* Field = nullptr;
        QLineEdit* Edit = nullptr;
        std::array<QComboBox*, 2> Combos{};
        QLabel* Label = nullptr;
    };
    std::vector<TFieldWidgets> Fields;
    // The widgets of a field by its key (an edit also by its file key).
    QLineEdit* EditOf(std::string_view Key) const;
    QComboBox* ComboOf(std::string_view Key, int Part = 0) const;
    QLabel* LabelOf(std::string_view FileKey) const;
    QPushButton* BtnTakeChoice = nullptr; // "Preuzmi odabranu armaturu"
    TForcesTable* ForcesTable = nullptr;  // "Koncentrirane sile na gornjem rubu"
    QPushButton* BtnCalc = nullptr;
    QPushButton* BtnWord = nullptr;
    // The export buttons and menu commands by output id; the usual ones also by name.
    std::vector<std::pair<std::string, QPushButton*>> ExportButtons;
    std::vector<std::pair<std::string, QAction*>> ExportActions;
    QPushButton* BtnDxf = nullptr;
    QPushButton* BtnIfc = nullptr;
    QPushButton* BtnIfc4 = nullptr;
    QPushButton* BtnPdf = nullptr;
    QLabel* LblStale = nullptr; // the note over the results while they are stale
    QTabWidget* Pages = nullptr;
    TReportView* ReportView = nullptr;
    TListing* MemoSchedule = nullptr;
    TPaintBox* PbSystem = nullptr;
    TPaintBox* PbPlan = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* LblOutcome = nullptr; // the permanent part of the status bar: the last outcome
    QMenu* MnuFile = nullptr;
    QAction* ActNew = nullptr;
    QAction* ActOpen = nullptr;
    QAction* ActSave = nullptr;
    QAction* ActSaveAs = nullptr;
    QAction* ActWord = nullptr;
    QAction* ActDocxAs = nullptr;
    QAction* ActPdf = nullptr;
    QAction* ActPrint = nullptr;
    QAction* ActPrintSheet = nullptr;
    QAction* ActExit = nullptr;
    QMenu* MnuView = nullptr;
    QAction* ActZoomIn = nullptr;
    QAction* ActZoomOut = nullptr;
    QAction* ActFit = nullptr;
    QMenu* MnuHelp = nullptr;
    QAction* ActAbout = nullptr;
    QAction* ActManual = nullptr;  // "Priručnik", F1
    THelpViewer* Manual = nullptr; // made when first asked for
    void ManualClick();
    QMenu* MnuExport = nullptr;         // Datoteka → Izvoz
    QAction* ActExportSystem = nullptr; // the drawings from that menu
    QAction* ActExportPlan = nullptr;
    QToolBar* ToolBar = nullptr;
    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn, Ctrl+PgUp: the next or the previous result tab.
    QAction* ActNextTab = nullptr;
    QAction* ActPrevTab = nullptr;
    QAction* ActSaveSystem = nullptr; // "Spremi crtež kao…" of each drawing
    QAction* ActSavePlan = nullptr;
    std::array<QAction*, 5> ActRecent{}; // the last five files, hidden while unused

    // What the fields stand on: the input and project as last read, with the fields the window
    // has no edit for (steel, alpha,cc, unit weight) as opened; saved as they are.
    TBeamFile Entered;
    // The last design and its views; they always belong together (see DesignBeam).
    TDesignRun Design;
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
    // The program's arguments (without its own name): the first that is no option is a beam
    // file to open, as a file manager passes it.
    void OpenArguments(const QStringList& Args);
    QStringList RecentFiles() const;
    void CalculateClick();
    void WordClick();
    // Writes the output of the id where the user chooses.
    void ExportClick(std::string_view Id);
    void PrintClick();
    // Prints the plan's drawing sheet at 100 % on the sheet's paper.
    void PrintSheetClick();
    void AboutClick();
    // "Postavke…": the engineer's defaults.
    void SettingsClick();
    QAction* ActSettings = nullptr;
    QSettings& Settings() { return *settings_; }
    // The window's size, splitter, tab and last folder, kept for the next start.
    void SaveWindowState();
    // The program's last choice of bars becomes the engineer's, in the fields.
    void TakeChoiceClick();
    QMenu* MnuCalc = nullptr;
    QAction* ActCalc = nullptr;
    QAction* ActTakeChoice = nullptr;
    // Saves the static system (Plan false) or the reinforcement plan as a PNG, SVG, PDF or EMF
    // picture, the kind by the chosen name's extension.
    void SaveDrawingAs(bool Plan);
    void FillSchedule();
    // The drawing tab in front, or nullptr when a text tab is.
    TPaintBox* CurrentDrawing() const;

    TUserDialogs& Dialogs() { return *dialogs_; }

    // Undo and redo of the input (menu Uredi).
    QUndoStack* Undo = nullptr;
    QMenu* MnuEdit = nullptr;
    QAction* ActUndo = nullptr;
    QAction* ActRedo = nullptr;
    // What every field shows: the texts of the edits and the entries of the combos (-1: none).
    struct TFieldsState {
        std::vector<QString> Texts;
        std::vector<std::array<int, 2>> Choices;
        bool operator==(const TFieldsState&) const = default;
    };
    TFieldsState FieldsState() const;
    // Shows State in the fields, as a step of undo or redo.
    void ApplyFieldsState(const TFieldsState& State);

    // True while the report of the last design waits for the window's first frame.
    bool ReportPending() const { return reportPending_; }

    // The project: its beams in order and the one the fields show. The beam shown keeps its
    // design in Design (and Calculated); each of the others keeps its own here.
    struct TListBeam {
        int Id = 0;                      // the beam's own while the window lives: undo names it
        TBVUlaz Input;                   // as last read from its fields
        TFieldsState Shown;              // its fields as they were left, typing that cannot
                                         // be read yet included
        bool Unread = false;             // those fields could not be read when it was left
        std::unique_ptr<TDesignRun> Run; // its last design, while another beam is shown
        bool Calculated = false;         // that design is of its input
        std::string Refusal;             // why its last design was refused, if it was
    };
    std::vector<TListBeam> Beams;
    int Current = 0;
    TBVUlaz ProjectDefaults; // what a new beam of the project starts from
    QWidget* PnlBeams = nullptr;
    QListWidget* LstBeams = nullptr;
    QPushButton* BtnNewBeam = nullptr;
    QPushButton* BtnDuplicateBeam = nullptr;
    QPushButton* BtnDeleteBeam = nullptr;
    QPushButton* BtnBeamUp = nullptr;
    QPushButton* BtnBeamDown = nullptr;
    QTableWidget* TblOverview = nullptr; // "Pregled projekta"
    QLabel* LblTotals = nullptr;
    QAction* ActCalcAll = nullptr; // "Proračunaj sve", Ctrl+Shift+F5
    QAction* ActNewBeam = nullptr;
    QAction* ActDuplicateBeam = nullptr;
    QAction* ActDeleteBeam = nullptr;
    QMenu* MnuProject = nullptr; // Datoteka → Projekt: the outputs of every beam
    QAction* ActProjectWord = nullptr;
    QAction* ActProjectPdf = nullptr;
    QAction* ActProjectDxf = nullptr;
    QAction* ActProjectIfc = nullptr;
    QAction* ActProjectIfc4 = nullptr;

    // Shows beam Index in the fields and its results in the tabs.
    void SelectBeam(int Index);
    void NewBeamClick();       // "Novi nosač": from the project's defaults, a mark of its own
    void DuplicateBeamClick(); // the beam shown, with a mark of its own
    void DeleteBeamClick();    // after a question; the last beam stays
    void MoveBeam(int By);     // up (-1) or down (1) the list
    // Designs every beam, showing its progress; false when cancelled or a beam's fields cannot
    // be read.
    bool CalculateAll();
    void CalculateAllClick() { CalculateAll(); }
    // The last design of beam K, or nullptr; whether it is of the beam's input.
    const TDesignRun* RunOf(int K) const;
    bool BeamCalculated(int K) const;
    // What the overview shows of every beam, in the project's order.
    std::vector<TOverviewRow> OverviewRows() const;
    // The designs of the beams' inputs as they stand, in the project's order (beams refused or
    // not designed left out): what the project's outputs show.
    std::vector<const TDesignRun*> ProjectRuns() const;
    void ProjectWordClick();
    void ProjectPdfClick();
    void ProjectDxfClick();
    void ProjectIfcClick(TIfcSchema Schema);
    // The beam with undo's Id in the fields, for a step of undo that belongs to it.
    void ShowBeamOfId(int Id);
    int CurrentBeamId() const;
    // The mark of the beam shown as its field has it now, typed and not yet read.
    std::string TypedMark() const;
    // Another beam of the project with Mark (its index), or -1.
    int OtherBeamWithMark(std::string_view Mark) const;
    // Every beam's mark, the one shown as typed.
    std::unordered_set<std::string> ProjectMarks() const;
    // What the overview shows of beam K.
    TOverviewRow OverviewRowOf(int K) const;
    // A beam left with fields that could not be read, other than the one shown.
    std::optional<int> UnreadBeam() const;
    // Undo's structural steps: a beam put in at Index (taking Beam), taken out (into Beam), or
    // moved from one place to another; each shows the beam it concerns.
    void InsertBeamAt(int Index, TListBeam&& Beam);
    TListBeam RemoveBeamAt(int Index);
    void SwapBeams(int A, int B);

  protected:
    void closeEvent(QCloseEvent* Event) override;
    // The first frame is watched for: the report is built right after it.
    void showEvent(QShowEvent* Event) override;
    // Enter in any input field calculates.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    QLabel* AddLabel(const QString& Caption, int Top, Qt::TextFormat Format = Qt::PlainText);
    void AddSection(const QString& Caption, int Top); // a bold section caption
    QLineEdit* AddEdit(const QString& Caption, const QString& Text, int& Y,
                       Qt::TextFormat Format = Qt::PlainText);
    void BuildMenu();
    void BuildEditMenu();
    void BuildToolBar();
    // A field changed: a step of undo when the user changed it.
    void RecordChange(QWidget* Field);
    // The fields as they are now are the beam's unchanged state, with nothing to undo.
    void ResetUndo();
    void BuildViewMenus();
    // Widens a combo box to its longest item, its right edge kept in line with the fields; one
    // that no longer fits beside its caption goes below it, and Y grows by the row it takes.
    void FitCombo(QComboBox* Combo, int& Y);
    // A field that could not be read: red frame and the focus, until it is changed.
    void MarkInvalid(QWidget* Field);
    // The red frame alone (the one framed before loses it).
    void FrameInvalid(QWidget* Field);
    void FieldChanged(QWidget* Field);
    // Every numeric field shows the value read, in its canonical form.
    void ShowCanonical();
    // Dims the results and shows the note while they are stale.
    void UpdateStale();
    // The widgets of one field of the table, below the last at Y.
    void AddField(const TInputField& Field, int& Y);
    void AddTakeChoice(int& Y);
    // The reinforcement fields left to the program show its last choice, greyed.
    void ShowProgramChoice();
    // Reads every field into In and Project; shows the first invalid one and returns false.
    // A mark that another beam of the project has cannot be read.
    bool ReadFields(TBVUlaz& In, TProjectInfo& Project);
    // The same without a word to the user.
    bool ReadFieldsQuietly(TBVUlaz& In, TProjectInfo& Project);
    // What ReadFields does; returns the reason and the field when a field cannot be read.
    std::optional<std::pair<QString, QWidget*>> TryReadFields(TBVUlaz& In, TProjectInfo& Project);
    // The beam shown designed from its fields as they stand, a refusal kept to be shown in the
    // list rather than in a box (a beam shown for the first time).
    void CalculateQuietly();
    // A new design of the beam shown, or its refusal; shown everywhere it appears.
    void TakeDesign(TDesignRun&& Run, bool Quietly);
    // The design of the input entered: the one made while the window was built where it is
    // of the same input.
    TDesignRun DesignEntered();
    void FillFields(const TBVUlaz& In, const TProjectInfo& Project);
    // Asks about unsaved changes; false when the user cancels (or a save fails).
    bool ConfirmDiscard();
    bool SaveTo(const QString& Path);
    void SetFile(const QString& Path);
    void RestoreWindowState();
    void UpdateTitle();
    void ShowSteel(double Fyk);
    void AddRecent(const QString& Path);
    void UpdateRecentMenu();
    QComboBox* AddCombo(const QString& Caption, int& Y, Qt::TextFormat Format = Qt::PlainText);
    QPushButton* AddButton(const QString& Caption, int& Y, void (TMainForm::*Handler)());
    QPushButton* AddButton(const QString& Caption, int& Y, std::function<void()> Command);
    void AddExportButtons(int& Y);
    // Widens the fields and commands of the panel to Width.
    void WidenPanel(int Width);
    void AddExportActions();
    // The beam list beside the fields, the overview's tab and the project's commands.
    void BuildProject(QWidget* Parent);
    void BuildProjectMenus();
    // The fields' beam is put back into Beams (its design, its state) before another is shown.
    void LeaveBeam();
    void EnterBeam(int Index);
    // The beam shown: its report, drawings, schedule, choices and outcome, and the list.
    void ShowResults();
    // The project's beams as a file holds them, every beam's fields read; false (with the
    // reason shown, the beam in the fields) when one cannot be read.
    bool ReadProject(TProjectFile& Project);
    // Every beam designed for an output of the whole project; false when cancelled.
    bool EnsureAllCalculated();
    // Every beam designed, then the file for an output of the whole project, named from the
    // project; none when cancelled.
    std::optional<QString> AskProjectFile(const QString& Filter, const char* Suffix);
    void UpdateBeamList();
    void UpdateBeamRow(int K);
    void UpdateOverview();
    // The overview's row of beam K as it is typed, while the overview is in front.
    void UpdateOverviewRow(int K);
    // Whether two states of the fields differ in no field of the beam (project texts aside).
    bool SameBeamFields(const TFieldsState& A, const TFieldsState& B) const;
    int NextBeamId() { return ++lastBeamId_; }
    // The project as a file holds it, every beam new and none calculated, the first shown.
    void ShowProject(const TProjectFile& Project);
    QWidget* AddTab(const QString& Caption);
    void InputChanged();
    void PaintDrawing(QPainter& Painter, const QRect& Rect, const TDrawing& Drawing) const;
    void SetStatus(const QString& Text);
    // The outcome of the last design in the status bar's permanent part.
    void ShowOutcome();
    // The results take the project texts as typed, without a new design of the beam.
    void RefreshProject();
    // Shows the last design's report; while the window is being started or shown, not before
    // its first frame is on screen (laying the report out takes as long as the rest of the
    // start), right after it.
    void ShowDesignReport();
    void ShowPendingReport();
    // Runs a command; a failure it lets pass is shown the way the whole program shows them.
    template <typename F> void Guarded(F&& Command);
    // Common start of the export commands: current results, or false.
    bool EnsureCalculated();

    std::unique_ptr<TUserDialogs> dialogs_;
    TOutputs outputs_;
    std::unique_ptr<QSettings> settings_;
    QWidget* inputArea_ = nullptr;
    bool filling_ = false;   // fields being filled by the program, not typed
    bool canonical_ = false; // fields rewritten in canonical form: no change of input
    QWidget* invalidField_ = nullptr;
    std::string wordFolder_; // the Word command's private folder, made at its first use
    QTimer* projectTimer_ = nullptr;
    bool projectStale_ = false;      // project texts typed since the results were made
    QWidget* commands_ = nullptr;    // the panel's commands, below its fields, always in view
    int fieldsWidth_ = 0;            // the width the fields were laid out for
    QLabel* lastLabel_ = nullptr;    // the caption added last
    bool undoing_ = false;           // fields being set by undo or redo
    bool recording_ = false;         // changes are steps of undo: the window is built
    TFieldsState shownState_;        // the fields as of the last change
    bool starting_ = false;          // the constructor is running
    bool firstFrame_ = false;        // the window has been on screen
    TFirstFramePool firstFramePool_; // held until the first frame is up
    bool reportPending_ = false;     // the report waits for the first frame
    // The design of the defaults, made while the window is built, for the input it was made for.
    struct TEarlyDesign {
        TBVUlaz Input;
        std::future<TDesignRun> Run;
    };
    std::optional<TEarlyDesign> earlyDesign_;
    int lastBeamId_ = 0;
    TFieldsState enteredState_;                      // the fields as the beam shown came into them
    std::vector<std::pair<QRgb, QIcon>> stateIcons_; // the list's marks of a beam's state
    bool overviewStale_ = true; // the overview's table waits for its tab to be shown
    bool switching_ = false;    // the list shows another beam: its signals are the window's
};

} // namespace brenvik

namespace brenvik {

template <typename F> void TMainForm::Guarded(F&& Command) {
    try {
        Command();
    } catch (const std::exception& e) {
        dialogs_->ShowError(this, QString::fromUtf8(e.what()));
    }
}

// The mark the static system tab carries for a failing design, as the plan does.
inline constexpr const char* FailingMarkText = "NE ZADOVOLJAVA - nije za izvedbu";

// The window's outputs: the standard table with the report's PDF pages through Qt.
TOutputs WindowOutputs();

} // namespace brenvik
