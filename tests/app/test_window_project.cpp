// The window's project: beams added, duplicated, renamed, moved and deleted through the list,
// all designed at once, the overview read back, the project saved, opened again and undone.
#include "app/uMain.h"
#include "base/uText.h"
#include "export/uBeamFile.h"
#include "pipeline/uProject.h"
#include "report/uStatus.h"
#include "tests/app/FakeDialogs.h"
#include "tests/app/ReportReady.h"
#include "tests/app/Typing.h"
#include "tests/common/TestFiles.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

using namespace brenvik;
namespace fs = std::filesystem;

namespace {

using brenvik::testing::TDialogLog;
using brenvik::testing::TFakeDialogs;
using brenvik::testing::Type;

class WindowProject : public ::testing::Test {
  protected:
    WindowProject()
        : folder("brenvik_window_project"), dir(folder.Path()),
          form(std::make_unique<TFakeDialogs>(log), nullptr, File("settings.ini")) {}

    QString File(const char* Name) const { return QString::fromStdString((dir / Name).string()); }
    QStringList Marks() const {
        QStringList marks;
        for (int k = 0; k < form.LstBeams->count(); ++k) {
            marks << form.LstBeams->item(k)->text().section(QLatin1Char('\n'), 0, 0);
        }
        return marks;
    }
    // The overview's cell of the beam with Mark, in Column.
    QString Cell(const QString& Mark, int Column) const {
        for (int r = 0; r < form.TblOverview->rowCount(); ++r) {
            if (form.TblOverview->item(r, 0)->text() == Mark) {
                return form.TblOverview->item(r, Column)->text();
            }
        }
        return QStringLiteral("(none)");
    }

