// The main window: built in code, reads the input, runs the design and shows every result.
#include "app/uMain.h"

#include "app/uHourglass.h"
#include "app/uPaintBox.h"
#include "app/uReportView.h"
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
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

namespace brenvik {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

std::string S(const QString& s) {
    return s.toStdString();
}

QFont FormFont() {
    QFont f;
    // Liberation Sans is narrower than DejaVu Sans, closer to Tahoma's widths.
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("DejaVu Sans")});
    f.setPointSize(8);
    return f;
}

QFont MemoFont() {
    QFont f;
    // Liberation Mono has the metrics of Courier New, so the columns keep their widths.
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                   QStringLiteral("DejaVu Sans Mono")});
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSize(9);
    return f;
}

TListing* NewListing(QWidget* parent) {
    auto* memo = new TListing(parent);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFont(MemoFont());
    return memo;
}

void SetLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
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
    setFont(FormFont());
    resize(1200, 800);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    StatusBar = new QStatusBar(this);
    setStatusBar(StatusBar);
    BuildMenu();

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    PnlInput = new QWidget(central);
    PnlInput->setFixedWidth(300);
    auto* panelLayout = new QVBoxLayout(PnlInput);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    SbInput = new QScrollArea(PnlInput);
    SbInput->setFrameShape(QFrame::NoFrame);
    SbInput->setWidgetResizable(false);
    inputArea_ = new QWidget();
    panelLayout->addWidget(SbInput);
    row->addWidget(PnlInput);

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
    y += 10;
    BtnCalc = AddButton(QStringLiteral("Proračunaj"), y, &TMainForm::CalculateClick);
    QFont bold = BtnCalc->font();
    bold.setBold(true);
    BtnCalc->setFont(bold);
    BtnWord = AddButton(QStringLiteral("Izvještaj u Word..."), y, &TMainForm::WordClick);
    AddExportButtons(y);
    inputArea_->setFixedSize(285, y + 8);
    SbInput->setWidget(inputArea_);

    Pages = new QTabWidget(central);
    row->addWidget(Pages, 1);
    // The note shown while the results are stale, beside the tabs: its coming and going never
    // moves or resizes what the tabs show.
    LblStale =
        new QLabel(QStringLiteral("Ulazni podaci su promijenjeni - pokrenite proračun."), Pages);
    LblStale->setStyleSheet(QStringLiteral(
        "QLabel { background: #fff3c4; color: #5c4400; padding: 2px 8px; font-weight: bold; }"));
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

    Calculated = false;
    CalculateClick();
    Modified = false;
    UpdateTitle();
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
    ActWord = add(QStringLiteral("Izvještaj u &Word..."), QKeySequence(), &TMainForm::WordClick);
    AddExportActions();
    ActPrint = add(QStringLiteral("&Ispis…"), QKeySequence::Print, &TMainForm::PrintClick);
    ActPrintSheet =
        add(QStringLiteral("Ispis &nacrta…"), QKeySequence(), &TMainForm::PrintSheetClick);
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

    MnuCalc = menuBar()->addMenu(QStringLiteral("P&roračun"));
    const auto calc = [this](const QString& Caption, void (TMainForm::*Handler)()) {
        QAction* a = MnuCalc->addAction(Caption);
        connect(a, &QAction::triggered, this,
                [this, Handler] { Guarded([&] { (this->*Handler)(); }); });
        return a;
    };
    ActCalc = calc(QStringLiteral("&Proračunaj"), &TMainForm::CalculateClick);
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

    MnuHelp = menuBar()->addMenu(QStringLiteral("Po&moć"));
    ActAbout = MnuHelp->addAction(QStringLiteral("&O programu"));
    connect(ActAbout, &QAction::triggered, this, [this] { Guarded([&] { AboutClick(); }); });

    // Each drawing's context menu: save it, and the view commands.
    const auto drawingMenu = [this](TPaintBox* Box, bool Plan) {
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
            connect(a, &QAction::triggered, Box, [Box, command] { (Box->*command)(); });
            Box->addAction(a);
        }
        return save;
    };
    ActSaveSystem = drawingMenu(PbSystem, false);
    ActSavePlan = drawingMenu(PbPlan, true);
}

TPaintBox* TMainForm::CurrentDrawing() const {
    QWidget* page = Pages->currentWidget();
    if (PbSystem->parentWidget() == page) {
        return PbSystem;
    }
    return PbPlan->parentWidget() == page ? PbPlan : nullptr;
}

