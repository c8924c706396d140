// The main window driven as a user drives it: typing, clicking, answering dialogs.
#include "app/uMain.h"
#include "app/uPaintBox.h"
#include "app/uReportView.h"
#include "app/uSettings.h"
#include "tests/app/FakeDialogs.h"
#include "tests/app/ReportReady.h"
#include "tests/app/Typing.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace brenvik;

namespace {

using brenvik::testing::TDialogLog;
using brenvik::testing::TFakeDialogs;
using brenvik::testing::Type;
using brenvik::testing::WaitForReport;

// The status after a calculation with untouched fields. Tests compare with it to show that the
// window is back at the default design.
const QString DefaultStatus =
    QStringLiteral("Proračun gotov. Glavna armatura: 8 fi12, ukupno armatura 203,3 kg.");
// Shown when an input changes after a calculation. It stays after a refused calculation too, so
// tests also use it to show that none ran.
const QString ChangedStatus = QStringLiteral("Ulazni podaci su promijenjeni - pokrenite proračun.");

// The wait is in SetUp and not in the constructor because an ASSERT needs a function that returns
// void, and a failure there skips the test body. Tests of the moments before the report is laid
// out therefore do without this fixture and build their own window.
class MainWindow : public ::testing::Test {
  protected:
    // The window as a user finds it, its report shown.
    void SetUp() override { ASSERT_TRUE(WaitForReport(form)); }
    MainWindow() : form(std::make_unique<TFakeDialogs>(log)) {}

    QString Status() const { return form.StatusBar->currentMessage(); }
    // The click is delivered before mouseClick returns, so a test can check the design, the status
    // and the logged errors on the next line.
    void Calculate() { QTest::mouseClick(form.BtnCalc, Qt::LeftButton); }

    // Must precede form: the fake dialogs get it in the constructor, and members are built in the
    // order of their declaration.
    TDialogLog log;
    TMainForm form;
};

// The window is on screen before its report and its listing are laid out; both follow its first
// frame, the listing in its fixed-pitch font.
TEST(MainWindowStart, TheReportFollowsTheFirstFrame) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // With a single thread to begin with, the drop to one thread checked below could not be told
    // from no change.
    ASSERT_GT(threads, 1);
    TDialogLog log;
    TMainForm form(std::make_unique<TFakeDialogs>(log));
    EXPECT_TRUE(form.Calculated);
    EXPECT_EQ(pool->maxThreadCount(), 1); // the paint pool is held for the first frame
    {
        // A second window while the first holds the pool leaves it held until the first frame.
        TMainForm second(std::make_unique<TFakeDialogs>(log));
    }
    // The second window is gone without having been shown. Neither its start nor its end may
    // release the pool or take 1 for the count to restore later.
    EXPECT_EQ(pool->maxThreadCount(), 1);
    form.show();
    // show() alone does not lay out the report. That needs the event loop, which first runs in the
    // waits below, so the pending state can be seen here.
    EXPECT_TRUE(form.ReportPending());
    EXPECT_TRUE(form.ReportView->document()->isEmpty());
    EXPECT_TRUE(form.MemoSchedule->document()->isEmpty());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(WaitForReport(form));
    EXPECT_TRUE(
        form.ReportView->toPlainText().startsWith(QStringLiteral("PRORAČUN BRENVIK BV-1\n")));
    EXPECT_TRUE(form.MemoSchedule->toPlainText().startsWith(QStringLiteral("ISKAZ ARMATURE")));
    EXPECT_TRUE(QFontInfo(form.MemoSchedule->font()).fixedPitch());
    // The count must be the one read before the first window was built, not the 1 that the second
    // window found.
    EXPECT_EQ(pool->maxThreadCount(), threads); // and has the whole pool back
}

