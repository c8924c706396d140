// The window's table of concentrated loads: rows of typed cells mirrored into one field text.
#include "app/uForcesTable.h"

#include "calc/uBVCalc.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace brenvik {

// Both widgets are connected to each other: an edited cell rewrites the hidden text, and a new
// text rebuilds the rows. Their signals arrive synchronously, so syncing_ is what keeps one update
// from setting off the other.
TForcesTable::TForcesTable(QWidget* Parent, std::function<QStringList()> NewRow)
    : QWidget(Parent), newRow_(std::move(NewRow)) {
    edit_ = new QLineEdit(this);
    edit_->hide();
    table_ = new QTableWidget(0, Columns, this);
    table_->setHorizontalHeaderLabels({QStringLiteral("X [m]"), QStringLiteral("Gk [kN]"),
                                       QStringLiteral("Qk [kN]"), QStringLiteral("a [cm]"),
                                       QStringLiteral("bw [cm]")});
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->verticalHeader()->setDefaultSectionSize(20);
    table_->verticalHeader()->setMinimumWidth(18);
    // The header items exist only once the labels are set above; before that this call would
    // return null.
    table_->horizontalHeaderItem(4)->setToolTip(
        QStringLiteral("Širina ležaja; prazno: cijela debljina b."));
    add_ = new QPushButton(QStringLiteral("Dodaj silu"), this);
    remove_ = new QPushButton(QStringLiteral("Ukloni silu"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(table_);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    layout->addLayout(buttons);
    connect(add_, &QPushButton::clicked, this, [this] { AddRow(); });
    connect(remove_, &QPushButton::clicked, this, [this] { RemoveRow(); });
    connect(table_, &QTableWidget::cellChanged, this, [this] { TableToText(); });
    connect(edit_, &QLineEdit::textChanged, this, [this] { TextToTable(); });
}

// Fills the whole row under syncing_, so that its cells do not each rewrite the text, then writes
// the text once. At MaxForces rows it does nothing.
void TForcesTable::AddRow() {
    if (table_->rowCount() >= static_cast<int>(MaxForces)) {
        return;
    }
    // Without a NewRow function, or with fewer cells than columns, the rest of the row starts
    // blank.
    const QStringList cells = newRow_ ? newRow_() : QStringList();
    syncing_ = true;
    const int row = table_->rowCount();
    table_->insertRow(row);
    for (int c = 0; c < Columns; ++c) {
        table_->setItem(row, c, new QTableWidgetItem(c < cells.size() ? cells[c] : QString()));
    }
    syncing_ = false;
    table_->setCurrentCell(row, 0);
    // Set around the text update because textChanged is emitted inside it: a listener asking
    // Structural() at that moment gets true. An all-blank new row leaves the text as it was and
    // emits nothing.
    structural_ = true;
    TableToText();
    structural_ = false;
}

void TForcesTable::RemoveRow() {
    const int rows = table_->rowCount();
    if (rows == 0) {
        return;
    }
    const int current = table_->currentRow();
    syncing_ = true;
    // With no current cell currentRow() is -1, and the last row goes.
    table_->removeRow(current >= 0 && current < rows ? current : rows - 1);
    syncing_ = false;
    structural_ = true;
    TableToText();
    structural_ = false;
}

// Rows become items in table order: cells "2,50", "100", "0", "30" and an empty width give
// "2,50:100:0:30". An inner blank keeps its colon, so later cells hold their places.
void TForcesTable::TableToText() {
    if (syncing_) {
        return;
    }
    QStringList items;
    for (int r = 0; r < table_->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < Columns; ++c) {
            const QTableWidgetItem* item = table_->item(r, c);
            cells.push_back(item != nullptr ? item->text().trimmed() : QString());
        }
        // A width left empty is the thickness; a row left empty is no force.
        if (cells.back().isEmpty()) {
            cells.pop_back();
        }
        // A skipped row stays in the table, so an item's place in the text can differ from its row
        // number.
        if (cells.join(QString()).isEmpty()) {
            continue;
        }
        items.push_back(cells.join(QLatin1Char(':')));
    }
    // Keeps TextToTable from rebuilding the table under the cell being edited; other listeners of
    // the edit still hear the change.
    syncing_ = true;
    edit_->setText(items.join(QLatin1Char(';')));
    syncing_ = false;
}

void TForcesTable::TextToTable() {
    if (syncing_) {
        return;
    }
    syncing_ = true;
    // An empty text gives no rows, and a stray ";" adds none.
    const QStringList items = edit_->text().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    table_->setRowCount(0);
    for (const QString& item : items) {
        const QStringList cells = item.split(QLatin1Char(':'));
        const int row = table_->rowCount();
        table_->insertRow(row);
        for (int c = 0; c < Columns; ++c) {
            // "2,50:100" fills two cells and leaves three blank; parts past the fifth are not
            // shown. The table owns the new items and deletes them with their row.
            table_->setItem(
                row, c, new QTableWidgetItem(c < cells.size() ? cells[c].trimmed() : QString()));
        }
    }
    syncing_ = false;
}

} // namespace brenvik
