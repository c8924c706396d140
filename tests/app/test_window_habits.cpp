// Keyboard and field habits of the window, stale results, and the zoomable drawings.
#include "app/uMain.h"
#include "app/uPaintBox.h"
#include "app/uReportView.h"
#include "tests/app/FakeDialogs.h"
#include "tests/app/ReportReady.h"
#include "tests/app/Typing.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace brenvik;

namespace {

using brenvik::testing::TDialogLog;
using brenvik::testing::TFakeDialogs;
using brenvik::testing::Type;
using brenvik::testing::WaitForReport;

// Plays keyboard, mouse and wheel input against a live window and checks how its fields, results
// and drawings respond. Changing a field switches form.Calculated off and dims the results. Enter
// then either recalculates, rewrites the fields and clears the dimming, or reports an error, marks
// the field and leaves the old results dimmed. Red frames and dimming are judged from pixels of
// grabbed widgets. The drawing tests put the plan in front and compare its zoom, pan and paint
// count before and after each gesture.
class Habits : public ::testing::Test {
  protected:
    // The window as a user finds it, its report shown.
    void SetUp() override { ASSERT_TRUE(WaitForReport(form)); }
    Habits() : form(std::make_unique<TFakeDialogs>(log)) {}

    // Pixels of a widget that are clearly red.
    static int RedPixels(QWidget* w) {
        const QImage image = w->grab().toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Adds 0 or 1 for each pixel. Pure red counts, while a pale blend such as 255,
                // 128, 128 does not, because 128 is not below 80.
                red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
            }
        }
        return red;
    }
    // The mean grey of a sample, from 0 for black to 255 for white. Compare only pictures of the
    // same widget at the same size.
    static double Brightness(const QImage& image) {
        double sum = 0;
        for (int y = 0; y < image.height(); y += 3) {
            for (int x = 0; x < image.width(); x += 3) {
                sum += qGray(image.pixel(x, y));
            }
        }
        return sum / ((image.height() / 3 + 1) * (image.width() / 3 + 1));
    }

    // Declared before form, which is built on it and has to be destroyed first.
    TDialogLog log;
    TMainForm form;
};

TEST_F(Habits, EnterInAnyFieldCalculates) {
    Type(form.EditOf("ln"), QStringLiteral("6"));
    // Shows that typing alone made the results out of date. Without this, the check after Enter
    // could pass on the earlier calculation.
    ASSERT_FALSE(form.Calculated);
    QTest::keyClick(form.EditOf("ln"), Qt::Key_Return);
    EXPECT_TRUE(form.Calculated);
    EXPECT_EQ(form.Design.Beam.Input.Ln, 6000);

    form.ComboOf("concrete")->setCurrentIndex(4);
    ASSERT_FALSE(form.Calculated);
    QTest::keyClick(form.ComboOf("concrete"), Qt::Key_Enter); // the keypad's Enter
    EXPECT_TRUE(form.Calculated);
    EXPECT_EQ(form.Design.Beam.Input.ConcreteClass, 4);

    // A text field that plays no part in the numbers responds to Enter as well.
    Type(form.EditOf("project"), QStringLiteral("Zgrada"));
    QTest::keyClick(form.EditOf("project"), Qt::Key_Return);
    EXPECT_TRUE(form.Calculated);
    EXPECT_EQ(form.Design.Beam.Project.Project, "Zgrada");
}

TEST_F(Habits, FieldsShowTheValueReadAfterACalculation) {
    // The inputs mix a decimal point, a missing fraction, surrounding spaces and a digit too many.
    // Each field comes back with a comma and its own number of decimals: two for ln, one for b.
    Type(form.EditOf("ln"), QStringLiteral("5.5"));
    Type(form.EditOf("gk"), QStringLiteral("40"));
    Type(form.EditOf("gamma-c"), QStringLiteral(" 1,5 "));
    Type(form.EditOf("b"), QStringLiteral("25.04"));
    // Enter is pressed in one field, yet all four are rewritten.
    QTest::keyClick(form.EditOf("gk"), Qt::Key_Return);
    ASSERT_TRUE(form.Calculated);
    EXPECT_EQ(form.EditOf("ln")->text(), QStringLiteral("5,50"));
    EXPECT_EQ(form.EditOf("gk")->text(), QStringLiteral("40,00"));
    EXPECT_EQ(form.EditOf("gamma-c")->text(), QStringLiteral("1,50"));
    EXPECT_EQ(form.EditOf("b")->text(), QStringLiteral("25,0"));
    EXPECT_TRUE(form.Calculated) << "showing the values is no change of input";
    EXPECT_TRUE(form.StatusBar->currentMessage().startsWith(QStringLiteral("Proračun gotov.")));
}