// The defaults are designed while the window is built, and the window shows that design where
// its fields read them back alike; a default the fields show rounded is designed as shown.
TEST(MainWindowStart, DesignsTheDefaultsAsItsFieldsShowThem) {
    const QString file = QDir::temp().filePath(
        QStringLiteral("brenvik_defaults_%1.ini").arg(QCoreApplication::applicationPid()));
    // The thickness is stored in millimetres and shown in centimetres with one decimal. 260.0
    // shows as "26,0" and reads back the same. 250.04 is 25,004 cm, shows as "25,0" and reads back
    // as 250.0, so the design must use 250.0.
    for (const double thickness : {260.0, 250.04}) {
        {
            // The inner block ends the life of the settings object, which writes its changes to
            // the file before the window below reads it.
            QSettings settings(file, QSettings::IniFormat);
            TUserDefaults defaults;
            defaults.Input.B = thickness;
            // Differs from the 40 that the field shows without a settings file, so a 41 in the
            // design proves that the file was read.
            defaults.Input.Gk = 41;
            SaveUserDefaults(settings, defaults);
        }
        TDialogLog log;
        TMainForm form(std::make_unique<TFakeDialogs>(log), nullptr, file);
        ASSERT_TRUE(form.Calculated);
        EXPECT_EQ(form.Design.Beam.Input.B, thickness == 260.0 ? 260.0 : 250.0);
        EXPECT_EQ(form.Design.Beam.Input.Gk, 41);
        EXPECT_EQ(form.EditOf("b")->text(), thickness == 260.0 ? "26,0" : "25,0");
    }
    // Outside the loop, as both rounds write to the same file.
    QFile::remove(file);
}

// The window's style reads the overflow arrows of its menu and tool bars only when one is drawn,
// and then draws the style's own.
TEST(MainWindowStart, OverflowArrowsAreTheStylesOwnWhenDrawn) {
    QStyle* style = QApplication::style();
    ASSERT_NE(style, nullptr);
    // The cast succeeds when the application's style wraps another one. The wrapped style, from
    // baseStyle(), then gives the icons to compare with.
    const auto* proxy = qobject_cast<const QProxyStyle*>(style);
    ASSERT_NE(proxy, nullptr) << "the program's style";
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon own = proxy->baseStyle()->standardIcon(which);
        const QIcon read = style->standardIcon(which);
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.availableSizes(), own.availableSizes());
        // Icons have no comparison of their own, so both are drawn at the same size and their
        // pixels compared.
        EXPECT_EQ(read.pixmap(QSize(16, 16)).toImage(), own.pixmap(QSize(16, 16)).toImage());
        // A copy reads it too (the menu bar hands its icon to its button).
        const QIcon copy = read;
        // Asks for a size other than the 16 pixels above, so the copy has to produce a picture
        // that was not requested before.
        EXPECT_EQ(copy.pixmap(QSize(8, 8)).toImage(), own.pixmap(QSize(8, 8)).toImage());
    }
    // Any other icon is the style's own.
    EXPECT_EQ(style->standardIcon(QStyle::SP_DialogOkButton).availableSizes(),
              proxy->baseStyle()->standardIcon(QStyle::SP_DialogOkButton).availableSizes());
}

TEST_F(MainWindow, OpensWithTheDefaultBeamDesigned) {
    EXPECT_EQ(form.size(), QSize(1200, 800));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Brenvik - BV-1"));
    EXPECT_TRUE(form.Calculated);
    EXPECT_EQ(Status(), DefaultStatus);
    EXPECT_TRUE(log.Errors.empty());
    // As narrow as the captions beside their fields allow.
    EXPECT_EQ(form.PnlInput->width(), form.PnlInput->minimumWidth());
    EXPECT_GE(form.PnlInput->width(), 300);
    EXPECT_GT(form.Design.System.Count(), 0);
    EXPECT_GT(form.Design.Plan.Count(), 0);
    // The check is skipped where the platform reports no screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QPoint offset = form.geometry().center() - screen->availableGeometry().center();
        // The Manhattan length is the sum of the horizontal and vertical distances. Two pixels are
        // allowed because each centre is rounded to whole pixels.
        EXPECT_LE(offset.manhattanLength(), 2) << "centred on the screen";
    }
    EXPECT_EQ(form.Pages->count(), 5);
    EXPECT_EQ(form.Pages->tabText(0), QStringLiteral("Proračun"));
    EXPECT_EQ(form.Pages->tabText(1), QStringLiteral("Statički sustav"));
    EXPECT_EQ(form.Pages->tabText(2), QStringLiteral("Nacrt armature"));
    EXPECT_EQ(form.Pages->tabText(3), QStringLiteral("Iskaz armature"));
    EXPECT_EQ(form.Pages->tabText(4), QStringLiteral("Pregled projekta"));
    const QStringList schedule = form.MemoSchedule->toPlainText().split('\n');
    // Stops the test on another line count, since the last line is then read by its index 13.
    ASSERT_EQ(schedule.size(), 14);
    EXPECT_EQ(schedule[0], QStringLiteral("ISKAZ ARMATURE - BV-1 (B500B)"));
    EXPECT_EQ(schedule[13], QStringLiteral("Oplata: 36,35 m²"));
    const QStringList report = form.ReportView->toPlainText().split('\n');
    ASSERT_GT(report.size(), 100);
    EXPECT_EQ(report[0], QStringLiteral("PRORAČUN BRENVIK BV-1"));
    // The date changes from day to day, so the line is compared up to its caption.
    EXPECT_TRUE(report[1].startsWith(QStringLiteral("Datum proračuna: ")));
}