void TMainForm::FitCombo(QComboBox* Combo, int& Y) {
    constexpr int right = 275; // the right edge of every field
    const int width = Combo->sizeHint().width();
    if (width <= Combo->width()) {
        return;
    }
    int labelRight = 0;
    for (const QLabel* label : inputArea_->findChildren<QLabel*>()) {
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
    Y += rowShift;
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guarded([&] { CalculateClick(); });
            return true;
        }
    }
    return QMainWindow::eventFilter(Watched, Event);
}

void TMainForm::MarkInvalid(QWidget* Field) {
    if (Field == nullptr) {
        return;
    }
    if (invalidField_ != nullptr && invalidField_ != Field) {
        invalidField_->setStyleSheet(QString());
    }
    invalidField_ = Field;
    Field->setStyleSheet(QStringLiteral("border: 2px solid #d00000;"));
    Field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(Field)) {
        edit->selectAll();
    }
}

void TMainForm::FieldChanged(QWidget* Field) {
    if (Field == invalidField_ && !canonical_) {
        invalidField_->setStyleSheet(QString());
        invalidField_ = nullptr;
    }
    // A choice left to the program is shown greyed, one of the engineer's plainly.
    if (auto* combo = qobject_cast<QComboBox*>(Field); combo != nullptr && combo != invalidField_) {
        for (const TFieldWidgets& w : Fields) {
            if (w.Field->Group == TFieldGroup::Reinforcement &&
                (w.Combos[0] == combo || w.Combos[1] == combo)) {
                combo->setStyleSheet(combo->currentIndex() == 0
                                         ? QStringLiteral("QComboBox { color: gray; }")
                                         : QString());
            }
        }
    }
    InputChanged();
}

void TMainForm::ShowCanonical() {
    // The value read is what the fields show: "5.5" becomes "5,50".
    canonical_ = true;
    for (const TFieldWidgets& w : Fields) {
        const TInputField& f = *w.Field;
        if (w.Edit == nullptr ||
            (f.Kind != TFieldKind::Number && f.Kind != TFieldKind::AutoNumber)) {
            continue;
        }
        const bool automatic = f.Kind == TFieldKind::AutoNumber && !(Entered.Input.*f.OptNumber);
        const QString text =
            automatic ? QString() : Q(FieldText(f, Entered.Input, Entered.Project));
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
                combo->setStyleSheet(combo->currentIndex() == 0 && invalidField_ != combo
                                         ? QStringLiteral("QComboBox { color: gray; }")
                                         : QString());
            }
        }
    }
}

void TMainForm::TakeChoiceClick() {
    if (!Design.Ok) {
        return;
    }
    // The program's last choice becomes the engineer's, in the fields; the design it made
    // stays the same.
    const TLayout& l = Design.Beam.Layout;
    TBVUlaz in = Entered.Input;
    in.MainDiaUser = l.MainDia;
    in.MainLayersUser = l.MainLayers;
    in.MainPitchUser = l.MainPitch;
    in.HMeshDiaUser = l.HDia;
    in.HMeshSpacingUser = l.HSpacing;
    in.VMeshDiaUser = l.VDia;
    in.VMeshSpacingUser = l.VSpacing;
    for (const TFieldWidgets& w : Fields) {
        const TInputField& f = *w.Field;
        if (f.Group != TFieldGroup::Reinforcement) {
            continue;
        }
        if (w.Edit != nullptr) {
            w.Edit->setText(Q(FieldText(f, in, Entered.Project)));
        }
        for (int part = 0; part < 2; ++part) {
            if (QComboBox* combo = w.Combos[static_cast<std::size_t>(part)]) {
                combo->setCurrentIndex(FieldChoice(f, in, part));
            }
        }
    }
    ShowProgramChoice();
}

void TMainForm::UpdateStale() {
    const bool stale = !Calculated;
    LblStale->setVisible(stale);
    ReportView->SetStale(stale);
    MemoSchedule->SetStale(stale);
    PbSystem->SetStale(stale);
    PbPlan->SetStale(stale);
}

void TMainForm::PaintDrawing(QPainter& Painter, const QRect& Rect, const TDrawing& Drawing) const {
    // A stale drawing still shows until it is replaced; an empty one before the first design.
    if (Calculated || Drawing.Count() > 0) {
        RenderToPainter(Painter, Rect, Drawing, true);
    }
}

TMainForm::~TMainForm() = default;

QLabel* TMainForm::AddLabel(const QString& Caption, int Top, Qt::TextFormat Format) {
    auto* label = new QLabel(Caption, inputArea_);
    label->setTextFormat(Format);
    label->move(10, Top + 3);
    label->adjustSize();
    return label;
}

void TMainForm::AddSection(const QString& Caption, int Top) {
    QLabel* label = AddLabel(Caption, Top);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->adjustSize();
}

