// The report as the window shows it, writes it (PDF, print, .docx) and the drawings saved as
// pictures; the "O programu" box; Qt's standard texts in Croatian.
#include "app/uMain.h"
#include "app/uPaintBox.h"
#include "app/uReportView.h"
#include "base/uVersion.h"
#include "tests/app/FakeDialogs.h"
#include "tests/app/ReportReady.h"
#include "tests/common/PdfReader.h"
#include "tests/common/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

using namespace brenvik;
namespace fs = std::filesystem;

namespace {

using brenvik::testing::BeamOutline;
using brenvik::testing::PdfImages;
using brenvik::testing::PdfPageSizes;
using brenvik::testing::PdfStrokes;
using brenvik::testing::PdfText;
using brenvik::testing::ReadAll;
using brenvik::testing::TDialogLog;
using brenvik::testing::TFakeDialogs;
using brenvik::testing::WaitForReport;

// Drives a live main window through fake dialogs and checks the report on screen, on the clipboard
// and in the files written from it. Each fixture test gets its own window and an empty folder. A
// test puts the answer a user would give into log.SaveAnswer or log.PrintTo, triggers an action,
// then reads what the dialogs recorded in log and what landed in the folder. The answer has to be
// set before the trigger, because the action consumes it while it runs. The Language tests at the
// end use neither the window nor the folder.
class ReportWindow : public ::testing::Test {
  protected:
    // The window as a user finds it, its report shown.
    void SetUp() override { ASSERT_TRUE(WaitForReport(form)); }
    // The process id in the folder name keeps test processes running side by side apart. Emptying
    // it first matters because some tests count files or check that one is absent.
    ReportWindow() : form(std::make_unique<TFakeDialogs>(log)) {
        dir = fs::temp_directory_path() / ("brenvik-report-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // This body runs before the members are destroyed, so the folder disappears while the form
    // still exists.
    ~ReportWindow() override { fs::remove_all(dir); }

    QString Status() const { return form.StatusBar->currentMessage(); }
    QString In(const std::string& name) const {
        return QString::fromStdString((dir / name).string());
    }
    QTextDocument& Doc() { return *form.ReportView->document(); }

    // Every fragment of the report's text with its format, tables included.
    template <typename F> void EachFragment(F&& Visit) {
        // Walking from the first block by next() also passes through the blocks inside table
        // cells, so tables need no separate descent. A fragment is a run of text with one format,
        // so a change of format starts a new one.
        for (QTextBlock b = Doc().begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                Visit(it.fragment());
            }
        }
    }

    // Declared before form, because the form's dialogs are built on it. Members are destroyed in
    // reverse order, so the log also outlives the form.
    TDialogLog log;
    TMainForm form;
    fs::path dir;
};

TEST_F(ReportWindow, ReportIsRichTextWithSubAndSuperscriptsTablesAndFigures) {
    bool sub = false;
    bool sup = false;
    bool boldVerdict = false;
    int figures = 0;
    EachFragment([&](const QTextFragment& f) {
        const QTextCharFormat c = f.charFormat();
        // Exact equality works because the change to subscript splits the text: f_{ck} arrives as
        // "f" and then "ck".
        if (f.text() == QStringLiteral("ck") &&
            c.verticalAlignment() == QTextCharFormat::AlignSubScript) {
            sub = true;
        }
        if (f.text() == QStringLiteral("2") &&
            c.verticalAlignment() == QTextCharFormat::AlignSuperScript) {
            sup = true;
        }
        // Equality rather than contains() keeps "NE ZADOVOLJAVA" from counting as the satisfied
        // verdict.
        if (f.text() == QStringLiteral("ZADOVOLJAVA") && c.fontWeight() == QFont::Bold) {
            boldVerdict = true;
        }
        // Qt reserves object types from UserObject upwards for the application. Its own image and
        // table types lie below, so this counts just the custom inline objects.
        if (c.objectType() >= QTextFormat::UserObject) {
            ++figures;
        }
    });
    EXPECT_TRUE(sub) << "f_{ck}";
    EXPECT_TRUE(sup) << "5,30^{2}";
    EXPECT_TRUE(boldVerdict);
    EXPECT_EQ(figures, 2) << "the static system and the plan";
    // Plain text drops the formatting, so a gamma with the subscript c reads as the two letters
    // side by side.
    EXPECT_TRUE(Doc().toPlainText().contains(QStringLiteral("γc")));

    // Tables: grid lines, the header row bold on grey.
    int tables = 0;
    // childFrames() gives the direct children of the root frame. A frame there that is not a table
    // stops the test at the cast below.
    for (QTextFrame* frame : Doc().rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        ASSERT_NE(table, nullptr);
        ++tables;
        EXPECT_GT(table->format().border(), 0);
        EXPECT_EQ(table->format().headerRowCount(), 1);
        const QTextTableCell head = table->cellAt(0, 0);
        EXPECT_EQ(head.format().background().color(), QColor(0xD9, 0xD9, 0xD9));
        EXPECT_EQ(head.firstCursorPosition().charFormat().fontWeight(), QFont::Bold);
        // The counterpart of the grey header: a body cell has no fill brush at all.
        EXPECT_EQ(table->cellAt(1, 1).format().background().style(), Qt::NoBrush);
    }
    // A lower bound lets the report gain tables. It also catches a report with none, for which the
    // loop above would pass without checking anything.
    EXPECT_GE(tables, 4);
}

// A failing check, and its row of the check summary, are red; a satisfied one is not.
TEST_F(ReportWindow, FailingChecksAreRed) {
    // Matches part of a fragment, so a phrase inside a longer run is found, but the colour has to
    // be exactly Qt::red.
    const auto red = [&](const QString& text) {
        bool found = false;
        EachFragment([&](const QTextFragment& f) {
            if (f.text().contains(text) && f.charFormat().foreground().color() == QColor(Qt::red)) {
                found = true;
            }
        });
        return found;
    };
    // The untouched beam has to come first as the reference. The search would also find "NE
    // ZADOVOLJAVA", so it rules out a red failing verdict as well.
    EXPECT_FALSE(red(QStringLiteral("ZADOVOLJAVA")));
    // With 8,00 m clear and 2,5 m high, the ratio of 3,32 checked below corresponds to l = 3,32 x
    // 2,5 = 8,30 m, the clear span plus 0,30 m.
    form.EditOf("ln")->setText(QStringLiteral("8"));
    form.EditOf("h")->setText(QStringLiteral("2,5"));
    form.CalculateClick();
    // A check that fails is still a finished calculation. Calculated stays false only for input
    // that was changed or refused.
    ASSERT_TRUE(form.Calculated);
    EXPECT_TRUE(red(QStringLiteral("NE ZADOVOLJAVA")));
    EXPECT_TRUE(red(QStringLiteral("Omjer l/h"))) << "its row of the summary";
    EXPECT_TRUE(red(QStringLiteral("l / h = 3,32")));
}

// The figures are painted from the drawings where the report shows them.
TEST_F(ReportWindow, FiguresArePaintedInTheirPlaces) {
    form.show();
    form.ReportView->resize(800, 600);
    // Each figure stands in the text as one object replacement character. find() returns a null
    // cursor when there is none, and then there would be nothing to scroll to.
    ASSERT_FALSE(Doc().find(QString(QChar::ObjectReplacementCharacter)).isNull());
    form.ReportView->setTextCursor(Doc().find(QString(QChar::ObjectReplacementCharacter)));
    form.ReportView->ensureCursorVisible();
    const QImage shown = form.ReportView->viewport()->grab().toImage();
    // Every second pixel in both directions is sampled, so a count of 200 stands for about 800
    // pixels of the picture.
    int coloured = 0;
    for (int y = 0; y < shown.height(); y += 2) {
        for (int x = 0; x < shown.width(); x += 2) {
            const QColor c = shown.pixelColor(x, y);
            // The comparison adds 0 or 1. Black, white and grey have saturation 0, so plain text
            // and table shading do not count.
            coloured += c.saturation() > 80;
        }
    }
    EXPECT_GT(coloured, 200) << "the coloured lines of the static system";
}

TEST_F(ReportWindow, ReportIsSelectableAndCopiesWithItsFormatting) {
    EXPECT_TRUE(form.ReportView->isReadOnly());
    EXPECT_TRUE(form.ReportView->textInteractionFlags() & Qt::TextSelectableByMouse);
    form.ReportView->selectAll();
    form.ReportView->copy();
    // The clipboard owns this object. The pointer holds only until the clipboard's contents
    // change, so nothing may be copied before the last check.
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(copied->hasHtml());
    const QString html = copied->html();
    EXPECT_TRUE(html.contains(QStringLiteral("vertical-align:sub")));
    EXPECT_TRUE(html.contains(QStringLiteral("vertical-align:super")));
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight")));
    EXPECT_TRUE(html.contains(QStringLiteral("<table")));
    // The plain text travels beside the HTML, for programs that take no formatting.
    EXPECT_TRUE(copied->text().contains(QStringLiteral("PRORAČUN BRENVIK BV-1")));
}

TEST_F(ReportWindow, RecalculationKeepsTheReadersPlace) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // setValue() clamps to the scroll range. The report has to be long enough for 400 to be
    // reachable, or the final comparison fails even though the place was kept.
    form.ReportView->verticalScrollBar()->setValue(400);
    form.CalculateClick();
    EXPECT_FALSE(form.ReportPending()) << "a window on screen shows its report at once";
    EXPECT_EQ(form.ReportView->verticalScrollBar()->value(), 400);
}

// The PDF of the window: the same pages brenvik-cli writes, both drawings, page numbers.
TEST_F(ReportWindow, PdfFromButtonAndMenuIsThePagesTheCommandLineWrites) {
    EXPECT_EQ(form.BtnPdf->text(), QStringLiteral("Izvještaj u PDF…"));
    // text() returns a copy, so removing the mnemonic marker leaves the action as it is and the
    // check does not depend on which letter is underlined.
    EXPECT_EQ(form.ActPdf->text().remove(QLatin1Char('&')),
              QStringLiteral("Izvještaj nosača u PDF…"));
    log.SaveAnswer = In("BV-1.pdf");
    QTest::mouseClick(form.BtnPdf, Qt::LeftButton);
    // The streamed message is evaluated only when the assertion fails, which is when Errors has a
    // first entry to show.
    ASSERT_TRUE(log.Errors.empty()) << log.Errors[0].toStdString();
    ASSERT_EQ(log.ProposedNames.size(), 1u);
    EXPECT_EQ(log.ProposedNames[0], QStringLiteral("BV-1.pdf"));
    EXPECT_EQ(log.Extensions[0], QStringLiteral("pdf"));
    EXPECT_EQ(Status(), QStringLiteral("Izvještaj spremljen: ") + In("BV-1.pdf"));

    const fs::path window = dir / "BV-1.pdf";
    const auto sizes = PdfPageSizes(window);
    ASSERT_GE(sizes.size(), 5u);
    const std::string text = PdfText(window);
    // The total printed on the page is compared with the pages actually in the file, so the number
    // is not fixed here.
    EXPECT_NE(text.find("stranica 1 / " + std::to_string(sizes.size())), std::string::npos);
    // Both drawings, as vectors: their texts are the page's text.
    EXPECT_TRUE(PdfImages(window).empty());
    EXPECT_NE(text.find("BRENVIK BV-1 - PLAN ARMATURE"), std::string::npos);

    // No beam is named on the command line, and the window's fields are untouched, so both sides
    // have to start from the same default beam. The quotes keep paths with spaces in one piece.
    const auto cli = brenvik::testing::RunCommand(
        std::string("'") + BRENVIK_CLI + "' --pdf '" + (dir / "cli.pdf").string() + "'", true);
    ASSERT_EQ(cli.Code, 0) << cli.Out;
    // The list has one entry per page, so this compares the number of pages along with their
    // sizes.
    EXPECT_EQ(PdfPageSizes(dir / "cli.pdf"), sizes);
    EXPECT_EQ(PdfText(dir / "cli.pdf"), text);

    // With no answer the save dialog counts as cancelled. The proposal is still recorded, which is
    // enough to show that the menu entry reaches the same dialog.
    log.SaveAnswer.reset();
    form.ActPdf->trigger();
    EXPECT_EQ(log.ProposedNames.size(), 2u) << "the menu asks the same";
}

TEST_F(ReportWindow, PrintGoesThroughThePrintDialogWithTheSamePages) {
    EXPECT_EQ(form.ActPrint->shortcut(), QKeySequence(QKeySequence::Print));
    EXPECT_EQ(form.ActPrint->text().remove(QLatin1Char('&')), QStringLiteral("Ispis…"));
    form.ActPrint->trigger(); // cancelled
    EXPECT_EQ(log.PrintAsked, 1);

    // Naming a file here makes the fake print dialog accept and sends the printout to a PDF that
    // can be read back.
    log.PrintTo = In("printed.pdf");
    form.ActPrint->trigger();
    ASSERT_TRUE(log.Errors.empty()) << log.Errors[0].toStdString();
    // Taken now, because the export below puts its own message in the status bar.
    const QString printStatus = Status();
    log.SaveAnswer = In("saved.pdf");
    form.ExportClick("pdf");
    const auto printed = PdfPageSizes(dir / "printed.pdf");
    // Without this, two unreadable or empty files would compare as equal.
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, PdfPageSizes(dir / "saved.pdf"));
    EXPECT_NE(PdfText(dir / "printed.pdf").find("ZADOVOLJAVA"), std::string::npos);
    EXPECT_EQ(printStatus,
              QStringLiteral("Izvještaj je poslan na ispis (%1 str.).").arg(printed.size()));
}

