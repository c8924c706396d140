// The application as a whole: its name and its language.
#include "app/uAppSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

namespace brenvik {

// Fontconfig keeps one configuration for the process, made once and safely from any thread:
// Qt's font database finds it ready. Without a thread to spare, Qt reads it at first use.
TFontConfigLoad::TFontConfigLoad() {
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (...) {
        // No thread: nothing is read ahead, and the start is as without one.
    }
}

bool SetupApplication(QApplication& App) {
    QApplication::setApplicationName(QStringLiteral("Brenvik"));
    // No display name: the window system would append it to every window title, which already
    // starts with the program's name.
    const QLocale croatian(QLocale::Croatian, QLocale::Croatia);
    QLocale::setDefault(croatian);
    // Qt's own texts (dialog buttons, the edit menu) are all in qtbase: the catalogue "qt" would
    // load every module's file as well, which the start would wait for.
    auto* translator = new QTranslator(&App);
    if (!translator->load(croatian, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    return true;
}

} // namespace brenvik
