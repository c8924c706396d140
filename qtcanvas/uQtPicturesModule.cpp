// The Qt pictures as a module that brenvik-cli loads only when a PNG, SVG or PDF is asked for,
// so that a run without such pictures starts without Qt. Its copy of the core is its own (none
// of it is exported); only bytes cross its plain C boundary.
#include "qtcanvas/uPicturesModule.h"

#include "drawing/uDrawingBytes.h"
#include "export/uReportPdf.h"
#include "qtcanvas/uQtPictures.h"
#include "qtcanvas/uQtReport.h"
#include "qtcanvas/uQtSheet.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Read from the file before the module is loaded: constant, so that the file holds it as is.
[[gnu::section(BRENVIK_PICTURES_SECTION), gnu::used]] constinit const brenvik_pictures_stamp Stamp =
    ThisPicturesStamp();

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

// Makes the file and hands it to the sink; 0 when it was taken, else 1 with the reason.
template <typename TMake>
int Deliver(TMake Make, brenvik_pictures_sink Sink, void* Context, char* Error,
            std::size_t ErrorSize) {
    try {
        const std::string bytes = Make();
        if (Sink(Context, bytes.data(), bytes.size()) != 0) {
            CopyError("Program nije preuzeo datoteku od modula za slike.", Error, ErrorSize);
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        CopyError(e.what(), Error, ErrorSize);
    } catch (...) {
        CopyError("Nepoznata greška.", Error, ErrorSize);
    }
    return 1;
}

std::optional<brenvik::TPictureKind> KindOf(int Kind) {
    switch (Kind) {
    case BRENVIK_PICTURE_PNG:
        return brenvik::TPictureKind::Png;
    case BRENVIK_PICTURE_SVG:
        return brenvik::TPictureKind::Svg;
    case BRENVIK_PICTURE_PDF:
        return brenvik::TPictureKind::Pdf;
    }
    return std::nullopt;
}

void* Open() {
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

void Close(void* Session) {
    delete static_cast<TSession*>(Session);
}

int Picture(const void* Drawing, std::size_t DrawingSize, int Kind, int WidthPx,
            brenvik_pictures_sink Sink, void* Context, char* Error, std::size_t ErrorSize) {
    return Deliver(
        [&] {
            const std::optional<brenvik::TPictureKind> kind = KindOf(Kind);
            if (!kind) {
                throw std::invalid_argument("Nepodržana vrsta slike.");
            }
            const brenvik::TDrawing drawing = brenvik::DrawingFromBytes(
                std::string_view(static_cast<const char*>(Drawing), DrawingSize));
            return brenvik::PictureBytes(*kind, drawing, WidthPx).Bytes;
        },
        Sink, Context, Error, ErrorSize);
}

int ReportPdf(const void* Request, std::size_t RequestSize, brenvik_pictures_sink Sink,
              void* Context, char* Error, std::size_t ErrorSize) {
    return Deliver(
        [&] {
            const brenvik::TReportPdfData d = brenvik::ReadReportPdfRequest(
                std::string_view(static_cast<const char*>(Request), RequestSize));
            const brenvik::TReportPages pages(d.Report, {&d.System, &d.Plan}, d.Title, d.Date);
            return brenvik::ReportPdfBytes(pages, d.Title);
        },
        Sink, Context, Error, ErrorSize);
}

int SheetPdf(const void* Request, std::size_t RequestSize, brenvik_pictures_sink Sink,
             void* Context, char* Error, std::size_t ErrorSize) {
    return Deliver(
        [&] {
            const brenvik::TSheetPdfData d = brenvik::ReadSheetPdfRequest(
                std::string_view(static_cast<const char*>(Request), RequestSize));
            return brenvik::SheetPdfBytes(d.Sheet, d.Title);
        },
        Sink, Context, Error, ErrorSize);
}

} // namespace

extern "C" [[gnu::visibility("default")]] const brenvik_pictures_api brenvik_pictures = {
    &Stamp, Open, Close, Picture, ReportPdf, SheetPdf};
