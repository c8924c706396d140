// The limit of the report's PDF: a process that loads Qt and lays out the default beam's report
// text on the same A4 pages, without its figures, and writes it as `brenvik-cli --pdf` does.
#include "export/uReportPdf.h"
#include "pipeline/uDesignRun.h"
#include "qtcanvas/uQtReport.h"

#include <QGuiApplication>

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: brenvik_probe_pdf_text FILE.pdf\n";
        return 2;
    }
    try {
        const brenvik::TDesignRun run = brenvik::DesignBeam(brenvik::TBVUlaz{});
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        int qtArgc = 1;
        QGuiApplication app(qtArgc, argv);
        const std::string title = brenvik::ReportTitle(run.Beam);
        const brenvik::TReportPages pages(run.Report, {}, title, brenvik::Today());
        brenvik::SaveReportPdf(pages, title, argv[1]);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