    brenvik::testing::TTempDir folder; // removed after the window, which saves as it closes
    fs::path dir;
    TDialogLog log;
    TMainForm form;
};

TEST_F(WindowProject, ListEditsCalculateAllOverviewSaveOpenAndUndo) {
    ASSERT_TRUE(brenvik::testing::WaitForReport(form));
    EXPECT_EQ(Marks(), QStringList{QStringLiteral("BV-1")});
    EXPECT_FALSE(form.BtnDeleteBeam->isEnabled()); // the last beam stays

    // Three beams added: each from the defaults, with the next mark; each designed when shown.
    for (int k = 0; k < 3; ++k) {
        QTest::mouseClick(form.BtnNewBeam, Qt::LeftButton);
    }
    EXPECT_EQ(Marks(), (QStringList{QStringLiteral("BV-1"), QStringLiteral("BV-2"),
                                    QStringLiteral("BV-3"), QStringLiteral("BV-4")}));
    EXPECT_EQ(form.Current, 3);
    EXPECT_EQ(form.EditOf("mark")->text(), QStringLiteral("BV-4"));
    EXPECT_TRUE(form.Calculated);

    // The second beam edited and duplicated; the copy renamed by its mark field.
    form.LstBeams->setCurrentRow(1);
    EXPECT_EQ(form.Current, 1);
    Type(form.EditOf("ln"), QStringLiteral("6"));
    Type(form.EditOf("gk"), QStringLiteral("60"));
    EXPECT_FALSE(form.Calculated); // only this beam is stale
    EXPECT_TRUE(form.BeamCalculated(0));
    QTest::mouseClick(form.BtnDuplicateBeam, Qt::LeftButton);
    EXPECT_EQ(form.Current, 2);
    EXPECT_EQ(Marks()[2], QStringLiteral("BV-5"));
    EXPECT_EQ(form.EditOf("ln")->text(), QStringLiteral("6,00"));
    Type(form.EditOf("mark"), QStringLiteral("BV-2"));
    EXPECT_EQ(Marks()[2], QStringLiteral("BV-2")); // the row follows as it is typed ...
    form.ActCalc->trigger();
    ASSERT_EQ(log.Errors.size(), 1u); // ... but a mark of another beam is refused
    EXPECT_TRUE(log.Errors.back().contains(QStringLiteral("BV-2")));
    Type(form.EditOf("mark"), QStringLiteral("Zid A"));
    EXPECT_EQ(Marks()[2], QStringLiteral("Zid A"));

    // The third beam deleted after its question; moved beams keep their inputs.
    form.LstBeams->setCurrentRow(3);
    log.YesAnswer = false;
    QTest::mouseClick(form.BtnDeleteBeam, Qt::LeftButton);
    EXPECT_EQ(form.Beams.size(), 5u);
    log.YesAnswer = true;
    QTest::mouseClick(form.BtnDeleteBeam, Qt::LeftButton);
    ASSERT_EQ(log.YesNoQuestions.size(), 2u);
    EXPECT_EQ(log.YesNoQuestions.back(), QStringLiteral("Obrisati nosač \"BV-3\" iz projekta?"));
    EXPECT_EQ(Marks(), (QStringList{QStringLiteral("BV-1"), QStringLiteral("BV-2"),
                                    QStringLiteral("Zid A"), QStringLiteral("BV-4")}));
    form.LstBeams->setCurrentRow(2);
    QTest::mouseClick(form.BtnBeamUp, Qt::LeftButton);
    EXPECT_EQ(Marks()[1], QStringLiteral("Zid A"));
    EXPECT_EQ(form.Current, 1);
    EXPECT_EQ(form.EditOf("ln")->text(), QStringLiteral("6,00"));

    // "Proračunaj sve": every beam designed; the overview read back against the designs.
    form.ActCalcAll->trigger();
    EXPECT_EQ(form.ActCalcAll->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5));
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(form.BeamCalculated(k)) << k;
        EXPECT_TRUE(form.LstBeams->item(k)->text().contains(QStringLiteral("ZADOVOLJAVA"))) << k;
    }
    form.Pages->setCurrentWidget(form.TblOverview->parentWidget());
    ASSERT_EQ(form.TblOverview->rowCount(), 4);
    EXPECT_EQ(Cell(QStringLiteral("Zid A"), 1), QStringLiteral("6,00 × 3,00 × 0,25 m"));
    EXPECT_EQ(Cell(QStringLiteral("Zid A"), 2), QStringLiteral("gk 60,00 + qk 25,00 kN/m"));
    double steel = 0;
    for (int k = 0; k < 4; ++k) {
        const TDesignRun* run = form.RunOf(k);
        ASSERT_NE(run, nullptr);
        steel += run->Beam.Detailing.SteelMass;
        EXPECT_EQ(Cell(QString::fromStdString(run->Beam.Input.Mark), 3),
                  QString::fromUtf8(VerdictText(run->Beam.AllChecksOk())));
        EXPECT_EQ(Cell(QString::fromStdString(run->Beam.Input.Mark), 7),
                  QString::fromStdString(FormatNum(run->Beam.Detailing.SteelMass, 1)));
    }
    EXPECT_TRUE(form.LblTotals->text().startsWith(QStringLiteral("Ukupno: armatura ") +
                                                  QString::fromStdString(FormatNum(steel, 1))))
        << form.LblTotals->text().toStdString();
    // Sorted by the steel, a double click still finds its own beam.
    form.TblOverview->sortItems(7, Qt::DescendingOrder);
    const QString heaviest = form.TblOverview->item(0, 0)->text();
    emit form.TblOverview->cellDoubleClicked(0, 0);
    EXPECT_EQ(form.EditOf("mark")->text(), heaviest);

    // Saved as a project, opened again in a window of its own: the same beams and designs.
    log.SaveAnswer = File("toranj.brenvik");
    form.ActSaveAs->trigger();
    const TProjectFile saved = ReadProjectFile((dir / "toranj.brenvik").string());
    ASSERT_EQ(saved.Beams.size(), 4u);
    EXPECT_EQ(saved.Beams[1].Mark, "Zid A");
    EXPECT_EQ(saved.Beams[1].Ln, 6000);
    EXPECT_EQ(saved.Beams[1].Gk, 60);
    {
        TDialogLog otherLog;
        TMainForm other(std::make_unique<TFakeDialogs>(otherLog), nullptr, File("other.ini"));
        other.OpenFile(File("toranj.brenvik"));
        EXPECT_EQ(other.Beams.size(), 4u);
        other.ActCalcAll->trigger();
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(other.RunOf(k)->Beam.Detailing.SteelMass,
                      form.RunOf(k)->Beam.Detailing.SteelMass)
                << k;
        }
    }

    // Undone step by step: the move, the delete (its beam comes back with its mark), the
    // rename, and so on to the one beam the window began with.
    form.Undo->undo(); // the move
    EXPECT_EQ(Marks()[2], QStringLiteral("Zid A"));
    form.Undo->undo(); // the delete
    EXPECT_EQ(Marks(),
              (QStringList{QStringLiteral("BV-1"), QStringLiteral("BV-2"), QStringLiteral("Zid A"),
                           QStringLiteral("BV-3"), QStringLiteral("BV-4")}));
    while (form.Undo->canUndo()) {
        form.Undo->undo();
    }
    EXPECT_EQ(Marks(), QStringList{QStringLiteral("BV-1")});
    EXPECT_EQ(form.EditOf("ln")->text(), QStringLiteral("5,00"));
    while (form.Undo->canRedo()) {
        form.Undo->redo();
    }
    EXPECT_EQ(Marks(), (QStringList{QStringLiteral("BV-1"), QStringLiteral("Zid A"),
                                    QStringLiteral("BV-2"), QStringLiteral("BV-4")}));
    form.LstBeams->setCurrentRow(1);
    EXPECT_EQ(form.EditOf("gk")->text(), QStringLiteral("60,00"));
}

