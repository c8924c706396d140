// Pictures of the two beam drawings written by brenvik-cli, chosen by the file's extension.
#include "cli/uCliPictures.h"

#include "drawing/uDrawing.h"
#include "drawing/uEmf.h"

#ifdef BRENVIK_HAS_QTCANVAS
#include "qtcanvas/uQtPictures.h"

#include <QGuiApplication>
#include <QtGlobal>
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace brenvik {

std::optional<TPictureKind> PictureKindOf(const std::string& FileName) {
    std::string ext = std::filesystem::path(FileName).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".emf") {
        return TPictureKind::Emf;
    }
    if (ext == ".png") {
        return TPictureKind::Png;
    }
    if (ext == ".svg") {
        return TPictureKind::Svg;
    }
    if (ext == ".pdf") {
        return TPictureKind::Pdf;
    }
    return std::nullopt;
}

bool PictureKindAvailable(TPictureKind Kind) {
#ifdef BRENVIK_HAS_QTCANVAS
    (void)Kind;
    return true;
#else
    return Kind == TPictureKind::Emf;
#endif
}

struct TPictureSession::TState {
#ifdef BRENVIK_HAS_QTCANVAS
    // QGuiApplication keeps references to its arguments for its whole life.
    int argc = 1;
    char name[12] = "brenvik-cli";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
#endif
};

TPictureSession::TPictureSession(bool NeedQt) : state(std::make_unique<TState>()) {
#ifdef BRENVIK_HAS_QTCANVAS
    if (NeedQt && QGuiApplication::instance() == nullptr) {
        // Pictures need fonts, not a display: a command line runs fine without one.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        state->app = std::make_unique<QGuiApplication>(state->argc, state->argv);
    }
#else
    (void)NeedQt;
#endif
}

TPictureSession::~TPictureSession() = default;

int SavePicture(const TDrawing& Drawing, const std::string& FileName, int WidthPx) {
    const std::optional<TPictureKind> kind = PictureKindOf(FileName);
    if (!kind || !PictureKindAvailable(*kind)) {
        throw std::runtime_error("Nepodržana vrsta slike: " + FileName);
    }
    switch (*kind) {
    case TPictureKind::Emf: {
        double aspect = 1;
        SaveMetafile(Drawing, FileName, WidthPx, aspect);
        return WidthPx;
    }
#ifdef BRENVIK_HAS_QTCANVAS
    case TPictureKind::Png:
        return SavePng(Drawing, FileName, WidthPx).Width - 2 * RenderMargin;
    case TPictureKind::Svg:
        SaveSvg(Drawing, FileName, WidthPx);
        return WidthPx;
    case TPictureKind::Pdf:
        SavePdf(Drawing, FileName, WidthPx);
        return WidthPx;
#endif
    default:
        throw std::runtime_error("Nepodržana vrsta slike: " + FileName);
    }
}

} // namespace brenvik
