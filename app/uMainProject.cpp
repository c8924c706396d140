// The window's project: the list of its beams beside the fields, the overview of all of them,
// "Proračunaj sve", the list's steps of undo and the outputs of the whole project.
#include "app/uMain.h"

#include "app/uHourglass.h"
#include "app/uPaintBox.h"
#include "app/uQtText.h"
#include "app/uReportView.h"
#include "base/uFileName.h"
#include "base/uFileOut.h"
#include "base/uText.h"
#include "export/uDxf.h"
#include "export/uIfc.h"
#include "export/uWord.h"
#include "export/uWordBeam.h"
#include "qtcanvas/uQtReport.h"
#include "report/uStatus.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

namespace brenvik {

namespace {

// A round mark in the colour of a beam's state.
QIcon StateIcon(const QColor& Colour) {
    // A new QPixmap holds undefined pixels, so it is filled with transparency before anything is
    // drawn. The circle is 10 wide and starts at 1,1, which leaves a pixel on each side of the 12
    // for the smoothed outline.
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Colour.darker(130));
    painter.setBrush(Colour);
    painter.drawEllipse(1, 1, 10, 10);
    return QIcon(p);
}

// A cell of the overview that sorts by its number, where it has one, rather than by its text.
class TSortCell : public QTableWidgetItem {
  public:
    // Without a Key the cell sorts by its text as the reader's language orders it.
    TSortCell(const QString& Text, std::optional<double> Key) : QTableWidgetItem(Text) {
        // The number goes into UserRole, apart from the text shown. A cell made without a Key has
        // no data there, and operator< tells the two kinds apart by that.
        if (Key) {
            setData(Qt::UserRole, *Key);
        }
        setFlags(flags() & ~Qt::ItemIsEditable);
    }
    // The table calls this when it sorts. Numbers are compared just when both cells have one, so
    // 9.5 comes before 10.2 although the text "10.2" would come before "9.5". Otherwise both cells
    // are compared by their text.
    bool operator<(const QTableWidgetItem& Other) const override {
        const QVariant a = data(Qt::UserRole);
        const QVariant b = Other.data(Qt::UserRole);
        if (a.isValid() && b.isValid()) {
            return a.toDouble() < b.toDouble();
        }
        return text().localeAwareCompare(Other.text()) < 0;
    }
};

// A cell that cannot be edited and has no sort key; it keeps the comparison of QTableWidgetItem
// itself.
QTableWidgetItem* TextCell(const QString& Text) {
    auto* cell = new QTableWidgetItem(Text);
    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    return cell;
}

// The next mark after Mark that no beam has: "BV-1" gives "BV-2" (or the first number free
// after it), a mark without a number at its end Mark " (2)".
std::string NextMark(const std::string& Mark, const std::unordered_set<std::string>& Taken) {
    // Walks back over the digits at the end, so that digits becomes the index of the first of
    // them: "BV-12" has 5 characters and stops at 3, giving the stem "BV-" and the number 12.
    std::size_t digits = Mark.size();
    while (digits > 0 && Mark[digits - 1] >= '0' && Mark[digits - 1] <= '9') {
        --digits;
    }
    // At most eight digits are read as a number, so neither std::stol nor the + 1 can overflow
    // even a 32-bit long: the largest case is 99999999 + 1. A longer run of digits goes to
    // FreeMark, as does a mark with none.
    if (digits < Mark.size() && Mark.size() - digits < 9) {
        const std::string stem = Mark.substr(0, digits);
        for (long n = std::stol(Mark.substr(digits)) + 1;; ++n) {
            const std::string mark = stem + std::to_string(n);
            // A mark gets no shorter as n grows, so once one is too long the later ones would be
            // too. The search ends here and FreeMark finds the mark instead.
            if (Utf8Length(mark) > MaxMarkLength) {
                break;
            }
            if (!Taken.contains(mark)) {
                return mark;
            }
        }
    }
    return FreeMark(Mark, Taken);
}

// A beam put into the list or taken out of it, as one step of undo.
class TListCommand : public QUndoCommand {
  public:
    // Insert: the beam goes in at Index on redo; Remove: it comes out on redo.
    TListCommand(TMainForm& Form, bool Insert, int Index, TMainForm::TListBeam&& Beam,
                 const QString& Text)
        : QUndoCommand(Text), form_(Form), insert_(Insert), index_(Index), beam_(std::move(Beam)) {}
    // QUndoStack::push calls redo at once, so pushing the command is what changes the list; the
    // click handlers do not touch Beams themselves.
    void redo() override { Do(insert_); }
    void undo() override { Do(!insert_); }

  private:
    TMainForm& form_;
    bool insert_;
    int index_;
    TMainForm::TListBeam beam_; // held while it is not in the list

    // The beam moves between beam_ and the form's list and is not copied, so its design and typed
    // texts travel with it. The stack alternates redo and undo, so beam_ is filled again by a
    // removal before the next insertion needs it. One index serves both ways, because the steps
    // after this one have been undone by then.
    void Do(bool Insert) {
        if (Insert) {
            form_.InsertBeamAt(index_, std::move(beam_));
        } else {
            beam_ = form_.RemoveBeamAt(index_);
        }
    }
};

// Two beams changing places. A swap is its own inverse, so redo and undo make the same call, and
// the command keeps two places rather than any beam.
class TMoveCommand : public QUndoCommand {
  public:
    TMoveCommand(TMainForm& Form, int A, int B, const QString& Text)
        : QUndoCommand(Text), form_(Form), a_(A), b_(B) {}
    void redo() override { form_.SwapBeams(a_, b_); }
    void undo() override { form_.SwapBeams(a_, b_); }

  private:
    TMainForm& form_;
    int a_, b_;
};

} // namespace

