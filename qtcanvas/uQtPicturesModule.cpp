// The Qt pictures as a module that brenvik-cli loads only when a PNG, SVG or PDF is asked for,
// so that a run without such pictures starts without Qt. A plain C interface: the module and
// the program each hold their own copy of the core, built from the same sources.
#include "qtcanvas/uPicturesModule.h"
#include "qtcanvas/uQtPictures.h"
#include "qtcanvas/uQtReport.h"
#include "qtcanvas/uQtSheet.h"

#include "pipeline/uDesignRun.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <cstring>
#include <exception>
#include <memory>

namespace {

// QGuiApplication keeps references to its arguments for its whole life.
struct TSession {
    int Argc = 1;
    char Name[12] = "brenvik-cli";
    char* Argv[2] = {Name, nullptr};
    std::unique_ptr<QGuiApplication> App;
};

void CopyError(const char* Text, char* Error, std::size_t ErrorSize) {
    if (ErrorSize > 0) {
        std::strncpy(Error, Text, ErrorSize - 1);
        Error[ErrorSize - 1] = '\0';
    }
}

} // namespace

extern "C" {

void* brenvik_pictures_open() {
    auto session = std::make_unique<TSession>();
    if (QGuiApplication::instance() == nullptr) {
        // Pictures need fonts, not a display: a command line runs fine without one.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        session->App = std::make_unique<QGuiApplication>(session->Argc, session->Argv);
    }
    return session.release();
}

void brenvik_pictures_close(void* Session) {
    delete static_cast<TSession*>(Session);
}

int brenvik_pictures_save(const brenvik::TDrawing* Drawing, const char* FileName, int Kind,
                          int WidthPx, char* Error, std::size_t ErrorSize) {
    try {
        const auto kind = static_cast<brenvik::TPictureKind>(Kind);
        if (Kind < 0 || Kind > static_cast<int>(brenvik::TPictureKind::Pdf)) {
            CopyError("Nepodržana vrsta slike.", Error, ErrorSize);
            return 1;
        }
        brenvik::SavePicture(kind, *Drawing, FileName, WidthPx);
        return 0;
    } catch (const std::exception& e) {
        CopyError(e.what(), Error, ErrorSize);
    } catch (...) {
        CopyError("Nepoznata greška.", Error, ErrorSize);
    }
    return 1;
}

int brenvik_report_pdf(const brenvik::TDesignRun* Run, const char* FileName, char* Error,
                       std::size_t ErrorSize) {
    try {
        brenvik::SaveBeamReportPdf(*Run, FileName, brenvik::Today());
        return 0;
    } catch (const std::exception& e) {
        CopyError(e.what(), Error, ErrorSize);
    } catch (...) {
        CopyError("Nepoznata greška.", Error, ErrorSize);
    }
    return 1;
}

int brenvik_sheet_pdf(const brenvik::TDesignRun* Run, TBrenvikSheetSink Sink, void* Context,
                      char* Error, std::size_t ErrorSize) {
    try {
        const std::string bytes = brenvik::BeamSheetPdf(*Run, brenvik::Today());
        Sink(Context, bytes.data(), bytes.size());
        return 0;
    } catch (const std::exception& e) {
        CopyError(e.what(), Error, ErrorSize);
    } catch (...) {
        CopyError("Nepoznata greška.", Error, ErrorSize);
    }
    return 1;
}

} // extern "C"