// Each beam keeps its own input, design and state as others are shown; the project's texts are
// every beam's, typed on any of them.
TEST_F(WindowProject, BeamsKeepTheirOwnStateAndShareTheProjectsTexts) {
    // A beam of a span the fields show rounded: looking at it changes nothing.
    TProjectFile project;
    for (const char* mark : {"A", "B", "C"}) {
        TBVUlaz in;
        in.Mark = mark;
        in.Ln = 5004;
        project.Beams.push_back(in);
    }
    SaveProjectFile((dir / "p.brenvik").string(), project);
    form.OpenFile(File("p.brenvik"));
    form.ActCalcAll->trigger();
    form.LstBeams->setCurrentRow(1);
    form.LstBeams->setCurrentRow(2);
    EXPECT_EQ(form.Beams[1].Input.Ln, 5004);
    EXPECT_TRUE(form.BeamCalculated(1));
    EXPECT_TRUE(form.BeamCalculated(0)); // designed by "Proračunaj sve" while it was shown
    EXPECT_FALSE(form.Modified);

    // Project texts typed on one beam, with a field that cannot be read yet: a new beam and
    // the others show them, and their designs take them.
    Type(form.EditOf("project"), QStringLiteral("Toranj"));
    Type(form.EditOf("gk"), QStringLiteral("abc"));
    QTest::mouseClick(form.BtnNewBeam, Qt::LeftButton);
    EXPECT_EQ(form.EditOf("project")->text(), QStringLiteral("Toranj"));
    form.LstBeams->setCurrentRow(0);
    EXPECT_EQ(form.EditOf("project")->text(), QStringLiteral("Toranj"));
    EXPECT_EQ(form.Design.Beam.Project.Project, "Toranj");
    // The beam left unreadable is shown again with what was typed, and named when saving.
    log.SaveAnswer = File("toranj.brenvik");
    form.ActSaveAs->trigger();
    ASSERT_EQ(log.Errors.size(), 1u);
    EXPECT_EQ(form.Current, 2);
    EXPECT_EQ(form.EditOf("gk")->text(), QStringLiteral("abc"));
    Type(form.EditOf("gk"), QStringLiteral("45"));
    form.ActSaveAs->trigger();
    EXPECT_EQ(log.Errors.size(), 1u);
    const TProjectFile saved = ReadProjectFile((dir / "toranj.brenvik").string());
    EXPECT_EQ(saved.Project.Project, "Toranj");
    EXPECT_EQ(saved.Beams[2].Gk, 45);
    EXPECT_EQ(saved.Beams[0].Ln, 5004);
}

