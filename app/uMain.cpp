// The main window: built in code, reads the input, runs the design and shows every result.
#include "app/uMain.h"

#include "app/uForcesTable.h"
#include "app/uHelp.h"
#include "app/uHourglass.h"
#include "app/uPaintBox.h"
#include "app/uQtText.h"
#include "app/uReportView.h"
#include "app/uSettings.h"
#include "base/uFileName.h"
#include "base/uFileOut.h"
#include "base/uText.h"
#include "calc/uBVInput.h"
#include "export/uBeamFile.h"
#include "export/uDxf.h"
#include "export/uIfc.h"
#include "export/uWordBeam.h"
#include "pipeline/uDesignRun.h"
#include "qtcanvas/uQtCanvas.h"
#include "qtcanvas/uQtReport.h"
#include "report/uStatus.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <future>
#include <system_error>

namespace brenvik {

namespace {

// A widget's text colour, and its background where one is given. Colours go by palette, not
// by style sheet: a style sheet has Qt polish the widget through a style of its own, which
// costs the window's start and every change.
void SetColours(QWidget* W, const QColor& Text, const QColor& Background = QColor()) {
    QPalette p = W->palette();
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(role, Text);
    }
    if (Background.isValid()) {
        p.setColor(QPalette::Window, Background);
        W->setAutoFillBackground(true);
    }
    W->setPalette(p);
}

void SetBold(QWidget* W) {
    QFont bold = W->font();
    bold.setBold(true);
    W->setFont(bold);
}

// A choice left to the program reads greyed; the engineer's own in the usual colour.
void ShowGreyed(QComboBox* Combo, bool Greyed) {
    if (Greyed) {
        SetColours(Combo, QColor(0x80, 0x80, 0x80));
    } else {
        Combo->setPalette(QPalette()); // the parent's again
    }
}

QFont MemoFont() {
    QFont f;
    // Liberation Mono has the metrics of Courier New, so the columns keep their widths.
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                   QStringLiteral("DejaVu Sans Mono")});
    // Should none of the three families be installed, the hint steers Qt to another fixed-width
    // font; in a proportional one the columns would not line up.
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSize(9);
    return f;
}

TListing* NewListing(QWidget* parent) {
    auto* memo = new TListing(parent);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

void SetLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    // The listing takes its font with its first lines: loading that font is work the window's
    // first frame, which shows no listing, need not wait for.
    if (!memo->testAttribute(Qt::WA_SetFont)) {
        memo->setFont(MemoFont());
    }
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text += QLatin1Char('\n');
        }
        text += Q(lines[i]);
    }
    memo->setPlainText(text);
}

} // namespace

TMainForm::TMainForm(std::unique_ptr<TUserDialogs> Dialogs, QWidget* Parent,
                     const QString& SettingsFile, TOutputs Outputs)
    : QMainWindow(Parent), dialogs_(Dialogs ? std::move(Dialogs) : std::make_unique<TQtDialogs>()),
      outputs_(Outputs.empty() ? WindowOutputs() : std::move(Outputs)),
      settings_(
          SettingsFile.isEmpty()
              ? std::make_unique<QSettings>(QStringLiteral("Brenvik"), QStringLiteral("Brenvik"))
              : std::make_unique<QSettings>(SettingsFile, QSettings::IniFormat)) {
    // A new window starts as the engineer set it up; that beam is designed on a thread of its
    // own while the window is built.
    ProjectDefaults = ReadUserDefaults(*settings_).Input;
    earlyDesign_.emplace(ProjectDefaults, std::async(std::launch::async, [In = ProjectDefaults] {
                             return DesignBeam(In, {}, dvShown);
                         }));
    resize(1200, 800);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    // Project texts reach the results once typing pauses.
    projectTimer_ = new QTimer(this);
    projectTimer_->setSingleShot(true);
    projectTimer_->setInterval(400);
    connect(projectTimer_, &QTimer::timeout, this, [this] { Guarded([&] { RefreshProject(); }); });
    StatusBar = new QStatusBar(this);
    setStatusBar(StatusBar);
    // The last design's outcome, in a part of the bar that no passing message covers.
    LblOutcome = new QLabel(StatusBar);
    LblOutcome->setTextFormat(Qt::PlainText);
    SetBold(LblOutcome);
    LblOutcome->setContentsMargins(6, 0, 6, 0);
    StatusBar->addPermanentWidget(LblOutcome);
    BuildMenu();

    // The input panel beside the results; it takes a quarter of any width the window gains and
    // can be dragged wider.
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setChildrenCollapsible(false);
    setCentralWidget(Splitter);
    auto* central = Splitter;
    // The project's beams, beside the fields of the one shown.
    BuildProject(central);
    Splitter->addWidget(PnlBeams);

    PnlInput = new QWidget(central);
    PnlInput->setMinimumWidth(300);
    PnlInput->setMaximumWidth(640);
    PnlInput->resize(300, PnlInput->height());
    PnlInput->installEventFilter(this); // its width reaches the fields
    auto* panelLayout = new QVBoxLayout(PnlInput);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    SbInput = new QScrollArea(PnlInput);
    SbInput->setFrameShape(QFrame::NoFrame);
    SbInput->setWidgetResizable(false);
    inputArea_ = new QWidget();
    panelLayout->addWidget(SbInput);
    Splitter->addWidget(PnlInput);

    // Every field of the table, in its groups.
    const char* const groups[] = {"PROJEKT", "GEOMETRIJA", "OPTEREĆENJE (karakteristično)",
                                  "MATERIJALI I KOEFICIJENTI", "ARMATURA"};
    int y = 8;
    std::optional<TFieldGroup> group;
    for (const TInputField& field : InputFields()) {
        if (field.Window == TWindowUse::None) {
            continue;
        }
        if (group != field.Group) {
            if (group) {
                if (*group == TFieldGroup::Reinforcement) {
                    AddTakeChoice(y);
                }
                y += 6;
            }
            group = field.Group;
            AddSection(QString::fromUtf8(groups[static_cast<std::size_t>(field.Group)]), y);
            y += 20;
        }
        AddField(field, y);
    }
    if (group == TFieldGroup::Reinforcement) {
        AddTakeChoice(y);
    }
    FillFields(Entered.Input, Entered.Project);
    // The fields' column starts right of the longest caption beside one, in the desktop's font.
    int captions = 0;
    const QList<QWidget*> children = inputArea_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* field : children) {
        if (field->x() != 175 || qobject_cast<const QLabel*>(field) != nullptr) {
            continue;
        }
        for (const QWidget* label : children) {
            if (qobject_cast<const QLabel*>(label) != nullptr && label->x() == 10 &&
                label->y() == field->y() + 3) {
                captions = std::max(captions, label->geometry().right());
            }
        }
    }
    const int shift = std::max(0, captions + 8 - 175);
    for (QWidget* w : children) {
        if (qobject_cast<QLabel*>(w) != nullptr) {
            continue;
        }
        if (w->x() >= 100) {
            w->move(w->x() + shift, w->y());
        } else if (w->geometry().right() == 274) {
            w->resize(w->width() + shift, w->height());
        }
    }
    fieldsWidth_ = 285 + shift;
    inputArea_->setFixedSize(fieldsWidth_, y + 8);
    SbInput->setWidget(inputArea_);
    PnlInput->setMinimumWidth(fieldsWidth_ + 15);
    PnlInput->resize(fieldsWidth_ + 15, PnlInput->height());

    // The commands below the fields, outside their scroll box: in view at any height.
    commands_ = new QWidget(PnlInput);
    inputArea_ = commands_; // where AddButton puts them
    int commandsY = 6;
    BtnCalc = AddButton(QStringLiteral("Proračunaj"), commandsY, &TMainForm::CalculateClick);
    QFont bold = BtnCalc->font();
    bold.setBold(true);
    BtnCalc->setFont(bold);
    BtnWord = AddButton(QStringLiteral("Izvještaj u Word…"), commandsY, &TMainForm::WordClick);
    AddExportButtons(commandsY);
    // Two commands a row after Proračunaj.
    QList<QPushButton*> rowed{BtnWord};
    for (const auto& [id, button] : ExportButtons) {
        rowed << button;
    }
    int buttonsY = BtnCalc->geometry().bottom() + 5;
    for (qsizetype k = 0; k < rowed.size(); ++k) {
        rowed[k]->setGeometry(k % 2 == 0 ? 10 : 143, buttonsY, 132, 26);
        if (k % 2 == 1 || k + 1 == rowed.size()) {
            buttonsY += 30;
        }
    }
    commands_->setFixedSize(285, buttonsY + 4);
    panelLayout->addWidget(commands_);
    inputArea_ = SbInput->widget();
    WidenPanel(fieldsWidth_);

    Pages = new QTabWidget(central);
    // The results' tabs draw no frame round their page: the report and the listing have frames
    // of their own, and painting a second one is a large part of the window's first frame.
    Pages->setDocumentMode(true);
    Splitter->addWidget(Pages);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->setStretchFactor(2, 3);
    Splitter->setSizes({138, 300, 762});
    // The note shown while the results are stale, beside the tabs: its coming and going never
    // moves or resizes what the tabs show.
    LblStale =
        new QLabel(QStringLiteral("Ulazni podaci su promijenjeni - pokrenite proračun."), Pages);
    // Colours by palette rather than a style sheet: a style sheet has Qt polish the widget
    // through a style of its own, which the window's start would wait for.
    SetColours(LblStale, QColor(0x5c, 0x44, 0x00), QColor(0xff, 0xf3, 0xc4));
    SetBold(LblStale);
    LblStale->setContentsMargins(8, 2, 8, 2);
    Pages->setCornerWidget(LblStale, Qt::TopRightCorner);
    LblStale->setVisible(false);
    ReportView = new TReportView(AddTab(QStringLiteral("Proračun")));
    PbSystem = new TPaintBox(AddTab(QStringLiteral("Statički sustav")));
    PbPlan = new TPaintBox(AddTab(QStringLiteral("Nacrt armature")));
    MemoSchedule = NewListing(AddTab(QStringLiteral("Iskaz armature")));
    for (QWidget* w : {static_cast<QWidget*>(ReportView), static_cast<QWidget*>(PbSystem),
                       static_cast<QWidget*>(PbPlan), static_cast<QWidget*>(MemoSchedule)}) {
        w->parentWidget()->layout()->addWidget(w);
    }

    PbSystem->SetPaint([this](QPainter& p, const QRect& r) { PaintDrawing(p, r, Design.System); });
    PbPlan->SetPaint([this](QPainter& p, const QRect& r) { PaintDrawing(p, r, Design.Plan); });
    BuildViewMenus();
    BuildToolBar();
    BuildProjectMenus();

    // A project of one beam.
    Entered.Input = ProjectDefaults;
    Beams.resize(1);
    Beams.front().Id = NextBeamId();
    Beams.front().Input = Entered.Input;
    FillFields(Entered.Input, Entered.Project);
    UpdateBeamList();
    Calculated = false;
    starting_ = true;
    CalculateClick();
    // The early design serves this calculation alone: taken later, it would bear the time of
    // the window's start.
    earlyDesign_.reset();
    starting_ = false;
    ResetUndo();
    UpdateTitle();
    RestoreWindowState();
    // A window never shown gets its report at the next turn of the event loop; one being shown
    // by then, once its first frame is up.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible() || firstFrame_) {
            firstFramePool_.Release();
            Guarded([&] { ShowPendingReport(); });
        }
    });
}