// Builds the panel with the list and its buttons. It fills in no rows: UpdateBeamList does that
// later, from Beams.
void TMainForm::BuildProject(QWidget* Parent) {
    PnlBeams = new QWidget(Parent);
    auto* layout = new QVBoxLayout(PnlBeams);
    layout->setContentsMargins(6, 8, 2, 6);
    auto* caption = new QLabel(QStringLiteral("NOSAČI"), PnlBeams);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    LstBeams = new QListWidget(PnlBeams);
    LstBeams->setSelectionMode(QAbstractItemView::SingleSelection);
    LstBeams->setTextElideMode(Qt::ElideRight);
    LstBeams->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont small = LstBeams->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    LstBeams->setFont(small);
    LstBeams->setToolTip(QStringLiteral("Nosači projekta, s ishodom posljednjeg proračuna; oznaka "
                                        "se mijenja u polju \"Oznaka nosača\"."));
    layout->addWidget(LstBeams, 1);
    // The signal also comes when UpdateBeamList adds rows or sets the current one; switching_
    // keeps those from switching beams. Row is -1 when the list has no current row.
    connect(LstBeams, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (!switching_ && Row >= 0 && Row != Current) {
            Guarded([&] { SelectBeam(Row); });
        }
    });
    // Handler is captured by value in the connection, because this lambda and its arguments are
    // gone by the time a button is clicked.
    const auto button = [this, layout](const QString& Caption, const QString& Tip, auto Handler) {
        auto* b = new QPushButton(Caption, PnlBeams);
        b->setToolTip(Tip);
        connect(b, &QPushButton::clicked, this, [this, Handler] { Guarded([&] { Handler(); }); });
        layout->addWidget(b);
        return b;
    };
    BtnNewBeam = button(QStringLiteral("Novi nosač"),
                        QStringLiteral("Novi nosač od zadanih vrijednosti projekta"),
                        [this] { NewBeamClick(); });
    BtnDuplicateBeam = button(QStringLiteral("Dupliciraj"),
                              QStringLiteral("Novi nosač s ulaznim podacima prikazanoga"),
                              [this] { DuplicateBeamClick(); });
    BtnDeleteBeam = button(QStringLiteral("Obriši…"), QStringLiteral("Briše prikazani nosač"),
                           [this] { DeleteBeamClick(); });
    // The two buttons for moving share one line, so they are not made with the lambda above, which
    // puts each button on a line of its own.
    auto* row = new QWidget(PnlBeams);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    BtnBeamUp = new QPushButton(QStringLiteral("Gore"), row);
    BtnBeamDown = new QPushButton(QStringLiteral("Dolje"), row);
    BtnBeamUp->setToolTip(QStringLiteral("Pomiče nosač naviše u popisu"));
    BtnBeamDown->setToolTip(QStringLiteral("Pomiče nosač naniže u popisu"));
    connect(BtnBeamUp, &QPushButton::clicked, this, [this] { Guarded([&] { MoveBeam(-1); }); });
    connect(BtnBeamDown, &QPushButton::clicked, this, [this] { Guarded([&] { MoveBeam(1); }); });
    rowLayout->addWidget(BtnBeamUp);
    rowLayout->addWidget(BtnBeamDown);
    layout->addWidget(row);
    PnlBeams->setMinimumWidth(120);
}

// Adds to menus and pages made earlier: MnuCalc, MnuEdit, MnuFile, MnuExport and Pages must exist
// before this is called. The beam commands lead to the same handlers as the panel's buttons.
void TMainForm::BuildProjectMenus() {
    const auto command = [this](QMenu* Menu, const QString& Caption, auto Handler) {
        QAction* a = Menu->addAction(Caption);
        connect(a, &QAction::triggered, this, [this, Handler] { Guarded([&] { Handler(); }); });
        return a;
    };
    MnuCalc->addSeparator();
    ActCalcAll = command(MnuCalc, QStringLiteral("Proračunaj &sve"), [this] { CalculateAll(); });
    ActCalcAll->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5));
    MnuEdit->addSeparator();
    ActNewBeam = command(MnuEdit, QStringLiteral("Novi &nosač"), [this] { NewBeamClick(); });
    ActDuplicateBeam =
        command(MnuEdit, QStringLiteral("&Dupliciraj nosač"), [this] { DuplicateBeamClick(); });
    ActDeleteBeam =
        command(MnuEdit, QStringLiteral("O&briši nosač…"), [this] { DeleteBeamClick(); });

    // insertMenu puts the project's menu directly before the export menu.
    MnuProject = new QMenu(QStringLiteral("&Projekt"), this);
    MnuFile->insertMenu(MnuExport->menuAction(), MnuProject);
    ActProjectWord = command(MnuProject, QStringLiteral("Izvještaj projekta u &Word…"),
                             [this] { ProjectWordClick(); });
    ActProjectPdf = command(MnuProject, QStringLiteral("Izvještaj projekta u &PDF…"),
                            [this] { ProjectPdfClick(); });
    ActProjectDxf =
        command(MnuProject, QStringLiteral("&DXF svih nosača…"), [this] { ProjectDxfClick(); });
    ActProjectIfc = command(MnuProject, QStringLiteral("&IFC projekta…"),
                            [this] { ProjectIfcClick(TIfcSchema::Ifc2x3); });
    ActProjectIfc4 = command(MnuProject, QStringLiteral("IFC&4 projekta…"),
                             [this] { ProjectIfcClick(TIfcSchema::Ifc4); });

    // The overview, with the totals under its table.
    QWidget* page = AddTab(QStringLiteral("Pregled projekta"));
    // The table's parent is the tab's page. Other methods compare that parent with
    // Pages->currentWidget() to learn whether the overview is on screen, so the table must stay a
    // direct child of the page.
    TblOverview = new QTableWidget(page);
    const QStringList heads = {QStringLiteral("Oznaka"),
                               QStringLiteral("l × h × b"),
                               QStringLiteral("Opterećenje"),
                               QStringLiteral("Stanje"),
                               QStringLiteral("Najveće iskorištenje"),
                               QStringLiteral("Prva nezadovoljena provjera"),
                               QStringLiteral("Glavna armatura"),
                               QStringLiteral("Armatura [kg]"),
                               QStringLiteral("Beton [m³]")};
    // UpdateOverview and UpdateOverviewRow write cells by column number, so a change to the order
    // of the heads must be made there too.
    TblOverview->setColumnCount(static_cast<int>(heads.size()));
    TblOverview->setHorizontalHeaderLabels(heads);
    TblOverview->setSelectionBehavior(QAbstractItemView::SelectRows);
    TblOverview->setSelectionMode(QAbstractItemView::SingleSelection);
    TblOverview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TblOverview->verticalHeader()->setVisible(false);
    TblOverview->horizontalHeader()->setStretchLastSection(true);
    TblOverview->setSortingEnabled(true);
    connect(TblOverview, &QTableWidget::cellDoubleClicked, this, [this](int Row, int) {
        // The row's beam by its place in the project, whatever the table is sorted by.
        if (const QTableWidgetItem* mark = TblOverview->item(Row, 0)) {
            // The place is copied out before the switch: SelectBeam can rebuild the table through
            // UpdateBeamList, which deletes this item. UserRole + 1 is used because UserRole holds
            // the sort key of a TSortCell.
            const int index = mark->data(Qt::UserRole + 1).toInt();
            Guarded([&] {
                SelectBeam(index);
                Pages->setCurrentIndex(0);
            });
        }
    });
    LblTotals = new QLabel(page);
    LblTotals->setTextFormat(Qt::PlainText);
    page->layout()->addWidget(TblOverview);
    page->layout()->addWidget(LblTotals);
    // The overview is filled lazily. UpdateBeamList marks it stale, and the work is done when its
    // tab is opened, or at once if the tab is already open.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int) {
        if (overviewStale_ && Pages->currentWidget() == TblOverview->parentWidget()) {
            UpdateOverview();
        }
    });
}