// The drawing sheet: saved as a PDF of its ISO size, and printed through the print dialog on
// the same paper at 100 %, the beam at the scale the sheet states.
TEST_F(ReportWindow, SheetIsSavedAndPrintedAtItsSize) {
    QAction* save = nullptr;
    // Looks the action up by its id, so its place in the menu does not matter. The pointer stays
    // null if no entry has that id.
    for (const auto& [id, action] : form.ExportActions) {
        save = id == "sheet" ? action : save;
    }
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), QStringLiteral("Nacrt u PDF (list)…"));
    log.SaveAnswer = In("list.pdf");
    save->trigger();
    ASSERT_TRUE(log.Errors.empty()) << log.Errors[0].toStdString();
    EXPECT_EQ(log.ProposedNames.back(), QStringLiteral("BV-1_list.pdf"));

    EXPECT_EQ(form.ActPrintSheet->text().remove(QLatin1Char('&')), QStringLiteral("Ispis nacrta…"));
    log.PrintTo = In("printed_list.pdf");
    form.ActPrintSheet->trigger();
    ASSERT_TRUE(log.Errors.empty()) << log.Errors[0].toStdString();
    EXPECT_EQ(Status(), QStringLiteral("Nacrt je poslan na ispis (list A2)."));

    // Both files go through the same checks, and the trace names the one that failed.
    for (const char* name : {"list.pdf", "printed_list.pdf"}) {
        SCOPED_TRACE(name);
        const auto sizes = PdfPageSizes(dir / name);
        ASSERT_EQ(sizes.size(), 1u);
        // A2 is 594 x 420 mm, and PDF sizes are in points of 1/72 inch: 594 / 25,4 x 72 = 1683,78
        // and 420 / 25,4 x 72 = 1190,55.
        EXPECT_NEAR(sizes[0].first, 1683.78, 1); // A2 lying
        EXPECT_NEAR(sizes[0].second, 1190.55, 1);
        EXPECT_NE(PdfText(dir / name).find("POGLED M 1:25, PRESJECI M 1:20"), std::string::npos);
        // 5,6 m of beam at 1:25: 224 mm.
        const auto outline = BeamOutline(PdfStrokes(dir / name), 5600, 3000);
        ASSERT_TRUE(outline);
        // Half a percent is 1,12 mm. A printout shrunk to fit the margins, say to 97 %, would
        // measure 217,3 mm and fail.
        EXPECT_NEAR(outline->W, 224, 224 * 0.005);
    }
}