void TMainForm::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    // The top-level window's: the form may sit inside another widget.
    if (QWindow* shown = window()->windowHandle(); !firstFrame_ && shown != nullptr) {
        shown->installEventFilter(this);
    }
}

void TMainForm::ShowDesignReport() {
    if (!firstFrame_ && (starting_ || isVisible())) {
        reportPending_ = true;
        return;
    }
    reportPending_ = false;
    ReportView->ShowReport(Design.Report, {&Design.System, &Design.PlanFigure}, Today());
}

void TMainForm::ShowPendingReport() {
    if (reportPending_) {
        ShowDesignReport();
        FillSchedule();
    }
}

void TMainForm::BuildMenu() {
    MnuFile = menuBar()->addMenu(QStringLiteral("&Datoteka"));
    auto add = [this](const QString& Caption, const QKeySequence& Keys,
                      void (TMainForm::*Handler)()) {
        QAction* a = MnuFile->addAction(Caption);
        a->setShortcut(Keys);
        connect(a, &QAction::triggered, this,
                [this, Handler] { Guarded([&] { (this->*Handler)(); }); });
        return a;
    };
    ActNew = add(QStringLiteral("&Novi"), QKeySequence(Qt::CTRL | Qt::Key_N), &TMainForm::NewClick);
    ActOpen =
        add(QStringLiteral("&Otvori…"), QKeySequence(Qt::CTRL | Qt::Key_O), &TMainForm::OpenClick);
    ActSave =
        add(QStringLiteral("&Spremi"), QKeySequence(Qt::CTRL | Qt::Key_S), &TMainForm::SaveClick);
    ActSaveAs = add(QStringLiteral("Spremi &kao…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                    &TMainForm::SaveAsClick);
    MnuFile->addSeparator();
    // Every way out of the program in one submenu: the report, the files, the drawings.
    MnuExport = MnuFile->addMenu(QStringLiteral("I&zvoz"));
    ActWord = MnuExport->addAction(QStringLiteral("Izvještaj nosača u &Word…"));
    connect(ActWord, &QAction::triggered, this, [this] { Guarded([&] { WordClick(); }); });
    AddExportActions();
    MnuExport->addSeparator();
    ActExportSystem = MnuExport->addAction(QStringLiteral("Spremi &statički sustav kao…"));
    connect(ActExportSystem, &QAction::triggered, this,
            [this] { Guarded([&] { SaveDrawingAs(false); }); });
    ActExportPlan = MnuExport->addAction(QStringLiteral("Spremi &nacrt armature kao…"));
    connect(ActExportPlan, &QAction::triggered, this,
            [this] { Guarded([&] { SaveDrawingAs(true); }); });
    ActPrint = add(QStringLiteral("&Ispis…"), QKeySequence::Print, &TMainForm::PrintClick);
    ActPrintSheet =
        add(QStringLiteral("Ispis &nacrta…"), QKeySequence(), &TMainForm::PrintSheetClick);
    MnuFile->addSeparator();
    ActSettings = add(QStringLiteral("Pos&tavke…"), QKeySequence(), &TMainForm::SettingsClick);
    MnuFile->addSeparator();
    for (QAction*& recent : ActRecent) {
        recent = MnuFile->addAction(QString());
        recent->setVisible(false);
        connect(recent, &QAction::triggered, this, [this, recent] {
            Guarded([&] {
                if (ConfirmDiscard()) {
                    OpenFile(recent->data().toString());
                }
            });
        });
    }
    MnuFile->addSeparator();
    ActExit = MnuFile->addAction(QStringLiteral("&Izlaz"));
    connect(ActExit, &QAction::triggered, this, [this] { close(); });
    UpdateRecentMenu();

    BuildEditMenu();
    menuBar()->addMenu(MnuEdit);

    MnuCalc = menuBar()->addMenu(QStringLiteral("P&roračun"));
    const auto calc = [this](const QString& Caption, void (TMainForm::*Handler)()) {
        QAction* a = MnuCalc->addAction(Caption);
        connect(a, &QAction::triggered, this,
                [this, Handler] { Guarded([&] { (this->*Handler)(); }); });
        return a;
    };
    ActCalc = calc(QStringLiteral("&Proračunaj"), &TMainForm::CalculateClick);
    ActCalc->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)});
    ActTakeChoice = calc(QStringLiteral("Preuzmi odabranu &armaturu"), &TMainForm::TakeChoiceClick);
}