TEST_F(Habits, AFieldThatFailsIsFramedRedAndFocusedUntilChanged) {
    form.show();
    // No red at the start, so any red counted later comes from the mark.
    ASSERT_EQ(RedPixels(form.EditOf("h")), 0);
    Type(form.EditOf("h"), QStringLiteral("abc"));
    QTest::keyClick(form.EditOf("h"), Qt::Key_Return);
    ASSERT_EQ(log.Errors.size(), 1u);
    // The window's own focusWidget() is asked, because it names the field even when the window is
    // not the active one on the desktop.
    EXPECT_EQ(form.focusWidget(), form.EditOf("h"));
    EXPECT_GT(RedPixels(form.EditOf("h")), 50);
    EXPECT_EQ(RedPixels(form.EditOf("ln")), 0);

    // Pressing Enter again keeps it marked; typing in it clears the mark.
    QTest::keyClick(form.EditOf("h"), Qt::Key_Return);
    EXPECT_GT(RedPixels(form.EditOf("h")), 50);
    // What is left in the field is still no number, so the mark clears on a change, not on valid
    // input.
    QTest::keyClick(form.EditOf("h"), Qt::Key_Backspace);
    EXPECT_EQ(RedPixels(form.EditOf("h")), 0);

    // A value outside what a deep beam can be marks its own field; the mark moves with it.
    Type(form.EditOf("h"), QStringLiteral("3"));
    // This reads as the number 1 000 000, so it passes as a number and is refused for its range.
    Type(form.EditOf("ln"), QStringLiteral("1e6"));
    QTest::keyClick(form.EditOf("ln"), Qt::Key_Return);
    // The earlier refusals are still in the list, so the newest one is taken from the end.
    EXPECT_EQ(log.Errors.back(), QStringLiteral("Svijetli raspon mora biti između 0,5 i 100 m."));
    EXPECT_EQ(form.focusWidget(), form.EditOf("ln"));
    EXPECT_GT(RedPixels(form.EditOf("ln")), 50);
    EXPECT_EQ(RedPixels(form.EditOf("h")), 0);
}

TEST_F(Habits, StaleResultsAreDimmedWithTheNote) {
    form.show();
    form.Pages->setCurrentIndex(0);
    // Measured while the results are up to date, as the reference for the dimmed picture.
    const double current = Brightness(form.ReportView->viewport()->grab().toImage());
    // isVisibleTo() tells whether the label itself is hidden, whatever the state of the window
    // around it.
    EXPECT_FALSE(form.LblStale->isVisibleTo(&form));

    Type(form.EditOf("qk"), QStringLiteral("30"));
    EXPECT_TRUE(form.LblStale->isVisibleTo(&form));
    EXPECT_EQ(form.LblStale->text(),
              QStringLiteral("Ulazni podaci su promijenjeni - pokrenite proračun."));
    EXPECT_TRUE(form.ReportView->Stale());
    EXPECT_TRUE(form.MemoSchedule->Stale());
    EXPECT_TRUE(form.PbSystem->Stale());
    EXPECT_TRUE(form.PbPlan->Stale());
    // Dimming fades dark text towards the light background, so the mean rises. The margin of 5
    // grey levels is out of 255.
    EXPECT_GT(Brightness(form.ReportView->viewport()->grab().toImage()), current + 5);

    QTest::keyClick(form.EditOf("qk"), Qt::Key_Return);
    EXPECT_FALSE(form.LblStale->isVisibleTo(&form));
    EXPECT_FALSE(form.ReportView->Stale());
    EXPECT_FALSE(form.PbPlan->Stale());

    // A design that is refused leaves the old results, dimmed.
    Type(form.EditOf("b"), QStringLiteral("10"));
    QTest::keyClick(form.EditOf("b"), Qt::Key_Return);
    ASSERT_EQ(log.Errors.size(), 1u);
    EXPECT_TRUE(form.LblStale->isVisibleTo(&form));
    EXPECT_TRUE(form.PbPlan->Stale());
}

TEST_F(Habits, CombosAreWideEnoughForTheirLongestItem) {
    for (QComboBox* combo : {form.ComboOf("load"), form.ComboOf("concrete"), form.ComboOf("wk")}) {
        int longest = 0;
        for (int k = 0; k < combo->count(); ++k) {
            // Measured in the combo's own font, in pixels, over all items and not just the one
            // selected.
            longest = std::max(longest, combo->fontMetrics().horizontalAdvance(combo->itemText(k)));
        }
        EXPECT_GE(combo->width(), combo->sizeHint().width()) << combo->currentText().toStdString();
        // The 20 pixels beyond the text leave room for the arrow and the frame.
        EXPECT_GT(combo->width(), longest + 20);
        EXPECT_LE(combo->geometry().right(), combo->parentWidget()->width() - 10);
        // Its caption is not covered.
        for (const QLabel* label : form.findChildren<QLabel*>()) {
            // The buddy link tells which caption belongs to the combo. Both rectangles are
            // relative to their parents, so they can be compared only while the two share one.
            if (label->buddy() == combo) {
                EXPECT_FALSE(label->geometry().intersects(combo->geometry()))
                    << label->text().toStdString();
            }
        }
    }
}