// A refused beam says why in the list and the overview until its input changes, and none of
// its earlier designs reaches the project's outputs.
TEST_F(WindowProject, RefusedBeamsInTheProjectOutputs) {
    QTest::mouseClick(form.BtnNewBeam, Qt::LeftButton); // BV-2, designed
    ASSERT_TRUE(form.Calculated);
    Type(form.EditOf("b"), QStringLiteral("10"));
    Type(form.EditOf("cnom"), QStringLiteral("3"));
    form.ActCalcAll->trigger();
    EXPECT_FALSE(form.BeamCalculated(1));
    EXPECT_TRUE(form.LstBeams->item(1)->text().endsWith(QStringLiteral("odbijen")));
    EXPECT_EQ(form.ProjectRuns().size(), 1u);
    log.SaveAnswer = File("p.ifc");
    form.ActProjectIfc->trigger();
    EXPECT_EQ(brenvik::testing::ReadAll(dir / "p.ifc").find("'BV-2'"), std::string::npos);
    // Mended, it is no longer refused.
    Type(form.EditOf("b"), QStringLiteral("25"));
    EXPECT_TRUE(form.LstBeams->item(1)->text().endsWith(QStringLiteral("nije proračunat")))
        << form.LstBeams->item(1)->text().toStdString();
    form.LstBeams->setCurrentRow(0);
    form.LstBeams->setCurrentRow(1);
    EXPECT_FALSE(form.Calculated); // stale until it is designed, its last results dimmed
    EXPECT_EQ(form.EditOf("b")->text(), QStringLiteral("25"));
    form.ActCalc->trigger();
    EXPECT_TRUE(form.Calculated);
    EXPECT_EQ(form.ProjectRuns().size(), 2u);
}

// The outputs of the whole project: one report with every beam, a DXF for each beam named as
// a batch names them, and one model with all of them.
TEST_F(WindowProject, OutputsOfTheWholeProject) {
    ASSERT_TRUE(brenvik::testing::WaitForReport(form));
    Type(form.EditOf("project"), QStringLiteral("Toranj"));
    QTest::mouseClick(form.BtnNewBeam, Qt::LeftButton);
    QTest::mouseClick(form.BtnNewBeam, Qt::LeftButton);
    Type(form.EditOf("ln"), QStringLiteral("7"));

    log.SaveAnswer = File("toranj.docx");
    form.ActProjectWord->trigger();
    ASSERT_TRUE(log.Errors.empty()) << log.Errors.front().toStdString();
    EXPECT_TRUE(form.BeamCalculated(2)); // designed for the output
    // python-docx reads it: the headings of the project and of each beam, the overview on a
    // landscape page, each beam's two figures.
    const auto docx = brenvik::testing::RunCommand(
        "/usr/bin/python3 -c 'import sys, docx\n"
        "d = docx.Document(sys.argv[1])\n"
        "print(\"|\".join(p.text for p in d.paragraphs if p.text.startswith(\"PRORA\")))\n"
        "print(int(d.sections[1].orientation), len(d.inline_shapes))' '" +
            (dir / "toranj.docx").string() + "'",
        true);
    EXPECT_EQ(docx.Out, "PRORAČUN PROJEKTA Toranj|PRORAČUN BRENVIK BV-1|PRORAČUN BRENVIK BV-2|"
                        "PRORAČUN BRENVIK BV-3\n1 6\n");

    log.SaveAnswer = File("toranj.pdf");
    form.ActProjectPdf->trigger();
    const auto text = brenvik::testing::RunCommand(
        "pdftotext -layout '" + (dir / "toranj.pdf").string() + "' -", false);
    for (const char* heading :
         {"PRORAČUN PROJEKTA Toranj", "Pregled nosača", "PRORAČUN BRENVIK BV-1",
          "PRORAČUN BRENVIK BV-2", "PRORAČUN BRENVIK BV-3"}) {
        EXPECT_NE(text.Out.find(heading), std::string::npos) << heading;
    }

    log.FolderAnswer = File("dxf");
    fs::create_directories(dir / "dxf");
    form.ActProjectDxf->trigger();
    for (const char* name : {"BV-1_armatura.dxf", "BV-2_armatura.dxf", "BV-3_armatura.dxf"}) {
        EXPECT_TRUE(fs::exists(dir / "dxf" / name)) << name;
    }

    log.SaveAnswer = File("toranj.ifc");
    form.ActProjectIfc->trigger();
    const std::string ifc = brenvik::testing::ReadAll(dir / "toranj.ifc");
    std::size_t beams = 0;
    for (std::size_t at = ifc.find("IFCBEAM("); at != std::string::npos;
         at = ifc.find("IFCBEAM(", at + 1)) {
        ++beams;
    }
    EXPECT_EQ(beams, 3u);
    EXPECT_TRUE(log.Errors.empty());
}

} // namespace

