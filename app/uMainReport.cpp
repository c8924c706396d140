// The window's report and drawing commands: the report as a document saved where the user
// chooses, as PDF pages and in print, the drawings as pictures, and the "O programu" box.
#include "app/uMain.h"

#include "app/uHourglass.h"
#include "app/uPaintBox.h"
#include "app/uQtText.h"
#include "base/uFileName.h"
#include "base/uVersion.h"
#include "export/uWordBeam.h"
#include "qtcanvas/uQtPictures.h"
#include "qtcanvas/uQtReport.h"
#include "qtcanvas/uQtSheet.h"
#include "report/uAbout.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QStatusBar>

#include <stdexcept>

namespace brenvik {

TOutputs WindowOutputs() {
    TOutputs outputs = StandardOutputs();
    FindOutput(outputs, "pdf")->Write = [](const TDesignRun& Run, const std::string& Path,
                                           const TOutputRequest&) {
        SaveBeamReportPdf(Run, Path, Today());
    };
    FindOutput(outputs, "sheet")->Produce = [](const TDesignRun& Run, const TOutputRequest&,
                                               const TChunkSink& Sink) {
        Sink(BeamSheetPdf(Run, Today()));
    };
    return outputs;
}

void TMainForm::PrintClick() {
    if (!EnsureCalculated()) {
        return;
    }
    const std::string title = ReportTitle(Design.Beam);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdU16String(PlainRun(title)));
    printer.setCreator(QStringLiteral("Brenvik"));
    if (!dialogs_->AskPrint(this, printer)) {
        return;
    }
    THourglass hourglass;
    const TReportPages pages(Design.Report, {&Design.System, &Design.PlanFigure}, title, Today());
    pages.Paint(printer);
    StatusBar->showMessage(
        QStringLiteral("Izvještaj je poslan na ispis (%1 str.).").arg(pages.PageCount()));
}

void TMainForm::PrintSheetClick() {
    if (!EnsureCalculated()) {
        return;
    }
    const TSheet sheet = BeamSheet(Design, Today());
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Nacrt armature ") + Q(Design.Beam.Input.Mark));
    printer.setCreator(QStringLiteral("Brenvik"));
    printer.setFullPage(true);
    SetSheetPage(printer, sheet);
    if (!dialogs_->AskPrint(this, printer)) {
        return;
    }
    THourglass hourglass;
    // At 100 %, from the paper's corner: a sheet fitted to another paper would lie about its
    // scales.
    QPainter painter(&printer);
    PaintSheet(painter, sheet, printer.resolution());
    painter.end();
    StatusBar->showMessage(
        QStringLiteral("Nacrt je poslan na ispis (list %1).").arg(Q(sheet.Format.Name)));
}

void TMainForm::SaveDrawingAs(bool Plan) {
    if (!EnsureCalculated()) {
        return;
    }
    const TDrawing& drawing = Plan ? Design.Plan : Design.System;
    const auto file = dialogs_->AskSaveFile(
        this,
        QStringLiteral("PNG slika (*.png);;SVG crtež (*.svg);;PDF dokument (*.pdf);;"
                       "EMF metadatoteka (*.emf)"),
        QStringLiteral("png"),
        Q(SafeFileStem(Design.Beam.Input.Mark) + (Plan ? "_nacrt.png" : "_shema.png")));
    if (!file) {
        return;
    }
    // The widths the report's pictures have.
    const int width = FigurePictureWidth[Plan ? 1 : 0];
    const std::string name = file->toStdString();
    const std::optional<TPictureKind> kind = PictureKindOf(name);
    if (!kind) {
        throw std::runtime_error("Nepodržana vrsta slike (.png, .svg, .pdf, .emf): " + name);
    }
    THourglass hourglass;
    SavePicture(*kind, drawing, name, width);
    StatusBar->showMessage(QStringLiteral("Spremljeno: ") + *file);
}

void TMainForm::AboutClick() {
    QString html;
    for (const std::string& paragraph : AboutText(ProgramVersion)) {
        html += QStringLiteral("<p>") + MarkupHtml(paragraph) + QStringLiteral("</p>");
    }
    dialogs_->ShowAbout(this, QStringLiteral("O programu"), html);
}

} // namespace brenvik