void TMainForm::BuildViewMenus() {
    // Zoom acts on the drawing tab in front.
    MnuView = menuBar()->addMenu(QStringLiteral("&Prikaz"));
    auto onDrawing = [this](const QString& Caption, const QList<QKeySequence>& Keys,
                            void (TPaintBox::*Command)()) {
        QAction* a = MnuView->addAction(Caption);
        a->setShortcuts(Keys);
        connect(a, &QAction::triggered, this, [this, Command] {
            // On the report and the schedule there is no drawing in front, and the command does
            // nothing.
            if (TPaintBox* box = CurrentDrawing()) {
                (box->*Command)();
            }
        });
        return a;
    };
    ActZoomIn = onDrawing(QStringLiteral("&Povećaj"),
                          {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                          &TPaintBox::ZoomIn);
    ActZoomOut = onDrawing(QStringLiteral("&Smanji"), {QKeySequence::ZoomOut}, &TPaintBox::ZoomOut);
    ActFit = onDrawing(QStringLiteral("&Cijeli crtež"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
                       &TPaintBox::Fit);
    // On the report tab the same keys zoom the report.
    const auto onReport = [this](QAction* Action, int Steps) {
        // A second handler on an action that already has one for the drawings. Both look at the
        // tab in front, so at most one of them acts.
        connect(Action, &QAction::triggered, this, [this, Steps] {
            if (Pages->currentWidget() == ReportView->parentWidget()) {
                ReportView->ZoomBy(Steps);
            }
        });
    };
    onReport(ActZoomIn, 1);
    onReport(ActZoomOut, -1);
    onReport(ActFit, 0);

    MnuHelp = menuBar()->addMenu(QStringLiteral("Po&moć"));
    ActManual = MnuHelp->addAction(QStringLiteral("&Priručnik"));
    ActManual->setShortcut(QKeySequence(Qt::Key_F1));
    connect(ActManual, &QAction::triggered, this, [this] { Guarded([&] { ManualClick(); }); });
    ActAbout = MnuHelp->addAction(QStringLiteral("&O programu"));
    connect(ActAbout, &QAction::triggered, this, [this] { Guarded([&] { AboutClick(); }); });

    // Each drawing's context menu: save it, and the view commands.
    const auto drawingMenu = [this](TPaintBox* Box, bool Plan) {
        // With this policy Qt shows the widget's own actions as its context menu, in the order
        // they are added below.
        Box->setContextMenuPolicy(Qt::ActionsContextMenu);
        QAction* save = new QAction(QStringLiteral("Spremi crtež kao…"), Box);
        connect(save, &QAction::triggered, this,
                [this, Plan] { Guarded([&] { SaveDrawingAs(Plan); }); });
        Box->addAction(save);
        auto* separator = new QAction(Box);
        separator->setSeparator(true);
        Box->addAction(separator);
        const std::pair<const char*, void (TPaintBox::*)()> view[] = {
            {"Povećaj", &TPaintBox::ZoomIn},
            {"Smanji", &TPaintBox::ZoomOut},
            {"Cijeli crtež", &TPaintBox::Fit},
        };
        for (const auto& [caption, command] : view) {
            QAction* a = new QAction(QString::fromUtf8(caption), Box);
            // These act on the drawing that was clicked, without asking which tab is in front.
            connect(a, &QAction::triggered, Box, [Box, command] { (Box->*command)(); });
            Box->addAction(a);
        }
        return save;
    };
    ActSaveSystem = drawingMenu(PbSystem, false);
    ActSavePlan = drawingMenu(PbPlan, true);
}

// The viewer is made on first use and kept. Closing it just hides it, so the next call brings it
// back at the page last read; raise and activateWindow fetch it from behind other windows.
void TMainForm::ManualClick() {
    if (Manual == nullptr) {
        Manual = new THelpViewer(this);
    }
    Manual->show();
    Manual->raise();
    Manual->activateWindow();
}

void TMainForm::BuildToolBar() {
    ToolBar = addToolBar(QStringLiteral("Naredbe"));
    ToolBar->setObjectName(QStringLiteral("Naredbe"));
    ToolBar->setMovable(false);
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A null action stands for a separator.
    const std::pair<QAction*, const char*> main[] = {
        {ActNew, "Novi"},     {ActOpen, "Otvori"}, {ActSave, "Spremi"}, {nullptr, ""},
        {ActUndo, "Poništi"}, {ActRedo, "Ponovi"}, {nullptr, ""},       {ActCalc, "Proračunaj"},
        {nullptr, ""},        {ActWord, "Word"},
    };
    for (const auto& [action, text] : main) {
        if (action == nullptr) {
            ToolBar->addSeparator();
            continue;
        }
        // A toolbar of texts shows the icon text. The short word is set there, so the menu keeps
        // its full caption with the underlined letter and the dots.
        action->setIconText(QString::fromUtf8(text));
        ToolBar->addAction(action);
    }
    // The outputs that have a button in the panel.
    for (const auto& [id, action] : ExportActions) {
        // ExportActions holds every output of the menu; the lookup by id finds the entry that says
        // whether it has a button as well.
        const TOutput* o = FindOutput(outputs_, id);
        if (o != nullptr && o->Button) {
            ToolBar->addAction(action);
        }
    }
    ActPrint->setIconText(QStringLiteral("Ispis"));
    ToolBar->addAction(ActPrint);
    ToolBar->addSeparator();
    ActManual->setIconText(QStringLiteral("Priručnik"));
    ToolBar->addAction(ActManual);

    // The result tabs by keyboard, from anywhere in the window.
    const auto step = [this](int By) {
        // Adding the count keeps the sum from going negative: with four tabs, one step back from
        // the first is (0 - 1 + 4) % 4 = 3, the last.
        Pages->setCurrentIndex((Pages->currentIndex() + By + Pages->count()) % Pages->count());
    };
    ActNextTab = new QAction(QStringLiteral("Sljedeća kartica"), this);
    ActNextTab->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    ActNextTab->setShortcutContext(Qt::WindowShortcut);
    connect(ActNextTab, &QAction::triggered, this, [step] { step(1); });
    ActPrevTab = new QAction(QStringLiteral("Prethodna kartica"), this);
    // Qt reports Shift+Tab as Backtab on many systems, so both spellings of the combination are
    // listed.
    ActPrevTab->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                              QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
    connect(ActPrevTab, &QAction::triggered, this, [step] { step(-1); });
    addAction(ActNextTab);
    addAction(ActPrevTab);
    MnuView->addSeparator();
    MnuView->addAction(ActNextTab);
    MnuView->addAction(ActPrevTab);
}

void TMainForm::WidenPanel(int Width) {
    // Whatever reaches the fields' right edge follows it; captions stay where they are.
    Width = std::max(Width, PnlInput->minimumWidth() - 15);
    if (const int by = Width - fieldsWidth_; by != 0) {
        QWidget* area = SbInput->widget();
        for (QWidget* w : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Tested against the old width, which is why fieldsWidth_ changes after the loop. At
            // 285 the widgets ending at 274 are taken; widened to 385 they end at 374, which is
            // again the width minus 11, so the next call finds them too.
            if (qobject_cast<QLabel*>(w) == nullptr && w->geometry().right() == fieldsWidth_ - 11) {
                w->resize(w->width() + by, w->height());
            }
        }
        area->setFixedWidth(Width);
        fieldsWidth_ = Width;
    }
    // A mesh's two lists share their row after its "Ø / s".
    for (const TFieldWidgets& w : Fields) {
        // AddField gives a second list to a mesh alone.
        if (w.Combos[1] != nullptr) {
            constexpr int left = 70;
            // A width of 285 leaves (285 - 10 - 70 - 5) / 2 = 100 for each list: the first at 70,
            // the second at 175, with 5 between them. An odd pixel goes into the gap.
            const int each = (fieldsWidth_ - 10 - left - 5) / 2;
            w.Combos[0]->setGeometry(left, w.Combos[0]->y(), each, w.Combos[0]->height());
            w.Combos[1]->setGeometry(fieldsWidth_ - 10 - each, w.Combos[1]->y(), each,
                                     w.Combos[1]->height());
        }
    }
    // The commands: Proračunaj across, the others two to a row.
    commands_->setFixedWidth(Width);
    BtnCalc->setGeometry(10, BtnCalc->y(), Width - 20, BtnCalc->height());
    // Margins of 10 at both sides and 5 in the middle make 25: a width of 285 gives buttons of
    // 130, at 10 and at 145.
    const int half = (Width - 25) / 2;
    // A button's column is read from its present x. The left one stays at exactly 10, so the test
    // holds at the next call.
    for (QPushButton* b : commands_->findChildren<QPushButton*>()) {
        if (b != BtnCalc) {
            b->setGeometry(b->x() == 10 ? 10 : 15 + half, b->y(), half, b->height());
        }
    }
}

// A drawing's parent is the page that AddTab made for it, so the page in front identifies it. Null
// on the other tabs.
TPaintBox* TMainForm::CurrentDrawing() const {
    QWidget* page = Pages->currentWidget();
    if (PbSystem->parentWidget() == page) {
        return PbSystem;
    }
    return PbPlan->parentWidget() == page ? PbPlan : nullptr;
}

// Must be called after the list has its items, since the size hint depends on them. With a hint of
// 150 the list would start at 275 - 150 = 125: it stays in its row beside a caption ending at 100,
// but gets a row of its own below one ending at 130.
void TMainForm::FitCombo(QComboBox* Combo, int& Y) {
    constexpr int right = 275; // the right edge of every field
    const int width = Combo->sizeHint().width();
    if (width <= Combo->width()) {
        return;
    }
    int labelRight = 0;
    for (const QLabel* label : inputArea_->findChildren<QLabel*>()) {
        // AddCombo made the list its caption's buddy; this is how the caption is found again.
        // Without one, labelRight stays 0.
        if (label->buddy() == Combo) {
            labelRight = label->geometry().right();
        }
    }
    if (right - width > labelRight + 6) {
        Combo->setGeometry(right - width, Combo->y(), width, Combo->height());
        return;
    }
    // Too long beside its caption: on a row of its own below it, and the rows after move down.
    constexpr int rowShift = 20;
    Combo->setGeometry(20, Combo->y() + rowShift, right - 20, Combo->height());
    // The caller's Y already stood below the normal row; it moves on by the same 20 as the list
    // did.
    Y += rowShift;
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event) {
    // The window is painted while its exposure is handled: what is queued now runs after the
    // first frame is on screen.
    if (auto* shown = qobject_cast<QWindow*>(Watched);
        shown != nullptr && Event->type() == QEvent::Expose && !firstFrame_ && shown->isExposed()) {
        firstFrame_ = true;
        shown->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                firstFramePool_.Release();
                Guarded([&] { ShowPendingReport(); });
            },
            Qt::QueuedConnection);
    }
    if (Watched == PnlInput && Event->type() == QEvent::Resize && commands_ != nullptr) {
        WidenPanel(PnlInput->width() - 15);
    }
    // Undo and redo in a field are the window's, over every field: the edit's own history
    // would bypass the window's steps and its changed mark.
    if (Event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        for (const QAction* a : {ActUndo, ActRedo}) {
            for (const QKeySequence& keys : a->shortcuts()) {
                if (QKeySequence(key->keyCombination()) == keys) {
                    Event->ignore();
                    return true;
                }
            }
        }
    }
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guarded([&] { CalculateClick(); });
            return true;
        }
    }
    return QMainWindow::eventFilter(Watched, Event);
}

