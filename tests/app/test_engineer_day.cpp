// The window through an engineer's working day: a file given by name, undo, help on the fields,
// commands in reach, own defaults, copying with figures, the outcome kept in sight.
#include "app/uDialogs.h"
#include "app/uHelp.h"
#include "app/uMain.h"
#include "app/uPaintBox.h"
#include "app/uReportView.h"
#include "app/uSettings.h"
#include "export/uBeamFile.h"
#include "tests/app/FakeDialogs.h"
#include "tests/app/ReportReady.h"
#include "tests/app/Typing.h"
#include "tests/common/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QUndoStack>
#include <QWheelEvent>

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
using brenvik::testing::WaitForReport;

class EngineerDay : public ::testing::Test {
  protected:
    // The window as a user finds it, its report shown.
    void SetUp() override { ASSERT_TRUE(WaitForReport(*form)); }
    EngineerDay() : folder("brenvik_day"), dir(folder.Path()), form(NewForm(log)) {}

    std::unique_ptr<TMainForm> NewForm(TDialogLog& Log) const {
        return std::make_unique<TMainForm>(std::make_unique<TFakeDialogs>(Log), nullptr,
                                           File("settings.ini"));
    }
    QString File(const char* name) const { return QString::fromStdString((dir / name).string()); }
    // Shown and active, so that the window's keys reach it.
    static void Activate(QWidget& window) {
        window.show();
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    brenvik::testing::TTempDir folder; // removed after the window, which saves as it closes
    fs::path dir;
    TDialogLog log;
    std::unique_ptr<TMainForm> form;
};

TEST_F(EngineerDay, AFileNamedOnTheCommandLineOpens) {
    TBeamFile beam;
    beam.Input.Mark = "ZID-7";
    beam.Input.Gk = 61;
    beam.Project.Project = "Zgrada B";
    SaveBeamFile((dir / "zid 7.brenvik").string(), beam);
    std::ofstream(dir / "bad.brenvik") << "{\"Input\":";

    // Options before it are passed over; the file opens as from the menu.
    form->OpenArguments({QStringLiteral("-style"), File("zid 7.brenvik")});
    EXPECT_TRUE(log.Errors.empty());
    EXPECT_EQ(form->FileName, File("zid 7.brenvik"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Brenvik - ZID-7 - zid 7.brenvik"));
    EXPECT_EQ(form->EditOf("gk")->text(), QStringLiteral("61,00"));
    EXPECT_EQ(form->EditOf("project")->text(), QStringLiteral("Zgrada B"));
    EXPECT_TRUE(form->Calculated);

    // A bad file and a missing one are refused with the menu's own words, the beam kept.
    for (const char* name : {"bad.brenvik", "missing.brenvik"}) {
        TDialogLog menuLog;
        const auto menuForm = NewForm(menuLog);
        menuLog.OpenAnswer = File(name);
        menuForm->ActOpen->trigger();
        ASSERT_EQ(menuLog.Errors.size(), 1u) << name;

        log.Errors.clear();
        form->OpenArguments({File(name)});
        ASSERT_EQ(log.Errors.size(), 1u) << name;
        EXPECT_EQ(log.Errors[0], menuLog.Errors[0]);
        EXPECT_EQ(form->FileName, File("zid 7.brenvik"));
        EXPECT_EQ(form->EditOf("gk")->text(), QStringLiteral("61,00"));
    }
    // No argument: the default beam stays.
    const auto plain = NewForm(log);
    plain->OpenArguments({});
    EXPECT_TRUE(plain->FileName.isEmpty());
}

TEST_F(EngineerDay, UndoAndRedoThreeEditsWithTheChangedMark) {
    Activate(*form);
    const QString gk = form->EditOf("gk")->text();
    const QString project = form->EditOf("project")->text();
    const int concrete = form->ComboOf("concrete")->currentIndex();
    ASSERT_FALSE(form->Modified);

    Type(form->EditOf("gk"), QStringLiteral("75"));
    Type(form->EditOf("project"), QStringLiteral("Most"));
    form->ComboOf("concrete")->setCurrentIndex(concrete + 1);
    EXPECT_EQ(form->Undo->count(), 3) << "typing on in one field is one step";
    EXPECT_TRUE(form->windowTitle().endsWith(QLatin1Char('*')));

    // Uredi holds both commands; Ctrl+Z works from inside a field too.
    EXPECT_TRUE(form->MnuEdit->actions().contains(form->ActUndo));
    EXPECT_TRUE(form->MnuEdit->actions().contains(form->ActRedo));
    EXPECT_TRUE(form->ActUndo->text().startsWith(QStringLiteral("&Poništi")));
    form->EditOf("gk")->setFocus();
    QTest::keyClick(form->EditOf("gk"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->ComboOf("concrete")->currentIndex(), concrete);
    form->ActUndo->trigger();
    EXPECT_EQ(form->EditOf("project")->text(), project);
    form->ActUndo->trigger();
    EXPECT_EQ(form->EditOf("gk")->text(), gk);
    EXPECT_FALSE(form->Modified) << "back at the state opened";
    EXPECT_FALSE(form->windowTitle().endsWith(QLatin1Char('*')));
    EXPECT_FALSE(form->Calculated) << "the fields changed since the last design";

    // Redo all three: Ctrl+Y, also from a field.
    for (int k = 0; k < 3; ++k) {
        QTest::keyClick(form->EditOf("h"), Qt::Key_Y, Qt::ControlModifier);
    }
    EXPECT_EQ(form->EditOf("gk")->text(), QStringLiteral("75"));
    EXPECT_EQ(form->EditOf("project")->text(), QStringLiteral("Most"));
    EXPECT_EQ(form->ComboOf("concrete")->currentIndex(), concrete + 1);
    EXPECT_TRUE(form->Modified);
    EXPECT_TRUE(form->windowTitle().endsWith(QLatin1Char('*')));

    // Saved, the mark goes; undone after the save, it comes back; the design reads the fields.
    log.SaveAnswer = File("most.brenvik");
    form->ActSave->trigger();
    EXPECT_FALSE(form->windowTitle().endsWith(QLatin1Char('*')));
    form->ActUndo->trigger();
    EXPECT_TRUE(form->windowTitle().endsWith(QLatin1Char('*')));
    form->ActCalc->trigger();
    EXPECT_EQ(form->Design.Beam.Input.ConcreteClass, concrete);
    EXPECT_EQ(form->Design.Beam.Input.Gk, 75);

    // Taking the program's choice of bars is one step.
    const int before = form->Undo->index();
    form->TakeChoiceClick();
    EXPECT_EQ(form->Undo->index(), before + 1);
    form->ActUndo->trigger();
    EXPECT_EQ(form->ComboOf("main-dia")->currentIndex(), 0);
}

} // namespace

namespace {

TEST_F(EngineerDay, HelpOnEveryFieldReasonsAndTheManual) {
    // Every field has its help: what it is, its unit, what it takes and its clause.
    for (const TMainForm::TFieldWidgets& w : form->Fields) {
        const TInputField& f = *w.Field;
        for (QWidget* widget :
             {static_cast<QWidget*>(w.Edit), static_cast<QWidget*>(w.Combos[0]),
              static_cast<QWidget*>(w.Combos[1]), static_cast<QWidget*>(w.Label)}) {
            if (widget == nullptr) {
                continue;
            }
            const QString tip = widget->toolTip();
            EXPECT_TRUE(tip.contains(QString::fromUtf8(f.Help).toHtmlEscaped())) << f.FileKey;
            EXPECT_NE(*f.Help, '\0') << f.FileKey;
            EXPECT_TRUE(tip.contains(QStringLiteral("Dopušteno:"))) << f.FileKey;
            if (f.Kind != TFieldKind::Project && f.Kind != TFieldKind::Mark) {
                EXPECT_TRUE(tip.contains(QStringLiteral("Izvor: E"))) << f.FileKey;
            }
            if (QString::fromUtf8(f.Caption).contains(QLatin1Char('['))) {
                EXPECT_TRUE(tip.contains(QStringLiteral("Jedinica: "))) << f.FileKey;
            }
        }
    }
    EXPECT_TRUE(form->EditOf("ln")->toolTip().contains(QStringLiteral("0,5 do 100 m")));
    EXPECT_TRUE(form->EditOf("gamma-c")->toolTip().contains(QStringLiteral("EC2 2.4.2.4")));

    // Captions show the real symbols.
    QStringList captions;
    for (const QLabel* label : form->SbInput->widget()->findChildren<QLabel*>()) {
        captions << QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    }
    for (const char* symbol : {"γc", "γs", "γG", "γQ", "ψ2", "wmax", "cnom"}) {
        EXPECT_EQ(captions.filter(QString::fromUtf8(symbol)).size(), 1) << symbol;
    }
    EXPECT_TRUE(captions.filter(QStringLiteral("gama")).isEmpty());

    // A value refused says why and what the field takes.
    const std::pair<const char*, const char*> refused[] = {
        {"-5", "Neispravna vrijednost: svijetli raspon. Svijetli raspon mora biti između 0,5 i "
               "100 m."},
        {"5,5 m", "Neispravna vrijednost: svijetli raspon - \"5,5 m\" nije broj. Svijetli raspon "
                  "mora biti između 0,5 i 100 m."},
        {"", "Neispravna vrijednost: svijetli raspon - polje je prazno. Svijetli raspon mora biti "
             "između 0,5 i 100 m."},
        {"200", "Svijetli raspon mora biti između 0,5 i 100 m."},
    };
    for (const auto& [text, message] : refused) {
        Type(form->EditOf("ln"), QString::fromUtf8(text));
        form->ActCalc->trigger();
        ASSERT_FALSE(log.Errors.empty()) << text;
        EXPECT_EQ(log.Errors.back(), QString::fromUtf8(message)) << text;
    }
    Type(form->EditOf("ln"), QStringLiteral("5"));

    // Unusual partial factors are designed with, and said so in the status line and report.
    const std::pair<const char*, const char*> factors[] = {
        {"gamma-c", "0,5"}, {"gamma-c", "2,1"}, {"gamma-s", "0,9"}, {"gamma-s", "1,6"}};
    for (const auto& [key, value] : factors) {
        log.Errors.clear();
        Type(form->EditOf("gamma-c"), QStringLiteral("1,5"));
        Type(form->EditOf("gamma-s"), QStringLiteral("1,15"));
        Type(form->EditOf(key), QString::fromUtf8(value));
        form->ActCalc->trigger();
        EXPECT_TRUE(log.Errors.empty()) << key;
        ASSERT_TRUE(form->Calculated) << key;
        const QString status = form->StatusBar->currentMessage();
        const QString report = form->ReportView->toPlainText();
        EXPECT_TRUE(status.contains(QStringLiteral("Parcijalni koeficijent")) ||
                    status.contains(QStringLiteral("NE ZADOVOLJAVA")))
            << key << " " << status.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("izvan je uobičajenog raspona"))) << key;
    }
    Type(form->EditOf("gamma-c"), QStringLiteral("1,5"));
    Type(form->EditOf("gamma-s"), QStringLiteral("1,15"));
    form->ActCalc->trigger();
    EXPECT_FALSE(form->ReportView->toPlainText().contains(QStringLiteral("uobičajenog raspona")));

    // F1 opens the manual inside the program; Pomoć holds it too.
    Activate(*form);
    EXPECT_TRUE(form->MnuHelp->actions().contains(form->ActManual));
    EXPECT_EQ(form->ActManual->text(), QStringLiteral("&Priručnik"));
    QTest::keyClick(form->EditOf("h"), Qt::Key_F1);
    ASSERT_NE(form->Manual, nullptr);
    EXPECT_TRUE(form->Manual->isVisible());
    const QString manual = form->Manual->Browser->toPlainText();
    for (const char* part :
         {"Metoda", "Ulazni podaci", "Provjere", "Rezultati i datoteke",
          "Naredbeni redak i skupni proračun", "Granice programa", "EC2 6.5.2(2)", "--batch"}) {
        EXPECT_TRUE(manual.contains(QString::fromUtf8(part))) << part;
    }
}

} // namespace

namespace {

// Every action of a menu, its submenus' too.
QList<QAction*> MenuActions(const QMenu* Menu) {
    QList<QAction*> all;
    for (QAction* a : Menu->actions()) {
        all << a;
        if (a->menu() != nullptr) {
            all << MenuActions(a->menu());
        }
    }
    return all;
}

TEST_F(EngineerDay, EveryCommandInAMenuTheToolbarAndView) {
    QList<QAction*> menus;
    for (QAction* top : form->menuBar()->actions()) {
        menus << MenuActions(top->menu());
    }
    // Every command of the window in a menu, with the exports under Datoteka → Izvoz.
    QList<QAction*> commands{form->ActNew,      form->ActOpen,         form->ActSave,
                             form->ActSaveAs,   form->ActWord,         form->ActPrint,
                             form->ActSettings, form->ActExit,         form->ActUndo,
                             form->ActRedo,     form->ActCalc,         form->ActTakeChoice,
                             form->ActZoomIn,   form->ActZoomOut,      form->ActFit,
                             form->ActNextTab,  form->ActPrevTab,      form->ActManual,
                             form->ActAbout,    form->ActExportSystem, form->ActExportPlan};
    for (QAction* a : commands) {
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(menus.contains(a)) << a->text().toStdString();
    }
    const QList<QAction*> exports = MenuActions(form->MnuExport);
    EXPECT_EQ(form->MnuExport->title(), QStringLiteral("I&zvoz"));
    EXPECT_TRUE(form->MnuFile->actions().contains(form->MnuExport->menuAction()));
    for (QAction* a : {form->ActWord, form->ActExportSystem, form->ActExportPlan}) {
        EXPECT_TRUE(exports.contains(a)) << a->text().toStdString();
    }
    QStringList kinds;
    for (const auto& [id, action] : form->ExportActions) {
        EXPECT_TRUE(exports.contains(action)) << id;
        kinds << action->iconText();
    }
    for (const char* kind : {"DXF", "IFC", "IFC4", "PDF", "DOCX"}) {
        EXPECT_TRUE(kinds.contains(QString::fromLatin1(kind))) << kind;
    }
    // Every button of the panel has its command in a menu and on the toolbar.
    const QList<QAction*> bar = form->ToolBar->actions();
    for (QAction* a : {form->ActNew, form->ActOpen, form->ActSave, form->ActUndo, form->ActRedo,
                       form->ActCalc, form->ActWord, form->ActPrint, form->ActManual}) {
        EXPECT_TRUE(bar.contains(a)) << a->text().toStdString();
    }
    for (const auto& [id, button] : form->ExportButtons) {
        bool onBar = false;
        for (const auto& [actionId, action] : form->ExportActions) {
            onBar = onBar || (actionId == id && bar.contains(action));
        }
        EXPECT_TRUE(onBar) << id;
    }
    EXPECT_EQ(form->ActCalc->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}));