// The design of the beam shown lives in Design and those of the others in their Run; LeaveBeam and
// EnterBeam move it between the two. The result is null where there is no successful design. It
// may also be a design of an earlier input, so a caller that needs a current one asks
// BeamCalculated as well.
const TDesignRun* TMainForm::RunOf(int K) const {
    if (K == Current) {
        return Design.Ok ? &Design : nullptr;
    }
    const TDesignRun* run = Beams[static_cast<std::size_t>(K)].Run.get();
    return run != nullptr && run->Ok ? run : nullptr;
}

// Says whether the design is that of the beam's input as it stands. It is split like RunOf: the
// form's own flag for the beam shown, the list's for the others.
bool TMainForm::BeamCalculated(int K) const {
    return K == Current ? Calculated : Beams[static_cast<std::size_t>(K)].Calculated;
}

std::string TMainForm::TypedMark() const {
    return MarkText(S(EditOf("mark")->text()));
}

// Gives the place of the first other beam with this mark, or -1. The beam shown is passed over, so
// a beam does not clash with its own mark.
int TMainForm::OtherBeamWithMark(std::string_view Mark) const {
    for (int k = 0; k < static_cast<int>(Beams.size()); ++k) {
        if (k != Current && Beams[static_cast<std::size_t>(k)].Input.Mark == Mark) {
            return k;
        }
    }
    return -1;
}

// For the beam shown the mark comes from its field, since the list's copy is brought up to date
// later, for instance when the beam is left. A mark typed but not yet calculated therefore counts
// as taken.
std::unordered_set<std::string> TMainForm::ProjectMarks() const {
    std::unordered_set<std::string> marks;
    for (int k = 0; k < static_cast<int>(Beams.size()); ++k) {
        marks.insert(k == Current ? TypedMark() : Beams[static_cast<std::size_t>(k)].Input.Mark);
    }
    return marks;
}

// Gives the first beam whose fields could not be read when it was left. The beam shown is skipped
// because its flag dates from an earlier visit; the callers read its fields themselves first.
std::optional<int> TMainForm::UnreadBeam() const {
    for (int k = 0; k < static_cast<int>(Beams.size()); ++k) {
        if (k != Current && Beams[static_cast<std::size_t>(k)].Unread) {
            return k;
        }
    }
    return std::nullopt;
}

TOverviewRow TMainForm::OverviewRowOf(int K) const {
    const TListBeam& b = Beams[static_cast<std::size_t>(K)];
    // A design is passed on just when it belongs to the present input. Otherwise the row is made
    // without one, so that old results are not shown beside new dimensions.
    TOverviewRow row =
        OverviewRow(K == Current ? Entered.Input : b.Input, BeamCalculated(K) ? RunOf(K) : nullptr);
    // A refusal counts while the beam is not calculated; its text then takes the place of the
    // first failing check.
    if (!BeamCalculated(K) && !b.Refusal.empty()) {
        row.Status = OverviewRefused;
        row.FirstFailing = b.Refusal;
    }
    // The mark as typed: a rename shows at once.
    if (K == Current) {
        row.Mark = TypedMark();
    }
    return row;
}

std::vector<TOverviewRow> TMainForm::OverviewRows() const {
    std::vector<TOverviewRow> rows;
    rows.reserve(Beams.size());
    for (int k = 0; k < static_cast<int>(Beams.size()); ++k) {
        rows.push_back(OverviewRowOf(k));
    }
    return rows;
}

// Writes one row of the list from the beam's overview row. A call before the list is built, or for
// a row it does not have yet, does nothing.
void TMainForm::UpdateBeamRow(int K) {
    if (LstBeams == nullptr || K < 0 || K >= LstBeams->count()) {
        return;
    }
    const TOverviewRow row = OverviewRowOf(K);
    const QString mark = Q(row.Mark);
    QString state = Q(row.Status);
    // Grey stands for a beam with neither a design nor a refusal. A design makes it green or red
    // by its checks, and a refusal makes it red.
    QColor colour(0x9a, 0x9a, 0x9a);
    if (row.Designed) {
        if (row.Largest) {
            state +=
                QStringLiteral("\n") + Q(row.LargestText()); // its own line: the list is narrow
        }
        colour = row.Satisfied ? QColor(0x00, 0x80, 0x00) : QColor(0xc0, 0x00, 0x00);
    } else if (row.Status == OverviewRefused) {
        colour = QColor(0xc0, 0x00, 0x00);
    }
    QListWidgetItem* item = LstBeams->item(K);
    item->setText(mark + QStringLiteral("\n") + state);
    // Each colour's mark is made once: a project may have a thousand rows.
    const auto made = std::find_if(stateIcons_.begin(), stateIcons_.end(),
                                   [&](const auto& Icon) { return Icon.first == colour.rgb(); });
    if (made == stateIcons_.end()) {
        stateIcons_.emplace_back(colour.rgb(), StateIcon(colour));
        item->setIcon(stateIcons_.back().second);
    } else {
        item->setIcon(made->second);
    }
    // The tip has the state on one line: the line break before the largest utilisation becomes a
    // comma.
    item->setToolTip(mark + QStringLiteral(": ") +
                     QString(state).replace(QLatin1Char('\n'), QStringLiteral(", ")));
}