void TMainForm::FrameInvalid(QWidget* Field) {
    if (invalidField_ != nullptr && invalidField_ != Field) {
        invalidField_->setStyleSheet(QString());
    }
    invalidField_ = Field;
    Field->setStyleSheet(QStringLiteral("border: 2px solid #d00000;"));
}

void TMainForm::MarkInvalid(QWidget* Field) {
    if (Field == nullptr) {
        return;
    }
    // The forces are read from a hidden edit; the table that shows them is marked.
    if (ForcesTable != nullptr && Field == ForcesTable->Edit()) {
        Field = ForcesTable->Table();
    }
    FrameInvalid(Field);
    Field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(Field)) {
        edit->selectAll();
    }
}

void TMainForm::FieldChanged(QWidget* Field) {
    const bool forces = ForcesTable != nullptr && invalidField_ == ForcesTable->Table() &&
                        (Field == ForcesTable->Edit() || Field == ForcesTable);
    if ((Field == invalidField_ || forces) && !canonical_) {
        invalidField_->setStyleSheet(QString());
        invalidField_ = nullptr;
    }
    // A mark that another beam has is refused as it is typed: framed red, and said why.
    if (QLineEdit* mark = EditOf("mark"); Field == mark && !filling_ && !canonical_) {
        const std::string typed = TypedMark();
        if (const int k = OtherBeamWithMark(typed); k >= 0) {
            FrameInvalid(mark);
            SetStatus(
                QStringLiteral("Oznaku %1 već ima nosač %2 projekta.").arg(Q(typed)).arg(k + 1));
        }
    }
    // A choice left to the program is shown greyed, one of the engineer's plainly.
    if (auto* combo = qobject_cast<QComboBox*>(Field); combo != nullptr && combo != invalidField_) {
        for (const TFieldWidgets& w : Fields) {
            if (w.Field->Group == TFieldGroup::Reinforcement &&
                (w.Combos[0] == combo || w.Combos[1] == combo)) {
                ShowGreyed(combo, combo->currentIndex() == 0);
            }
        }
    }
    RecordChange(Field);
    // Project texts are no part of the design: the results stay, and take the new texts.
    for (const TFieldWidgets& w : Fields) {
        if (w.Edit == Field && w.Field->Kind == TFieldKind::Project && Calculated && !filling_ &&
            !canonical_) {
            projectStale_ = true;
            UpdateTitle();
            projectTimer_->start();
            return;
        }
    }
    InputChanged();
}

void TMainForm::RefreshProject() {
    if (!projectStale_ || !Calculated) {
        return;
    }
    TProjectInfo project = Entered.Project;
    TBVUlaz scratch = Design.Beam.Input;
    for (const TFieldWidgets& w : Fields) {
        if (w.Field->Kind == TFieldKind::Project && w.Edit != nullptr) {
            try {
                ReadFieldText(*w.Field, S(w.Edit->text()), scratch, project);
            } catch (const EInputError&) {
                return; // refused, with its message, when the beam is next calculated
            }
        }
    }
    projectStale_ = false;
    Entered.Project = project;
    TDesignRun run = DesignBeam(Design.Beam.Input, project, dvShown);
    if (!run.Ok) {
        return;
    }
    Design = std::move(run);
    ShowDesignReport();
    FillSchedule();
    PbSystem->Invalidate();
    PbPlan->Invalidate();
}

// canonical_ tells FieldChanged and InputChanged that the new texts mean the same values, so the
// results do not turn stale. Entered must have been read in full before, or the user's typing
// would be replaced by older values.
void TMainForm::ShowCanonical() {
    // The value read is what the fields show: "5.5" becomes "5,50".
    canonical_ = true;
    for (const TFieldWidgets& w : Fields) {
        const TInputField& f = *w.Field;
        if (w.Edit == nullptr ||
            (f.Kind != TFieldKind::Number && f.Kind != TFieldKind::AutoNumber)) {
            continue;
        }
        // An automatic field whose optional value is empty was left to the program; it must stay
        // empty and not show a number.
        const bool automatic = f.Kind == TFieldKind::AutoNumber && !(Entered.Input.*f.OptNumber);
        const QString text =
            automatic ? QString() : Q(FieldText(f, Entered.Input, Entered.Project));
        // Setting a text moves the cursor to its end, so fields that already read right are left
        // alone.
        if (w.Edit->text() != text) {
            w.Edit->setText(text);
        }
    }
    canonical_ = false;
}

void TMainForm::ShowProgramChoice() {
    // While a field is the program's, it shows the program's last choice, greyed.
    const TLayout& l = Design.Beam.Layout;
    const auto choiceOf = [&](const TInputField& f, int Part) -> QString {
        const std::string key = f.Key;
        if (key == "main-dia") {
            return QString::number(l.MainDia);
        }
        if (key == "main-layers") {
            return QString::number(l.MainLayers);
        }
        if (key == "main-pitch") {
            return Q(FormatNum(l.MainPitch, 0));
        }
        const bool h = key == "hmesh";
        return QString::number(Part == 0 ? (h ? l.HDia : l.VDia) : (h ? l.HSpacing : l.VSpacing));
    };
    for (const TFieldWidgets& w : Fields) {
        const TInputField& f = *w.Field;
        if (f.Group != TFieldGroup::Reinforcement) {
            continue;
        }
        const bool known = Design.Ok;
        if (w.Edit != nullptr) {
            w.Edit->setPlaceholderText(known ? choiceOf(f, 0) : QString::fromUtf8(AutoCaption));
        }
        for (int part = 0; part < 2; ++part) {
            if (QComboBox* combo = w.Combos[static_cast<std::size_t>(part)]) {
                combo->setItemText(0, known
                                          ? QString::fromUtf8(AutoCaption) + QStringLiteral(" (") +
                                                choiceOf(f, part) + QLatin1Char(')')
                                          : QString::fromUtf8(AutoCaption));
                ShowGreyed(combo, combo->currentIndex() == 0 && invalidField_ != combo);
            }
        }
    }
}

void TMainForm::TakeChoiceClick() {
    // Without a design there is no choice to take over.
    if (!Design.Ok) {
        return;
    }
    // The program's last choice becomes the engineer's, in the fields; the design it made
    // stays the same.
    const TLayout& l = Design.Beam.Layout;
    // A working copy. Entered itself takes the values later, when ReadInput reads them back from
    // the fields.
    TBVUlaz in = Entered.Input;
    in.MainDiaUser = l.MainDia;
    in.MainLayersUser = l.MainLayers;
    in.MainPitchUser = l.MainPitch;
    in.HMeshDiaUser = l.HDia;
    in.HMeshSpacingUser = l.HSpacing;
    in.VMeshDiaUser = l.VDia;
    in.VMeshSpacingUser = l.VSpacing;
    // One step of undo, however many fields it sets.
    Undo->beginMacro(QStringLiteral("Preuzmi odabranu armaturu"));
    for (const TFieldWidgets& w : Fields) {
        const TInputField& f = *w.Field;
        if (f.Group != TFieldGroup::Reinforcement) {
            continue;
        }
        if (w.Edit != nullptr) {
            // Goes the same way as typing: the change reaches FieldChanged, is recorded inside the
            // macro, and marks the results as stale until the next calculation.
            w.Edit->setText(Q(FieldText(f, in, Entered.Project)));
        }
        for (int part = 0; part < 2; ++part) {
            if (QComboBox* combo = w.Combos[static_cast<std::size_t>(part)]) {
                combo->setCurrentIndex(FieldChoice(f, in, part));
            }
        }
    }
    Undo->endMacro();
    ShowProgramChoice();
}