TEST_F(MainWindow, PaintBoxesDrawTheirDrawings) {
    form.show();
    for (int tab : {1, 2}) {
        form.Pages->setCurrentIndex(tab);
        // The two boxes are of different types, and the conditional needs a common one. With the
        // first cast to QWidget*, the second converts by itself.
        QWidget* box = tab == 1 ? static_cast<QWidget*>(form.PbSystem) : form.PbPlan;
        const QImage image = box->grab().toImage();
        ASSERT_FALSE(image.isNull());
        // The corner pixel is taken as the background, and a pixel of another colour counts as
        // drawn.
        const QRgb background = image.pixel(0, 0);
        int inked = 0;
        // Every second pixel in both directions is looked at, a quarter of the picture, so the 500
        // below counts sampled points and not the full drawing.
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                inked += image.pixel(x, y) != background;
            }
        }
        EXPECT_GT(inked, 500) << "tab " << tab;
    }
}

// A repaint copies the cached picture; a new design or a new size paints the drawing anew.
TEST_F(MainWindow, PlanIsPaintedAgainOnlyAfterACalculationOrAResize) {
    form.show();
    form.Pages->setCurrentIndex(2);
    const QImage first = form.PbPlan->grab().toImage();
    // The baseline for the counts below. It is taken after the first grab, which made sure that a
    // picture is in the cache.
    const int painted = form.PbPlan->PaintCount();
    EXPECT_EQ(form.PbPlan->grab().toImage(), first);
    form.PbPlan->repaint();
    EXPECT_EQ(form.PbPlan->PaintCount(), painted);

    Type(form.EditOf("ln"), QStringLiteral("7"));
    // The input has changed but not the design: the look differs while the count stays, so the
    // dimming is laid over the kept picture.
    const QImage stale = form.PbPlan->grab().toImage();
    EXPECT_NE(stale, first) << "a stale design shows dimmed";
    EXPECT_EQ(form.PbPlan->PaintCount(), painted) << "from the kept picture";
    Calculate();
    const QImage longer = form.PbPlan->grab().toImage();
    // One more painting for the new design, and below, after the resize, one more again: two above
    // the baseline.
    EXPECT_EQ(form.PbPlan->PaintCount(), painted + 1);
    EXPECT_NE(longer, first);

    form.resize(1000, 700);
    const QImage smaller = form.PbPlan->grab().toImage();
    EXPECT_EQ(form.PbPlan->PaintCount(), painted + 2);
    // The picture is measured in device pixels. On a screen with a ratio of 2, a box of 400 by 300
    // gives an image of 800 by 600.
    EXPECT_EQ(smaller.size(), form.PbPlan->size() * form.PbPlan->devicePixelRatioF());
}

