// The main window: built in code, reads the input, runs the design and shows every result.
#include "app/uMain.h"

#include "app/uPaintBox.h"
#include "beamdraw/uBVDraw.h"
#include "calc/uBVInput.h"
#include "calc/uFileName.h"
#include "calc/uSchedule.h"
#include "calc/uStatus.h"
#include "drawing/uEmf.h"
#include "export/uDxf.h"
#include "export/uIfc.h"
#include "export/uWordBeam.h"
#include "qtcanvas/uQtCanvas.h"
#include "report/uText.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>

namespace brenvik {

namespace {

// Restores the default cursor however the command ends.
class THourglass {
  public:
    THourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourglass() { QApplication::restoreOverrideCursor(); }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;
};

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

QPlainTextEdit* NewMemo(QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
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

TMainForm::TMainForm(std::unique_ptr<TUserDialogs> Dialogs, QWidget* Parent)
    : QMainWindow(Parent), dialogs_(Dialogs ? std::move(Dialogs) : std::make_unique<TQtDialogs>()) {
    setWindowTitle(QStringLiteral("Brenvik - proračun GSN prema EN 1992-1-1"));
    setFont(FormFont());
    resize(1200, 800);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    StatusBar = new QStatusBar(this);
    setStatusBar(StatusBar);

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

    const TBVUlaz& in = Beam.Input;
    const auto& f = NumFields();
    int y = 8;
    AddSection(QStringLiteral("GEOMETRIJA"), y);
    y += 20;
    EdMark = AddEdit(QStringLiteral("Oznaka nosača"), Q(in.Mark), y);
    EdLn = AddEdit(QStringLiteral("Svijetli raspon ln [m]"), Q(FieldText(f[0], in.Ln)), y);
    EdH = AddEdit(QStringLiteral("Visina h [m]"), Q(FieldText(f[1], in.H)), y);
    EdB = AddEdit(QStringLiteral("Debljina b [cm]"), Q(FieldText(f[2], in.B)), y);
    EdT = AddEdit(QStringLiteral("Širina oslonca t [cm]"), Q(FieldText(f[3], in.T)), y);
    EdCnom = AddEdit(QStringLiteral("Zaštitni sloj c,nom [cm]"), Q(FieldText(f[4], in.Cnom)), y);
    y += 6;
    AddSection(QStringLiteral("OPTEREĆENJE (karakteristično)"), y);
    y += 20;
    EdGk = AddEdit(QStringLiteral("Dodatno stalno gk [kN/m]"), Q(FieldText(f[5], in.Gk)), y);
    EdQk = AddEdit(QStringLiteral("Promjenjivo qk [kN/m]"), Q(FieldText(f[6], in.Qk)), y);
    CbLoadPos = AddCombo(QStringLiteral("Dodatno opterećenje na"), y);
    CbLoadPos->addItem(Q(LoadPositionNames[0]));
    CbLoadPos->addItem(Q(LoadPositionNames[1]));
    CbLoadPos->setCurrentIndex(0);
    y += 6;
    AddSection(QStringLiteral("MATERIJALI I KOEFICIJENTI"), y);
    y += 20;
    CbConcrete = AddCombo(QStringLiteral("Beton"), y);
    for (int k = 0; k < ConcreteClassCount; ++k) {
        CbConcrete->addItem(QString::fromUtf8(ConcreteName(k)));
    }
    CbConcrete->setCurrentIndex(in.ConcreteClass);
    AddLabel(QStringLiteral("Čelik: B500B (fyk = 500 MPa)"), y);
    y += 22;
    EdDg = AddEdit(QStringLiteral("Najveće zrno agregata [mm]"), Q(FieldText(f[7], in.Dg)), y);
    EdGammaC = AddEdit(QStringLiteral("gama,c"), Q(FieldText(f[8], in.GammaC)), y);
    EdGammaS = AddEdit(QStringLiteral("gama,s"), Q(FieldText(f[9], in.GammaS)), y);
    EdGammaG = AddEdit(QStringLiteral("gama,G"), Q(FieldText(f[10], in.GammaG)), y);
    EdGammaQ = AddEdit(QStringLiteral("gama,Q"), Q(FieldText(f[11], in.GammaQ)), y);
    EdPsi2 = AddEdit(QStringLiteral("psi,2"), Q(FieldText(f[12], in.Psi2)), y);
    // The limiting crack width, as the report writes it: w with the subscript max.
    CbWk = AddCombo(QStringLiteral("w<sub>max</sub>"), y, Qt::RichText);
    for (double w : CrackWidths) {
        CbWk->addItem(Q(CrackWidthText(w)));
        if (w == in.Wk) {
            CbWk->setCurrentIndex(CbWk->count() - 1);
        }
    }
    y += 10;
    BtnCalc = AddButton(QStringLiteral("Proračunaj"), y, &TMainForm::CalculateClick);
    QFont bold = BtnCalc->font();
    bold.setBold(true);
    BtnCalc->setFont(bold);
    BtnWord = AddButton(QStringLiteral("Izvještaj u Word..."), y, &TMainForm::WordClick);
    BtnDxf = AddButton(QStringLiteral("Spremi nacrt u DXF..."), y, &TMainForm::DxfClick);
    BtnIfc = AddButton(QStringLiteral("Spremi model u IFC..."), y, &TMainForm::IfcClick);
    inputArea_->setFixedSize(285, y + 8);
    SbInput->setWidget(inputArea_);

    Pages = new QTabWidget(central);
    row->addWidget(Pages, 1);
    MemoReport = NewMemo(AddTab(QStringLiteral("Proračun")));
    PbSystem = new TPaintBox(AddTab(QStringLiteral("Statički sustav")));
    PbPlan = new TPaintBox(AddTab(QStringLiteral("Nacrt armature")));
    MemoSchedule = NewMemo(AddTab(QStringLiteral("Iskaz armature")));
    for (QWidget* w : {static_cast<QWidget*>(MemoReport), static_cast<QWidget*>(PbSystem),
                       static_cast<QWidget*>(PbPlan), static_cast<QWidget*>(MemoSchedule)}) {
        w->parentWidget()->layout()->addWidget(w);
    }

    PbSystem->SetPaint([this](QPainter& p, const QRect& r) { PaintDrawing(p, r, DrwSystem); });
    PbPlan->SetPaint([this](QPainter& p, const QRect& r) { PaintDrawing(p, r, DrwPlan); });

    Calculated = false;
    CalculateClick();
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
    connect(edit, &QLineEdit::textChanged, this, [this] { InputChanged(); });
    Y += 24;
    return edit;
}

QComboBox* TMainForm::AddCombo(const QString& Caption, int& Y, Qt::TextFormat Format) {
    AddLabel(Caption, Y, Format);
    auto* combo = new QComboBox(inputArea_);
    combo->setEditable(false);
    combo->setGeometry(175, Y, 100, 21);
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { InputChanged(); });
    Y += 24;
    return combo;
}

QPushButton* TMainForm::AddButton(const QString& Caption, int& Y, void (TMainForm::*Handler)()) {
    auto* button = new QPushButton(Caption, inputArea_);
    button->setGeometry(10, Y, 265, 28);
    connect(button, &QPushButton::clicked, this,
            [this, Handler] { Guarded([&] { (this->*Handler)(); }); });
    Y += 34;
    return button;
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
    if (Calculated) {
        Calculated = false;
        SetStatus(QStringLiteral("Ulazni podaci su promijenjeni - pokrenite proračun."));
    }
}

bool TMainForm::ReadInput() {
    TBVUlaz& in = Beam.Input;
    const auto& f = NumFields();
    try {
        in.Mark = ReadMark(S(EdMark->text()));
        QLineEdit* const before[] = {EdLn, EdH, EdB, EdT, EdCnom, EdGk, EdQk};
        for (std::size_t i = 0; i < 7; ++i) {
            in.*f[i].Field = ReadField(f[i], S(before[i]->text()));
        }
        in.LoadAtBottom = CbLoadPos->currentIndex() == 1;
        in.ConcreteClass = CbConcrete->currentIndex();
        QLineEdit* const after[] = {EdDg, EdGammaC, EdGammaS, EdGammaG, EdGammaQ, EdPsi2};
        for (std::size_t i = 0; i < 6; ++i) {
            in.*f[7 + i].Field = ReadField(f[7 + i], S(after[i]->text()));
        }
        in.Wk = CrackWidths[static_cast<std::size_t>(std::max(CbWk->currentIndex(), 0))];
        // Values beyond what any deep beam can be are refused here already, with their name.
        if (const std::string domain = InputDomainError(in); !domain.empty()) {
            throw EInputError(domain);
        }
    } catch (const EInputError& e) {
        dialogs_->ShowError(this, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TMainForm::CalculateClick() {
    if (!ReadInput()) {
        return;
    }
    THourglass hourglass;
    if (!Beam.Calculate()) {
        Calculated = false;
        dialogs_->ShowError(this, Q(Beam.ErrorText));
        return;
    }
    Beam.WriteReport(Report);
    SetLines(MemoReport, Report.RenderText());
    DrawStaticSystem(Beam, DrwSystem);
    DrawReinforcementPlan(Beam, DrwPlan);
    FillSchedule();
    Calculated = true;
    PbSystem->Invalidate();
    PbPlan->Invalidate();
    SetStatus(Q(StatusText(Beam)));
}

void TMainForm::FillSchedule() {
    SetLines(MemoSchedule, ScheduleLines(Beam));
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
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    THourglass hourglass;
    // A metafile that cannot be written is a file error like any other, shown by the caller.
    const TWordPictures pictures = SaveWordPictures(DrwSystem, DrwPlan, temp);
    try {
        // A fresh document each time: one still open in the word processor is never touched.
        const std::string title = WordTitle(Beam.Input.Mark);
        const std::string document = FreshFileName(temp.string(), title, ".docx");
        ExportToWord(Report, pictures.Files, pictures.Aspects, title, document);
        if (!dialogs_->OpenDocument(QString::fromStdString(document))) {
            throw std::runtime_error("Dokument " + document +
                                     " je spremljen, ali nijedan program ga ne može otvoriti.");
        }
        SetStatus(QStringLiteral("Izvještaj je otvoren u Wordu."));
    } catch (const std::exception& e) {
        dialogs_->ShowError(this, QStringLiteral("Greška pri radu s MS Wordom:\r\n") +
                                      QString::fromUtf8(e.what()));
    }
}

void TMainForm::DxfClick() {
    if (!EnsureCalculated()) {
        return;
    }
    const auto file =
        dialogs_->AskSaveFile(this, QStringLiteral("AutoCAD DXF (*.dxf)"), QStringLiteral("dxf"),
                              Q(SafeFileStem(Beam.Input.Mark) + "_armatura.dxf"));
    if (!file) {
        return;
    }
    SaveDxf(DrwPlan, S(*file));
    SetStatus(QStringLiteral("Spremljeno: ") + *file);
}

void TMainForm::IfcClick() {
    if (!EnsureCalculated()) {
        return;
    }
    const auto file =
        dialogs_->AskSaveFile(this, QStringLiteral("IFC 2x3 (*.ifc)"), QStringLiteral("ifc"),
                              Q(SafeFileStem(Beam.Input.Mark) + ".ifc"));
    if (!file) {
        return;
    }
    SaveIfc(Beam, S(*file));
    SetStatus(QStringLiteral("Spremljeno: ") + *file + QStringLiteral("  (") +
              QString::number(Beam.Bars.size()) + QStringLiteral(" šipki armature)"));
}

} // namespace brenvik