TEST_F(ReportWindow, DocxIsSavedWhereTheUserChooses) {
    EXPECT_EQ(form.ActDocxAs->text(), QStringLiteral("Spremi izvještaj nosača kao .docx…"));
    log.SaveAnswer = In("izvjestaj.docx");
    form.ActDocxAs->trigger();
    ASSERT_TRUE(log.Errors.empty()) << log.Errors[0].toStdString();
    EXPECT_EQ(log.ProposedNames.back(), QStringLiteral("BV-1.docx"));
    EXPECT_EQ(log.Filters.back(), QStringLiteral("Word dokument (*.docx)"));
    // A .docx is a ZIP package, and those begin with the letters PK.
    EXPECT_EQ(ReadAll(dir / "izvjestaj.docx").substr(0, 2), "PK");
    EXPECT_TRUE(log.Opened.empty()) << "saved, not opened";
    EXPECT_EQ(Status(), QStringLiteral("Izvještaj spremljen: ") + In("izvjestaj.docx"));
    // The pictures went with their private folder.
    int left = 0;
    // Only the number of entries matters, so the loop variable is never read.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) {
        ++left;
    }
    // The one entry is the .docx itself. A picture or folder left behind would raise the count.
    EXPECT_EQ(left, 1);
}

// "Spremi crtež kao…" in each drawing's context menu, the kind by the extension.
TEST_F(ReportWindow, DrawingsAreSavedFromTheirContextMenu) {
    // Under this policy Qt builds the context menu from the widget's own actions, so the first
    // action is the first menu item and no menu has to be opened.
    for (TPaintBox* box : {form.PbSystem, form.PbPlan}) {
        EXPECT_EQ(box->contextMenuPolicy(), Qt::ActionsContextMenu);
        ASSERT_FALSE(box->actions().isEmpty());
        EXPECT_EQ(box->actions().front()->text(), QStringLiteral("Spremi crtež kao…"));
    }
    struct Kind {
        const char* Name;
        // Where the signature starts. A PNG has one byte before its letters. An EMF header has two
        // 4-byte fields and two 16-byte rectangles first, 4 + 4 + 16 + 16 = 40.
        std::size_t Offset;
        const char* Magic;
    };
    const Kind kinds[] = {
        {"plan.png", 1, "PNG"},
        {"plan.svg", 0, "<?xml"},
        {"plan.pdf", 0, "%PDF"},
        {"plan.emf", 40, " EMF"},
    };
    for (const Kind& k : kinds) {
        log.SaveAnswer = In(k.Name);
        form.ActSavePlan->trigger();
        ASSERT_TRUE(log.Errors.empty()) << k.Name << ": " << log.Errors[0].toStdString();
        const std::string bytes = ReadAll(dir / k.Name);
        // Also guards the next line: substr() throws when the offset lies beyond the end of the
        // string, and the largest offset here is 40.
        ASSERT_GT(bytes.size(), 100u) << k.Name;
        EXPECT_EQ(bytes.substr(k.Offset, std::strlen(k.Magic)), k.Magic) << k.Name;
        EXPECT_EQ(Status(), QStringLiteral("Spremljeno: ") + In(k.Name));
    }
    // The last file saved was an EMF, yet the proposed name still ends in .png: the proposal does
    // not follow the previous choice.
    EXPECT_EQ(log.ProposedNames.back(), QStringLiteral("BV-1_nacrt.png"));
    EXPECT_TRUE(log.Filters.back().contains(QStringLiteral("*.svg")));

    log.SaveAnswer = In("shema.png");
    form.ActSaveSystem->trigger();
    EXPECT_EQ(log.ProposedNames.back(), QStringLiteral("BV-1_shema.png"));
    EXPECT_EQ(ReadAll(dir / "shema.png").substr(1, 3), "PNG");

    // An extension the drawings cannot be saved in gives one error and leaves no file behind.
    log.SaveAnswer = In("plan.jpg");
    form.ActSavePlan->trigger();
    ASSERT_EQ(log.Errors.size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "plan.jpg"));
}