// Passes Calculated on to the note and the four views; it has to follow a change of that flag.
void TMainForm::UpdateStale() {
    const bool stale = !Calculated;
    // Hidden, the note keeps no room beside the tabs: the tab widget leaves its corner widget
    // the width of its text, seen or not.
    LblStale->setText(stale ? QStringLiteral("Ulazni podaci su promijenjeni - pokrenite proračun.")
                            : QString());
    LblStale->setVisible(stale);
    ReportView->SetStale(stale);
    MemoSchedule->SetStale(stale);
    PbSystem->SetStale(stale);
    PbPlan->SetStale(stale);
}

void TMainForm::PaintDrawing(QPainter& Painter, const QRect& Rect, const TDrawing& Drawing) const {
    // The static system shows a failing design as the plan does, so that no tab looks fine: a
    // line of its own above the drawing.
    QRect area = Rect;
    // The static system is recognised by its address, so the argument must be Design.System
    // itself.
    if (&Drawing == &Design.System && Design.Ok && !Design.Beam.AllChecksOk()) {
        QFont font = Painter.font();
        font.setBold(true);
        // A font sized in pixels reports -1 points; the lower limit of 9 covers that, and the line
        // is then drawn at 9 * 1.3 = 11.7 points.
        font.setPointSizeF(std::max(font.pointSizeF(), 9.0) * 1.3);
        // Saved and restored, so that the red pen and the bold font do not carry over into the
        // drawing.
        Painter.save();
        Painter.setFont(font);
        Painter.setPen(QColor(0xc0, 0, 0));
        const int line = QFontMetrics(font).height();
        Painter.drawText(Rect.adjusted(10, 6, -10, 0), Qt::AlignTop | Qt::AlignLeft,
                         QString::fromUtf8(FailingMarkText));
        Painter.restore();
        // Six pixels above the line and six below: with a line of 16 the drawing starts 28 lower.
        area.setTop(Rect.top() + line + 12);
    }
    // A stale drawing still shows until it is replaced; an empty one before the first design.
    if (Calculated || Drawing.Count() > 0) {
        RenderToPainter(Painter, area, Drawing, true);
    }
}

TMainForm::~TMainForm() {
    // The undo stack goes with the window's children, after the fields: it must not report
    // its clearing to a window already gone.
    Undo->disconnect(this);
}

QLabel* TMainForm::AddLabel(const QString& Caption, int Top, Qt::TextFormat Format) {
    // The format before the text: a label given its text first lays it out again on a change.
    auto* label = new QLabel(inputArea_);
    lastLabel_ = label;
    label->setTextFormat(Format);
    label->setText(Caption);
    label->move(10, Top + 3);
    label->adjustSize();
    return label;
}

void TMainForm::AddSection(const QString& Caption, int Top) {
    QLabel* label = AddLabel(Caption, Top);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // Bold text is wider than what AddLabel measured.
    label->adjustSize();
}

QLineEdit* TMainForm::AddEdit(const QString& Caption, const QString& Text, int& Y,
                              Qt::TextFormat Format) {
    AddLabel(Caption, Y, Format);
    auto* edit = new QLineEdit(Text, inputArea_);
    edit->setGeometry(175, Y, 100, 21);
    edit->installEventFilter(this);
    // Connected after the starting text is in place, so that text does not count as a change.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { FieldChanged(edit); });
    Y += 24;
    return edit;
}

QComboBox* TMainForm::AddCombo(const QString& Caption, int& Y, Qt::TextFormat Format) {
    QLabel* label = AddLabel(Caption, Y, Format);
    auto* combo = new QComboBox(inputArea_);
    // The link by which FitCombo finds the caption.
    label->setBuddy(combo);
    combo->setEditable(false);
    combo->setGeometry(175, Y, 100, 21);
    combo->installEventFilter(this);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { FieldChanged(combo); });
    Y += 24;
    return combo;
}

// Wraps the member function for the version below, which does the work.
QPushButton* TMainForm::AddButton(const QString& Caption, int& Y, void (TMainForm::*Handler)()) {
    return AddButton(Caption, Y, [this, Handler] { (this->*Handler)(); });
}

QPushButton* TMainForm::AddButton(const QString& Caption, int& Y, std::function<void()> Command) {
    auto* button = new QPushButton(Caption, inputArea_);
    // The height of 28 and a gap of 6 make the step of 34.
    button->setGeometry(10, Y, 265, 28);
    connect(button, &QPushButton::clicked, this,
            [this, Command = std::move(Command)] { Guarded([&] { Command(); }); });
    Y += 34;
    return button;
}

void TMainForm::AddExportButtons(int& Y) {
    for (const TOutput& o : outputs_) {
        if (o.Button && !o.Caption.empty() && o.Writable()) {
            const std::string id = o.Id;
            ExportButtons.emplace_back(
                id, AddButton(Q(o.ButtonText.empty() ? PlainCaption(o.Caption) : o.ButtonText), Y,
                              [this, id] { ExportClick(id); }));
        }
    }
    auto button = [this](std::string_view Id) -> QPushButton* {
        for (const auto& [id, b] : ExportButtons) {
            if (id == Id) {
                return b;
            }
        }
        return nullptr;
    };
    BtnPdf = button("pdf");
    BtnDxf = button("dxf");
    BtnIfc = button("ifc");
    BtnIfc4 = button("ifc4");
}

void TMainForm::AddExportActions() {
    for (const TOutput& o : outputs_) {
        if (o.Caption.empty() || !o.Writable()) {
            continue;
        }
        QAction* a = MnuExport->addAction(Q(o.Caption));
        // On the toolbar by its kind: "PDF", "DXF", "IFC4".
        a->setIconText(Q(o.Id).toUpper());
        const std::string id = o.Id;
        connect(a, &QAction::triggered, this, [this, id] { Guarded([&] { ExportClick(id); }); });
        ExportActions.emplace_back(id, a);
        if (id == "docx") {
            ActDocxAs = a;
        } else if (id == "pdf") {
            ActPdf = a;
        }
    }
}

// The page comes with an empty layout and no margins. The caller makes its view a child of the
// page and adds it to that layout.
QWidget* TMainForm::AddTab(const QString& Caption) {
    auto* tab = new QWidget(Pages);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    Pages->addTab(tab, Caption);
    return tab;
}

void TMainForm::SetStatus(const QString& Text) {
    StatusBar->showMessage(Text);
}

void TMainForm::InputChanged() {
    if (canonical_) {
        return;
    }
    if (!filling_) {
        UpdateTitle(); // the mark may have changed
    }
    if (Calculated) {
        Calculated = false;
        SetStatus(QStringLiteral("Ulazni podaci su promijenjeni - pokrenite proračun."));
        UpdateStale();
    }
    // Only the beam shown is stale; its row says so, and follows its mark as it is typed. A
    // refusal was of the input before.
    if (!filling_ && !Beams.empty()) {
        Beams[static_cast<std::size_t>(Current)].Refusal.clear();
        UpdateBeamRow(Current);
        overviewStale_ = true;
        UpdateOverviewRow(Current);
    }
}

bool TMainForm::ReadInput() {
    // A beam's fields as it came into them show its input to their last digit: while they
    // stand so, its input stands as it was (only the project's texts are read).
    if (!Beams.empty() && SameBeamFields(FieldsState(), enteredState_)) {
        TBVUlaz scratch = Entered.Input;
        return ReadFields(scratch, Entered.Project);
    }
    return ReadFields(Entered.Input, Entered.Project);
}