TEST_F(MainWindow, PanelRowsStandInOrderWithTheDefaults) {
    // A null Text means that the row's content is not checked here; an empty one means that the
    // field must be empty.
    struct Row {
        QWidget* Field;
        const char* Text;
    };
    // Top to bottom, as the panel reads: project, geometry, loads, materials, the engineer's
    // bars, then commands.
    const Row rows[] = {
        {form.EditOf("project"), ""},
        {form.EditOf("client"), ""},
        {form.EditOf("engineer"), ""},
        {form.EditOf("revision"), ""},
        {form.EditOf("date"), ""},
        {form.EditOf("mark"), "BV-1"},
        {form.EditOf("ln"), "5,00"},
        {form.EditOf("h"), "3,00"},
        {form.EditOf("b"), "25,0"},
        {form.EditOf("t"), "30,0"},
        {form.EditOf("cnom"), "3,0"},
        {form.EditOf("gk"), "40,00"},
        {form.EditOf("qk"), "25,00"},
        {form.ComboOf("load"), nullptr},
        {form.ComboOf("concrete"), nullptr},
        {form.ComboOf("exposure"), nullptr},
        {form.LabelOf("Fyk"), nullptr},
        {form.EditOf("gamma-c"), "1,50"},
        {form.EditOf("gamma-s"), "1,15"},
        {form.EditOf("gamma-g"), "1,35"},
        {form.EditOf("gamma-q"), "1,50"},
        {form.EditOf("psi2"), "0,30"},
        {form.ComboOf("wk"), nullptr},
        {form.EditOf("dg"), "16"},
        {form.EditOf("stock"), "12,0"},
        {form.ComboOf("main-dia"), nullptr},
        {form.ComboOf("main-layers"), nullptr},
        {form.EditOf("main-pitch"), ""},
        {form.ComboOf("hmesh", 0), nullptr},
        {form.ComboOf("vmesh", 0), nullptr},
        {form.BtnTakeChoice, nullptr},
        {form.BtnCalc, nullptr},
        {form.BtnWord, nullptr},
        {form.BtnDxf, nullptr},
        {form.BtnIfc, nullptr},
        {form.BtnIfc4, nullptr},
    };
    // Positions down the panel: the commands stand below the fields' scroll box, two to a row
    // after Proračunaj; none covers the one before it.
    int previousTop = 0;
    // Null for the first row, which has nothing above it to overlap.
    const QWidget* previous = nullptr;
    for (const Row& r : rows) {
        // Fields are placed inside the scrolled widget and buttons in the panel below it. Adding
        // the widget's height puts both on one scale: with a widget 900 high, a button at 10
        // counts as 910 and follows the fields.
        const int top = r.Field->parentWidget() == form.SbInput->widget()
                            ? r.Field->y()
                            : form.SbInput->widget()->height() + r.Field->y();
        // Equal is allowed, because buttons that share a row have the same top.
        EXPECT_GE(top, previousTop) << r.Field->objectName().toStdString();
        // Geometry is relative to the parent, so two rectangles can be compared only when the
        // parent is the same.
        if (previous != nullptr && previous->parentWidget() == r.Field->parentWidget()) {
            EXPECT_FALSE(previous->geometry().intersects(r.Field->geometry()));
        }
        // Leaves a margin of about ten pixels at the right edge of the parent.
        EXPECT_LE(r.Field->geometry().right(), r.Field->parentWidget()->width() - 10);
        previousTop = top;
        previous = r.Field;
        // Combo boxes, labels and buttons fail the cast and are skipped; their texts are checked
        // after the loop where needed.
        if (auto* edit = qobject_cast<QLineEdit*>(r.Field); edit && r.Text) {
            EXPECT_EQ(edit->text(), QString::fromUtf8(r.Text));
        }
    }
    EXPECT_EQ(form.ComboOf("concrete")->currentText(), QStringLiteral("C30/37"));
    EXPECT_EQ(form.ComboOf("concrete")->count(), 7);
    EXPECT_EQ(form.ComboOf("load")->itemText(1), QStringLiteral("donjem rubu (ovješeno)"));
    // Guards the index 2 used below.
    ASSERT_EQ(form.ComboOf("wk")->count(), 3);
    EXPECT_EQ(form.ComboOf("wk")->itemText(0), QStringLiteral("0,2 mm"));
    EXPECT_EQ(form.ComboOf("wk")->itemText(2), QStringLiteral("0,4 mm"));
    EXPECT_EQ(form.ComboOf("wk")->currentText(), QStringLiteral("0,3 mm"));
    EXPECT_TRUE(form.BtnCalc->font().bold());
    EXPECT_EQ(form.BtnIfc->text(), QStringLiteral("Spremi model u IFC…"));
    EXPECT_EQ(form.BtnIfc4->text(), QStringLiteral("Spremi IFC4…"));
}