TEST_F(Habits, TitleIsTheProgramMarkAndFile) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Brenvik - BV-1"));
    form.EditOf("mark")->setText(QStringLiteral("Z-7"));
    // The star appears once the input differs from what is saved.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Brenvik - Z-7*"));
    // No display name: the window system would append " — Brenvik" to every title.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
}

// The same window with the plan's page in front. The constructor runs before the inherited
// SetUp(), so the page is already chosen when the report is waited for.
class DrawingView : public Habits {
  protected:
    DrawingView() {
        form.show();
        form.Pages->setCurrentIndex(2);
        box = form.PbPlan;
        // Forces a first paint, so the paint counts taken in the tests start from a finished
        // picture.
        box->grab();
    }
    // The point of the drawing under a point of the surface, in units of the fitted view.
    QPointF Under(QPointF at) const { return (at - box->Pan()) / box->Zoom(); }

    TPaintBox* box = nullptr;
};

TEST_F(DrawingView, WheelZoomsAroundTheCursorAndPaintsAnew) {
    const int painted = box->PaintCount();
    // Off centre on purpose: a zoom around the middle of the box would move the point under the
    // cursor.
    const QPointF at(box->width() * 0.3, box->height() * 0.6);
    const QPointF before = Under(at);
    // A wheel notch is 120 units, so 240 is two notches, each enlarging by 1,25.
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    EXPECT_NEAR(box->Zoom(), 1.25 * 1.25, 1e-9);
    // The pan has to make up for the zoom. From a fitted view, a point at 300 needs a pan of 300 -
    // 300 x 1,5625 = -168,75 to stay where it is.
    EXPECT_NEAR(Under(at).x(), before.x(), 1e-6);
    EXPECT_NEAR(Under(at).y(), before.y(), 1e-6);
    box->grab();
    // Drawn anew as vectors for the larger view, not a picture scaled up.
    EXPECT_EQ(box->PaintCount(), painted + 1);
    const QSizeF view = QSizeF(box->size()) * box->Zoom();
    // Two pixels of tolerance allow for rounding the view to whole pixels.
    EXPECT_NEAR(box->ViewRect().width(), view.width(), 2);
    EXPECT_NEAR(box->ViewRect().height(), view.height(), 2);
    box->grab();
    EXPECT_EQ(box->PaintCount(), painted + 1) << "a repaint copies the kept picture";

    // Four notches back from 1,5625 would give 1,5625 / 2,4414 = 0,64, so the lower limit of 1 has
    // to step in.
    QWheelEvent back(at, box->mapToGlobal(at), QPoint(), QPoint(0, -480), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &back);
    EXPECT_EQ(box->Zoom(), 1) << "never smaller than the whole drawing";
    EXPECT_EQ(box->Pan(), QPointF());
}

TEST_F(DrawingView, KeysZoomTheDrawingInFront) {
    EXPECT_TRUE(form.ActZoomIn->shortcuts().contains(QKeySequence(QKeySequence::ZoomIn)));
    EXPECT_TRUE(form.ActZoomOut->shortcuts().contains(QKeySequence(QKeySequence::ZoomOut)));
    EXPECT_EQ(form.ActFit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    form.ActZoomIn->trigger();
    form.ActZoomIn->trigger();
    EXPECT_NEAR(box->Zoom(), 1.25 * 1.25, 1e-9);
    EXPECT_EQ(form.PbSystem->Zoom(), 1) << "only the drawing in front";
    form.ActZoomOut->trigger();
    EXPECT_NEAR(box->Zoom(), 1.25, 1e-9);
    form.ActFit->trigger();
    EXPECT_EQ(box->Zoom(), 1);
    // Leaves the drawing at zoom 1, so the step that follows would show up at once if it reached
    // the hidden page.
    form.Pages->setCurrentIndex(0);
    form.ActZoomIn->trigger(); // the report in front: nothing to zoom
    EXPECT_EQ(box->Zoom(), 1);
}

TEST_F(DrawingView, DragPansAndDoubleClickFits) {
    // At the fitted size the whole drawing is already in view, so it is enlarged before being
    // dragged.
    box->ZoomIn();
    box->ZoomIn();
    // Paints at the new zoom before the count is taken, or that paint would be blamed on the drag.
    box->grab();
    const int painted = box->PaintCount();
    const QPointF pan = box->Pan();
    const QPoint from(200, 200);
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, from);
    // A move reports no button as its cause and the left one as held, which is how a drag looks to
    // the widget.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(-60, 25)),
                     box->mapToGlobal(QPointF(from + QPoint(-60, 25))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    // The drawing follows the pointer pixel for pixel, whatever the zoom.
    EXPECT_EQ(box->Pan(), pan + QPointF(-60, 25));
    box->grab();
    EXPECT_EQ(box->PaintCount(), painted) << "while dragging the kept picture moves along";
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, from + QPoint(-60, 25));
    box->grab();
    EXPECT_EQ(box->PaintCount(), painted + 1) << "drawn anew where the drag ended";

    // One double click undoes both the zoom and the pan.
    QTest::mouseDClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(box->Zoom(), 1);
    EXPECT_EQ(box->Pan(), QPointF());
}

} // namespace