// Brings the list, its buttons and the overview into step with Beams and Current. The null check
// covers calls made before BuildProject; ActDeleteBeam is used unchecked, so BuildProjectMenus
// must have run as well once the list exists.
void TMainForm::UpdateBeamList() {
    if (LstBeams == nullptr) {
        return;
    }
    // Held until the current row is set. Without it the row changes made below would come back
    // through currentRowChanged as the user's choice and call SelectBeam in the middle of the
    // update.
    switching_ = true;
    // Rows are added or dropped at the end and the rest are written over, so the list is not
    // emptied. takeItem gives up ownership of the item, hence the delete.
    while (LstBeams->count() > static_cast<int>(Beams.size())) {
        delete LstBeams->takeItem(LstBeams->count() - 1);
    }
    while (LstBeams->count() < static_cast<int>(Beams.size())) {
        LstBeams->addItem(QString());
    }
    for (int k = 0; k < LstBeams->count(); ++k) {
        UpdateBeamRow(k);
    }
    LstBeams->setCurrentRow(Current);
    switching_ = false;
    // The last beam cannot be deleted, because the form always shows one; DeleteBeamClick checks
    // the same.
    const bool several = Beams.size() > 1;
    BtnDeleteBeam->setEnabled(several);
    ActDeleteBeam->setEnabled(several);
    // The first beam cannot go up nor the last one down. With three beams and Current 2, 2 + 1 < 3
    // is false and the second button is disabled.
    BtnBeamUp->setEnabled(Current > 0);
    BtnBeamDown->setEnabled(Current + 1 < static_cast<int>(Beams.size()));
    overviewStale_ = true;
    if (TblOverview != nullptr && Pages->currentWidget() == TblOverview->parentWidget()) {
        UpdateOverview();
    }
}

// Refreshes one beam's mark and status without rebuilding the table, and does nothing while the
// overview is not on screen.
void TMainForm::UpdateOverviewRow(int K) {
    if (TblOverview == nullptr || Pages->currentWidget() != TblOverview->parentWidget()) {
        return;
    }
    // Sorting moves the rows, so the beam is looked for by the place stored in its first cell and
    // not by row number.
    for (int r = 0; r < TblOverview->rowCount(); ++r) {
        QTableWidgetItem* mark = TblOverview->item(r, 0);
        if (mark != nullptr && mark->data(Qt::UserRole + 1).toInt() == K) {
            const TOverviewRow row = OverviewRowOf(K);
            mark->setText(Q(row.Mark));
            TblOverview->item(r, 3)->setText(Q(row.Status));
            return;
        }
    }
}

void TMainForm::UpdateOverview() {
    overviewStale_ = false;
    const std::vector<TOverviewRow> rows = OverviewRows();
    // Sorting is off while the cells are set. With it on, a cell put into the sorted column could
    // move its row at once, and the next cells for row k would land in another beam's row.
    TblOverview->setSortingEnabled(false);
    TblOverview->clearContents();
    TblOverview->setRowCount(static_cast<int>(rows.size()));
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
        const TOverviewRow& r = rows[static_cast<std::size_t>(k)];
        auto* mark = new TSortCell(Q(r.Mark), std::nullopt);
        mark->setData(Qt::UserRole + 1, k); // the beam's place in the project
        TblOverview->setItem(k, 0, mark);
        TblOverview->setItem(k, 1, TextCell(Q(r.Size)));
        TblOverview->setItem(k, 2, TextCell(Q(r.Load)));
        QTableWidgetItem* status = TextCell(Q(r.Status));
        if (r.Designed || r.Status == OverviewRefused) {
            status->setForeground(r.Satisfied ? QColor(0x00, 0x64, 0x00)
                                              : QColor(0xc0, 0x00, 0x00));
        }
        TblOverview->setItem(k, 3, status);
        // A beam without a largest utilisation gets the key -1, which sorts it before those of
        // zero or more. With no key it would be compared by its text instead.
        TblOverview->setItem(k, 4, new TSortCell(Q(r.LargestText()), r.Largest.value_or(-1)));
        QTableWidgetItem* failing = TextCell(Q(r.FirstFailing));
        failing->setToolTip(Q(r.FirstFailing));
        TblOverview->setItem(k, 5, failing);
        TblOverview->setItem(k, 6, TextCell(Q(r.MainBars)));
        // The text is rounded to one decimal but the key is the whole number, so masses that look
        // equal still sort correctly. Beams without a design show "-" and sort together by -1.
        TblOverview->setItem(
            k, 7,
            new TSortCell(r.Designed ? Q(FormatNum(r.SteelMass, 1)) : QStringLiteral("-"),
                          r.Designed ? r.SteelMass : -1));
        TblOverview->setItem(
            k, 8,
            new TSortCell(r.Designed ? Q(FormatNum(r.ConcreteVolume, 3)) : QStringLiteral("-"),
                          r.Designed ? r.ConcreteVolume : -1));
    }
    // Turning sorting on again sorts the filled table straight away by the column chosen before.
    TblOverview->setSortingEnabled(true);
    TblOverview->resizeColumnsToContents();
    // A refusal's reason is long: the column keeps to a width, the whole of it in its tip.
    TblOverview->setColumnWidth(5, std::min(TblOverview->columnWidth(5), 280));
    const TOverviewTotals t = OverviewTotals(rows);
    LblTotals->setText(QStringLiteral("Ukupno: armatura %1 kg, beton %2 m³ (nosača %3, "
                                      "proračunato %4, ne zadovoljava %5)")
                           .arg(Q(FormatNum(t.SteelMass, 1)), Q(FormatNum(t.ConcreteVolume, 3)))
                           .arg(t.Beams)
                           .arg(t.Designed)
                           .arg(t.Failing));
}