void TMainForm::AddField(const TInputField& Field, int& Y) {
    TFieldWidgets w;
    w.Field = &Field;
    // Captions are report markup: real symbols, sub- and superscripts. Only a caption with sub-
    // or superscripts is laid out as rich text; the others, most of them, are plain text,
    // which the window lays out far faster as it starts.
    const QString caption = MarkupHtml(Field.Caption);
    const std::string_view markup = Field.Caption;
    const bool rich = markup.find("_{") != std::string_view::npos ||
                      markup.find("^{") != std::string_view::npos ||
                      markup.find("*{") != std::string_view::npos;
    const QString label = rich ? caption : QString::fromStdU16String(MarkupToWide(Field.Caption));
    const Qt::TextFormat format = rich ? Qt::RichText : Qt::PlainText;
    lastLabel_ = nullptr;
    switch (Field.Kind) {
    case TFieldKind::Project:
    case TFieldKind::Mark:
    case TFieldKind::Number:
    case TFieldKind::AutoNumber:
        if (Field.Window == TWindowUse::Label) {
            w.Label = AddLabel(QString(), Y);
            Y += 22;
            break;
        }
        w.Edit = AddEdit(label, QString(), Y, format);
        if (Field.Kind == TFieldKind::Project) {
            w.Edit->setMaxLength(static_cast<int>(MaxProjectTextLength));
        }
        if (Field.Kind == TFieldKind::Project || Field.Kind == TFieldKind::Mark) {
            // Texts, not numbers: as wide as the caption leaves.
            const int left = std::max(95, lastLabel_->geometry().right() + 8);
            w.Edit->setGeometry(left, w.Edit->y(), 275 - left, w.Edit->height());
        }
        break;
    case TFieldKind::MeshPair: {
        // Diameter and spacing side by side under their caption.
        AddLabel(label, Y, format);
        Y += 20;
        for (int part = 0; part < 2; ++part) {
            auto* combo = new QComboBox(inputArea_);
            combo->setGeometry(part == 0 ? 100 : 190, Y, 85, 21);
            for (const std::string& c : FieldChoices(Field, part)) {
                combo->addItem(Q(c));
            }
            combo->installEventFilter(this);
            connect(combo, &QComboBox::currentIndexChanged, this,
                    [this, combo] { FieldChanged(combo); });
            w.Combos[static_cast<std::size_t>(part)] = combo;
        }
        auto* label = new QLabel(QStringLiteral("Ø / s"), inputArea_);
        label->move(20, Y + 3);
        label->adjustSize();
        Y += 24;
        break;
    }
    case TFieldKind::Forces: {
        // A table under its caption, as wide as the fields, with its commands below it.
        AddLabel(label, Y, format);
        Y += 20;
        ForcesTable = new TForcesTable(inputArea_, [this] {
            const TBVUlaz& in = Entered.Input;
            return QStringList{Q(FormatNum((in.Ln + 2 * in.T) / 2000, 2)), QStringLiteral("100"),
                               QStringLiteral("0"), QStringLiteral("30"), QString()};
        });
        ForcesTable->setGeometry(10, Y, 265, 176);
        w.Edit = ForcesTable->Edit();
        connect(w.Edit, &QLineEdit::textChanged, this, [this, edit = w.Edit] {
            FieldChanged(ForcesTable->Structural() ? static_cast<QWidget*>(ForcesTable) : edit);
        });
        ForcesTable->Table()->setToolTip(MarkupHtml(Field.Caption));
        Y += 180;
        break;
    }
    default: {
        QComboBox* combo = AddCombo(label, Y, format);
        for (const std::string& c : FieldChoices(Field)) {
            combo->addItem(Q(c));
        }
        FitCombo(combo, Y);
        w.Combos[0] = combo;
        break;
    }
    }
    // Help on every field, from the table: on its caption and on what is typed or chosen.
    QString tip = QStringLiteral("<b>") +
                  (*Field.Caption != '\0' ? caption : Q(Field.Name).toHtmlEscaped()) +
                  QStringLiteral("</b>");
    for (const std::string& line : FieldHelpLines(Field)) {
        tip += QStringLiteral("<br>") + Q(line).toHtmlEscaped();
    }
    for (QWidget* widget :
         {static_cast<QWidget*>(w.Edit), static_cast<QWidget*>(w.Combos[0]),
          static_cast<QWidget*>(w.Combos[1]), static_cast<QWidget*>(w.Label),
          static_cast<QWidget*>(lastLabel_),
          Field.Kind == TFieldKind::Forces ? static_cast<QWidget*>(ForcesTable->Table())
                                           : nullptr}) {
        if (widget != nullptr) {
            widget->setToolTip(tip);
        }
    }
    Fields.push_back(w);
}

void TMainForm::AddTakeChoice(int& Y) {
    Y += 4;
    BtnTakeChoice =
        AddButton(QStringLiteral("Preuzmi odabranu armaturu"), Y, &TMainForm::TakeChoiceClick);
}

// The first field that matches by either key wins. Null when there is none or when it is shown as
// a list or a label; the title, the save name and the question about changes use the result for
// "mark" untested, so that field has to remain an edit.
QLineEdit* TMainForm::EditOf(std::string_view Key) const {
    for (const TFieldWidgets& w : Fields) {
        if (Key == w.Field->Key || Key == w.Field->FileKey) {
            return w.Edit;
        }
    }
    return nullptr;
}

// Part is 0, or 1 for a mesh's second list; it indexes the array directly.
QComboBox* TMainForm::ComboOf(std::string_view Key, int Part) const {
    for (const TFieldWidgets& w : Fields) {
        if (Key == w.Field->Key) {
            return w.Combos[static_cast<std::size_t>(Part)];
        }
    }
    return nullptr;
}

QLabel* TMainForm::LabelOf(std::string_view FileKey) const {
    for (const TFieldWidgets& w : Fields) {
        if (FileKey == w.Field->FileKey) {
            return w.Label;
        }
    }
    return nullptr;
}

std::optional<std::pair<QString, QWidget*>> TMainForm::TryReadFields(TBVUlaz& In,
                                                                     TProjectInfo& Project) {
    QWidget* reading = nullptr;           // the field being read, shown when it fails
    const TFieldWidgets* typed = nullptr; // ... when it is an edit
    try {
        for (const TFieldWidgets& w : Fields) {
            const TInputField& f = *w.Field;
            typed = nullptr;
            if (w.Edit != nullptr) {
                reading = w.Edit;
                typed = &w;
                // An automatic field left empty keeps the program's choice.
                ReadFieldText(f, S(w.Edit->text()), In, Project);
            }
            for (int part = 0; part < 2; ++part) {
                if (QComboBox* combo = w.Combos[static_cast<std::size_t>(part)]) {
                    SetFieldChoice(f, std::max(combo->currentIndex(), 0), In, part);
                }
            }
        }
        // Values beyond what any deep beam can be are refused here already, with their name.
        typed = nullptr;
        if (const TInputField* bad = InputDomainField(In)) {
            reading = nullptr;
            for (const TFieldWidgets& w : Fields) {
                if (w.Field == bad) {
                    reading = w.Edit != nullptr ? static_cast<QWidget*>(w.Edit) : w.Combos[0];
                }
            }
            throw EInputError(FieldDomainError(*bad, In));
        }
        // Marks are the beams' names in the project: no two beams share one.
        if (const int k = OtherBeamWithMark(In.Mark); k >= 0) {
            reading = EditOf("mark");
            throw EInputError("Oznaka nosača " + ShownInput(In.Mark) + " već pripada nosaču " +
                              std::to_string(k + 1) + " projekta; svaki nosač ima svoju oznaku.");
        }
    } catch (const EInputError& e) {
        // What was typed, why it cannot be read and what the field accepts.
        return std::pair{typed != nullptr
                             ? Q(FieldReadMessage(*typed->Field, S(typed->Edit->text()), e.what()))
                             : QString::fromUtf8(e.what()),
                         reading};
    }
    return std::nullopt;
}

bool TMainForm::ReadFields(TBVUlaz& In, TProjectInfo& Project) {
    if (const auto failed = TryReadFields(In, Project)) {
        dialogs_->ShowError(this, failed->first);
        MarkInvalid(failed->second);
        return false;
    }
    return true;
}

bool TMainForm::ReadFieldsQuietly(TBVUlaz& In, TProjectInfo& Project) {
    return !TryReadFields(In, Project).has_value();
}

void TMainForm::CalculateClick() {
    if (!ReadInput()) {
        return;
    }
    ShowCanonical();
    THourglass hourglass;
    TakeDesign(DesignEntered(), false);
}

TDesignRun TMainForm::DesignEntered() {
    if (earlyDesign_) {
        TEarlyDesign early = std::move(*earlyDesign_);
        earlyDesign_.reset();
        TDesignRun run = early.Run.get();
        // The fields may have read the defaults otherwise (rounded as shown).
        if (early.Input == Entered.Input && Entered.Project.Empty()) {
            return run;
        }
    }
    return DesignBeam(Entered.Input, Entered.Project, dvShown);
}