QLineEdit* TMainForm::AddEdit(const QString& Caption, const QString& Text, int& Y) {
    AddLabel(Caption, Y);
    auto* edit = new QLineEdit(Text, inputArea_);
    edit->setGeometry(175, Y, 100, 21);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { FieldChanged(edit); });
    Y += 24;
    return edit;
}

QComboBox* TMainForm::AddCombo(const QString& Caption, int& Y, Qt::TextFormat Format) {
    QLabel* label = AddLabel(Caption, Y, Format);
    auto* combo = new QComboBox(inputArea_);
    label->setBuddy(combo);
    combo->setEditable(false);
    combo->setGeometry(175, Y, 100, 21);
    combo->installEventFilter(this);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { FieldChanged(combo); });
    Y += 24;
    return combo;
}

QPushButton* TMainForm::AddButton(const QString& Caption, int& Y, void (TMainForm::*Handler)()) {
    return AddButton(Caption, Y, [this, Handler] { (this->*Handler)(); });
}

QPushButton* TMainForm::AddButton(const QString& Caption, int& Y, std::function<void()> Command) {
    auto* button = new QPushButton(Caption, inputArea_);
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
                id, AddButton(Q(PlainCaption(o.Caption)), Y, [this, id] { ExportClick(id); }));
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
        QAction* a = MnuFile->addAction(Q(o.Caption));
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

template <typename F> void TMainForm::Guarded(F&& Command) {
    try {
        Command();
    } catch (const std::exception& e) {
        dialogs_->ShowError(this, QString::fromUtf8(e.what()));
    }
}

void TMainForm::InputChanged() {
    if (canonical_) {
        return;
    }
    if (!filling_ && !Modified) {
        Modified = true;
        UpdateTitle();
    } else if (!filling_) {
        UpdateTitle(); // the mark may have changed
    }
    if (Calculated) {
        Calculated = false;
        SetStatus(QStringLiteral("Ulazni podaci su promijenjeni - pokrenite proračun."));
        UpdateStale();
    }
}

bool TMainForm::ReadInput() {
    return ReadFields(Entered.Input, Entered.Project);
}

void TMainForm::AddField(const TInputField& Field, int& Y) {
    TFieldWidgets w;
    w.Field = &Field;
    const QString caption = QString::fromUtf8(Field.Caption);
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
        w.Edit = AddEdit(Q(MarkupToPlain(TMarkupView(Field.Caption))), QString(), Y);
        if (Field.Kind == TFieldKind::Project) {
            w.Edit->setMaxLength(static_cast<int>(MaxProjectTextLength));
        }
        break;
    case TFieldKind::MeshPair: {
        // Diameter and spacing side by side under their caption.
        AddLabel(Q(MarkupToPlain(TMarkupView(Field.Caption))), Y);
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
    default: {
        const bool rich = caption.contains(QLatin1Char('<'));
        QComboBox* combo = AddCombo(caption, Y, rich ? Qt::RichText : Qt::PlainText);
        for (const std::string& c : FieldChoices(Field)) {
            combo->addItem(Q(c));
        }
        FitCombo(combo, Y);
        w.Combos[0] = combo;
        break;
    }
    }
    Fields.push_back(w);
}

void TMainForm::AddTakeChoice(int& Y) {
    Y += 4;
    BtnTakeChoice =
        AddButton(QStringLiteral("Preuzmi odabranu armaturu"), Y, &TMainForm::TakeChoiceClick);
}

QLineEdit* TMainForm::EditOf(std::string_view Key) const {
    for (const TFieldWidgets& w : Fields) {
        if (Key == w.Field->Key || Key == w.Field->FileKey) {
            return w.Edit;
        }
    }
    return nullptr;
}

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