// Takes the beam shown out of the form and puts its typed texts, input and design into its list
// entry. EnterBeam must follow: in between, the form has no design. Methods that change the order
// or number of beams call this first, while Current still points at the right entry.
void TMainForm::LeaveBeam() {
    TListBeam& b = Beams[static_cast<std::size_t>(Current)];
    // The texts are kept as typed, readable or not, so that EnterBeam can show them again
    // unchanged.
    b.Shown = FieldsState();
    // Read quietly: what cannot be read yet stays typed, and is asked about where it matters.
    TBVUlaz in = Entered.Input;
    TProjectInfo project = Entered.Project;
    b.Unread = !ReadFieldsQuietly(in, project);
    if (!b.Unread) {
        // The project's texts are shared by all beams, so they are taken over even when the beam's
        // own input has not changed.
        Entered.Project = project;
        // A beam only looked at keeps its input as it was: its fields show it to their last
        // digit, and reading them back would round it.
        if (!SameBeamFields(b.Shown, enteredState_)) {
            // The texts may differ while the values are the same. The inputs are compared as JSON,
            // and the design and any refusal stay valid unless a value really changed.
            if (InputToJson(in) != InputToJson(b.Input)) {
                Calculated = false; // typed since the last design
                b.Refusal.clear();
            }
            b.Input = in;
        }
    }
    // An unread beam does not count as calculated: its design belongs to the last input that could
    // be read, not to what its fields show.
    b.Calculated = Calculated && !b.Unread;
    // A successful design moves into the list entry and a failed one is dropped. Design is then
    // set to an empty run, since a moved-from object should not be read as a result.
    b.Run = Design.Ok ? std::make_unique<TDesignRun>(std::move(Design)) : nullptr;
    Design = TDesignRun{};
    Calculated = false;
}

// Puts a beam of the list into the form: its input, its texts as typed and its design. Index must
// be a valid place, and the beam shown before must have been left already, or its fields and
// design are overwritten.
void TMainForm::EnterBeam(int Index) {
    Current = Index;
    TListBeam& b = Beams[static_cast<std::size_t>(Index)];
    // The earlier value is remembered and put back, so a caller that had recording_ off still has
    // it off afterwards.
    const bool recording = recording_;
    recording_ = false;
    // The project's texts stay as typed; the rest is the beam's.
    std::vector<QString> projectTexts;
    // One text is kept for each field, empty where the field is not the project's, so the same
    // index k serves Fields, shown.Texts and this list.
    for (const TFieldWidgets& w : Fields) {
        projectTexts.push_back(
            w.Field->Kind == TFieldKind::Project && w.Edit != nullptr ? w.Edit->text() : QString());
    }
    Entered.Input = b.Input;
    FillFields(Entered.Input, Entered.Project);
    // A new or just opened beam has not been left yet and has no saved texts; those FillFields has
    // just written are used. For the others the saved texts win, which keeps their rounding and
    // anything unreadable as typed.
    TFieldsState shown = b.Shown.Texts.empty() ? FieldsState() : b.Shown;
    for (std::size_t k = 0; k < Fields.size() && k < shown.Texts.size(); ++k) {
        // The saved texts also hold the project's fields as they were when the beam was left.
        // Later changes made while other beams were shown must not be undone by them.
        if (Fields[k].Field->Kind == TFieldKind::Project) {
            shown.Texts[k] = projectTexts[k];
        }
    }
    filling_ = true;
    ApplyFieldsState(shown);
    filling_ = false;
    // The mark of an invalid field belongs to the beam shown before.
    if (invalidField_ != nullptr) {
        invalidField_->setStyleSheet(QString());
        invalidField_ = nullptr;
    }
    // The design moves out of the list and its Run is released, so that it exists in one place,
    // where RunOf looks for it.
    Design = b.Run ? std::move(*b.Run) : TDesignRun{};
    b.Run.reset();
    Calculated = b.Calculated;
    recording_ = recording;
    // Read back from the fields after they are filled. LeaveBeam compares with this state to tell
    // a beam merely looked at from one that was edited.
    shownState_ = FieldsState();
    enteredState_ = shownState_;
    // Its results, or the note that there are none yet; a design made before the project's
    // texts were changed takes them now.
    ShowResults();
    if (Calculated && !(Design.Beam.Project == Entered.Project)) {
        projectStale_ = true;
        RefreshProject();
    }
    UpdateTitle();
}

// Tells whether two states agree in the beam's own fields. The project's fields are passed over,
// as typing in them does not change the beam. States of different length count as different.
bool TMainForm::SameBeamFields(const TFieldsState& A, const TFieldsState& B) const {
    if (A.Texts.size() != B.Texts.size() || A.Choices != B.Choices) {
        return false;
    }
    for (std::size_t k = 0; k < A.Texts.size() && k < Fields.size(); ++k) {
        if (Fields[k].Field->Kind != TFieldKind::Project && A.Texts[k] != B.Texts[k]) {
            return false;
        }
    }
    return true;
}

// Brings the report, drawings, messages and list into line with Design. It is also called when
// there is no design, after a switch or a newly opened project, so that earlier results leave the
// screen.
void TMainForm::ShowResults() {
    ShowDesignReport();
    // The listing waits with the report for the first frame: its fixed-pitch font is one the
    // first frame would otherwise load for a tab it does not show.
    if (!reportPending_) {
        FillSchedule();
    }
    PbSystem->Invalidate();
    PbPlan->Invalidate();
    UpdateStale();
    if (Design.Ok) {
        ShowProgramChoice();
        ShowOutcome();
    }
    UpdateBeamList();
}