void TMainForm::CalculateQuietly() {
    if (!ReadFieldsQuietly(Entered.Input, Entered.Project)) {
        return;
    }
    ShowCanonical();
    TakeDesign(DesignBeam(Entered.Input, Entered.Project, dvShown), true);
}

void TMainForm::TakeDesign(TDesignRun&& Run, bool Quietly) {
    if (!Beams.empty()) {
        TListBeam& b = Beams[static_cast<std::size_t>(Current)];
        b.Input = Entered.Input;
        b.Unread = false;
        b.Refusal = Run.Ok ? std::string() : Run.Beam.ErrorText;
    }
    if (!Run.Ok) {
        Calculated = false;
        UpdateStale();
        UpdateBeamList();
        if (!Quietly) {
            dialogs_->ShowError(this, Q(Run.Beam.ErrorText));
        }
        return;
    }
    Design = std::move(Run);
    projectStale_ = false;
    Calculated = true;
    ShowResults();
    SetStatus(Q(StatusText(Design.Beam)));
}

void TMainForm::ShowOutcome() {
    const TBrenvik& b = Design.Beam;
    QString text;
    QString colour;
    if (const TCheck* first = b.FirstFailing()) {
        text = QStringLiteral("NE ZADOVOLJAVA: ") + Q(first->Name);
        if (const int more = b.FailingCount() - 1; more > 0) {
            text += QStringLiteral(" (i još %1)").arg(more);
        }
        colour = QStringLiteral("#c00000");
    } else if (!b.Verdicts.Warnings.empty()) {
        text = QStringLiteral("ZADOVOLJAVA, uz upozorenja");
        colour = QStringLiteral("#8a5a00");
    } else {
        text = QStringLiteral("ZADOVOLJAVA");
        colour = QStringLiteral("#006400");
    }
    LblOutcome->setText(text);
    SetColours(LblOutcome, QColor(colour));
}

void TMainForm::FillSchedule() {
    // On screen with the report's signs (Ø, m², m³); the command line keeps its plain ASCII.
    std::vector<std::string> lines = Design.Schedule;
    for (std::string& line : lines) {
        if (const std::size_t at = line.find("  fi    "); at != std::string::npos) {
            // Eight characters replace eight, so the columns keep their places. In bytes the new
            // text is one longer, as the sign takes two in UTF-8; this is why the count is that of
            // the old text.
            line.replace(at, 8, "  \u00D8     ");
        }
        for (const auto& [ascii, sign] :
             {std::pair{" m2", " m\u00B2"}, std::pair{" m3", " m\u00B3"}}) {
            if (line.ends_with(ascii)) {
                // " m2" at the end of a line is three bytes; its replacement is as wide on screen.
                line.replace(line.size() - 3, 3, sign);
            }
        }
    }
    SetLines(MemoSchedule, lines);
}

// Project texts still waiting are taken in first, then the design is made if it is stale.
// CalculateClick may refuse, so the flag is returned and the callers stop on false.
bool TMainForm::EnsureCalculated() {
    RefreshProject();
    if (!Calculated) {
        CalculateClick();
    }
    return Calculated;
}

void TMainForm::WordClick() {
    if (!EnsureCalculated()) {
        return;
    }
    THourglass hourglass;
    // The documents go into a folder of the window's own that only the user may enter, made
    // again should it have gone; one that cannot be made is a file error like any other.
    std::error_code missing;
    if (wordFolder_.empty() || !std::filesystem::is_directory(wordFolder_, missing)) {
        wordFolder_ = MakePrivateFolder("brenvik-");
    }
    try {
        // A fresh document each time: one still open in the word processor is never touched.
        // Named by the mark alone (a project's name may be long); headed like every report.
        const std::string document = FreshFileName(
            wordFolder_, MarkupToPlain(TMarkupView(WordTitle(Design.Beam.Input.Mark))), ".docx");
        SaveBeamDocx(Design, document);
        const QString path = QString::fromStdString(document);
        if (!dialogs_->OpenDocument(path)) {
            // Written all the same: the user is told where, and can open its folder.
            SetStatus(QStringLiteral("Izvještaj spremljen: ") + path);
            dialogs_->ShowSavedDocument(
                this,
                QStringLiteral("Izvještaj je spremljen u datoteku\n") + path +
                    QStringLiteral("\n\nNa ovom računalu nijedan program ne otvara .docx "
                                   "dokumente. Datoteku možete otvoriti na drugom računalu ili "
                                   "je spremiti drugdje naredbom \"Spremi izvještaj nosača kao "
                                   ".docx…\"."),
                QString::fromStdString(wordFolder_));
            return;
        }
        SetStatus(QStringLiteral("Izvještaj je otvoren u Wordu."));
    } catch (const std::exception& e) {
        dialogs_->ShowError(this, QStringLiteral("Greška pri radu s MS Wordom:\r\n") +
                                      QString::fromUtf8(e.what()));
    }
}

void TMainForm::ExportClick(std::string_view Id) {
    const TOutput* output = FindOutput(outputs_, Id);
    if (output == nullptr || !EnsureCalculated()) {
        return;
    }
    const TOutput& o = *output;
    const auto file = dialogs_->AskSaveFile(this, Q(o.Filter), Q(OutputExtension(o)),
                                            Q(SafeFileStem(Design.Beam.Input.Mark) + o.Suffix));
    if (!file) {
        return;
    }
    THourglass hourglass;
    AddViews(Design, o.Needs); // the 3-D model is made when a file first shows it
    TOutputRequest request;
    request.Name = S(*file);
    WriteOutput(o, Design, request.Name, request);
    SetStatus(Q(o.SavedText) + *file + (o.SavedNote ? Q(o.SavedNote(Design)) : QString()));
}

} // namespace brenvik

