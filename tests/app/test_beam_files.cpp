// Beam files in the window: save, edit, the question about unsaved changes, open, recent files.
#include "app/uMain.h"
#include "app/uReportView.h"
#include "export/uBeamFile.h"
#include "tests/app/FakeDialogs.h"
#include "tests/app/Typing.h"
#include "tests/common/TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace brenvik;
namespace fs = std::filesystem;

namespace {

using brenvik::testing::TDialogLog;
using brenvik::testing::TFakeDialogs;
using brenvik::testing::Type;

class BeamFiles : public ::testing::Test {
  protected:
    BeamFiles()
        : folder("brenvik_window_files"), dir(folder.Path()),
          form(std::make_unique<TFakeDialogs>(log), nullptr,
               QString::fromStdString((dir / "settings.ini").string())) {}

    QString File(const char* name) const { return QString::fromStdString((dir / name).string()); }

    brenvik::testing::TTempDir folder; // removed after the window, which saves as it closes
    fs::path dir;
    TDialogLog log;
    TMainForm form;
};

TEST_F(BeamFiles, SaveEditAskOpen) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Brenvik - BV-1"));
    EXPECT_FALSE(form.Modified);
    Type(form.EditOf("gk"), QStringLiteral("55"));
    Type(form.EditOf("project"), QStringLiteral("Zgrada A"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Brenvik - BV-1*"));

    // Spremi on a new beam asks for a name, proposed from the mark.
    log.SaveAnswer = File("zid.brenvik");
    form.ActSave->trigger();
    ASSERT_EQ(log.ProposedNames.size(), 1u);
    EXPECT_EQ(log.ProposedNames.back(), QStringLiteral("BV-1.brenvik"));
    EXPECT_TRUE(log.Errors.empty());
    ASSERT_TRUE(fs::exists(dir / "zid.brenvik"));
    const TBeamFile saved = ReadBeamFile((dir / "zid.brenvik").string());
    EXPECT_EQ(saved.Input.Gk, 55);
    EXPECT_EQ(saved.Project.Project, "Zgrada A");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Brenvik - BV-1 - zid.brenvik"));
    EXPECT_EQ(form.StatusBar->currentMessage(),
              QStringLiteral("Spremljeno: ") + File("zid.brenvik"));

    // An edit, then Novi: cancelled keeps everything; "Ne" gives the default beam.
    Type(form.EditOf("gk"), QStringLiteral("70"));
    log.ChangesAnswer = TSaveChanges::Cancel;
    form.ActNew->trigger();
    EXPECT_EQ(log.ChangesAsked, 1);
    EXPECT_EQ(form.EditOf("gk")->text(), QStringLiteral("70"));
    log.ChangesAnswer = TSaveChanges::Discard;
    form.ActNew->trigger();
    EXPECT_EQ(log.ChangesAsked, 2);
    EXPECT_EQ(form.EditOf("gk")->text(), QStringLiteral("40,00"));
    // A new beam of the same project.
    EXPECT_EQ(form.EditOf("project")->text(), QStringLiteral("Zgrada A"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Brenvik - BV-1"));
    EXPECT_TRUE(form.Calculated);

    // Opening fills the fields and calculates; nothing is asked for an unchanged beam.
    log.OpenAnswer = File("zid.brenvik");
    form.ActOpen->trigger();
    EXPECT_EQ(log.ChangesAsked, 2);
    EXPECT_EQ(form.EditOf("gk")->text(), QStringLiteral("55,00"));
    EXPECT_EQ(form.EditOf("project")->text(), QStringLiteral("Zgrada A"));
    EXPECT_TRUE(form.Calculated);
    EXPECT_EQ(form.Design.Beam.Input.Gk, 55);
    EXPECT_FALSE(form.Modified);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Brenvik - BV-1 - zid.brenvik"));
    EXPECT_TRUE(form.ReportView->toPlainText().contains(QStringLiteral("Zgrada A")));

    // Spremi with a file writes it again without asking.
    Type(form.EditOf("qk"), QStringLiteral("30"));
    form.ActSave->trigger();
    EXPECT_EQ(log.ProposedNames.size(), 1u);
    EXPECT_EQ(ReadBeamFile((dir / "zid.brenvik").string()).Input.Qk, 30);
}

TEST_F(BeamFiles, FieldsWithoutAnEditTravelWithTheBeam) {
    // Steel, alpha,cc and unit weight have no edit: a file's values are designed with and saved
    // back, as the command line does.
    TBeamFile beam;
    beam.Input.Fyk = 600;
    beam.Input.AlphaCC = 0.85;
    beam.Input.ConcreteDensity = 0;
    SaveBeamFile((dir / "steel.brenvik").string(), beam);
    form.OpenFile(File("steel.brenvik"));
    EXPECT_EQ(form.Design.Beam.Input.Fyk, 600);
    EXPECT_EQ(form.Design.Beam.Input.AlphaCC, 0.85);
    EXPECT_EQ(form.Design.Beam.Actions.Gsw, 0);
    EXPECT_EQ(form.LabelOf("Fyk")->text(), QStringLiteral("Čelik: fyk = 600 MPa"));
    EXPECT_TRUE(
        form.ReportView->toPlainText().contains(QStringLiteral("2.2. Čelik fyk = 600 MPa")));
    Type(form.EditOf("gk"), QStringLiteral("45"));
    log.SaveAnswer = File("again.brenvik");
    form.ActSaveAs->trigger();
    const TBeamFile again = ReadBeamFile((dir / "again.brenvik").string());
    EXPECT_EQ(again.Input.Fyk, 600);
    EXPECT_EQ(again.Input.AlphaCC, 0.85);
    EXPECT_EQ(again.Input.ConcreteDensity, 0);
    EXPECT_EQ(again.Input.Gk, 45);
    // A new beam starts with the steel the program is made for.
    log.ChangesAnswer = TSaveChanges::Discard;
    form.ActNew->trigger();
    EXPECT_EQ(form.Design.Beam.Input.Fyk, 500);
    EXPECT_EQ(form.LabelOf("Fyk")->text(), QStringLiteral("Čelik: B500B (fyk = 500 MPa)"));
}

TEST_F(BeamFiles, RefusedBeamIsSavedAsOpenedAndNoOtherResultsStay) {
    // A beam whose main bars do not fit its height: the design is refused, no results of the
    // project shown before stay on screen as if they were the file's, the list says why, and
    // the file's fields without an edit are saved back as they were.
    TBeamFile beam;
    beam.Input.Ln = 20000;
    beam.Input.H = 800;
    beam.Input.AlphaCC = 0.85;
    SaveBeamFile((dir / "tight.brenvik").string(), beam);
    form.OpenFile(File("tight.brenvik"));
    ASSERT_EQ(log.Errors.size(), 1u);
    EXPECT_FALSE(form.Calculated);
    EXPECT_FALSE(form.Design.Ok);
    EXPECT_EQ(form.Design.Beam.Detailing.Bars.size(), 0u);
    EXPECT_TRUE(form.LstBeams->item(0)->text().endsWith(QStringLiteral("odbijen")));
    EXPECT_TRUE(form.MemoSchedule->toPlainText().isEmpty()); // the last project's is gone
    log.SaveAnswer = File("tight again.brenvik");
    form.ActSaveAs->trigger();
    const TBeamFile again = ReadBeamFile((dir / "tight again.brenvik").string());
    EXPECT_EQ(again.Input.Ln, 20000);
    EXPECT_EQ(again.Input.H, 800);
    EXPECT_EQ(again.Input.AlphaCC, 0.85);
}

TEST_F(BeamFiles, ClosingWithUnsavedChangesAsks) {
    EXPECT_TRUE(form.close()); // nothing changed: closes without asking
    EXPECT_EQ(log.ChangesAsked, 0);
    Type(form.EditOf("h"), QStringLiteral("2,5"));
    log.ChangesAnswer = TSaveChanges::Cancel;
    EXPECT_FALSE(form.close());
    log.ChangesAnswer = TSaveChanges::Save; // and the save dialog is cancelled
    log.SaveAnswer.reset();
    EXPECT_FALSE(form.close());
    log.ChangesAnswer = TSaveChanges::Save;
    log.SaveAnswer = File("closing.brenvik");
    EXPECT_TRUE(form.close());
    EXPECT_EQ(ReadBeamFile((dir / "closing.brenvik").string()).Input.H, 2500);
    EXPECT_EQ(log.ChangesAsked, 3);
}

TEST_F(BeamFiles, RefusedFileChangesNothing) {
    Type(form.EditOf("gk"), QStringLiteral("60"));
    log.ChangesAnswer = TSaveChanges::Discard;
    std::ofstream(dir / "bad.brenvik") << "{\"format\":\"brenvik-beam\",\"version\":1,"
                                          "\"Input\":{\"Ln\":\"pet\"}}";
    log.OpenAnswer = File("bad.brenvik");
    form.ActOpen->trigger();
    ASSERT_EQ(log.Errors.size(), 1u);
    EXPECT_EQ(log.Errors[0], QStringLiteral("Datoteka ") + File("bad.brenvik") +
                                 QStringLiteral(": polje Input.Ln mora biti broj."));
    EXPECT_EQ(form.EditOf("gk")->text(), QStringLiteral("60"));
    EXPECT_TRUE(form.FileName.isEmpty());
    EXPECT_TRUE(form.RecentFiles().isEmpty());
}

// A file nested 100 000 deep crashed the window on opening; it is refused with the message
// of any broken file. A second run of this test has the 1 MB stack of a Windows main thread.
TEST_F(BeamFiles, DeeplyNestedFileIsRefused) {
    std::ofstream(dir / "deep.brenvik")
        << "{\"format\":\"brenvik-beam\",\"version\":1,\"Input\":{\"Mark\":"
        << std::string(100000, '[') << std::string(100000, ']')
        << ",\"a\":1,\"b\":1,\"c\":1,\"d\":1}}";
    form.OpenFile(File("deep.brenvik"));
    ASSERT_EQ(log.Errors.size(), 1u);
    EXPECT_EQ(log.Errors[0], QStringLiteral("Datoteka ") + File("deep.brenvik") +
                                 QStringLiteral(": nije ispravan JSON (greška kod znaka 60)."));
    EXPECT_EQ(form.EditOf("mark")->text(), QStringLiteral("BV-1"));
    EXPECT_TRUE(form.FileName.isEmpty());
}

TEST_F(BeamFiles, FiveRecentFilesNewestFirst) {
    for (int k = 1; k <= 6; ++k) {
        TBeamFile beam;
        beam.Input.Mark = "Z" + std::to_string(k);
        const fs::path file = dir / ("z" + std::to_string(k) + ".brenvik");
        SaveBeamFile(file.string(), beam);
        form.OpenFile(QString::fromStdString(file.string()));
    }
    const QStringList recent = form.RecentFiles();
    ASSERT_EQ(recent.size(), 5);
    EXPECT_EQ(recent.front(), File("z6.brenvik"));
    EXPECT_EQ(recent.back(), File("z2.brenvik"));
    EXPECT_TRUE(form.ActRecent[0]->isVisible());
    EXPECT_EQ(form.ActRecent[0]->text(), QStringLiteral("&1 z6.brenvik"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Brenvik - Z6 - z6.brenvik"));

    // A recent entry opens its file; one that is gone leaves the list.
    form.ActRecent[4]->trigger();
    EXPECT_EQ(form.EditOf("mark")->text(), QStringLiteral("Z2"));
    fs::remove(dir / "z3.brenvik");
    form.ActRecent[4]->trigger(); // z3, now fifth again
    EXPECT_EQ(log.Errors.size(), 1u);
    EXPECT_FALSE(form.RecentFiles().contains(File("z3.brenvik")));

    // The list outlives the window, in its settings.
    TDialogLog otherLog;
    TMainForm again(std::make_unique<TFakeDialogs>(otherLog), nullptr,
                    QString::fromStdString((dir / "settings.ini").string()));
    EXPECT_EQ(again.RecentFiles(), form.RecentFiles());
}

TEST_F(BeamFiles, MenuAndKeys) {
    const QList<QAction*> actions = form.MnuFile->actions();
    EXPECT_EQ(form.MnuFile->title(), QStringLiteral("&Datoteka"));
    EXPECT_EQ(form.ActNew->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(form.ActOpen->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(form.ActSave->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(form.ActSaveAs->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    EXPECT_EQ(form.ActSaveAs->text(), QStringLiteral("Spremi &kao…"));
    EXPECT_EQ(form.ActExit->text(), QStringLiteral("&Izlaz"));
    EXPECT_EQ(actions.back(), form.ActExit);
}

} // namespace

namespace {

// The engineer's bars in the window: a diameter chosen changes the checks; the program's choice
// taken into the fields designs the same beam; both survive a save and an open.
TEST_F(BeamFiles, EngineersBarsChosenTakenSavedAndOpened) {
    Type(form.EditOf("ln"), QStringLiteral("7"));
    Type(form.EditOf("h"), QStringLiteral("3,5"));
    Type(form.EditOf("gk"), QStringLiteral("120"));
    form.ActCalc->trigger();
    ASSERT_TRUE(form.Calculated);
    const int programsDia = form.Design.Beam.Layout.MainDia;
    // The automatic field shows the program's choice, greyed.
    QComboBox* dia = form.ComboOf("main-dia");
    ASSERT_NE(dia, nullptr);
    EXPECT_EQ(dia->currentIndex(), 0);
    EXPECT_EQ(dia->itemText(0),
              QStringLiteral("automatski (") + QString::number(programsDia) + QLatin1Char(')'));

    // Ø12 chosen: 6 layers 90 mm apart, and the design passes.
    dia->setCurrentIndex(dia->findText(QStringLiteral("12")));
    EXPECT_FALSE(form.Calculated);
    form.ActCalc->trigger();
    ASSERT_TRUE(form.Calculated) << log.Errors.size();
    EXPECT_EQ(form.Design.Beam.Layout.MainDia, 12);
    EXPECT_TRUE(form.Design.Beam.Layout.UserMainDia);
    EXPECT_EQ(form.Design.Beam.Layout.MainLayers, 6);
    EXPECT_TRUE(form.Design.Beam.AllChecksOk());

    // Two layers of it: the tie area fails, and the status says so.
    QComboBox* layers = form.ComboOf("main-layers");
    layers->setCurrentIndex(layers->findText(QStringLiteral("2")));
    form.ActCalc->trigger();
    EXPECT_FALSE(form.Design.Beam.Satisfied(TCheckId::AsTie));
    EXPECT_TRUE(form.StatusBar->currentMessage().startsWith(
        QStringLiteral("Proračun gotov - NE ZADOVOLJAVA: Površina zatege")))
        << form.StatusBar->currentMessage().toStdString();

    // Back to automatic layers, then the program's choice taken into every field.
    layers->setCurrentIndex(0);
    form.ActCalc->trigger();
    const double mass = form.Design.Beam.Detailing.SteelMass;
    form.ActTakeChoice->trigger();
    EXPECT_EQ(layers->currentText(), QStringLiteral("6"));
    EXPECT_EQ(form.EditOf("main-pitch")->text(), QStringLiteral("90"));
    EXPECT_NE(form.ComboOf("hmesh", 0)->currentIndex(), 0);
    form.ActCalc->trigger();
    EXPECT_EQ(form.Design.Beam.Detailing.SteelMass, mass);
    EXPECT_TRUE(form.Design.Beam.Layout.UserVSpacing);

    // Saved and opened again: the choices are kept.
    log.SaveAnswer = File("izbor.brenvik");
    form.ActSaveAs->trigger();
    const TBeamFile saved = ReadBeamFile((dir / "izbor.brenvik").string());
    EXPECT_EQ(saved.Input.MainDiaUser, 12);
    EXPECT_EQ(saved.Input.MainLayersUser, 6);
    EXPECT_EQ(saved.Input.MainPitchUser, 90);
    form.ActNew->trigger();
    EXPECT_EQ(form.ComboOf("main-dia")->currentIndex(), 0);
    form.OpenFile(File("izbor.brenvik"));
    EXPECT_EQ(form.ComboOf("main-dia")->currentText(), QStringLiteral("12"));
    EXPECT_EQ(form.ComboOf("main-layers")->currentText(), QStringLiteral("6"));
    EXPECT_EQ(form.EditOf("main-pitch")->text(), QStringLiteral("90"));
    EXPECT_EQ(form.Design.Beam.Detailing.SteelMass, mass);
}

} // namespace