void TMainForm::SelectBeam(int Index) {
    // For an invalid place or the beam already shown no beam is switched, but the list is still
    // updated, which puts its selection back on Current.
    if (Index < 0 || Index >= static_cast<int>(Beams.size()) || Index == Current) {
        UpdateBeamList();
        return;
    }
    LeaveBeam();
    EnterBeam(Index);
    // A beam never designed is designed when first shown, as a beam opened is.
    if (Design.Ok || !Beams[static_cast<std::size_t>(Index)].Refusal.empty()) {
        return;
    }
    CalculateQuietly();
}

// Finds the beam by its Id, because its place may have changed since the Id was noted. Nothing
// happens if no beam has it or if that beam is already shown. Unlike SelectBeam it starts no
// calculation.
void TMainForm::ShowBeamOfId(int Id) {
    for (int k = 0; k < static_cast<int>(Beams.size()); ++k) {
        if (Beams[static_cast<std::size_t>(k)].Id == Id && k != Current) {
            const bool undoing = undoing_;
            // undoing_ is set during the switch and then put back to its earlier value, not simply
            // to false, so that a call from within an undo leaves the flag as it was.
            undoing_ = true;
            LeaveBeam();
            EnterBeam(k);
            undoing_ = undoing;
            return;
        }
    }
}

int TMainForm::CurrentBeamId() const {
    return Beams.empty() ? 0 : Beams[static_cast<std::size_t>(Current)].Id;
}

// Puts the beam in at Index and shows it. LeaveBeam comes first because it writes to
// Beams[Current], which after the insertion could be another beam.
void TMainForm::InsertBeamAt(int Index, TListBeam&& Beam) {
    LeaveBeam();
    Beams.insert(Beams.begin() + Index, std::move(Beam));
    if (Index <= Current) {
        ++Current; // the beam left keeps its own place
    }
    EnterBeam(Index);
    // A beam brought back by undo has its design or refusal with it and is not calculated again; a
    // new one has neither and is calculated now.
    if (!Design.Ok && Beams[static_cast<std::size_t>(Index)].Refusal.empty()) {
        CalculateQuietly();
    }
}

// Takes the beam out and hands it to the caller. LeaveBeam first stores the form's design and
// texts in the list, so a removed beam that was on screen takes them along and undo brings them
// back. At least one other beam must remain for EnterBeam to show.
TMainForm::TListBeam TMainForm::RemoveBeamAt(int Index) {
    LeaveBeam();
    TListBeam removed = std::move(Beams[static_cast<std::size_t>(Index)]);
    Beams.erase(Beams.begin() + Index);
    // Of three beams, removing the last while it is shown leaves Current 2 with a size of 2, so it
    // becomes 1. Removing the first while it is shown keeps Current 0, and the beam that followed
    // is shown.
    if (Current > Index || Current >= static_cast<int>(Beams.size())) {
        --Current;
    }
    EnterBeam(std::max(Current, 0));
    return removed;
}

void TMainForm::SwapBeams(int A, int B) {
    // The form's state goes back to its entry before the swap, so that it moves with its beam.
    // With A 1, B 2 and Current 1, the beam is then entered again at 2.
    LeaveBeam();
    std::swap(Beams[static_cast<std::size_t>(A)], Beams[static_cast<std::size_t>(B)]);
    // The beam moved stays the one shown.
    EnterBeam(Current == A ? B : Current == B ? A : Current);
}

void TMainForm::NewBeamClick() {
    const std::unordered_set<std::string> marks = ProjectMarks();
    TListBeam beam;
    beam.Id = NextBeamId();
    beam.Input = ProjectDefaults;
    // The numbering continues from the last beam of the list. If that gives a mark still in use,
    // the mark of the project's defaults is tried as the start.
    beam.Input.Mark = NextMark(Beams.back().Input.Mark, marks);
    if (marks.contains(beam.Input.Mark)) {
        beam.Input.Mark = NextMark(ProjectDefaults.Mark, marks);
    }
    // The stack takes ownership of the command and runs its redo at once, which inserts the beam
    // at the end and shows it.
    Undo->push(new TListCommand(*this, true, static_cast<int>(Beams.size()), std::move(beam),
                                QStringLiteral("Novi nosač")));
}

void TMainForm::DuplicateBeamClick() {
    TBVUlaz in = Entered.Input;
    TProjectInfo project = Entered.Project;
    // The copy is made from the fields as they stand, including what has not been calculated yet.
    // If they cannot be read, no beam is made.
    if (!ReadFields(in, project)) {
        return;
    }
    const std::unordered_set<std::string> marks = ProjectMarks();
    TListBeam beam;
    beam.Id = NextBeamId();
    beam.Input = in;
    beam.Input.Mark = NextMark(in.Mark, marks);
    // The copy goes directly after its original: with Current 1 it is inserted at 2.
    Undo->push(new TListCommand(*this, true, Current + 1, std::move(beam),
                                QStringLiteral("Dupliciraj nosač")));
}

void TMainForm::DeleteBeamClick() {
    if (Beams.size() < 2) {
        return;
    }
    const QString mark = Q(TypedMark());
    if (!dialogs_->AskYesNo(this, QStringLiteral("Obrisati nosač \"%1\" iz projekta?").arg(mark))) {
        return;
    }
    // The command starts with an empty beam; its redo fills it with the one taken out of the list,
    // which is then held for undo.
    Undo->push(new TListCommand(*this, false, Current, TListBeam{},
                                QStringLiteral("Obriši nosač %1").arg(mark)));
}

// By is -1 for up and 1 for down. A move past either end is dropped before the push, so it leaves
// no empty step of undo.
void TMainForm::MoveBeam(int By) {
    const int to = Current + By;
    if (to < 0 || to >= static_cast<int>(Beams.size())) {
        return;
    }
    Undo->push(new TMoveCommand(*this, Current, to, QStringLiteral("Pomakni nosač")));
}