namespace brenvik {

namespace {

const QString BeamFilter = QStringLiteral("Brenvik nosač (*.brenvik)");
constexpr const char* RecentKey = "RecentFiles";

} // namespace

// Each text set here reaches FieldChanged. With filling_ set, the title is left alone and project
// texts do not start the timer, but the results do become stale; the callers that replace the beam
// calculate afterwards.
void TMainForm::FillFields(const TBVUlaz& In, const TProjectInfo& Project) {
    filling_ = true;
    for (const TFieldWidgets& w : Fields) {
        const TInputField& f = *w.Field;
        if (w.Edit != nullptr) {
            // An automatic number shows empty, the program's choice as its placeholder.
            const bool automatic = f.Kind == TFieldKind::AutoNumber && !(In.*f.OptNumber);
            w.Edit->setText(automatic ? QString() : Q(FieldText(f, In, Project)));
        }
        for (int part = 0; part < 2; ++part) {
            if (QComboBox* combo = w.Combos[static_cast<std::size_t>(part)]) {
                combo->setCurrentIndex(FieldChoice(f, In, part));
            }
        }
    }
    // The steel label is no edit; its text is derived from the value.
    ShowSteel(In.Fyk);
    filling_ = false;
}

bool TMainForm::ConfirmDiscard() {
    if (!Modified) {
        return true;
    }
    // The question names what would be lost: the file, or the beam (or the project of several
    // beams) not saved yet.
    const std::string& project = Entered.Project.Project;
    const QString unsaved =
        Beams.size() > 1
            ? (project.empty()
                   ? QStringLiteral("Spremiti promjene projekta (%1 nosača)?").arg(Beams.size())
                   : QStringLiteral("Spremiti promjene projekta \"%1\"?").arg(Q(project)))
            : QStringLiteral("Spremiti promjene nosača \"%1\"?").arg(Q(TypedMark()));
    const QString question = FileName.isEmpty()
                                 ? unsaved
                                 : QStringLiteral("Spremiti promjene u datoteku \"%1\"?")
                                       .arg(QFileInfo(FileName).fileName());
    switch (dialogs_->AskSaveChanges(this, question)) {
    case TSaveChanges::Save:
        SaveClick();
        return !Modified; // a cancelled or failed save keeps the changes on screen
    case TSaveChanges::Discard:
        return true;
    case TSaveChanges::Cancel:
        break;
    }
    return false;
}

void TMainForm::closeEvent(QCloseEvent* Event) {
    // Stays false when ConfirmDiscard throws, for instance from a save that fails: Guarded shows
    // the error and the window stays open with its data.
    bool go = false;
    Guarded([&] { go = ConfirmDiscard(); });
    if (go) {
        SaveWindowState();
        Event->accept();
    } else {
        Event->ignore();
    }
}

void TMainForm::NewClick() {
    if (!ConfirmDiscard()) {
        return;
    }
    // A new beam of the same project: the project's data as typed, the rest from the engineer's
    // defaults (steel, alpha,cc and unit weight as the program has them).
    TProjectInfo project;
    for (const TFieldWidgets& w : Fields) {
        if (w.Field->Kind == TFieldKind::Project && w.Edit != nullptr) {
            try {
                ReadFieldText(*w.Field, S(w.Edit->text()), Entered.Input, project);
            } catch (const EInputError&) {
                // Too long to keep: it starts empty.
            }
        }
    }
    const TUserDefaults defaults = ReadUserDefaults(*settings_);
    if (project.Engineer.empty() && !defaults.Engineer.isEmpty()) {
        project.Engineer = S(defaults.Engineer);
        if (!defaults.Firm.isEmpty()) {
            project.Engineer += ", " + S(defaults.Firm);
        }
    }
    TProjectFile fresh;
    fresh.Project = project;
    fresh.Defaults = defaults.Input;
    fresh.Beams = {defaults.Input};
    ShowProject(fresh);
    SetFile(QString());
    CalculateClick();
    ResetUndo();
    UpdateTitle();
}

void TMainForm::SettingsClick() {
    // The dialog starts from the saved defaults. The beam on screen is not touched by accepting
    // it.
    TSettingsDialog dialog(ReadUserDefaults(*settings_), this);
    if (dialog.exec() == QDialog::Accepted) {
        SaveUserDefaults(*settings_, dialog.Result);
        SetStatus(QStringLiteral("Postavke su spremljene; \"Novi\" počinje od njih."));
    }
}

namespace {

constexpr const char* GeometryKey = "Window/Geometry";
// The three panes' sizes; what earlier windows kept for two is left alone.
constexpr const char* SplitterKey = "Window/Splitter3";
constexpr const char* TabKey = "Window/Tab";
constexpr const char* FolderKey = "Window/Folder";

} // namespace

void TMainForm::SaveWindowState() {
    settings_->setValue(QString::fromLatin1(GeometryKey), saveGeometry());
    settings_->setValue(QString::fromLatin1(SplitterKey), Splitter->saveState());
    settings_->setValue(QString::fromLatin1(TabKey), Pages->currentIndex());
    // With no folder used yet, the one saved earlier stays in the settings.
    if (const QString folder = dialogs_->Folder(); !folder.isEmpty()) {
        settings_->setValue(QString::fromLatin1(FolderKey), folder);
    }
    // Writes the values out now, without waiting for the settings object's own time.
    settings_->sync();
}

void TMainForm::RestoreWindowState() {
    // A missing value leaves the size and place that the constructor chose.
    if (const QVariant g = settings_->value(QString::fromLatin1(GeometryKey)); g.isValid()) {
        restoreGeometry(g.toByteArray());
    }
    if (const QVariant s = settings_->value(QString::fromLatin1(SplitterKey)); s.isValid()) {
        Splitter->restoreState(s.toByteArray());
    }
    Pages->setCurrentIndex(settings_->value(QString::fromLatin1(TabKey), 0).toInt());
    if (const QString folder = settings_->value(QString::fromLatin1(FolderKey)).toString();
        !folder.isEmpty()) {
        dialogs_->SetFolder(folder);
    }
}

void TMainForm::OpenClick() {
    if (!ConfirmDiscard()) {
        return;
    }
    if (const auto file = dialogs_->AskOpenFile(this, BeamFilter)) {
        OpenFile(*file);
    }
}

void TMainForm::OpenFile(const QString& Path) {
    TProjectFile project;
    try {
        project = ReadProjectFile(S(Path));
    } catch (const EBeamFileError& e) {
        dialogs_->ShowError(this, QString::fromUtf8(e.what()));
        // A file that is gone leaves the list of recent files.
        if (!QFileInfo::exists(Path)) {
            QStringList recent = RecentFiles();
            recent.removeAll(QFileInfo(Path).absoluteFilePath());
            settings_->setValue(QString::fromLatin1(RecentKey), recent);
            UpdateRecentMenu();
        }
        return;
    }
    // The file's fields that the window has no edit for are kept in each beam's input, so the
    // design and a later save use them as the command line does. The first beam is shown and
    // designed; the others when they are shown or all are designed.
    ShowProject(project);
    SetFile(Path);
    AddRecent(Path);
    CalculateClick();
    ResetUndo();
    UpdateTitle();
}

// Opens the first argument that is not an option and ignores the rest: of "-x", "a.brenvik" and
// "b.brenvik" it takes "a.brenvik".
void TMainForm::OpenArguments(const QStringList& Args) {
    for (const QString& arg : Args) {
        if (!arg.startsWith(QLatin1Char('-'))) {
            OpenFile(arg);
            return;
        }
    }
}

void TMainForm::SaveClick() {
    if (FileName.isEmpty()) {
        SaveAsClick();
        return;
    }
    SaveTo(FileName);
}

void TMainForm::SaveAsClick() {
    // Named by the project where it holds several beams, else by the beam's mark.
    const std::string& project = Entered.Project.Project;
    const std::string stem = Beams.size() > 1 && !project.empty() ? project : TypedMark();
    const auto file = dialogs_->AskSaveFile(this, BeamFilter, QStringLiteral("brenvik"),
                                            Q(SafeFileStem(stem) + BeamFileExtension));
    if (file) {
        SaveTo(*file);
    }
}

bool TMainForm::SaveTo(const QString& Path) {
    TProjectFile project;
    if (!ReadProject(project)) {
        return false;
    }
    SaveProjectFile(S(Path), project);
    SetFile(Path);
    AddRecent(Path);
    Undo->setClean();
    Modified = false;
    UpdateTitle();
    SetStatus(QStringLiteral("Spremljeno: ") + Path);
    return true;
}

void TMainForm::SetFile(const QString& Path) {
    // Absolute, so the name stays right whatever the working folder, and in the same form as the
    // recent list.
    FileName = Path.isEmpty() ? QString() : QFileInfo(Path).absoluteFilePath();
}

void TMainForm::ShowSteel(double Fyk) {
    // Does nothing when the table shows no such label.
    if (QLabel* steel = LabelOf("Fyk")) {
        steel->setText(QStringLiteral("Čelik: ") +
                       Q(MarkupToPlain(TMarkupView(SteelGradeName(Fyk)))) +
                       (Fyk == 500 ? QStringLiteral(" (fyk = 500 MPa)") : QString()));
        steel->adjustSize();
    }
}

void TMainForm::UpdateTitle() {
    // Shown while the mark is typed: a mark too long is refused only when read.
    QString title = QStringLiteral("Brenvik - ") + Q(TypedMark());
    if (!FileName.isEmpty()) {
        title += QStringLiteral(" - ") + QFileInfo(FileName).fileName();
    }
    if (Modified) {
        title += QLatin1Char('*');
    }
    setWindowTitle(title);
}

QStringList TMainForm::RecentFiles() const {
    return settings_->value(QString::fromLatin1(RecentKey)).toStringList();
}

void TMainForm::AddRecent(const QString& Path) {
    const QString file = QFileInfo(Path).absoluteFilePath();
    QStringList recent = RecentFiles();
    // Removed before it is put in front, so a file is listed once: opening C with A, B, C in the
    // list gives C, A, B.
    recent.removeAll(file);
    recent.prepend(file);
    // The list is kept as long as the menu has entries for it; the oldest files drop out.
    while (recent.size() > static_cast<qsizetype>(ActRecent.size())) {
        recent.removeLast();
    }
    settings_->setValue(QString::fromLatin1(RecentKey), recent);
    UpdateRecentMenu();
}

// Must follow a change of the saved list. Entries beyond its length are hidden and not removed, so
// they can be used again.
void TMainForm::UpdateRecentMenu() {
    const QStringList recent = RecentFiles();
    for (std::size_t k = 0; k < ActRecent.size(); ++k) {
        QAction* a = ActRecent[k];
        const bool used = static_cast<qsizetype>(k) < recent.size();
        a->setVisible(used);
        if (used) {
            const QString& file = recent[static_cast<qsizetype>(k)];
            // The number after "&" is the key that picks the entry in the open menu. The file name
            // is put in last, so a "%1" within it is not replaced.
            a->setText(QStringLiteral("&%1 %2").arg(k + 1).arg(QFileInfo(file).fileName()));
            a->setToolTip(file);
            a->setData(file);
        }
    }
}

} // namespace brenvik