TEST_F(MainWindow, AnyChangeMarksTheResultsStaleOnce) {
    QLineEdit* const edits[] = {
        form.EditOf("mark"),    form.EditOf("ln"),      form.EditOf("h"),
        form.EditOf("b"),       form.EditOf("t"),       form.EditOf("cnom"),
        form.EditOf("gk"),      form.EditOf("qk"),      form.EditOf("dg"),
        form.EditOf("gamma-c"), form.EditOf("gamma-s"), form.EditOf("gamma-g"),
        form.EditOf("gamma-q")};
    for (QLineEdit* edit : edits) {
        // Each round starts from a fresh calculation, because the change message appears only on
        // the step from calculated to stale.
        Calculate();
        ASSERT_EQ(Status(), DefaultStatus);
        QTest::keyClick(edit, Qt::Key_End);
        // The zero is typed at the end: "5,00" becomes "5,000", the same number. The change of
        // text is enough to make the results stale.
        QTest::keyClicks(edit, QStringLiteral("0"));
        EXPECT_FALSE(form.Calculated);
        EXPECT_EQ(Status(), ChangedStatus);
        // Overwrites the message with a marker. The Backspace is a second change, but the results
        // are stale already, so the marker must survive.
        form.StatusBar->showMessage(QStringLiteral("x"));
        // It also restores the field's old text, so the next round's calculation gives the default
        // status again.
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(Status(), QStringLiteral("x")) << "shown once only";
        EXPECT_EQ(form.MemoSchedule->toPlainText().split('\n').size(), 14) << "results stay";
    }
    for (QComboBox* combo : {form.ComboOf("concrete"), form.ComboOf("load")}) {
        Calculate();
        // Gives index 1 for both boxes: concrete stands at 2, so 1 - 2 + 2, and load at 0, so 1 -
        // 0 + 0. Each is then a real change of selection, and the last line of the loop puts it
        // back.
        combo->setCurrentIndex(1 - combo->currentIndex() +
                               (combo == form.ComboOf("concrete") ? 2 : 0));
        EXPECT_EQ(Status(), ChangedStatus);
        combo->setCurrentIndex(combo == form.ComboOf("concrete") ? 2 : 0);
    }
}

TEST_F(MainWindow, ReadsCommaOrPointAndRefusesBadFields) {
    Type(form.EditOf("ln"), QStringLiteral("5,5"));
    Calculate();
    EXPECT_EQ(form.Design.Beam.Input.Ln, 5500);
    Type(form.EditOf("ln"), QStringLiteral("5.5"));
    Calculate();
    EXPECT_EQ(form.Design.Beam.Input.Ln, 5500);
    EXPECT_TRUE(form.Calculated);

    // Zero is the lower limit of the variable load and still allowed; the -0,01 below lies just
    // outside it.
    Type(form.EditOf("qk"), QStringLiteral("0"));
    Calculate();
    EXPECT_TRUE(log.Errors.empty());
    EXPECT_EQ(form.Design.Beam.Input.Qk, 0);

    Type(form.EditOf("qk"), QStringLiteral("-0,01"));
    Calculate();
    ASSERT_EQ(log.Errors.size(), 1u);
    // The message names the field and then gives its permitted range with the unit.
    EXPECT_EQ(log.Errors.back(),
              QStringLiteral("Neispravna vrijednost: promjenjivo opterećenje. Promjenjivo "
                             "opterećenje mora biti između 0 i 100000 kN/m."));
    EXPECT_FALSE(form.Calculated);

    // The load is made valid again first, so that the empty height is the one thing left to
    // report.
    Type(form.EditOf("qk"), QStringLiteral("25"));
    Type(form.EditOf("h"), QString());
    Calculate();
    // Errors pile up over the test, so the count grows by one with each refusal and back() is the
    // latest.
    ASSERT_EQ(log.Errors.size(), 2u);
    EXPECT_EQ(log.Errors.back(),
              QStringLiteral("Neispravna vrijednost: visina - polje je prazno. Visina nosača mora "
                             "biti između 0,5 i 50 m."));
    EXPECT_EQ(Status(), ChangedStatus) << "no calculation ran";

    // A Croatian reader takes "1.000" for a thousand: refused rather than read as one.
    Type(form.EditOf("h"), QStringLiteral("3"));
    // The same point was accepted in "5.5" above. Here three digits follow it, as in a thousands
    // group, and the message offers both ways to write it clearly.
    Type(form.EditOf("gk"), QStringLiteral("1.000"));
    Calculate();
    ASSERT_EQ(log.Errors.size(), 3u);
    EXPECT_EQ(log.Errors.back(),
              QStringLiteral("Neispravna vrijednost: stalno opterećenje - dvosmisleno \"1.000\": "
                             "decimalni zarez pišite zarezom (1,000), tisuće bez točke (1000). "
                             "Stalno opterećenje mora biti između 0 i 100000 kN/m."));
    EXPECT_FALSE(form.Calculated);
}