// Designs every beam and returns true if the run reached the end. A refused beam counts as done,
// so true does not mean that each beam has a design; cancelling or an unreadable field gives
// false.
bool TMainForm::CalculateAll() {
    // The beam shown first, as "Proračunaj" does: a field that cannot be read stops it all.
    if (!ReadInput()) {
        return false;
    }
    if (const std::optional<int> unread = UnreadBeam()) {
        // Shown, it is read again: what another beam's rename has mended goes on.
        SelectBeam(*unread);
        // If the beam now shown can be read, the run starts again and looks for the next unread
        // one. If not, it stays on screen and the run ends with false.
        return ReadInput() && CalculateAll();
    }
    const int count = static_cast<int>(Beams.size());
    QProgressDialog progress(QStringLiteral("Proračun svih nosača…"), QStringLiteral("Odustani"), 0,
                             count, this);
    progress.setWindowTitle(QStringLiteral("Proračunaj sve"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the work is expected to take longer than 300 ms, so a small
    // project does not make it flash.
    progress.setMinimumDuration(300);
    THourglass hourglass;
    int designed = 0;
    for (int k = 0; k < count; ++k) {
        // For a modal dialog setValue also handles waiting events, which is how a click on the
        // cancel button is noticed before the next beam. Beams designed up to then keep their
        // results.
        progress.setValue(k);
        if (progress.wasCanceled()) {
            break;
        }
        TListBeam& b = Beams[static_cast<std::size_t>(k)];
        // ReadInput has brought Entered up to date, while the list's copy of the beam shown may
        // still be behind.
        const TBVUlaz& input = k == Current ? Entered.Input : b.Input;
        TDesignRun run = DesignBeam(input, Entered.Project, dvShown);
        // Success clears an earlier refusal; failure keeps its reason for the overview.
        b.Refusal = run.Ok ? std::string() : run.Beam.ErrorText;
        if (k == Current) {
            // The list's copy is brought level with the fields, and the flag from an earlier visit
            // is dropped because they have just been read.
            b.Input = Entered.Input;
            b.Unread = false;
            if (run.Ok) {
                Design = std::move(run);
                Calculated = true;
                // The new design was made with the project's present texts, so nothing remains to
                // be updated in it.
                projectStale_ = false;
            } else {
                Calculated = false;
            }
        } else {
            // A refusal keeps the beam's last design, no longer its input's.
            b.Calculated = run.Ok;
            if (run.Ok) {
                b.Run = std::make_unique<TDesignRun>(std::move(run));
            }
        }
        ++designed;
    }
    progress.setValue(count);
    // The beam shown with its results.
    ShowResults();
    const TOverviewTotals t = OverviewTotals(OverviewRows());
    SetStatus(QStringLiteral("Proračunato nosača: %1 od %2; ne zadovoljava %3.")
                  .arg(t.Designed)
                  .arg(count)
                  .arg(t.Failing));
    return designed == count;
}

// Called before a project output is written. It returns true without calculating if each beam has
// an answer made with the present texts; the first beam that fails this starts CalculateAll for
// all of them.
bool TMainForm::EnsureAllCalculated() {
    if (!ReadInput()) {
        return false;
    }
    for (int k = 0; k < static_cast<int>(Beams.size()); ++k) {
        const TListBeam& b = Beams[static_cast<std::size_t>(k)];
        // A refusal of the beam's input as it stands is its answer, as a design is.
        const bool answered = BeamCalculated(k) || (!b.Refusal.empty() && !b.Unread);
        const TDesignRun* run = RunOf(k);
        // A design keeps the project's texts it was made with. If they differ from those entered
        // now, the outputs would carry the old ones, even though the results themselves still
        // hold.
        const bool otherTexts =
            BeamCalculated(k) && run != nullptr && !(run->Beam.Project == Entered.Project);
        if (!answered || otherTexts || (k == Current && projectStale_)) {
            return CalculateAll();
        }
    }
    return true;
}

// Collects the project from the fields and the list. Project is written to after everything has
// been read, so on false the caller's data is unchanged.
bool TMainForm::ReadProject(TProjectFile& Project) {
    TBVUlaz in = Entered.Input;
    TProjectInfo project;
    if (!ReadFields(in, project)) {
        return false;
    }
    if (const std::optional<int> unread = UnreadBeam()) {
        SelectBeam(*unread);
        TBVUlaz again = Entered.Input;
        TProjectInfo ignored;
        // Once the beam shown can be read, the whole reading starts again, because in was read
        // from the beam shown before. One that still cannot be read stays on screen.
        return ReadFields(again, ignored) && ReadProject(Project);
    }
    Project.Project = project;
    Project.Defaults = ProjectDefaults;
    Project.Beams.clear();
    for (int k = 0; k < static_cast<int>(Beams.size()); ++k) {
        Project.Beams.push_back(k == Current ? in : Beams[static_cast<std::size_t>(k)].Input);
    }
    return true;
}

// Replaces the whole list with the given project and shows its first beam. Project.Beams must not
// be empty, as front() is taken from it. The old designs go with the old list, and nothing is
// calculated here.
void TMainForm::ShowProject(const TProjectFile& Project) {
    Beams.clear();
    for (const TBVUlaz& in : Project.Beams) {
        TListBeam b;
        // The beams get new Ids, so an Id noted for the former list does not find one of these.
        b.Id = NextBeamId();
        b.Input = in;
        Beams.push_back(std::move(b));
    }
    ProjectDefaults = Project.Defaults;
    Current = 0;
    Entered.Input = Beams.front().Input;
    Entered.Project = Project.Project;
    Design = TDesignRun{};
    Calculated = false;
    FillFields(Entered.Input, Entered.Project);
    enteredState_ = FieldsState();
    // Nothing of the project shown before stays on screen.
    ShowResults();
}

// Makes sure the results are current before it asks for a name. An empty result ends the command
// and also covers a calculation that was cancelled or could not start.
std::optional<QString> TMainForm::AskProjectFile(const QString& Filter, const char* Suffix) {
    if (!EnsureAllCalculated()) {
        return std::nullopt;
    }
    const std::string& name = Entered.Project.Project;
    // Takes the part after the last dot: "_ifc4.ifc" gives "ifc" and ".docx" gives "docx". The
    // whole suffix is still used for the suggested name.
    const QString ext = QString::fromLatin1(Suffix).section(QLatin1Char('.'), -1);
    return dialogs_->AskSaveFile(
        this, Filter, ext, Q(SafeFileStem(name.empty() ? std::string("projekt") : name) + Suffix));
}

// The pointers lead into Design and the list's runs, so they hold just until a beam is switched,
// calculated or removed. The callers use them up within one command.
std::vector<const TDesignRun*> TMainForm::ProjectRuns() const {
    // Only designs of the beams' inputs as they stand: a refused beam's last design is no
    // longer its own.
    std::vector<const TDesignRun*> runs;
    for (int k = 0; k < static_cast<int>(Beams.size()); ++k) {
        if (const TDesignRun* run = RunOf(k); run != nullptr && BeamCalculated(k)) {
            runs.push_back(run);
        }
    }
    return runs;
}

void TMainForm::ProjectWordClick() {
    const auto file = AskProjectFile(QStringLiteral("Word dokument (*.docx)"), ".docx");
    if (!file) {
        return;
    }
    THourglass hourglass;
    // Taken once, so that the pictures and the report are made from the same designs in the same
    // order.
    const std::vector<const TDesignRun*> runs = ProjectRuns();
    std::vector<TFigurePicture> pictures;
    for (const TDesignRun* run : runs) {
        for (TFigurePicture& p : BeamFigurePictures(*run)) {
            pictures.push_back(std::move(p));
        }
    }
    TReport report;
    std::vector<const TDrawing*> figures;
    ProjectReport(Entered.Project, OverviewRows(), runs, report, figures);
    WriteFileAtomic(S(*file),
                    WordReportBytes(report, pictures, ProjectReportTitle(Entered.Project)));
    SetStatus(QStringLiteral("Izvještaj projekta spremljen: ") + *file);
}

void TMainForm::ProjectPdfClick() {
    const auto file = AskProjectFile(QStringLiteral("PDF dokument (*.pdf)"), ".pdf");
    if (!file) {
        return;
    }
    THourglass hourglass;
    TReport report;
    std::vector<const TDrawing*> figures;
    // figures receives pointers to drawings, which the pages are then laid out with; the designs
    // must therefore stay in place until the PDF is saved.
    ProjectReport(Entered.Project, OverviewRows(), ProjectRuns(), report, figures);
    const std::string title = ProjectReportTitle(Entered.Project);
    const TReportPages pages(report, figures, title, Today());
    SaveReportPdf(pages, title, S(*file));
    SetStatus(QStringLiteral("Izvještaj projekta spremljen: %1 (%2 str.)")
                  .arg(*file)
                  .arg(pages.PageCount()));
}

void TMainForm::ProjectDxfClick() {
    if (!EnsureAllCalculated()) {
        return;
    }
    const auto folder = dialogs_->AskFolder(this, QStringLiteral("Mapa za DXF svih nosača"));
    if (!folder) {
        return;
    }
    THourglass hourglass;
    // Named as a batch names them, each beam's plan from its mark.
    const TOutput* dxf = FindOutput(outputs_, "dxf");
    if (dxf == nullptr || !dxf->Produce) {
        dialogs_->ShowError(this, QStringLiteral("Ova izvedba ne piše DXF."));
        return;
    }
    TOutputFolder out(S(*folder), TFolderSync::Once);
    TUniqueStems stems(dxf->Suffix.size());
    int written = 0;
    // Refused beams have no current design and get no file, so the number reported can be smaller
    // than the number of beams.
    for (const TDesignRun* run : ProjectRuns()) {
        const std::string name = stems.Take(run->Beam.Input.Mark) + dxf->Suffix;
        out.Write(name, [run](const TChunkSink& Sink) { StreamDxf(run->Plan, Sink); });
        ++written;
    }
    // The files are synced together after the last one is written and before the status line
    // reports them.
    out.SyncAll();
    SetStatus(QStringLiteral("DXF nosača spremljeno: %1 u %2").arg(written).arg(*folder));
}

void TMainForm::ProjectIfcClick(TIfcSchema Schema) {
    if (!EnsureAllCalculated()) {
        return;
    }
    // Checked before a file is asked for, so that nobody picks a name for a model with nothing in
    // it. The results are brought up to date first, because ProjectRuns leaves out beams not yet
    // calculated.
    if (ProjectRuns().empty()) {
        dialogs_->ShowError(this, QStringLiteral("Nijedan nosač projekta nije proračunat; model "
                                                 "projekta nema što prikazati."));
        return;
    }
    // The suffix differs by schema, so the two suggested names differ and one export does not
    // offer to replace the other.
    const bool ifc4 = Schema == TIfcSchema::Ifc4;
    const auto file =
        AskProjectFile(ifc4 ? QStringLiteral("IFC4 (*.ifc)") : QStringLiteral("IFC 2x3 (*.ifc)"),
                       ifc4 ? "_ifc4.ifc" : ".ifc");
    if (!file) {
        return;
    }
    THourglass hourglass;
    // A calculation makes no 3-D model: each beam's is made here, stamped with its design's
    // time, as the file of that beam alone would show it.
    const std::vector<const TDesignRun*> runs = ProjectRuns();
    std::vector<TBeamModel> made;
    // models keeps pointers to the elements of made. Without the space reserved for the largest
    // possible number, a growing vector would move its elements and leave those pointers dangling.
    made.reserve(runs.size());
    std::vector<const TBeamModel*> models;
    for (const TDesignRun* run : runs) {
        // A design that already has its model lends it directly; for the others the model is built
        // into made, which must live until the file is written.
        if ((run->Views & dvModel) != 0) {
            models.push_back(&run->Model);
        } else {
            models.push_back(&made.emplace_back(ModelOf(*run)));
        }
    }
    const std::string path = S(*file);
    const TIfcTime now = IfcLocalNow();
    WriteFileAtomic(
        path, [&](const TChunkSink& Sink) { StreamProjectIfc(models, path, now, Schema, Sink); });
    SetStatus(
        QStringLiteral("Model projekta spremljen: %1 (%2 nosača)").arg(*file).arg(models.size()));
}

} // namespace brenvik
