// The export commands of the window: names proposed, files written, failures shown.
#include "app/uMain.h"
#include "tests/app/FakeDialogs.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace brenvik;
namespace fs = std::filesystem;

namespace {

using brenvik::testing::TDialogLog;
using brenvik::testing::TFakeDialogs;

using brenvik::testing::ReadAll;

// Each test gets a window of its own whose dialogs are fakes: they record what the window asked in
// log and answer from it. A test sets log.SaveAnswer, clicks a command, then reads back the log,
// the status bar and the files in dir. A test that leaves SaveAnswer unset gets a cancelled save
// dialog.
class ExportCommands : public ::testing::Test {
  protected:
    // The folder name carries the process id, so test programs running side by side do not share
    // it. It is cleared before it is made, as an earlier process with the same id may have left
    // files there.
    ExportCommands() : form(std::make_unique<TFakeDialogs>(log)) {
        dir = fs::temp_directory_path() / ("brenvik-export-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // The body runs before the members are destroyed, so the folder goes while the window still
    // exists.
    ~ExportCommands() override { fs::remove_all(dir); }

    QString Status() const { return form.StatusBar->currentMessage(); }
    QString In(const char* name) const { return QString::fromStdString((dir / name).string()); }

    // Declared before form because the constructor hands it to the fake dialogs: it must be built
    // before the window and outlive it.
    TDialogLog log;
    TMainForm form;
    fs::path dir;
};

TEST_F(ExportCommands, IfcProposesTheMarkAndReportsTheBars) {
    log.SaveAnswer = In("BV-1.ifc");
    QTest::mouseClick(form.BtnIfc, Qt::LeftButton);
    // An assertion that stops the test, since the lines below index the first entry of each list.
    ASSERT_EQ(log.ProposedNames.size(), 1u);
    EXPECT_EQ(log.ProposedNames[0], QStringLiteral("BV-1.ifc"));
    EXPECT_EQ(log.Filters[0], QStringLiteral("IFC 2x3 (*.ifc)"));
    EXPECT_EQ(log.Extensions[0], QStringLiteral("ifc"));
    EXPECT_TRUE(log.Errors.empty());
    // The status is built from three parts: a fixed lead, the path chosen in the dialog and a note
    // with the number of bars.
    EXPECT_EQ(Status(), QStringLiteral("Spremljeno: ") + In("BV-1.ifc") +
                            QStringLiteral("  (176 šipki armature)"));
    const std::string ifc = ReadAll(dir / "BV-1.ifc");
    // rfind with start position 0 can match at the very beginning or not at all, so this asks
    // whether the file starts with the text.
    EXPECT_EQ(ifc.rfind("ISO-10303-21;", 0), 0u);
}

TEST_F(ExportCommands, Ifc4ProposesItsOwnNameAndWritesIfc4) {
    log.SaveAnswer = In("model4.ifc");
    QTest::mouseClick(form.BtnIfc4, Qt::LeftButton);
    ASSERT_EQ(log.ProposedNames.size(), 1u);
    // The proposal comes from the mark and a suffix, while the file goes to the name answered in
    // the dialog, here model4.ifc.
    EXPECT_EQ(log.ProposedNames[0], QStringLiteral("BV-1_ifc4.ifc"));
    EXPECT_EQ(log.Filters[0], QStringLiteral("IFC4 (*.ifc)"));
    EXPECT_EQ(log.Extensions[0], QStringLiteral("ifc"));
    EXPECT_TRUE(log.Errors.empty());
    EXPECT_EQ(Status(), QStringLiteral("Spremljeno: ") + In("model4.ifc") +
                            QStringLiteral("  (176 šipki armature)"));
    const std::string ifc = ReadAll(dir / "model4.ifc");
    EXPECT_NE(ifc.find("FILE_SCHEMA(('IFC4'));"), std::string::npos);
    EXPECT_NE(ifc.find("IFCREINFORCINGBARTYPE("), std::string::npos);
    // The window's model is the one the file shows: written again, it is the same but for its
    // time stamps.
    log.SaveAnswer = In("again.ifc");
    QTest::mouseClick(form.BtnIfc4, Qt::LeftButton);
    const std::string again = ReadAll(dir / "again.ifc");
    // Cutting at "DATA;" drops the header. What is left is compared by length, so values of equal
    // width may differ between the two runs.
    EXPECT_EQ(again.substr(again.find("DATA;")).size(), ifc.substr(ifc.find("DATA;")).size());
}

TEST_F(ExportCommands, DxfProposesTheMarkAndWritesThePlan) {
    log.SaveAnswer = In("plan.dxf");
    QTest::mouseClick(form.BtnDxf, Qt::LeftButton);
    ASSERT_EQ(log.ProposedNames.size(), 1u);
    EXPECT_EQ(log.ProposedNames[0], QStringLiteral("BV-1_armatura.dxf"));
    EXPECT_EQ(log.Filters[0], QStringLiteral("AutoCAD DXF (*.dxf)"));
    EXPECT_EQ(Status(), QStringLiteral("Spremljeno: ") + In("plan.dxf"));
    const std::string dxf = ReadAll(dir / "plan.dxf");
    EXPECT_NE(dxf.find("AC1009"), std::string::npos);
    // "EOF\r\n" is five characters long, so the last five bytes must be the end marker with its
    // line break.
    EXPECT_EQ(dxf.substr(dxf.size() - 5), "EOF\r\n");
}

TEST_F(ExportCommands, MarkWithPathCharactersStaysInTheFolder) {
    // The new mark makes the design stale, and the proposed name already carries it: the
    // recalculation comes before the dialog. The two slashes and the colon each become an
    // underscore and the dots stay, so "../a/b:c" gives ".._a_b_c".
    form.EditOf("mark")->setText(QStringLiteral("../a/b:c"));
    QTest::mouseClick(form.BtnIfc, Qt::LeftButton);
    ASSERT_EQ(log.ProposedNames.size(), 1u);
    EXPECT_EQ(log.ProposedNames[0], QStringLiteral(".._a_b_c.ifc"));
}

// With no SaveAnswer both dialogs are still shown and logged, hence two proposed names, but
// neither the status text nor the folder may change.
TEST_F(ExportCommands, CancelledDialogChangesNothing) {
    const QString before = Status();
    QTest::mouseClick(form.BtnDxf, Qt::LeftButton);
    QTest::mouseClick(form.BtnIfc, Qt::LeftButton);
    EXPECT_EQ(log.ProposedNames.size(), 2u);
    EXPECT_EQ(Status(), before);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(ExportCommands, StaleInputIsRecalculatedFirst) {
    form.EditOf("ln")->setText(QStringLiteral("6"));
    // Without this the test would prove nothing: the export has to start from a stale design for
    // the recalculation to be its own work.
    ASSERT_FALSE(form.Calculated);
    log.SaveAnswer = In("x.ifc");
    QTest::mouseClick(form.BtnIfc, Qt::LeftButton);
    EXPECT_TRUE(form.Calculated);
    // The field is in metres and the design in millimetres, so "6" is read as 6000.
    EXPECT_EQ(form.Design.Beam.Input.Ln, 6000);
    EXPECT_TRUE(fs::exists(dir / "x.ifc"));
}

// The 3-D model is made when a file first shows it, always of the design on screen: a model made
// for one file never stands in for a later calculation.
TEST_F(ExportCommands, ModelFollowsEveryCalculation) {
    EXPECT_TRUE(form.Design.Model.Bars.empty()); // a calculation makes none
    log.SaveAnswer = In("first.ifc");
    QTest::mouseClick(form.BtnIfc, Qt::LeftButton);
    // Kept to compare with the second export; the model holds one bar for each bar of the
    // detailing.
    const std::size_t first = form.Design.Model.Bars.size();
    EXPECT_EQ(first, form.Design.Beam.Detailing.Bars.size());
    form.EditOf("ln")->setText(QStringLiteral("6"));
    QTest::mouseClick(form.BtnCalc, Qt::LeftButton);
    // The new calculation has dropped the model made for first.ifc, so the next export has to
    // build one again.
    EXPECT_TRUE(form.Design.Model.Bars.empty());
    log.SaveAnswer = In("second.ifc");
    QTest::mouseClick(form.BtnIfc, Qt::LeftButton);
    EXPECT_EQ(form.Design.Model.Bars.size(), form.Design.Beam.Detailing.Bars.size());
    // A span of 6 m in place of 5 m needs a different number of bars. An equal count would mean
    // that the old model had been written again.
    EXPECT_NE(form.Design.Model.Bars.size(), first);
    EXPECT_EQ(form.Design.Model.Body.Length, form.Design.Beam.Actions.Ltot);
    EXPECT_NE(ReadAll(dir / "first.ifc"), ReadAll(dir / "second.ifc"));
}

TEST_F(ExportCommands, InvalidInputShowsTheMessageAndNoDialog) {
    // An empty height cannot be read, so each of the four commands must stop at the recalculation,
    // before it proposes a name or opens a document. That gives one error per click.
    form.EditOf("h")->setText(QString());
    for (QPushButton* button : {form.BtnDxf, form.BtnIfc, form.BtnIfc4, form.BtnWord}) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_TRUE(log.ProposedNames.empty());
    EXPECT_TRUE(log.Opened.empty());
    ASSERT_EQ(log.Errors.size(), 4u);
    EXPECT_TRUE(log.Errors[0].startsWith(QStringLiteral("Neispravna vrijednost: visina - ")))
        << log.Errors[0].toStdString();
}

TEST_F(ExportCommands, UnwritableFileIsReportedAndTheProgramGoesOn) {
    // The chosen name is an existing folder: the file cannot replace it.
    fs::create_directories(dir / "taken.ifc");
    log.SaveAnswer = In("taken.ifc");
    // A marker text: if it is still there after the failed export, the command did not touch the
    // status bar.
    form.StatusBar->showMessage(QStringLiteral("prije"));
    QTest::mouseClick(form.BtnIfc, Qt::LeftButton);
    ASSERT_EQ(log.Errors.size(), 1u);
    EXPECT_FALSE(log.Errors[0].isEmpty());
    EXPECT_EQ(Status(), QStringLiteral("prije"));
    EXPECT_TRUE(fs::is_directory(dir / "taken.ifc"));
    // No temporary file is left behind.
    int entries = 0;
    // Counts the direct entries of the folder. The one expected is the folder taken.ifc itself, so
    // a leftover from the failed write would make it two.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    // The window still works.
    log.SaveAnswer = In("ok.ifc");
    QTest::mouseClick(form.BtnIfc, Qt::LeftButton);
    EXPECT_TRUE(fs::exists(dir / "ok.ifc"));
}

// TMPDIR, the system's temporary folder, set for one test.
class TTempFolderSet {
  public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // need not stay valid once the variable changes.
    explicit TTempFolderSet(const fs::path& Folder) {
        if (const char* v = std::getenv("TMPDIR")) {
            old_ = v;
        }
        ::setenv("TMPDIR", Folder.c_str(), 1);
    }
    // A variable that was not set before is removed again rather than left empty, so later tests
    // find the environment as it was.
    ~TTempFolderSet() {
        if (old_) {
            ::setenv("TMPDIR", old_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    // Not copyable: two objects would each restore the variable, the second perhaps after someone
    // else had set it.
    TTempFolderSet(const TTempFolderSet&) = delete;
    TTempFolderSet& operator=(const TTempFolderSet&) = delete;

  private:
    // Empty when TMPDIR was not set, which is a different state from being set to an empty text.
    std::optional<std::string> old_;
};

// The Word command writes no metafile: a fresh document each time, in a folder of the window's
// own in the temporary folder that only the user may enter, and opens it.
TEST_F(ExportCommands, WordWritesAFreshDocumentInAPrivateFolderAndOpensIt) {
    const fs::path temp = dir / "tmp";
    fs::create_directories(temp);
    // The window was built before this line, yet its documents must land here: the temporary
    // folder is looked up when the command runs. As it lies inside dir, the fixture removes it
    // with the rest.
    const TTempFolderSet tempSet(temp);
    QTest::mouseClick(form.BtnWord, Qt::LeftButton);
    QTest::mouseClick(form.BtnWord, Qt::LeftButton);
    ASSERT_TRUE(log.Errors.empty()) << log.Errors[0].toStdString();
    ASSERT_EQ(log.Opened.size(), 2u);
    EXPECT_NE(log.Opened[0], log.Opened[1]) << "the second run never overwrites the first";
    const fs::path folder = fs::path(log.Opened[0].toStdString()).parent_path();
    EXPECT_EQ(folder.parent_path(), temp);
    // Compared for equality, so a single right for group or others would fail the test.
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    std::vector<fs::path> written;
    // The walk is recursive and lists folders as well as files, so the expected result has three
    // entries: the window's folder and two documents. Both lists are sorted because a directory is
    // walked in no fixed order.
    for (const auto& e : fs::recursive_directory_iterator(temp)) {
        written.push_back(e.path());
    }
    std::sort(written.begin(), written.end());
    std::vector<fs::path> expected{folder};
    for (const QString& doc : log.Opened) {
        const fs::path p(doc.toStdString());
        expected.push_back(p);
        EXPECT_EQ(p.extension(), ".docx");
        // A .docx is a ZIP archive, and those begin with the letters "PK".
        EXPECT_EQ(ReadAll(p).substr(0, 2), "PK");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected) << "nothing but the two documents in one folder";
    EXPECT_EQ(Status(), QStringLiteral("Izvještaj je otvoren u Wordu."));

    // A folder that has gone (a cleaner of the temporary folder) is made again.
    fs::remove_all(folder);
    QTest::mouseClick(form.BtnWord, Qt::LeftButton);
    ASSERT_EQ(log.Opened.size(), 3u);
    const fs::path again = fs::path(log.Opened[2].toStdString());
    // Checks that the new folder again lies directly in the temporary one; its name may differ
    // from the first.
    EXPECT_EQ(again.parent_path().parent_path(), temp);
    EXPECT_EQ(ReadAll(again).substr(0, 2), "PK");
    EXPECT_TRUE(log.Errors.empty());
}

// Written but opened by nothing: an information box with the path and its folder, no error.
TEST_F(ExportCommands, WordWithoutAnApplicationTellsWhereTheDocumentIs) {
    const TTempFolderSet tempSet(dir);
    // The fake now reports that opening failed. The attempt is still logged in Opened, which is
    // how the test learns the path of the document.
    log.OpenSucceeds = false;
    QTest::mouseClick(form.BtnWord, Qt::LeftButton);
    EXPECT_TRUE(log.Errors.empty());
    ASSERT_EQ(log.Opened.size(), 1u);
    const QString document = log.Opened[0];
    ASSERT_EQ(log.SavedTexts.size(), 1u);
    EXPECT_TRUE(log.SavedTexts[0].contains(document));
    EXPECT_EQ(fs::path(log.SavedFolders[0].toStdString()),
              fs::path(document.toStdString()).parent_path());
    EXPECT_EQ(Status(), QStringLiteral("Izvještaj spremljen: ") + document);
    EXPECT_EQ(ReadAll(document.toStdString()).substr(0, 2), "PK");
    EXPECT_EQ(fs::path(document.toStdString()).parent_path().parent_path(), dir);
}

// An output added to the table is a command of the window's file menu, with its own filter,
// proposed name and status text; no other change to the window.
TEST(ExportTable, AnAddedOutputIsAWindowCommand) {
    // No fixture here, because the table of outputs has to be complete before the window is
    // constructed. The log is again declared before the window that uses it.
    TDialogLog log;
    TOutputs outputs = WindowOutputs();
    TOutput probe;
    probe.Id = "probe";
    probe.Filter = "Proba (*.prb)";
    probe.Suffix = "_proba.prb";
    probe.Caption = "Spremi &probu…";
    probe.SavedText = "Proba spremljena: ";
    // Writes through the sink it is given and does not open a file itself, so the window decides
    // where the text goes. For the default beam the content is "BV-1\n".
    probe.Produce = [](const TDesignRun& Run, const TOutputRequest&, const TChunkSink& Sink) {
        Sink(Run.Beam.Input.Mark + "\n");
    };
    probe.SavedNote = [](const TDesignRun& Run) { return " (" + Run.Beam.Input.Mark + ")"; };
    outputs.push_back(probe);
    TMainForm form(std::make_unique<TFakeDialogs>(log), nullptr, {}, outputs);
    const fs::path file =
        fs::temp_directory_path() / ("brenvik-probe-" + std::to_string(::getpid()) + ".prb");
    log.SaveAnswer = QString::fromStdString(file.string());

    QAction* command = nullptr;
    // The command is found by its menu text, which must match the Caption exactly, ampersand and
    // ellipsis included.
    for (QAction* a : form.MnuExport->actions()) {
        if (a->text() == QStringLiteral("Spremi &probu…")) {
            command = a;
        }
    }
    ASSERT_NE(command, nullptr);
    command->trigger();
    ASSERT_TRUE(log.Errors.empty()) << log.Errors[0].toStdString();
    ASSERT_EQ(log.ProposedNames.size(), 1u);
    // The mark "BV-1" followed by the Suffix "_proba.prb"; the extension given to the dialog is
    // "prb", without the dot.
    EXPECT_EQ(log.ProposedNames[0], QStringLiteral("BV-1_proba.prb"));
    EXPECT_EQ(log.Filters[0], QStringLiteral("Proba (*.prb)"));
    EXPECT_EQ(log.Extensions[0], QStringLiteral("prb"));
    EXPECT_EQ(ReadAll(file), "BV-1\n");
    // SavedText, the chosen path and the result of SavedNote, joined in that order.
    EXPECT_EQ(form.StatusBar->currentMessage(),
              QStringLiteral("Proba spremljena: ") + log.SaveAnswer.value() + " (BV-1)");
    fs::remove(file);
    // The standard commands are still there, in the table's order before it.
    ASSERT_GE(form.ExportActions.size(), 2u);
    // ExportActions pairs each command with the Id of its output, so the order of the table can be
    // checked at both ends.
    EXPECT_EQ(form.ExportActions.back().first, "probe");
    EXPECT_EQ(form.ExportActions.front().first, "docx");
}

} // namespace