TEST_F(MainWindow, QuasiPermanentFactorAndCrackWidth) {
    Type(form.EditOf("psi2"), QStringLiteral("0,6"));
    // Index 0 is the entry "0,2 mm", read into the design as 0.2.
    form.ComboOf("wk")->setCurrentIndex(0);
    EXPECT_FALSE(form.Calculated); // choosing a width is a change of input
    Calculate();
    EXPECT_TRUE(log.Errors.empty());
    EXPECT_EQ(form.Design.Beam.Input.Psi2, 0.6);
    EXPECT_EQ(form.Design.Beam.Input.Wk, 0.2);
    // In the report's plain text each table cell stands on a line of its own, so caption, symbol,
    // value and unit are parted by line breaks.
    EXPECT_TRUE(form.ReportView->toPlainText().contains(
        QStringLiteral("Granična širina pukotine\nwmax\n0,2\nmm")));

    // Three kinds of bad value: not a number, below the range and above it. The first two messages
    // open with the field's name, while the one for 1,5 gives the range alone.
    const std::pair<QString, QString> bad[] = {
        {QStringLiteral("x"), QStringLiteral("Neispravna vrijednost: psi,2 - \"x\" nije broj. "
                                             "Faktor psi,2 mora biti između 0 i 1.")},
        {QStringLiteral("-0,1"),
         QStringLiteral("Neispravna vrijednost: psi,2. Faktor psi,2 mora biti između 0 i 1.")},
        {QStringLiteral("1,5"), QStringLiteral("Faktor psi,2 mora biti između 0 i 1.")},
    };
    for (const auto& [text, message] : bad) {
        Type(form.EditOf("psi2"), text);
        Calculate();
        ASSERT_FALSE(log.Errors.empty());
        EXPECT_EQ(log.Errors.back(), message) << text.toStdString();
        EXPECT_FALSE(form.Calculated);
    }
}

TEST_F(MainWindow, BlankMarkBecomesBV) {
    // Typed blanks count as no mark, and the calculation goes through with "BV" in their place.
    Type(form.EditOf("mark"), QStringLiteral("   "));
    Calculate();
    EXPECT_EQ(form.Design.Beam.Input.Mark, "BV");
    EXPECT_EQ(form.MemoSchedule->toPlainText().split('\n')[0],
              QStringLiteral("ISKAZ ARMATURE - BV (B500B)"));
    // One character above the limit of 60. The refusal leaves the design alone, so the mark is
    // still the "BV" of the calculation before.
    Type(form.EditOf("mark"), QString(61, QLatin1Char('M')));
    Calculate();
    ASSERT_EQ(log.Errors.size(), 1u);
    EXPECT_EQ(
        log.Errors[0],
        QStringLiteral("Neispravna vrijednost: oznaka nosača - najviše 60 znakova (upisano 61)"));
    EXPECT_EQ(form.Design.Beam.Input.Mark, "BV");
}

TEST_F(MainWindow, RefusedGeometryKeepsTheOldResults) {
    const QString before = form.MemoSchedule->toPlainText();
    // 10 cm of thickness does not fit with 3 cm of cover. The message is about the two values
    // together, so it names no single field and no range.
    Type(form.EditOf("b"), QStringLiteral("10"));
    Type(form.EditOf("cnom"), QStringLiteral("3"));
    Calculate();
    ASSERT_EQ(log.Errors.size(), 1u);
    EXPECT_EQ(log.Errors[0], QStringLiteral("Debljina nosača premala je za zadani zaštitni sloj."));
    EXPECT_FALSE(form.Calculated);
    EXPECT_EQ(form.MemoSchedule->toPlainText(), before);
}