namespace {

// A project of 200 beams drawn from a fixed seed: its one report, read by poppler, has every
// beam's heading and the overview; the overview's totals are the sums of the beams' own
// designs.
TEST_F(WindowProject, TwoHundredBeams) {
    TProjectFile project;
    project.Project.Project = "Kampus";
    std::mt19937 rng(31);
    auto uniform = [&](double Lo, double Hi) {
        return std::uniform_real_distribution<double>(Lo, Hi)(rng);
    };
    for (int k = 0; k < 200; ++k) {
        TBVUlaz in;
        in.Mark = "N-" + std::to_string(k + 1);
        // To the fields' last digit (1 cm), as the window shows and reads them.
        in.H = 10 * std::round(uniform(150, 400));
        in.Ln = 10 * std::round(uniform(1.0, 2.8) * in.H / 10);
        in.Gk = std::round(uniform(10, 120));
        project.Beams.push_back(in);
    }
    const fs::path file = dir / "kampus.brenvik";
    SaveProjectFile(file.string(), project);
    form.OpenFile(QString::fromStdString(file.string()));
    ASSERT_EQ(form.Beams.size(), 200u);
    log.SaveAnswer = File("kampus.pdf");
    form.ActProjectPdf->trigger();
    ASSERT_TRUE(log.Errors.empty()) << log.Errors.front().toStdString();

    double steel = 0;
    double concrete = 0;
    for (int k = 0; k < 200; ++k) {
        const TDesignRun alone =
            DesignBeam(project.Beams[static_cast<std::size_t>(k)], project.Project);
        ASSERT_TRUE(alone.Ok) << k;
        ASSERT_NE(form.RunOf(k), nullptr) << k;
        EXPECT_EQ(form.RunOf(k)->Beam.Detailing.SteelMass, alone.Beam.Detailing.SteelMass) << k;
        steel += alone.Beam.Detailing.SteelMass;
        concrete += alone.Beam.Detailing.ConcreteVolume;
    }
    const TOverviewTotals totals = OverviewTotals(form.OverviewRows());
    EXPECT_EQ(totals.Designed, 200);
    EXPECT_NEAR(totals.SteelMass, steel, 1e-6 * steel);
    EXPECT_NEAR(totals.ConcreteVolume, concrete, 1e-9 * concrete);

    const auto text =
        brenvik::testing::RunCommand("pdftotext '" + (dir / "kampus.pdf").string() + "' -", false);
    EXPECT_NE(text.Out.find("Pregled nosača"), std::string::npos);
    EXPECT_NE(text.Out.find("Projekt ima 200 nosača"), std::string::npos);
    for (int k = 1; k <= 200; ++k) {
        EXPECT_NE(text.Out.find("PRORAČUN BRENVIK N-" + std::to_string(k) + "\n"),
                  std::string::npos)
            << k;
    }
    // The overview's totals, as its last row prints them.
    EXPECT_NE(text.Out.find(FormatNum(totals.SteelMass, 1)), std::string::npos);
}

} // namespace
