// The window's table of concentrated loads: rows added, edited and removed reach the design,
// the beam file and undo.
#include "app/uForcesTable.h"
#include "app/uMain.h"
#include "export/uBeamFile.h"
#include "tests/app/FakeDialogs.h"
#include "tests/common/TestFiles.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

using namespace brenvik;
namespace fs = std::filesystem;

namespace {

using brenvik::testing::TDialogLog;
using brenvik::testing::TFakeDialogs;

// Enters concentrated loads in the window's table and follows them into the design, a saved beam
// file and the undo history. Editing a cell changes the table and makes the results out of date.
// The design takes the rows over when a calculation runs or a file is opened, so the tests trigger
// one of these before reading form.Design. Refused input is reported through the fake dialogs and
// marks the table.
class WindowForces : public ::testing::Test {
  protected:
    // The settings file lies in the temporary folder, so the tests neither read nor change the
    // settings of whoever runs them.
    WindowForces()
        : folder("brenvik_window_forces"), dir(folder.Path()),
          form(std::make_unique<TFakeDialogs>(log), nullptr,
               QString::fromStdString((dir / "settings.ini").string())) {}

    QTableWidget* Table() { return form.ForcesTable->Table(); }
    // The row has to exist already, since item() returns null for a cell that is not there.
    void SetCell(int Row, int Column, const QString& Text) {
        Table()->item(Row, Column)->setText(Text);
    }

    brenvik::testing::TTempDir folder; // removed after the window, which saves as it closes
    fs::path dir;
    TDialogLog log;
    TMainForm form;
};

TEST_F(WindowForces, RowsAddedEditedRemovedReachTheDesign) {
    ASSERT_NE(form.ForcesTable, nullptr);
    EXPECT_EQ(Table()->rowCount(), 0);
    EXPECT_TRUE(form.Design.Beam.Input.Forces.empty());

    // An added row starts at midspan of the default beam (5,00 + 2 x 0,30 m) / 2.
    QTest::mouseClick(form.ForcesTable->BtnAdd(), Qt::LeftButton);
    ASSERT_EQ(Table()->rowCount(), 1);
    EXPECT_EQ(Table()->item(0, 0)->text(), QStringLiteral("2,80"));
    EXPECT_FALSE(form.Calculated);
    QTest::mouseClick(form.ForcesTable->BtnAdd(), Qt::LeftButton);
    // The table takes position in metres and bearing sizes in centimetres, while the design holds
    // millimetres: 1,5 becomes 1500, 40 becomes 400 and 20 becomes 200. The loads pass through
    // unchanged.
    SetCell(0, 0, QStringLiteral("1,5"));
    SetCell(0, 1, QStringLiteral("200"));
    SetCell(0, 2, QStringLiteral("50"));
    SetCell(0, 3, QStringLiteral("40"));
    SetCell(0, 4, QStringLiteral("20"));
    SetCell(1, 0, QStringLiteral("4,2"));
    form.ActCalc->trigger();
    ASSERT_TRUE(log.Errors.empty()) << log.Errors.front().toStdString();
    ASSERT_TRUE(form.Calculated);
    const std::vector<TForce>& forces = form.Design.Beam.Input.Forces;
    ASSERT_EQ(forces.size(), 2u);
    EXPECT_DOUBLE_EQ(forces[0].X, 1500);
    EXPECT_DOUBLE_EQ(forces[0].Gk, 200);
    EXPECT_DOUBLE_EQ(forces[0].Qk, 50);
    EXPECT_DOUBLE_EQ(forces[0].A, 400);
    EXPECT_EQ(forces[0].Bw, std::optional<double>(200));
    EXPECT_DOUBLE_EQ(forces[1].X, 4200);
    // The width was never filled in for the second row, and that reads as no value rather than as
    // zero.
    EXPECT_FALSE(forces[1].Bw.has_value());
    EXPECT_TRUE(form.Design.Beam.Actions.HasForces());

    // The first row removed: the second is the only force left.
    Table()->setCurrentCell(0, 0);
    QTest::mouseClick(form.ForcesTable->BtnRemove(), Qt::LeftButton);
    ASSERT_EQ(Table()->rowCount(), 1);
    form.ActCalc->trigger();
    ASSERT_EQ(form.Design.Beam.Input.Forces.size(), 1u);
    EXPECT_DOUBLE_EQ(form.Design.Beam.Input.Forces[0].X, 4200);

    // Undo brings the removed row back.
    form.ActUndo->trigger();
    EXPECT_EQ(Table()->rowCount(), 2);
    EXPECT_EQ(Table()->item(0, 0)->text(), QStringLiteral("1,5"));

    // No more rows than forces a beam may carry.
    for (int k = 0; k < 10; ++k) {
        form.ForcesTable->AddRow();
    }
    EXPECT_EQ(Table()->rowCount(), static_cast<int>(MaxForces));
}

TEST_F(WindowForces, RefusalNamesTheForce) {
    form.ForcesTable->AddRow();
    SetCell(0, 0, QStringLiteral("0,05")); // inside the left support, before its axis
    form.ActCalc->trigger();
    ASSERT_EQ(log.Errors.size(), 1u);
    EXPECT_TRUE(log.Errors.front().startsWith(QStringLiteral("Sila 1: težište")))
        << log.Errors.front().toStdString();
    // Emptied so that the next count of one covers the second refusal alone.
    log.Errors.clear();
    // The position is still wrong as well, but the message names this cell: unreadable text is
    // reported before values are checked.
    SetCell(0, 3, QStringLiteral("abc"));
    form.ActCalc->trigger();
    ASSERT_EQ(log.Errors.size(), 1u);
    EXPECT_TRUE(log.Errors.front().contains(QStringLiteral("sila 1, duljina ležaja a")))
        << log.Errors.front().toStdString();
    // The table is marked until the forces change.
    EXPECT_FALSE(Table()->styleSheet().isEmpty());
    // The position is still 0,05 here, so the mark goes with any change, not once the input is
    // right.
    SetCell(0, 3, QStringLiteral("30"));
    EXPECT_TRUE(Table()->styleSheet().isEmpty());
}

TEST_F(WindowForces, BeamFileKeepsTheRows) {
    form.ForcesTable->AddRow();
    SetCell(0, 0, QStringLiteral("2"));
    SetCell(0, 1, QStringLiteral("300"));
    const QString file = QString::fromStdString((dir / "sile.brenvik").string());
    log.SaveAnswer = file;
    form.ActSave->trigger();
    ASSERT_TRUE(log.Errors.empty());
    // Read with the export code directly, so the file is checked apart from what the window shows.
    const TBeamFile saved = ReadBeamFile(file.toStdString());
    ASSERT_EQ(saved.Input.Forces.size(), 1u);
    EXPECT_DOUBLE_EQ(saved.Input.Forces[0].Gk, 300);

    form.ActNew->trigger();
    EXPECT_EQ(Table()->rowCount(), 0);
    form.OpenFile(file);
    ASSERT_EQ(Table()->rowCount(), 1);
    EXPECT_EQ(Table()->item(0, 1)->text(), QStringLiteral("300"));
    // No calculation is triggered by the test here. Opening the file is enough to fill the design.
    EXPECT_EQ(form.Design.Beam.Input.Forces.size(), 1u);
}

} // namespace