TEST_F(MainWindow, FailingChecksOutrankTheWarnings) {
    // A clear span of 8 m over a height of 2,5 m is a ratio of 3,2, against 5 / 3 or about 1,67 by
    // default. The status names one failed check, and "(i još 1)" counts the one besides it.
    Type(form.EditOf("ln"), QStringLiteral("8"));
    Type(form.EditOf("h"), QStringLiteral("2,5"));
    Calculate();
    EXPECT_EQ(Status(), QStringLiteral("Proračun gotov - NE ZADOVOLJAVA: Omjer l/h (i još 1)"));
    // A failed check is a result and not a refusal: the design is complete and counts as
    // calculated.
    EXPECT_TRUE(form.Calculated);
    // Span and height go back to the defaults, so the ratio no longer fails. The loads rise from
    // 40 and 25 to 350 and 175, and the status names the bearing stress instead.
    Type(form.EditOf("ln"), QStringLiteral("5"));
    Type(form.EditOf("h"), QStringLiteral("3"));
    Type(form.EditOf("t"), QStringLiteral("60"));
    Type(form.EditOf("gk"), QStringLiteral("350"));
    Type(form.EditOf("qk"), QStringLiteral("175"));
    Calculate();
    EXPECT_EQ(Status(),
              QStringLiteral("Proračun gotov - NE ZADOVOLJAVA: Naprezanje na ležaju (i još 1)"));
    Type(form.EditOf("t"), QStringLiteral("30"));
    Type(form.EditOf("gk"), QStringLiteral("40"));
    Type(form.EditOf("qk"), QStringLiteral("25"));
    // 11,9 cm is 119 mm, just under the 120 mm of the warning. With supports and loads restored no
    // check fails, so the warning reaches the status.
    Type(form.EditOf("b"), QStringLiteral("11,9"));
    Type(form.EditOf("cnom"), QStringLiteral("2,5"));
    Calculate();
    EXPECT_TRUE(
        Status().startsWith(QStringLiteral("Proračun gotov uz upozorenja: Debljina b < 120 mm")))
        << Status().toStdString();
}

TEST_F(MainWindow, ValuesBeyondAnyDeepBeamAreRefusedWhenRead) {
    // The text is accepted as a number, one million metres, and then refused by the range, so the
    // message is not the one for text that is no number.
    Type(form.EditOf("ln"), QStringLiteral("1e6"));
    Calculate();
    ASSERT_EQ(log.Errors.size(), 1u);
    EXPECT_EQ(log.Errors[0], QStringLiteral("Svijetli raspon mora biti između 0,5 i 100 m."));
    EXPECT_FALSE(form.Calculated);
}

TEST_F(MainWindow, GarbageInAnyFieldNeverCrashes) {
    // Very long input, control characters, emoji, numbers too large or too small for a double, a
    // minus sign that is not the ASCII one, inner blanks, hexadecimal and format codes. With 13
    // fields and 12 texts the loop runs 156 calculations.
    const QString nasty[] = {
        QString(5000, QLatin1Char('9')), QStringLiteral("\x01\x02\x7f"),
        QStringLiteral("😀🏗️"),   QStringLiteral("1e999"),
        QStringLiteral("nan"),           QStringLiteral("−"),
        QStringLiteral(" 1 2 "),         QStringLiteral("-0"),
        QStringLiteral("1e-320"),        QStringLiteral("0x1p3"),
        QStringLiteral("%s%n"),          QStringLiteral("99999999999999999999"),
    };
    QLineEdit* const edits[] = {
        form.EditOf("mark"),    form.EditOf("ln"),      form.EditOf("h"),
        form.EditOf("b"),       form.EditOf("t"),       form.EditOf("cnom"),
        form.EditOf("gk"),      form.EditOf("qk"),      form.EditOf("dg"),
        form.EditOf("gamma-c"), form.EditOf("gamma-s"), form.EditOf("gamma-g"),
        form.EditOf("gamma-q")};
    for (QLineEdit* edit : edits) {
        // The old text is put back after each field, so one field at a time holds a bad value and
        // a refusal cannot come from an earlier one.
        const QString old = edit->text();
        for (const QString& text : nasty) {
            edit->setText(text);
            Calculate();
        }
        edit->setText(old);
    }
    // The loop itself checks no result, since some of the texts may be accepted. What counts is
    // that the window, with its fields restored, still reaches the default design.
    Calculate();
    EXPECT_EQ(Status(), DefaultStatus);
}

} // namespace