bool TMainForm::ReadFields(TBVUlaz& In, TProjectInfo& Project) {
    QWidget* reading = nullptr; // the field being read, shown when it fails
    try {
        for (const TFieldWidgets& w : Fields) {
            const TInputField& f = *w.Field;
            if (w.Edit != nullptr) {
                reading = w.Edit;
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
        if (const TInputField* bad = InputDomainField(In)) {
            reading = nullptr;
            for (const TFieldWidgets& w : Fields) {
                if (w.Field == bad) {
                    reading = w.Edit != nullptr ? static_cast<QWidget*>(w.Edit) : w.Combos[0];
                }
            }
            throw EInputError(FieldDomainError(*bad, In));
        }
    } catch (const EInputError& e) {
        dialogs_->ShowError(this, QString::fromUtf8(e.what()));
        MarkInvalid(reading);
        return false;
    }
    return true;
}

void TMainForm::CalculateClick() {
    if (!ReadInput()) {
        return;
    }
    ShowCanonical();
    THourglass hourglass;
    TDesignRun run = DesignBeam(Entered.Input, Entered.Project);
    if (!run.Ok) {
        Calculated = false;
        UpdateStale();
        dialogs_->ShowError(this, Q(run.Beam.ErrorText));
        return;
    }
    Design = std::move(run);
    ReportView->ShowReport(Design.Report, {&Design.System, &Design.PlanFigure}, Today());
    FillSchedule();
    Calculated = true;
    UpdateStale();
    PbSystem->Invalidate();
    PbPlan->Invalidate();
    ShowProgramChoice();
    SetStatus(Q(StatusText(Design.Beam)));
}

void TMainForm::FillSchedule() {
    SetLines(MemoSchedule, Design.Schedule);
}

bool TMainForm::EnsureCalculated() {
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
                                   "je spremiti drugdje naredbom \"Spremi izvještaj kao "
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
    ShowSteel(In.Fyk);
    filling_ = false;
}

bool TMainForm::ConfirmDiscard() {
    if (!Modified) {
        return true;
    }
    switch (dialogs_->AskSaveChanges(this)) {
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
    bool go = false;
    Guarded([&] { go = ConfirmDiscard(); });
    if (go) {
        Event->accept();
    } else {
        Event->ignore();
    }
}

void TMainForm::NewClick() {
    if (!ConfirmDiscard()) {
        return;
    }
    // The fields the window has no edit for (steel, alpha,cc, unit weight) start anew too.
    Entered = TBeamFile{};
    FillFields(Entered.Input, Entered.Project);
    SetFile(QString());
    CalculateClick();
    Modified = false;
    UpdateTitle();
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
    TBeamFile beam;
    try {
        beam = ReadBeamFile(S(Path));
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
    // The file's fields that the window has no edit for are kept in the beam's input, so the
    // design and a later save use them as the command line does.
    Entered = beam;
    FillFields(beam.Input, beam.Project);
    SetFile(Path);
    AddRecent(Path);
    CalculateClick();
    Modified = false;
    UpdateTitle();
}

void TMainForm::SaveClick() {
    if (FileName.isEmpty()) {
        SaveAsClick();
        return;
    }
    SaveTo(FileName);
}

void TMainForm::SaveAsClick() {
    const auto file = dialogs_->AskSaveFile(
        this, BeamFilter, QStringLiteral("brenvik"),
        Q(SafeFileStem(MarkText(S(EditOf("mark")->text()))) + BeamFileExtension));
    if (file) {
        SaveTo(*file);
    }
}

bool TMainForm::SaveTo(const QString& Path) {
    TBeamFile beam;
    beam.Input = Entered.Input;
    if (!ReadFields(beam.Input, beam.Project)) {
        return false;
    }
    SaveBeamFile(S(Path), beam);
    SetFile(Path);
    AddRecent(Path);
    Modified = false;
    UpdateTitle();
    SetStatus(QStringLiteral("Spremljeno: ") + Path);
    return true;
}

void TMainForm::SetFile(const QString& Path) {
    FileName = Path.isEmpty() ? QString() : QFileInfo(Path).absoluteFilePath();
}

void TMainForm::ShowSteel(double Fyk) {
    if (QLabel* steel = LabelOf("Fyk")) {
        steel->setText(QStringLiteral("Čelik: ") +
                       Q(MarkupToPlain(TMarkupView(SteelGradeName(Fyk)))) +
                       (Fyk == 500 ? QStringLiteral(" (fyk = 500 MPa)") : QString()));
        steel->adjustSize();
    }
}

void TMainForm::UpdateTitle() {
    // Shown while the mark is typed: a mark too long is refused only when read.
    QString title = QStringLiteral("Brenvik - ") + Q(MarkText(S(EditOf("mark")->text())));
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
    recent.removeAll(file);
    recent.prepend(file);
    while (recent.size() > static_cast<qsizetype>(ActRecent.size())) {
        recent.removeLast();
    }
    settings_->setValue(QString::fromLatin1(RecentKey), recent);
    UpdateRecentMenu();
}

void TMainForm::UpdateRecentMenu() {
    const QStringList recent = RecentFiles();
    for (std::size_t k = 0; k < ActRecent.size(); ++k) {
        QAction* a = ActRecent[k];
        const bool used = static_cast<qsizetype>(k) < recent.size();
        a->setVisible(used);
        if (used) {
            const QString& file = recent[static_cast<qsizetype>(k)];
            a->setText(QStringLiteral("&%1 %2").arg(k + 1).arg(QFileInfo(file).fileName()));
            a->setToolTip(file);
            a->setData(file);
        }
    }
}

} // namespace brenvik
