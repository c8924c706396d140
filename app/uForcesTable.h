// The window's table of concentrated loads on the top edge, with rows added and removed.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <functional>

namespace brenvik {

// The rows are what the engineer typed, cell by cell; the field's value is the list as text in
// a hidden edit ("X:GK:QK:A[:BW]" items separated by ";"), so that reading, undo and the marks
// of a changed beam treat it as every other field. Either side follows the other.
class TForcesTable : public QWidget {
  public:
    // NewRow gives the cells of an added row.
    TForcesTable(QWidget* Parent, std::function<QStringList()> NewRow);

    QLineEdit* Edit() const { return edit_; }
    QTableWidget* Table() const { return table_; }
    QPushButton* BtnAdd() const { return add_; }
    QPushButton* BtnRemove() const { return remove_; }

    // Adds a row below the others; removes the current row, or the last.
    void AddRow();
    void RemoveRow();

    // While a row is added or removed: such a change is a step of undo of its own, where typing
    // in the cells goes on as one.
    bool Structural() const { return structural_; }

    static constexpr int Columns = 5; // X [m], Gk, Qk [kN], a, bw [cm]

  private:
    void TableToText();
    void TextToTable();

    QLineEdit* edit_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    std::function<QStringList()> newRow_;
    bool syncing_ = false;
    bool structural_ = false;
};

} // namespace brenvik