    // At 1024 × 700 every command of the panel is in view; the keys reach them from a field.
    form->resize(1024, 700);
    Activate(*form);
    QList<QPushButton*> buttons{form->BtnCalc, form->BtnWord};
    for (const auto& [id, button] : form->ExportButtons) {
        buttons << button;
    }
    for (QPushButton* b : buttons) {
        const QRect inWindow(b->mapTo(form.get(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
        EXPECT_TRUE(form->rect().contains(inWindow)) << b->text().toStdString();
        EXPECT_LE(inWindow.bottom(), form->StatusBar->mapTo(form.get(), QPoint(0, 0)).y())
            << b->text().toStdString();
        EXPECT_GE(b->width(), b->sizeHint().width() - 30) << b->text().toStdString();
    }
    for (const char* key : {"project", "client", "engineer"}) {
        EXPECT_GE(form->EditOf(key)->width(), 170) << key;
    }
    // The window fits, the result tabs all in view, the outcome in the status bar too.
    EXPECT_EQ(form->width(), 1024);
    const QTabBar* tabs = form->Pages->tabBar();
    EXPECT_LE(tabs->tabRect(form->Pages->count() - 1).right(), tabs->width());
    EXPECT_LE(form->LblOutcome->mapTo(form.get(), QPoint(form->LblOutcome->width(), 0)).x(), 1024);
    Type(form->EditOf("gk"), QStringLiteral("50"));
    ASSERT_FALSE(form->Calculated);
    QTest::keyClick(form->EditOf("gk"), Qt::Key_F5);
    EXPECT_TRUE(form->Calculated);
    Type(form->EditOf("gk"), QStringLiteral("55"));
    QTest::keyClick(form->EditOf("gk"), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(form->Calculated);
    EXPECT_EQ(form->Design.Beam.Input.Gk, 55);

    // The tabs by keyboard, round and back.
    form->Pages->setCurrentIndex(0);
    QTest::keyClick(form->EditOf("gk"), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form->Pages->currentIndex(), 1);
    QTest::keyClick(form->EditOf("gk"), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(form->Pages->currentIndex(), 2);
    QTest::keyClick(form->EditOf("gk"), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(form->Pages->currentIndex(), 1);
    QTest::keyClick(form->EditOf("gk"), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->Pages->currentIndex(), 0);
    QTest::keyClick(form->EditOf("gk"), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(form->Pages->currentIndex(), form->Pages->count() - 1);

    // Wider, the panel widens and its fields with it.
    const int narrow = form->EditOf("project")->width();
    form->resize(1920, 1080);
    QTest::qWait(20);
    EXPECT_GT(form->PnlInput->width(), 400);
    EXPECT_GT(form->EditOf("project")->width(), narrow + 100);
    EXPECT_EQ(form->EditOf("gk")->geometry().right(), form->BtnTakeChoice->geometry().right());
}

TEST_F(EngineerDay, NewStartsFromTheEngineersDefaultsInTheSameProject) {
    // Postavke: the engineer, the firm, a default for every input of the beam's materials.
    {
        TSettingsDialog dialog(ReadUserDefaults(form->Settings()), form.get());
        for (const char* key : {"cnom", "gk", "qk", "gamma-c", "gamma-s", "gamma-g", "gamma-q",
                                "psi2", "dg", "stock", "b", "t"}) {
            EXPECT_NE(dialog.EditOf(key), nullptr) << key;
        }
        for (const char* key : {"concrete", "exposure", "wk", "load"}) {
            EXPECT_NE(dialog.ComboOf(key), nullptr) << key;
        }
        EXPECT_EQ(dialog.EditOf("ln"), nullptr) << "the span is the beam's own";
        dialog.EditEngineer->setText(QStringLiteral("Ana Horvat"));
        dialog.EditFirm->setText(QStringLiteral("Statika d.o.o."));
        dialog.EditOf("cnom")->setText(QStringLiteral("4,5"));
        dialog.EditOf("gamma-c")->setText(QStringLiteral("1,3"));
        dialog.EditOf("gk")->setText(QStringLiteral("x"));
        dialog.ComboOf("concrete")->setCurrentIndex(5);
        dialog.ComboOf("exposure")->setCurrentIndex(3);
        dialog.ComboOf("wk")->setCurrentIndex(0);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "a value that cannot be read";
        EXPECT_TRUE(dialog.LastError.contains(QStringLiteral("nije broj")))
            << dialog.LastError.toStdString();
        dialog.EditOf("gk")->setText(QStringLiteral("33"));
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialog.LastError.toStdString();
        SaveUserDefaults(form->Settings(), dialog.Result);
    }
    form->EditOf("project")->setText(QStringLiteral("Garaža Sjever"));
    Type(form->EditOf("client"), QStringLiteral("Grad"));
    Type(form->EditOf("ln"), QStringLiteral("7"));
    log.ChangesAnswer = TSaveChanges::Discard;
    form->ActNew->trigger();
    EXPECT_EQ(form->EditOf("project")->text(), QStringLiteral("Garaža Sjever"));
    EXPECT_EQ(form->EditOf("client"), form->EditOf("client"));
    EXPECT_EQ(form->EditOf("client")->text(), QStringLiteral("Grad"));
    EXPECT_EQ(form->EditOf("engineer")->text(), QStringLiteral("Ana Horvat, Statika d.o.o."));
    EXPECT_EQ(form->EditOf("ln")->text(), QStringLiteral("5,00")) << "the beam is new";
    EXPECT_EQ(form->EditOf("cnom")->text(), QStringLiteral("4,5"));
    EXPECT_EQ(form->EditOf("gk")->text(), QStringLiteral("33,00"));
    EXPECT_EQ(form->EditOf("gamma-c")->text(), QStringLiteral("1,30"));
    EXPECT_EQ(form->ComboOf("concrete")->currentIndex(), 5);
    EXPECT_EQ(form->ComboOf("exposure")->currentIndex(), 3);
    EXPECT_EQ(form->ComboOf("wk")->currentIndex(), 0);
    EXPECT_TRUE(form->Calculated);
    EXPECT_EQ(form->Design.Beam.Input.Cnom, 45);
    EXPECT_FALSE(form->Modified);
    EXPECT_TRUE(form->ActSettings->text().startsWith(QStringLiteral("Pos&tavke")));

    // A window started anew begins from them too.
    TDialogLog otherLog;
    const auto again = NewForm(otherLog);
    EXPECT_EQ(again->EditOf("cnom")->text(), QStringLiteral("4,5"));
    EXPECT_FALSE(again->Modified);
}

TEST_F(EngineerDay, CopyPutsTheReportWithItsFiguresOnTheClipboard) {
    form->ReportView->selectAll();
    form->ReportView->copy();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasImage());
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    EXPECT_GT(image.width(), 500);
    ASSERT_TRUE(mime->hasHtml());
    EXPECT_EQ(mime->html().count(QStringLiteral("src=\"data:image/png;base64,")), 2)
        << "both figures";
    const QString text = mime->text();
    EXPECT_TRUE(text.contains(QStringLiteral("m²"))) << "superscripts as their characters";
    EXPECT_FALSE(text.contains(QChar::ObjectReplacementCharacter));
    EXPECT_TRUE(text.contains(QStringLiteral("PRORAČUN BRENVIK")));
    EXPECT_EQ(SuperscriptChar(QLatin1Char('3')), QChar(u'³'));
    EXPECT_EQ(SuperscriptChar(QLatin1Char('x')), QLatin1Char('x'));
}

} // namespace

namespace {

TEST_F(EngineerDay, GeometrySplitterTabAndFolderRestoredAfterARestart) {
    // With the real dialogs, which keep the last folder.
    auto first =
        std::make_unique<TMainForm>(std::make_unique<TQtDialogs>(), nullptr, File("window.ini"));
    first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first.get()));
    first->resize(1111, 777);
    first->Splitter->setSizes({420, 691});
    first->Pages->setCurrentIndex(2);
    first->Dialogs().SetFolder(QString::fromStdString(dir.string()));
    QTest::qWait(20);
    const QSize size = first->size();
    const int panel = first->PnlInput->width();
    ASSERT_TRUE(first->close());
    first.reset();

    auto second =
        std::make_unique<TMainForm>(std::make_unique<TQtDialogs>(), nullptr, File("window.ini"));
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.get()));
    QTest::qWait(20);
    EXPECT_EQ(second->size(), size);
    EXPECT_EQ(second->PnlInput->width(), panel);
    EXPECT_EQ(second->Pages->currentIndex(), 2);
    EXPECT_EQ(second->Dialogs().Folder(), QString::fromStdString(dir.string()));
}

TEST_F(EngineerDay, TheOutcomeStaysInSightAndOnBothDrawings) {
    // A beam too thin for its load fails.
    Type(form->EditOf("gk"), QStringLiteral("900"));
    form->ActCalc->trigger();
    ASSERT_TRUE(form->Calculated);
    ASSERT_FALSE(form->Design.Beam.AllChecksOk());
    Activate(*form);
    EXPECT_TRUE(form->LblOutcome->text().startsWith(QStringLiteral("NE ZADOVOLJAVA: ")));
    // Opening a menu shows its tips in the bar's passing part; the outcome stays.
    form->MnuFile->popup(form->mapToGlobal(QPoint(0, 0)));
    QTest::qWait(10);
    QTest::keyClick(form->MnuFile, Qt::Key_Down);
    QStatusTipEvent tip(QStringLiteral("Otvara nosač"));
    QApplication::sendEvent(form.get(), &tip);
    form->MnuFile->close();
    EXPECT_TRUE(form->LblOutcome->isVisible());
    EXPECT_TRUE(form->LblOutcome->text().startsWith(QStringLiteral("NE ZADOVOLJAVA: ")));
    // It stays while the input changes, until the next calculation.
    Type(form->EditOf("gk"), QStringLiteral("40"));
    EXPECT_TRUE(form->LblOutcome->text().startsWith(QStringLiteral("NE ZADOVOLJAVA: ")));

    // Both drawing tabs carry the failing mark: red pixels in the system's top corner too.
    const auto redTop = [](QWidget* w) {
        const QImage image = w->grab().toImage();
        int red = 0;
        for (int y = 0; y < image.height() / 4; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 60 && c.blue() < 60;
            }
        }
        return red;
    };
    form->ActCalc->trigger(); // passes again
    form->Pages->setCurrentIndex(1);
    const int passing = redTop(form->PbSystem);
    Type(form->EditOf("gk"), QStringLiteral("900"));
    form->ActCalc->trigger();
    EXPECT_GT(redTop(form->PbSystem), passing + 50);
    EXPECT_EQ(form->LblOutcome->text().left(15), QStringLiteral("NE ZADOVOLJAVA:"));
    Type(form->EditOf("gk"), QStringLiteral("40"));
    form->ActCalc->trigger();
    EXPECT_EQ(form->LblOutcome->text(), QStringLiteral("ZADOVOLJAVA"));
}

TEST_F(EngineerDay, SmallThingsLookFinished) {
    // The schedule with the report's signs.
    const QString schedule = form->MemoSchedule->toPlainText();
    EXPECT_TRUE(schedule.contains(QStringLiteral("Poz.  Ø     Oblik")));
    EXPECT_TRUE(schedule.contains(QStringLiteral(" m³")));
    EXPECT_TRUE(schedule.contains(QStringLiteral(" m²")));
    EXPECT_FALSE(schedule.contains(QStringLiteral(" m2\n")));
    // One ellipsis everywhere.
    QList<QAction*> all;
    for (QAction* top : form->menuBar()->actions()) {
        all << MenuActions(top->menu());
    }
    for (QAction* a : all) {
        EXPECT_FALSE(a->text().contains(QStringLiteral("..."))) << a->text().toStdString();
    }
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->text().contains(QStringLiteral("..."))) << b->text().toStdString();
    }
    EXPECT_EQ(form->BtnWord->text(), QStringLiteral("Izvještaj u Word…"));

    // The save question names the file.
    Type(form->EditOf("gk"), QStringLiteral("41"));
    log.ChangesAnswer = TSaveChanges::Cancel;
    form->ActNew->trigger();
    ASSERT_EQ(log.Questions.size(), 1u);
    EXPECT_EQ(log.Questions[0], QStringLiteral("Spremiti promjene nosača \"BV-1\"?"));
    log.SaveAnswer = File("zid.brenvik");
    form->ActSave->trigger();
    Type(form->EditOf("gk"), QStringLiteral("42"));
    form->ActNew->trigger();
    EXPECT_EQ(log.Questions.back(),
              QStringLiteral("Spremiti promjene u datoteku \"zid.brenvik\"?"));

    // The desktop's font, and a field corrected after a red frame keeps it.
    EXPECT_EQ(form->font(), QApplication::font());
    const QFont before = form->EditOf("h")->font();
    Type(form->EditOf("h"), QStringLiteral("abc"));
    form->ActCalc->trigger();
    Type(form->EditOf("h"), QStringLiteral("3"));
    EXPECT_EQ(form->EditOf("h")->font(), before);
    EXPECT_EQ(form->EditOf("h")->font(), form->EditOf("b")->font());

    // The report zooms: Ctrl+wheel and the view's keys on the report tab.
    form->ActCalc->trigger();
    form->Pages->setCurrentIndex(0);
    const auto firstSize = [&] { // of the title's first letter
        QTextCursor c(form->ReportView->document());
        c.setPosition(1);
        return c.charFormat().fontPointSize();
    };
    const double size0 = firstSize();
    form->ActZoomIn->trigger();
    EXPECT_EQ(form->ReportView->Zoom(), 1);
    EXPECT_GT(firstSize(), size0);
    QWheelEvent wheel(QPointF(50, 50), form->ReportView->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->ReportView->viewport(), &wheel);
    EXPECT_EQ(form->ReportView->Zoom(), 2);
    form->ActFit->trigger();
    EXPECT_EQ(form->ReportView->Zoom(), 0);
    EXPECT_DOUBLE_EQ(firstSize(), size0);

    // Project texts change no design: the results stay current and take the texts.
    ASSERT_TRUE(form->Calculated);
    Type(form->EditOf("project"), QStringLiteral("Stambena zgrada"));
    EXPECT_TRUE(form->Calculated);
    EXPECT_FALSE(form->LblStale->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Modified) << "the file still changed";
    log.SaveAnswer = File("report.pdf");
    form->ActPdf->trigger();
    EXPECT_EQ(form->Design.Beam.Project.Project, "Stambena zgrada");
    EXPECT_TRUE(form->ReportView->toPlainText().contains(QStringLiteral("Stambena zgrada")));

    // Two dates, each named.
    const QString report = form->ReportView->toPlainText();
    EXPECT_TRUE(report.contains(QStringLiteral("Datum proračuna: ")));
    EXPECT_TRUE(report.contains(QStringLiteral("Datum projekta")));
}

} // namespace