TEST_F(ReportWindow, AboutShowsVersionStandardNationalValuesAndScope) {
    ASSERT_NE(form.MnuHelp, nullptr);
    EXPECT_EQ(form.MnuHelp->title().remove(QLatin1Char('&')), QStringLiteral("Pomoć"));
    EXPECT_EQ(form.ActAbout->text().remove(QLatin1Char('&')), QStringLiteral("O programu"));
    // The fake dialogs record the text, so no box opens to hold up the test.
    form.ActAbout->trigger();
    ASSERT_EQ(log.AboutTexts.size(), 1u);
    const QString& about = log.AboutTexts[0];
    // Compared with the program's own constant, so a new version number needs no change here.
    EXPECT_TRUE(about.contains(QString::fromUtf8(ProgramVersion)));
    EXPECT_TRUE(about.contains(QStringLiteral("HRN EN 1992-1-1:2013")));
    // The text is HTML, so the indices are matched as sub tags, and the numbers carry a decimal
    // comma.
    for (const char* value :
         {"α<sub>cc</sub> = 1,00", "k<sub>1</sub> = 1,00", "k<sub>2</sub> = 0,85",
          "γ<sub>c</sub> = 1,50", "γ<sub>s</sub> = 1,15", "Područje primjene",
          "beton C20/25 do C50/60, armatura B500B."}) {
        EXPECT_TRUE(about.contains(QString::fromUtf8(value))) << value;
    }
}

// Qt's own texts (context menus, file dialogs) come in Croatian.
TEST(Language, StandardTextsAreCroatian) {
    QLineEdit edit;
    // The caller owns this menu. Being declared after edit, it is deleted before the field it acts
    // on.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* a : menu->actions()) {
        if (!a->isSeparator()) {
            // Drops the mnemonic marker and the shortcut after the tab, so "&Copy" followed by a
            // tab and "Ctrl+C" becomes "Copy".
            texts << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        }
    }
    EXPECT_FALSE(texts.contains(QStringLiteral("Copy"))) << texts.join(u',').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Select All")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Kopiraj"))) << texts.join(u',').toStdString();
    // translate() returns the source text when it finds no translation, so any difference shows
    // that one is loaded for the file dialog.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Save As"));
}

TEST(Language, FirstFileDialogOpensInTheDocumentsFolder) {
    // The real dialogs class, not the fake one. Only its starting folder is asked for, so no
    // dialog opens.
    const TQtDialogs dialogs;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The expected folder depends on the machine: where the documents folder does not exist, the
    // home folder takes its place.
    EXPECT_EQ(dialogs.StartFolder(), QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

} // namespace
